// Control base: geometry, label, dimming, visibility, colours and the common
// attributes; the kind registry.
#include "platform/ui/ui_core.h"
#include "platform/ui/json_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPalette>

#include <cmath>
#include <cstring>
#include <map>

namespace r6tui {

// ---- texts -------------------------------------------------------------------------
QString fromLatin1(const char *text) { return text ? QString::fromLatin1(text) : QString(); }

// Characters that Latin-1 cannot represent do not survive this conversion, so text read back
// through the C calls may differ from what a widget shows.
QByteArray toLatin1(const QString &text) { return text.toLatin1(); }

// Copies at most size - 1 bytes and always ends the buffer with a NUL, truncating without
// reporting it. For example, size 4 and "hello" give "hel". A null buffer or a size of 0 gives
// UIE_BadValue and writes nothing.
int copyOut(const QString &text, char *buffer, size_t size) {
    if (!buffer || size == 0)
        return UIE_BadValue;
    const QByteArray bytes = toLatin1(text);
    const size_t n = std::min(size - 1, static_cast<size_t>(bytes.size()));
    std::memcpy(buffer, bytes.constData(), n);
    buffer[n] = '\0';
    return UIE_NoError;
}

// Turns the "__x" mnemonic marker into Qt's "&x" and doubles every other '&' so Qt shows it
// literally. Trace "__Save & Exit": at i=0 the marker is found, "&S" is emitted and i jumps past
// 'S'; the lone '&' later becomes "&&", giving "&Save && Exit". A marker followed by '&' yields
// "&&", a plain ampersand with no mnemonic. A "__" with nothing after it is copied unchanged.
QString buttonCaption(const QString &text) {
    QString out;
    out.reserve(text.size() + 2);
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('_') && i + 2 < n && text.at(i + 1) == QLatin1Char('_')) {
            const QChar m = text.at(i + 2);
            out += m == QLatin1Char('&') ? QStringLiteral("&&") : QStringLiteral("&") + m;
            i += 2;
        } else if (c == QLatin1Char('&')) {
            out += QStringLiteral("&&");
        } else {
            out += c;
        }
    }
    return out;
}

// Gives the caption as shown, without mnemonic markers: "__Save" becomes "Save". As in
// buttonCaption, a trailing "__" with no letter after it is kept as written.
QString plainCaption(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('_') && i + 2 < text.size() &&
            text.at(i + 1) == QLatin1Char('_')) {
            ++i;   // drop the marker, keep the letter
            continue;
        }
        out += text.at(i);
    }
    return out;
}

// Reads rgb as 0xRRGGBB, so 0x336699 gives red 0x33, green 0x66 and blue 0x99. Any VAL_TRANSPARENT
// bit takes precedence over the colour bits.
QColor toQColor(int rgb) {
    if (isTransparent(rgb))
        return QColor(Qt::transparent);
    return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

bool isTransparent(int rgb) { return (rgb & VAL_TRANSPARENT) != 0; }

// Only the Active and Inactive groups are set, so the Disabled group keeps the widget's own
// colours and a dimmed control still looks dimmed.
void setTextRole(QPalette &pal, QPalette::ColorRole role, const QColor &c) {
    pal.setColor(QPalette::Active, role, c);
    pal.setColor(QPalette::Inactive, role, c);
}

bool Arg::toInt(int *out) const {
    if (type == Int) {
        *out = i;
        return true;
    }
    if (type == Double) {
        if (!std::isfinite(d) || d > 2147483647.0 || d < -2147483648.0)
            return false;
        *out = static_cast<int>(std::lround(d));
        return true;
    }
    return false;
}

// An Int is widened exactly. Text gives false and leaves *out untouched.
bool Arg::toDouble(double *out) const {
    if (type == Int) {
        *out = i;
        return true;
    }
    if (type == Double) {
        *out = d;
        return true;
    }
    return false;
}

// Item-value controls hold ints, so only whole, finite doubles within int magnitude are passed on:
// 3.0 becomes setInt(3), while 3.5 gives UIE_BadValue.
int ItemValueControl::setDouble(double v) {
    if (!std::isfinite(v) || v != std::floor(v) || std::fabs(v) > 2147483647.0)
        return UIE_BadValue;
    return setInt(static_cast<int>(v));
}

// *v is written only when getInt succeeds, so a failed read leaves the caller's variable as it
// was.
int ItemValueControl::getDouble(double *v) const {
    int i = 0;
    const int r = getInt(&i);
    if (r == UIE_NoError)
        *v = i;
    return r;
}

// ---- kind registry -------------------------------------------------------------------
namespace {
// The registry is a function-local static, so it exists on first use even when registerKind runs
// from another file's static initializer.
std::map<QString, ControlFactory> &kinds() {
    static std::map<QString, ControlFactory> registry;
    return registry;
}

// Swallows user input of an indicator control; programs still set its value.
class InputBlocker : public QObject {
public:
    using QObject::QObject;
    // Returning true consumes the event before the widget sees it. Only pointer, key, wheel and
    // shortcut input is listed, so painting, resizing and value changes made through the set calls
    // still go through.
    bool eventFilter(QObject *, QEvent *e) override {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};
}  // namespace

// Registering a kind name a second time replaces the earlier factory.
void registerKind(const QString &kind, ControlFactory factory) { kinds()[kind] = std::move(factory); }

// Built-in kinds are registered before every lookup, so lookups work without a separate set-up
// call. The returned pointer refers to the map's node, and later insertions do not move that node.
const ControlFactory *findKind(const QString &kind) {
    registerBuiltinKinds();
    auto it = kinds().find(kind);
    return it == kinds().end() ? nullptr : &it->second;
}

// ---- control ---------------------------------------------------------------------------
Control::Control(Panel *panel, int id, const QString &kind) : panel_(panel), id_(id), kind_(kind) {}

// The widgets belong to the panel's client area and go with it.
Control::~Control() = default;

// w must not be null. rect_ is applied at once and may still be empty if configureCommon has not
// run yet.
void Control::setBody(QWidget *w) {
    body_ = w;
    body_->setGeometry(rect_);
}

// The base kind has no keys of its own and accepts any object.
bool Control::configure(const QJsonObject &, LoadContext &) { return true; }

// An absent or null "value" keeps the control's initial value. A whole number within int range
// tries setInt first, and setDouble is tried when that fails or the number has a fraction. For
// example, 3 reaches setInt(3) and 2.5 reaches setDouble(2.5). Booleans become 1 or 0.
bool Control::loadValue(const QJsonValue &value, LoadContext &ctx) {
    if (value.isUndefined() || value.isNull())
        return true;
    if (value.isString()) {
        if (setText(value.toString()) == UIE_NoError)
            return true;
    } else if (value.isBool()) {
        if (setInt(value.toBool() ? 1 : 0) == UIE_NoError)
            return true;
    } else if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 2147483648.0 && setInt(static_cast<int>(d)) == UIE_NoError)
            return true;
        if (setDouble(d) == UIE_NoError)
            return true;
    }
    ctx.error = QStringLiteral("\"value\" of the wrong type for a %1").arg(kind_);
    return false;
}

bool Control::configureCommon(const QJsonObject &json, LoadContext &ctx) {
    // A width or height of -1 means the key was absent, because the JSON bounds start at 0. Such a
    // size is filled from the widget's size hint further down.
    int left = 0, top = 0, width = -1, height = -1;
    if (!json::optIntIn(json, "left", &left, json::kMinPos, json::kMaxPos, ctx) ||
        !json::optIntIn(json, "top", &top, json::kMinPos, json::kMaxPos, ctx) ||
        !json::optIntIn(json, "width", &width, 0, json::kMaxSize, ctx) ||
        !json::optIntIn(json, "height", &height, 0, json::kMaxSize, ctx))
        return false;
    // Defaults are reset before the keys are read, so an absent key gives the kind's default. A
    // key that is present gives its own value, whatever an earlier load set.
    labelPos_ = defaultLabelPos();
    mode_ = defaultMode();
    if (!json::optString(json, "label", &labelText_, ctx) ||
        !json::optChoice(json, "labelPosition", &labelPos_,
                         {{"inside", LabelPos::Inside}, {"top", LabelPos::Top}, {"left", LabelPos::Left},
                          {"right", LabelPos::Right}, {"bottom", LabelPos::Bottom}, {"none", LabelPos::None}},
                         ctx))
        return false;
    if (!json::optBool(json, "labelVisible", &labelVisible_, ctx) ||
        !json::optBool(json, "visible", &visible_, ctx) || !json::optBool(json, "dimmed", &dimmed_, ctx) ||
        !json::optChoice(json, "mode", &mode_, {{"hot", int(VAL_HOT)}, {"indicator", int(VAL_INDICATOR)}}, ctx))
        return false;
    if (!json::optColour(json, "textColor", &textColour_, ctx))
        return false;
    // setBackgroundKey is called only when the key is present, so without it textBackground_ keeps
    // its current value.
    if (json.contains(QLatin1String("background"))) {
        int bg = 0;
        if (!json::optColour(json, "background", &bg, ctx))
            return false;
        setBackgroundKey(bg);
    }
    if (!json::optIntIn(json, "fontSize", &fontSize_, 0, 500, ctx) || !json::optBool(json, "bold", &bold_, ctx))
        return false;
    if (!json::optChoice(json, "align", &align_,
                         {{"left", Qt::Alignment(Qt::AlignLeft)},
                          {"center", Qt::Alignment(Qt::AlignHCenter)},
                          {"right", Qt::Alignment(Qt::AlignRight)}},
                         ctx))
        return false;
    // Without a body, a missing size falls back to 80 by 24. With one, only the missing dimension
    // comes from sizeHint, so "width": 120 alone keeps 120 and takes the hint's height.
    if (width < 0 || height < 0) {
        const QSize hint = body_ ? body_->sizeHint() : QSize(80, 24);
        if (width < 0)
            width = hint.width();
        if (height < 0)
            height = hint.height();
    }
    // rect_ changes only after every key has been read, although fields read before a failing key
    // are already changed.
    rect_ = QRect(left, top, width, height);
    return true;
}

// The order matters. Geometry comes first because layoutLabel places the label from rect_, and
// updateEnabled comes last so a label created by applyLabel also takes the dimmed state. body_
// must be set before this is called.
void Control::finishLoad() {
    body_->setGeometry(rect_);
    applyFont();
    applyColours();
    applyMode();
    applyLabel();
    body_->setVisible(visible_);
    updateEnabled();
}

void Control::setBackgroundKey(int rgb) { textBackground_ = rgb; }

// Input is accepted only when the control and its panel are both undimmed and the widget is really
// visible, not just flagged as visible.
bool Control::takesInput() const {
    return visible_ && !dimmed_ && !panel_->dimmed() && body_ && body_->isVisible();
}

// Control and panel dimming combine, so undimming a control on a dimmed panel keeps it disabled.
void Control::updateEnabled() {
    const bool enabled = !dimmed_ && !panel_->dimmed();
    if (body_)
        body_->setEnabled(enabled);
    if (label_)
        label_->setEnabled(enabled);
}

// The separate label is placed from rect_, so it moves and resizes with the body.
void Control::setBodyRect(const QRect &r) {
    rect_ = r;
    if (body_)
        body_->setGeometry(rect_);
    layoutLabel();
}

// A number still being typed into another field of the window is taken first,
// as leaving the field would take it: a button pressed by its key (a mnemonic,
// a shortcut) commits after that field.
void Control::commit() {
    QWidget *focus = QApplication::focusWidget();
    auto *field = qobject_cast<QAbstractSpinBox *>(focus);
    // The focused widget can be a spin box's inner editor rather than the spin box itself, so its
    // parent is checked as well.
    if (!field && focus)
        field = qobject_cast<QAbstractSpinBox *>(focus->parentWidget());
    // Only a different, writable field in the same window is committed. The control's own field
    // and fields in other windows keep their text.
    if (field && body_ && field != body_ && field->window() == body_->window() && !field->isReadOnly())
        field->interpretText();
    // The commit is only queued here. Its callback runs later inside GetUserEvent, after the
    // field's pending value has been taken.
    postEvent(Event{EVENT_COMMIT, panel_->handle(), id_, 0, 0});
}

void Control::setInputBlocked(bool blocked) {
    if (!body_)
        return;
    // The blocker is created as a child of body_, so it goes away with the widget. Repeated calls
    // with the same flag change nothing.
    if (blocked && !inputBlocker_) {
        inputBlocker_ = new InputBlocker(body_);
        body_->installEventFilter(inputBlocker_);
    } else if (!blocked && inputBlocker_) {
        body_->removeEventFilter(inputBlocker_);
        delete inputBlocker_;
        inputBlocker_ = nullptr;
    }
}

// Every mode other than VAL_HOT blocks user input.
void Control::applyMode() { setInputBlocked(mode_ != VAL_HOT); }

// The text colour goes to all three text roles because widgets use different roles for their text.
// The background fills Base only when it is not transparent, and a negative bodyColour_ means no
// button colour has been set.
void Control::applyColours() {
    if (!body_)
        return;
    QPalette pal = body_->palette();
    const QColor text = toQColor(textColour_);
    setTextRole(pal, QPalette::WindowText, text);
    setTextRole(pal, QPalette::Text, text);
    setTextRole(pal, QPalette::ButtonText, text);
    if (!isTransparent(textBackground_))
        pal.setColor(QPalette::Base, toQColor(textBackground_));
    if (bodyColour_ >= 0 && !isTransparent(bodyColour_))
        pal.setColor(QPalette::Button, toQColor(bodyColour_));
    body_->setPalette(pal);
    body_->update();
}

void Control::applyFont() {
    // When no size and no bold are set, the platform fonts are left untouched.
    if (fontSize_ <= 0 && !bold_)
        return;
    for (QWidget *w : {static_cast<QWidget *>(body_), static_cast<QWidget *>(label_)}) {
        if (!w)
            continue;
        QFont f = w->font();
        if (fontSize_ > 0)
            f.setPointSize(fontSize_);
        f.setBold(bold_);
        w->setFont(f);
    }
}

// Kinds that show their label inside the body never use the separate QLabel, so any QLabel made
// earlier is hidden. Otherwise the QLabel is created on first need and afterwards only hidden,
// never deleted. It ignores the mouse, so clicks reach whatever lies beneath it, and it copies the
// body's enabled state when it is created.
void Control::applyLabel() {
    if (labelInside()) {
        showLabelInside(labelVisible_ ? labelText_ : QString());
        if (label_)
            label_->hide();
        return;
    }
    const bool wanted = labelPos_ != LabelPos::None && !labelText_.isEmpty();
    if (wanted && !label_) {
        label_ = new QLabel(body_->parentWidget());
        label_->stackUnder(body_);   // below child panels shown over the panel
        label_->setTextFormat(Qt::PlainText);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (fontSize_ > 0 || bold_)
            applyFont();
        label_->setEnabled(body_->isEnabled());
    }
    if (!label_)
        return;
    label_->setText(plainCaption(labelText_));
    layoutLabel();
    label_->setVisible(wanted && visible_ && labelVisible_);
}

// Labels sit just outside rect_. For rect (100,50,80,24) and a 40x16 label, Left gives (100-40-4,
// 50+(24-16)/2) = (56,54). Bottom uses rect_.bottom(), which is top + height - 1, so the +2 leaves
// a one-pixel gap. Inside and None fall back to the top-left corner.
void Control::layoutLabel() {
    if (!label_)
        return;
    label_->adjustSize();
    const QSize s = label_->size();
    QPoint p;
    switch (labelPos_) {
    case LabelPos::Top:
        p = QPoint(rect_.left(), rect_.top() - s.height() - 1);
        break;
    case LabelPos::Bottom:
        p = QPoint(rect_.left() + (rect_.width() - s.width()) / 2, rect_.bottom() + 2);
        break;
    case LabelPos::Left:
        p = QPoint(rect_.left() - s.width() - 4, rect_.top() + (rect_.height() - s.height()) / 2);
        break;
    case LabelPos::Right:
        p = QPoint(rect_.right() + 5, rect_.top() + (rect_.height() - s.height()) / 2);
        break;
    default:
        p = rect_.topLeft();
        break;
    }
    label_->move(p);
}

// ---- attributes ----------------------------------------------------------------------
namespace {
// Colour attributes take ints and share the numeric path of setAttribute.
bool isColourAttribute(int a) {
    return a == ATTR_FRAME_COLOR || a == ATTR_TEXT_COLOR || a == ATTR_TEXT_BGCOLOR ||
           a == ATTR_CMD_BUTTON_COLOR;
}
}  // namespace

// The kind's own handler goes first, and only kNotMine falls back to the common attributes.
// Unknown attributes are refused before any conversion, so they give UIE_BadAttribute and not
// UIE_BadValue. Doubles are rounded by toInt, so a left of 10.6 becomes 11. Colours are stored
// without checks, while a negative size or a mode other than hot or indicator is refused.
int Control::setAttribute(int attribute, const Arg &value) {
    const int own = setOwnAttribute(attribute, value);
    if (own != kNotMine)
        return own;
    if (attribute == ATTR_LABEL_TEXT) {
        if (value.type != Arg::Text)
            return UIE_BadValue;
        labelText_ = value.text;
        applyLabel();
        return UIE_NoError;
    }
    int v = 0;
    switch (attribute) {
    case ATTR_DIMMED:
    case ATTR_VISIBLE:
    case ATTR_LEFT:
    case ATTR_TOP:
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
    case ATTR_CTRL_MODE:
    case ATTR_LABEL_VISIBLE:
        break;
    default:
        if (!isColourAttribute(attribute))
            return UIE_BadAttribute;
    }
    if (!value.toInt(&v))
        return UIE_BadValue;
    switch (attribute) {
    case ATTR_DIMMED:
        dimmed_ = v != 0;
        updateEnabled();
        break;
    case ATTR_VISIBLE:
        // ATTR_VISIBLE needs body_ set. applyLabel runs again so the label follows the body's
        // visibility.
        visible_ = v != 0;
        body_->setVisible(visible_);
        applyLabel();
        break;
    case ATTR_LEFT:
        setBodyRect(QRect(v, rect_.top(), rect_.width(), rect_.height()));
        break;
    case ATTR_TOP:
        setBodyRect(QRect(rect_.left(), v, rect_.width(), rect_.height()));
        break;
    case ATTR_WIDTH:
        if (v < 0)
            return UIE_BadValue;
        setBodyRect(QRect(rect_.left(), rect_.top(), v, rect_.height()));
        break;
    case ATTR_HEIGHT:
        if (v < 0)
            return UIE_BadValue;
        setBodyRect(QRect(rect_.left(), rect_.top(), rect_.width(), v));
        break;
    case ATTR_CTRL_MODE:
        if (v != VAL_HOT && v != VAL_INDICATOR)
            return UIE_BadValue;
        mode_ = v;
        applyMode();
        break;
    case ATTR_LABEL_VISIBLE:
        labelVisible_ = v != 0;
        applyLabel();
        break;
    case ATTR_FRAME_COLOR:
        frameColour_ = v;
        applyColours();
        break;
    case ATTR_TEXT_COLOR:
        textColour_ = v;
        applyColours();
        break;
    case ATTR_TEXT_BGCOLOR:
        textBackground_ = v;
        applyColours();
        break;
    case ATTR_CMD_BUTTON_COLOR:
        bodyColour_ = v;
        applyColours();
        break;
    }
    return UIE_NoError;
}

// A numeric attribute requested as Text gives UIE_BadValue, and a Double request gives the same
// integer as a double.
int Control::getAttribute(int attribute, Arg::Type want, Arg *out) const {
    const int own = getOwnAttribute(attribute, want, out);
    if (own != kNotMine)
        return own;
    if (attribute == ATTR_LABEL_TEXT) {
        if (want != Arg::Text)
            return UIE_BadValue;
        *out = Arg::ofText(labelText_);
        return UIE_NoError;
    }
    int v = 0;
    switch (attribute) {
    case ATTR_DIMMED: v = dimmed_ ? 1 : 0; break;
    case ATTR_VISIBLE: v = visible_ ? 1 : 0; break;
    case ATTR_LEFT: v = rect_.left(); break;
    case ATTR_TOP: v = rect_.top(); break;
    case ATTR_WIDTH: v = rect_.width(); break;
    case ATTR_HEIGHT: v = rect_.height(); break;
    case ATTR_CTRL_MODE: v = mode_; break;
    case ATTR_LABEL_VISIBLE: v = labelVisible_ ? 1 : 0; break;
    case ATTR_FRAME_COLOR: v = frameColour_; break;
    case ATTR_TEXT_COLOR: v = textColour_; break;
    case ATTR_TEXT_BGCOLOR: v = textBackground_; break;
    // An unset button colour is reported from the widget's palette, not as -1.
    case ATTR_CMD_BUTTON_COLOR: v = bodyColour_ < 0 ? defaultBodyColour() : bodyColour_; break;
    default: return UIE_BadAttribute;
    }
    if (want == Arg::Text)
        return UIE_BadValue;
    *out = want == Arg::Int ? Arg::ofInt(v) : Arg::ofDouble(v);
    return UIE_NoError;
}

// The alpha channel is masked off so the result matches the 0xRRGGBB form the attributes use.
// Without a body the fixed grey 0xC0C0C0 is returned.
int Control::defaultBodyColour() const {
    if (!body_)
        return 0xC0C0C0;
    return static_cast<int>(body_->palette().color(QPalette::Button).rgb() & 0xFFFFFF);
}

}  // namespace r6tui
