// Typed reads of optional panel-file keys. Each leaves *out unchanged when the
// key is absent, and returns false with ctx.error naming the key when the
// value has the wrong type.
#pragma once

#include <functional>
#include <initializer_list>
#include <utility>

#include "platform/ui/ui_core.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace r6tui {
namespace json {

bool optInt(const QJsonObject &o, const char *key, int *out, LoadContext &ctx);
// As optInt, and false with ctx.error naming the key when the value lies
// outside lo to hi.
bool optIntIn(const QJsonObject &o, const char *key, int *out, int lo, int hi, LoadContext &ctx);
// Positions and sizes of panels and controls: the window system's 16-bit range.
constexpr int kMinPos = -32768;
constexpr int kMaxPos = 32767;
constexpr int kMaxSize = 32767;
bool optDouble(const QJsonObject &o, const char *key, double *out, LoadContext &ctx);
bool optString(const QJsonObject &o, const char *key, QString *out, LoadContext &ctx);
bool optBool(const QJsonObject &o, const char *key, bool *out, LoadContext &ctx);
bool optArray(const QJsonObject &o, const char *key, QJsonArray *out, LoadContext &ctx);
// A text naming one of the choices: *out takes the value paired with it;
// false with ctx.error ("unknown <key> ...") on a name not among them.
template <class T>
bool optChoice(const QJsonObject &o, const char *key, T *out,
               std::initializer_list<std::pair<const char *, T>> choices, LoadContext &ctx) {
    QString name;
    if (!o.contains(QLatin1String(key)))
        return true;
    if (!optString(o, key, &name, ctx))
        return false;
    for (const auto &choice : choices)
        if (name == QLatin1String(choice.first)) {
            *out = choice.second;
            return true;
        }
    ctx.error = QStringLiteral("unknown %1 \"%2\"").arg(QString::fromLatin1(key), name);
    return false;
}
// "#RRGGBB" (six hexadecimal digits), "transparent" or an int 0xRRGGBB
// (0x1000000 transparent).
bool optColour(const QJsonObject &o, const char *key, int *out, LoadContext &ctx);
bool parseColour(const QJsonValue &v, int *out);
// "items": [{"label": "COM1", "value": 1}, ...], each handed to add (the value
// defaults to the item's index); false with ctx.error on a bad entry.
bool optItems(const QJsonObject &o, LoadContext &ctx, const std::function<void(const QString &, int)> &add);

}  // namespace json
}  // namespace r6tui
