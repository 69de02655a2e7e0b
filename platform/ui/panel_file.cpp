// Panel files: JSON documents holding numbered panels and their controls.
// The layout of the format is described in PANEL-FORMAT.md beside this file.
#include "platform/ui/json_keys.h"
#include "platform/ui/ui_core.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>
#include <cstdio>

namespace r6tui {

// ---- typed keys ---------------------------------------------------------------------
namespace json {

namespace {
// Keys arrive as C string literals; Latin-1 decoding turns each byte into one character, so ASCII
// key names pass through unchanged.
QString keyName(const char *key) { return QString::fromLatin1(key); }
}  // namespace

// Every opt helper keeps one contract: an absent key returns true and leaves *out untouched, so
// the caller's preset value is the default. A present value of the wrong type sets ctx.error,
// naming the key, and returns false.
bool optInt(const QJsonObject &o, const char *key, int *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    const double d = v.toDouble(NAN);
    // Only whole numbers within int range pass: 3.0 passes, 3.5 fails because floor(3.5) is 3, and
    // 3e10 fails the magnitude bound, so the cast below cannot overflow.
    if (!v.isDouble() || d != std::floor(d) || std::fabs(d) > 2147483647.0) {
        ctx.error = QStringLiteral("\"%1\" is not an integer").arg(keyName(key));
        return false;
    }
    *out = static_cast<int>(d);
    return true;
}

// The absent-key rule comes first, then a closed range check. With lo 1 and hi kMaxSize, a width
// of 0 gets the range message rather than the integer message. v starts as *out, so *out changes
// only when the whole check passes.
bool optIntIn(const QJsonObject &o, const char *key, int *out, int lo, int hi, LoadContext &ctx) {
    if (!o.contains(keyName(key)))
        return true;
    int v = *out;
    if (!optInt(o, key, &v, ctx))
        return false;
    if (v < lo || v > hi) {
        ctx.error = QStringLiteral("\"%1\" is outside %2 to %3").arg(keyName(key)).arg(lo).arg(hi);
        return false;
    }
    *out = v;
    return true;
}

// Any JSON number is accepted, whole or not; a string holding digits is not.
bool optDouble(const QJsonObject &o, const char *key, double *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    if (!v.isDouble()) {
        ctx.error = QStringLiteral("\"%1\" is not a number").arg(keyName(key));
        return false;
    }
    *out = v.toDouble();
    return true;
}

bool optString(const QJsonObject &o, const char *key, QString *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    if (!v.isString()) {
        ctx.error = QStringLiteral("\"%1\" is not a text").arg(keyName(key));
        return false;
    }
    *out = v.toString();
    return true;
}

bool optArray(const QJsonObject &o, const char *key, QJsonArray *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    if (!v.isArray()) {
        ctx.error = QStringLiteral("\"%1\" is not an array").arg(keyName(key));
        return false;
    }
    *out = v.toArray();
    return true;
}

// The numbers 0 and 1 are accepted as well as true and false, so "resizable": 1 loads as true,
// while 2 or "true" fail.
bool optBool(const QJsonObject &o, const char *key, bool *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    if (v.isBool()) {
        *out = v.toBool();
        return true;
    }
    if (v.isDouble() && (v.toDouble() == 0.0 || v.toDouble() == 1.0)) {
        *out = v.toDouble() != 0.0;
        return true;
    }
    ctx.error = QStringLiteral("\"%1\" is not true or false").arg(keyName(key));
    return false;
}

// Three forms are accepted: a whole number from 0 to VAL_TRANSPARENT, the word "transparent" in
// any letter case with surrounding blanks trimmed, or "#" and six hex digits. Any other value
// returns false and leaves *out untouched; optColour turns that into the error text. Example:
// "#1A2b3C" gives 0x1A2B3C.
bool parseColour(const QJsonValue &v, int *out) {
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The upper bound admits VAL_TRANSPARENT itself, so the numeric form can reach the same
        // value as the word.
        if (d != std::floor(d) || d < 0 || d > VAL_TRANSPARENT)
            return false;
        *out = static_cast<int>(d);
        return true;
    }
    if (!v.isString())
        return false;
    const QString s = v.toString().trimmed();
    if (s.compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
        *out = VAL_TRANSPARENT;
        return true;
    }
    // Length 7 after trimming means "#" plus six digits, so short forms like "#fff" are rejected.
    if (s.size() != 7 || !s.startsWith(QLatin1Char('#')))
        return false;
    // Exactly six hexadecimal digits: no sign, blank or prefix among them.
    int rgb = 0;
    for (int i = 1; i < 7; ++i) {
        // toLatin1 yields 0 for a character outside Latin-1, and no branch below accepts 0.
        const char c = s.at(i).toLatin1();
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        // Digits accumulate from high to low: "#0000ff" stays 0 through four digits, then 15, then
        // 15*16+15 = 255, which is 0x0000FF.
        rgb = rgb * 16 + digit;
    }
    *out = rgb;
    return true;
}

bool optColour(const QJsonObject &o, const char *key, int *out, LoadContext &ctx) {
    const QJsonValue v = o.value(keyName(key));
    if (v.isUndefined())
        return true;
    if (!parseColour(v, out)) {
        ctx.error = QStringLiteral("\"%1\" is not a colour (\"#RRGGBB\", \"transparent\" or 0xRRGGBB)")
                        .arg(keyName(key));
        return false;
    }
    return true;
}

}  // namespace json

// ---- loading ------------------------------------------------------------------------------
namespace {

// Keys accepted on every control whatever its kind; warnUnknownKeys adds each kind's ownKeys() to
// this list.
const QStringList &commonControlKeys() {
    // Function-local static: the list is built once, on the first call, and the returned reference
    // stays valid afterwards.
    static const QStringList keys = {
        QStringLiteral("id"),           QStringLiteral("kind"),      QStringLiteral("left"),
        QStringLiteral("top"),          QStringLiteral("width"),     QStringLiteral("height"),
        QStringLiteral("label"),        QStringLiteral("labelPosition"), QStringLiteral("labelVisible"),
        QStringLiteral("visible"),      QStringLiteral("dimmed"),    QStringLiteral("mode"),
        QStringLiteral("callback"),     QStringLiteral("textColor"), QStringLiteral("background"),
        QStringLiteral("fontSize"),     QStringLiteral("bold"),      QStringLiteral("align"),
        QStringLiteral("value")};
    return keys;
}

// All keys a panel object may hold. "number" and "controls" are read directly by loadPanelFile;
// the others go through the opt helpers and panelPos.
const QStringList &panelKeys() {
    static const QStringList keys = {
        QStringLiteral("number"), QStringLiteral("title"),      QStringLiteral("width"),
        QStringLiteral("height"), QStringLiteral("background"), QStringLiteral("callback"),
        QStringLiteral("resizable"), QStringLiteral("top"),     QStringLiteral("left"),
        QStringLiteral("controls")};
    return keys;
}

// Unknown keys are likely typing mistakes: each is reported once, the load goes on.
void warnUnknownKeys(const QJsonObject &o, const QStringList &known, const QStringList &extra,
                     const QString &where) {
    // Each key found in neither list is printed to stderr. The text includes where, so the same
    // stray key in two controls prints twice, while reloading the same file prints nothing new.
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (known.contains(it.key()) || extra.contains(it.key()))
            continue;
        const std::string text =
            QStringLiteral("panel file %1: unknown key \"%2\" ignored").arg(where, it.key()).toStdString();
        // insert(...).second is true only for a text not seen before; this keeps repeated loads
        // quiet.
        if (state().reportedErrors.insert(text).second)
            std::fprintf(stderr, "%s\n", text.c_str());
    }
}

// Position key of a panel: a number or "center".
bool panelPos(const QJsonObject &o, const char *key, int *out, LoadContext &ctx) {
    const QJsonValue v = o.value(QString::fromLatin1(key));
    // Only the exact lowercase string "center" is special. Any other string falls through to
    // optIntIn and fails as not an integer.
    if (v.isString() && v.toString() == QLatin1String("center")) {
        *out = VAL_AUTO_CENTER;
        return true;
    }
    // A numeric position must lie within kMinPos to kMaxPos; an absent key keeps the caller's
    // default.
    return json::optIntIn(o, key, out, json::kMinPos, json::kMaxPos, ctx);
}

struct LoadFailure {
    int code;
    QString text;
};

}  // namespace

// The failure is recorded twice: lastLoadError keeps a Latin-1 copy for callers that read it back,
// and stderr gets the local 8-bit text once per distinct message. The code is returned unchanged,
// so callers can write return loadError(...).
int loadError(int code, const QString &text) {
    State &s = state();
    s.lastLoadErrorCode = code;
    s.lastLoadError = toLatin1(text).toStdString();
    const std::string local = text.toLocal8Bit().toStdString();
    if (s.reportedErrors.insert(local).second)
        std::fprintf(stderr, "%s\n", local.c_str());
    return code;
}

// Builds panel `number` of the file as a child of parent (null: top level).
int loadPanelFile(Panel *parent, const char *fileName, int number) {
    // A null file name becomes an empty string and is rejected just below as not found.
    const QString given = fileName ? QFile::decodeName(fileName) : QString();
    // Every message starts with this call description, e.g. LoadPanel("a.json", 3): ..., so each
    // error points to the call that raised it.
    const QString where = QStringLiteral("LoadPanel(\"%1\", %2)").arg(given).arg(number);
    auto fail = [&](int code, const QString &what) {
        return loadError(code, where + QStringLiteral(": ") + what);
    };
    if (given.isEmpty())
        return fail(UIE_FileNotFound, QStringLiteral("no file name"));
    // A relative name is resolved against the current directory at the moment of loading.
    const QFileInfo info(QDir::current(), given);
    QFile file(info.absoluteFilePath());
    // isFile rejects directories and missing paths before the open is tried.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(UIE_FileNotFound,
                    QStringLiteral("panel file not found: %1").arg(info.absoluteFilePath()));
    const QByteArray data = file.readAll();
    QJsonParseError perr;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &perr);
    if (perr.error != QJsonParseError::NoError) {
        const int line = data.left(perr.offset).count('\n') + 1;
        return fail(UIE_FileFormat, QStringLiteral("malformed JSON at line %1 (offset %2): %3")
                                        .arg(line)
                                        .arg(perr.offset)
                                        .arg(perr.errorString()));
    }
    // object() on a document that is not an object yields an empty object, so panels is undefined
    // and the check below reports the missing array in both cases.
    const QJsonValue panels = doc.object().value(QLatin1String("panels"));
    if (!doc.isObject() || !panels.isArray())
        return fail(UIE_FileFormat, QStringLiteral("the document has no \"panels\" array"));

    QJsonObject desc;
    bool found = false;
    // The scan stops at the first panel whose number matches, and entries after it are never
    // checked. A malformed entry before the match fails the whole load.
    for (const QJsonValue &v : panels.toArray()) {
        if (!v.isObject())
            return fail(UIE_FileFormat, QStringLiteral("an entry of \"panels\" is not an object"));
        const QJsonValue n = v.toObject().value(QLatin1String("number"));
        if (!n.isDouble())
            return fail(UIE_FileFormat, QStringLiteral("a panel has no \"number\""));
        // The comparison is done as doubles, so a "number" of 3.0 matches panel 3. A later entry
        // with the same number is never reached.
        if (n.toDouble() == number) {
            desc = v.toObject();
            found = true;
            break;
        }
    }
    if (!found)
        return fail(UIE_PanelNotFound, QStringLiteral("the file has no panel %1").arg(number));

    // ctx carries the file's directory to the controls, along with the error text set by the
    // helpers.
    LoadContext ctx;
    ctx.fileDir = info.absolutePath();
    auto panelFail = [&](int code, const QString &what) {
        return fail(code, QStringLiteral("panel %1: %2").arg(number).arg(what));
    };

    State &s = state();
    // The panel takes the handle nextHandle will hand out, but nextHandle only advances on
    // success. Any early return destroys the unique_ptr, and the next load reuses that handle.
    auto panel = std::make_unique<Panel>(s.nextHandle, parent);
    QString title;
    // Defaults for keys the panel omits: a 400 by 300 client area, background -1, centred
    // position, fixed size.
    int width = 400, height = 300, background = -1, top = VAL_AUTO_CENTER, left = VAL_AUTO_CENTER;
    bool resizable = false;
    QString callbackName;
    // Short-circuit order: the first bad key stops the chain, so ctx.error names only that key.
    if (!json::optString(desc, "title", &title, ctx) ||
        !json::optIntIn(desc, "width", &width, 1, json::kMaxSize, ctx) ||
        !json::optIntIn(desc, "height", &height, 1, json::kMaxSize, ctx) || !json::optColour(desc, "background", &background, ctx) ||
        !json::optString(desc, "callback", &callbackName, ctx) ||
        !json::optBool(desc, "resizable", &resizable, ctx) || !panelPos(desc, "top", &top, ctx) ||
        !panelPos(desc, "left", &left, ctx))
        return panelFail(UIE_FileFormat, ctx.error);
    warnUnknownKeys(desc, panelKeys(), {}, QStringLiteral("%1, panel %2").arg(given).arg(number));
    // A panel callback must be registered under its name before loading. A name registered with an
    // empty function counts as not registered.
    if (!callbackName.isEmpty()) {
        auto it = s.panelCallbacks.find(callbackName.toStdString());
        if (it == s.panelCallbacks.end() || !it->second)
            return panelFail(UIE_UnknownCallback,
                             QStringLiteral("panel callback \"%1\" is not registered").arg(callbackName));
        panel->callback = it->second;
        panel->callbackName = callbackName;
    }

    // The panel's colour first: controls that take it up at their load (the
    // fields of indicators) find it.
    panel->setBackground(background);
    // A panel without "controls" loads with none, because toArray on an undefined value gives an
    // empty array.
    const QJsonValue controls = desc.value(QLatin1String("controls"));
    if (!controls.isUndefined() && !controls.isArray())
        return panelFail(UIE_FileFormat, QStringLiteral("\"controls\" is not an array"));
    const QJsonArray list = controls.toArray();
    for (int i = 0; i < list.size(); ++i) {
        if (!list.at(i).isObject())
            return panelFail(UIE_FileFormat, QStringLiteral("controls[%1] is not an object").arg(i));
        const QJsonObject c = list.at(i).toObject();
        const QJsonValue idValue = c.value(QLatin1String("id"));
        const double idNumber = idValue.toDouble(NAN);
        // Ids must be whole numbers from 1 to 1e9. Zero and negatives are refused, and the upper
        // bound keeps the int cast in range.
        if (!idValue.isDouble() || idNumber != std::floor(idNumber) || idNumber <= 0 || idNumber > 1e9)
            return panelFail(UIE_FileFormat, QStringLiteral("controls[%1] has no valid \"id\"").arg(i));
        const int id = static_cast<int>(idNumber);
        auto controlFail = [&](int code, const QString &what) {
            return panelFail(code, QStringLiteral("control %1: %2").arg(id).arg(what));
        };
        // Ids are unique within a panel; a second control with id 5 fails the whole load.
        if (panel->control(id))
            return controlFail(UIE_FileFormat, QStringLiteral("the id is used twice"));
        const QJsonValue kindValue = c.value(QLatin1String("kind"));
        if (!kindValue.isString())
            return controlFail(UIE_FileFormat, QStringLiteral("no \"kind\""));
        const QString kind = kindValue.toString();
        const ControlFactory *factory = findKind(kind);
        if (!factory)
            return controlFail(UIE_FileFormat, QStringLiteral("unknown kind \"%1\"").arg(kind));
        // findKind maps the file's kind name to a factory. The control's widgets are created under
        // the client area before any key is applied.
        std::unique_ptr<Control> control = (*factory)(panel.get(), id);
        control->create(panel->client());
        // Cleared so an error text left by an earlier control cannot be reported for this one.
        ctx.error.clear();
        // Order: common keys, then the kind's own keys, then "value", so the value is applied
        // after everything both configure steps set.
        if (!control->configureCommon(c, ctx) || !control->configure(c, ctx) ||
            !control->loadValue(c.value(QLatin1String("value")), ctx))
            return controlFail(UIE_FileFormat, ctx.error);
        QString cb;
        if (!json::optString(c, "callback", &cb, ctx))
            return controlFail(UIE_FileFormat, ctx.error);
        if (!cb.isEmpty()) {
            auto it = s.ctrlCallbacks.find(cb.toStdString());
            if (it == s.ctrlCallbacks.end() || !it->second)
                return controlFail(UIE_UnknownCallback,
                                   QStringLiteral("control callback \"%1\" is not registered").arg(cb));
            control->bindCallback(cb, it->second);
        }
        // Runs only after every key has been applied without error, so a failing control produces
        // its failure and no unknown-key warnings.
        warnUnknownKeys(c, commonControlKeys(), control->ownKeys(),
                        QStringLiteral("%1, panel %2, control %3").arg(given).arg(number).arg(id));
        // finishLoad runs before the control joins the panel; panelLoaded below runs only once
        // every control has been added.
        control->finishLoad();
        panel->addControl(std::move(control));
    }
    // Second pass over all added controls. A failure here still discards the whole panel, since it
    // has not been stored yet.
    for (const auto &c : panel->controls()) {
        ctx.error.clear();
        if (!c->panelLoaded(ctx))
            return panelFail(UIE_FileFormat, QStringLiteral("control %1: %2").arg(c->id()).arg(ctx.error));
    }

    panel->file = given;
    panel->fileBase = info.fileName();
    panel->filePath = info.absoluteFilePath();
    panel->number = number;
    // loadSerial rises by one with each successful load and each NewPanel call, which share the
    // counter.
    panel->loadSerial = s.nextSerial++;
    panel->setClientSize(width, height);
    panel->setTitle(title);
    panel->setResizable(resizable);
    // Size is set before position. setClientPos receives VAL_AUTO_CENTER when the file gave
    // "center" or no position.
    panel->setClientPos(left, top);
    // Only now is the handle consumed and the panel stored. The panel is not shown here;
    // DisplayPanel or InstallPopup does that.
    const int handle = s.nextHandle++;
    s.panels[handle] = std::move(panel);
    return handle;
}

}  // namespace r6tui
