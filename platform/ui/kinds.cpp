// The built-in control kinds: buttons, toggles, check boxes, LEDs, numerics,
// rings, texts, text boxes, colour pickers, pictures, decorations and labels.
#include "platform/ui/json_keys.h"
#include "platform/ui/numeric_probe.h"
#include "platform/ui/ui_core.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionFrame>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

namespace r6tui {

// Reads the optional "items" array. An absent key leaves the list empty, so add is never called
// and the result is true. Each entry's "value" defaults to its index, so
// [{"label":"A"},{"label":"B","value":7}] hands ("A",0) then ("B",7) to add. The first bad entry
// stops the loop; entries before it have already been handed on.
bool json::optItems(const QJsonObject &o, LoadContext &ctx,
                    const std::function<void(const QString &, int)> &add) {
    QJsonArray list;
    if (!json::optArray(o, "items", &list, ctx))
        return false;
    for (int i = 0; i < list.size(); ++i) {
        // toObject() turns a non-object entry into an empty object, so the isObject() check below
        // is what reports such an entry.
        const QJsonObject item = list.at(i).toObject();
        QString label;
        int value = i;
        // The key readers run only for real objects. Their defaults (empty label, index as value)
        // stay when a key is missing.
        if (!list.at(i).isObject() || !json::optString(item, "label", &label, ctx) ||
            !json::optInt(item, "value", &value, ctx)) {
            // A non-object entry fails before any key reader can set ctx.error, so it gets this
            // generic message. A failing key read has already named its key.
            if (ctx.error.isEmpty())
                ctx.error = QStringLiteral("item %1 is not an object").arg(i);
            // Prefixes the position, e.g. a third entry with "value": "x" gives "items[2]: "
            // followed by the key reader's message.
            ctx.error = QStringLiteral("items[%1]: %2").arg(i).arg(ctx.error);
            return false;
        }
        add(label, value);
    }
    return true;
}

namespace {

// ---- button ---------------------------------------------------------------------
class ButtonControl : public Control {
public:
    using Control::Control;
    // autoDefault is off so the button does not become the dialog default on focus and get pressed
    // by Return elsewhere in the panel.
    void create(QWidget *parent) override {
        button_ = new QPushButton(parent);
        button_->setAutoDefault(false);
        // clicked fires only for a user's press or a click through the widget's API; each one
        // calls commit().
        QObject::connect(button_, &QPushButton::clicked, [this] { commit(); });
        setBody(button_);
    }
    // The keys this kind reads in configure().
    QStringList ownKeys() const override {
        return {QStringLiteral("caption"), QStringLiteral("shortcut")};
    }
    // By default the label is shown on the button's face through showLabelInside() rather than
    // beside it.
    LabelPos defaultLabelPos() const override { return LabelPos::Inside; }
    // The shortcut is read in portable form, e.g. "Ctrl+S". A name that does not parse, or parses
    // to Key_unknown as its first key, fails the load. An absent or empty name leaves shortcut_
    // empty.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        QString keyName;
        if (!json::optString(json, "caption", &caption_, ctx) ||
            !json::optString(json, "shortcut", &keyName, ctx))
            return false;
        if (!keyName.isEmpty()) {
            shortcut_ = QKeySequence::fromString(keyName, QKeySequence::PortableText);
            if (shortcut_.isEmpty() || shortcut_[0] == Qt::Key_unknown) {
                ctx.error = QStringLiteral("unknown shortcut key \"%1\"").arg(keyName);
                return false;
            }
        }
        return true;
    }
    // With the label inside, showLabelInside() supplies the face text, so the caption key is used
    // only when the label sits elsewhere.
    void finishLoad() override {
        if (!labelInside())
            button_->setText(buttonCaption(caption_));
        Control::finishLoad();
    }
    // Empty when the file gave no shortcut.
    QKeySequence shortcut() const override { return shortcut_; }

protected:
    void showLabelInside(const QString &text) override { button_->setText(buttonCaption(text)); }
    // The background key is kept in bodyColour_ for this kind.
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }

private:
    QPushButton *button_ = nullptr;
    QString caption_;
    QKeySequence shortcut_;
};

// ---- on/off kinds: the value is 0 or 1, any non-zero value sets it on ------------
class OnOffControl : public Control {
public:
    using Control::Control;
    // Any non-zero value turns it on, e.g. setInt(5) then getInt gives 1. setOn() does not commit,
    // so setting from code raises no event.
    int setInt(int v) override {
        setOn(v != 0);
        return UIE_NoError;
    }
    // Only 0.0 (and -0.0, which compares equal) turns it off; 0.5 turns it on.
    int setDouble(double v) override { return setInt(v != 0.0 ? 1 : 0); }
    int getInt(int *v) const override {
        *v = isOn() ? 1 : 0;
        return UIE_NoError;
    }
    int getDouble(double *v) const override {
        *v = isOn() ? 1.0 : 0.0;
        return UIE_NoError;
    }

protected:
    // Each subclass reads the on state from its own widget.
    virtual bool isOn() const = 0;
    // Implementations change only the widget. The toggle and check box block signals while doing
    // so.
    virtual void setOn(bool on) = 0;   // raises no event
};

// ---- toggle -----------------------------------------------------------------------
class ToggleControl : public OnOffControl {
public:
    using OnOffControl::OnOffControl;
    // The click handler receives the new checked state, shows the matching text, then commits.
    void create(QWidget *parent) override {
        button_ = new QPushButton(parent);
        button_->setCheckable(true);
        button_->setAutoDefault(false);
        QObject::connect(button_, &QPushButton::clicked, [this](bool on) {
            showState(on);
            commit();
        });
        setBody(button_);
    }
    // The captions shown for the on and off states.
    QStringList ownKeys() const override { return {QStringLiteral("onText"), QStringLiteral("offText")}; }
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        return json::optString(json, "onText", &onText_, ctx) &&
               json::optString(json, "offText", &offText_, ctx);
    }
    // Sets the caption for the initial state, which would otherwise stay blank until the first
    // click.
    void finishLoad() override {
        showState(button_->isChecked());
        Control::finishLoad();
    }

protected:
    bool isOn() const override { return button_->isChecked(); }
    // Signals are blocked while the check state changes, and the caption is updated by hand
    // because no click handler runs.
    void setOn(bool on) override {
        QSignalBlocker block(button_);
        button_->setChecked(on);
        showState(on);
    }
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }

private:
    // Both texts pass through buttonCaption(), as the button's caption does.
    void showState(bool on) { button_->setText(buttonCaption(on ? onText_ : offText_)); }
    QPushButton *button_ = nullptr;
    QString onText_, offText_;
};

// ---- check box ------------------------------------------------------------------------
class CheckBoxControl : public OnOffControl {
public:
    using OnOffControl::OnOffControl;
    // clicked, unlike toggled, is not raised by setChecked(), so only a user click commits.
    void create(QWidget *parent) override {
        box_ = new QCheckBox(parent);
        QObject::connect(box_, &QCheckBox::clicked, [this] { commit(); });
        setBody(box_);
    }

protected:
    bool isOn() const override { return box_->isChecked(); }
    // The blocker keeps setChecked() from emitting toggled or stateChanged.
    void setOn(bool on) override {
        QSignalBlocker block(box_);
        box_->setChecked(on);
    }

private:
    QCheckBox *box_ = nullptr;
};

// ---- LED -------------------------------------------------------------------------------------
class LedWidget : public QWidget {
public:
    explicit LedWidget(QWidget *parent) : QWidget(parent) {}
    // The shown state. It is painted on the next update() only.
    bool on = false;
    QColor onColour = QColor(0, 200, 0);
    QColor offColour = QColor(40, 80, 40);
    // Left empty, clicks are ignored.
    std::function<void()> clicked;

protected:
    // The lamp is a circle of diameter d (the smaller side less 2, at least 2) centred in the
    // widget. For 30×20 pixels, d is 18 at (6, 1). A radial gradient lit from up-left, lighter at
    // the centre, gives the bulb look.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int d = std::max(2, std::min(width(), height()) - 2);
        const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
        QColor fill = on ? onColour : offColour;
        // When disabled, the hue is kept, saturation drops to a quarter and brightness is fixed at
        // 170, so on and off stay apart but greyed.
        if (!isEnabled())
            fill = QColor::fromHsv(fill.hsvHue(), fill.hsvSaturation() / 4, 170);
        QRadialGradient g(r.center() - QPointF(d / 6.0, d / 6.0), d / 1.5);
        g.setColorAt(0, fill.lighter(160));
        g.setColorAt(1, fill);
        p.setBrush(g);
        p.setPen(QPen(palette().color(QPalette::Dark), 1));
        p.drawEllipse(r);
    }
    // Only a left-button release inside the widget counts, so pressing and dragging off cancels
    // the click.
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->pos()) && clicked)
            clicked();
    }
};

class LedControl : public OnOffControl {
public:
    using OnOffControl::OnOffControl;
    void create(QWidget *parent) override {
        led_ = new LedWidget(parent);
        // A click flips the lamp, repaints and commits. The new state is what getInt then reports.
        led_->clicked = [this] {
            led_->on = !led_->on;
            led_->update();
            commit();
        };
        setBody(led_);
    }
    // LEDs start as indicators unless the file sets a mode.
    int defaultMode() const override { return VAL_INDICATOR; }
    QStringList ownKeys() const override { return {QStringLiteral("onColor"), QStringLiteral("offColor")}; }
    // -1 marks an absent key, since optColour() leaves its output unchanged; only colours actually
    // given replace the defaults.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        int on = -1, off = -1;
        if (!json::optColour(json, "onColor", &on, ctx) || !json::optColour(json, "offColor", &off, ctx))
            return false;
        if (on >= 0)
            led_->onColour = toQColor(on);
        if (off >= 0)
            led_->offColour = toQColor(off);
        return true;
    }

protected:
    bool isOn() const override { return led_->on; }
    // No commit here; the state changes silently and is repainted.
    void setOn(bool on) override {
        led_->on = on;
        led_->update();
    }

private:
    LedWidget *led_ = nullptr;
};

// ---- indicator look of numerics and rings --------------------------------------------
// A field in indicator mode shows a value the user cannot change: no arrows
// (each kind drops its own), and, without a fill of its own (`fill`
// transparent), the colour of the panel around it in place of the white of a
// field that can be edited.
void showFieldLook(QWidget *field, bool indicator, int fill) {
    // Only the Base role changes; other palette roles of the field are left as they are.
    QPalette pal = field->palette();
    // The parent's palette supplies the colour around the field. A field without a parent falls
    // back to its own palette.
    const QPalette around = field->parentWidget() ? field->parentWidget()->palette() : pal;
    // All three colour groups are set, so the field looks the same when focused, unfocused or
    // disabled.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // An opaque fill wins. Otherwise an indicator takes the parent's Window colour (blending
        // into the panel) and an editable field takes the parent's Base colour.
        const QColor c = !isTransparent(fill) ? toQColor(fill)
                                              : around.color(group, indicator ? QPalette::Window : QPalette::Base);
        pal.setColor(group, QPalette::Base, c);
    }
    field->setPalette(pal);
    field->update();
}

// ---- numeric -----------------------------------------------------------------------------------
// Typed numbers: a sign, digits and one decimal separator, ',' and '.' alike;
// nothing groups digits and the locale plays no part. A number beyond the
// limits is kept while it is typed and brought to the nearest limit when the
// entry ends (Return, leaving the field); numbers show with a point.
namespace entry {

// The text can still become a number as more is typed.
bool wellFormed(const QString &text) {
    // Accepts an optional sign, then digits with at most one '.' or ','. "-1,5" passes, "" and "-"
    // pass (more may follow), "1.2.3" and "1e5" fail.
    const QString t = text.trimmed();
    int i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    bool separator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            if (separator)
                return false;
            separator = true;
        } else if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// The number the text stands for; false while it holds no digit. Digits
// beyond a double's range give the largest double of their sign.
bool number(const QString &text, double *out) {
    // Text that cannot become a number is not one either.
    if (!wellFormed(text))
        return false;
    QString t = text.trimmed();
    // A sign or separator alone, e.g. "-" or ".", holds no digit, so the validator treats it as
    // still being typed.
    if (std::none_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok && std::isfinite(v))
        *out = v;
    else
        *out = t.startsWith(QLatin1Char('-')) ? -std::numeric_limits<double>::max()
                                                : std::numeric_limits<double>::max();
    return true;
}

// A spin box (QSpinBox or QDoubleSpinBox) that reads and shows numbers as above.
template <class Box>
class Field : public Box {
public:
    using Value = decltype(std::declval<const Box &>().value());
    using Box::Box;

    // Invalid rejects the keystroke outright. Intermediate lets typing go on. Acceptable needs the
    // number, rounded as the box keeps it, inside the range. In an int box of 0 to 100, "150" is
    // Intermediate and becomes 100 in fixup().
    QValidator::State validate(QString &text, int &) const override {
        double v = 0;
        if (!wellFormed(text))
            return QValidator::Invalid;
        if (!number(text, &v))
            return QValidator::Intermediate;
        const Value r = rounded(v);
        return r >= this->minimum() && r <= this->maximum() ? QValidator::Acceptable
                                                            : QValidator::Intermediate;
    }
    // Runs when an entry ends on Intermediate text. A number is clamped and rewritten; text with
    // no digit is left for the box to handle.
    void fixup(QString &text) const override {
        double v = 0;
        if (number(text, &v))
            text = textFromValue(within(v));
    }
    // Text that holds no number keeps the box's current value.
    Value valueFromText(const QString &text) const override {
        double v = 0;
        return number(text, &v) ? within(v) : this->value();
    }
    // Rounding first and adding 0.0 turns -0.001 shown with 2 decimals into +0, so "0.00" is shown
    // rather than "-0.00".
    QString textFromValue(Value v) const override {
        if constexpr (std::is_same<Value, int>::value)
            return QString::number(v);
        else
            return QString::number(rounded(v) + 0.0, 'f', this->decimals());   // no "-0.00"
    }

private:
    // As the box keeps it: an int rounds half away from zero, a real to the
    // decimals shown.
    Value rounded(double v) const {
        // The int is clamped to int range before lround, which rounds half away from zero: 2.5
        // gives 3, -2.5 gives -3, 1e20 gives INT_MAX. A real is rounded through its text, e.g.
        // 3.14159 at 2 decimals gives 3.14.
        if constexpr (std::is_same<Value, int>::value)
            return static_cast<int>(std::lround(std::max(double(INT_MIN), std::min(double(INT_MAX), v))));
        else
            return QString::number(v, 'f', this->decimals()).toDouble();
    }
    // Rounds first, then clamps, so the result is always a value the box can hold.
    Value within(double v) const { return std::max(this->minimum(), std::min(this->maximum(), rounded(v))); }
};

}  // namespace entry

// The value is kept at full precision; the box shows it with `precision` decimals.
class NumericControl : public Control {
public:
    using Control::Control;
    // Starts as an int box; configure() swaps in a real box only after reading "type".
    void create(QWidget *parent) override {
        // The type is known only once the keys are read; configure() replaces
        // the box when the numeric is a real one.
        makeBox(parent, false);
    }
    QStringList ownKeys() const override {
        return {QStringLiteral("type"), QStringLiteral("min"), QStringLiteral("max"),
                QStringLiteral("precision"), QStringLiteral("increment")};
    }
    // The type picks the defaults, the file's keys then override them, and the checks run before
    // the box is replaced.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        QString type = QStringLiteral("int");
        if (!json::optString(json, "type", &type, ctx))
            return false;
        if (type != QLatin1String("int") && type != QLatin1String("double")) {
            ctx.error = QStringLiteral("unknown numeric type \"%1\"").arg(type);
            return false;
        }
        isDouble_ = type == QLatin1String("double");
        if (isDouble_) {
            // Real numerics default to ±1e12 with 2 decimals.
            min_ = -1.0e12;
            max_ = 1.0e12;
            precision_ = 2;
            increment_ = 1.0;
        } else {
            // Int numerics default to the full int range with no decimals.
            min_ = INT_MIN;
            max_ = INT_MAX;
            precision_ = 0;
            increment_ = 1.0;
        }
        if (!json::optDouble(json, "min", &min_, ctx) || !json::optDouble(json, "max", &max_, ctx) ||
            !json::optInt(json, "precision", &precision_, ctx) ||
            !json::optDouble(json, "increment", &increment_, ctx))
            return false;
        if (!isDouble_) {
            // Int bounds must fit an int because applyRange() casts them to int for the QSpinBox.
            for (const auto &bound : {std::make_pair("min", min_), std::make_pair("max", max_)}) {
                if (bound.second < INT_MIN || bound.second > INT_MAX) {
                    ctx.error = QStringLiteral("\"%1\" is outside the range of an int numeric")
                                    .arg(QLatin1String(bound.first));
                    return false;
                }
            }
        }
        // Equal min and max are allowed and pin the value.
        if (min_ > max_) {
            ctx.error = QStringLiteral("min above max");
            return false;
        }
        // Precision is checked here as well as in setOwnAttribute, so both paths keep 0 to 15.
        if (precision_ < 0 || precision_ > 15) {
            ctx.error = QStringLiteral("precision outside 0 to 15");
            return false;
        }
        // The int box made in create() is deleted and a real box is built on the same parent, with
        // its signal hooked to value_ the same way.
        if (isDouble_) {
            QWidget *parent = body_->parentWidget();
            delete body_;
            body_ = nullptr;
            makeBox(parent, true);
        }
        // The value starts at 0 brought into range, e.g. min 5 gives 5, and is pushed to the box
        // in finishLoad().
        value_ = clamp(0.0);
        applyRange();
        return true;
    }
    // The box is made before the file's alignment is read, so the alignment is applied again here,
    // then the value is shown.
    void finishLoad() override {
        // The file's alignment (read after the box was made).
        static_cast<QAbstractSpinBox *>(body_)->setAlignment(align_ | Qt::AlignVCenter);
        show();
        Control::finishLoad();
    }

    int setInt(int v) override { return setValue(v); }
    // NaN and infinity are refused. An int numeric rounds half away from zero (2.5 gives 3) before
    // clamping.
    int setDouble(double v) override {
        if (!std::isfinite(v))
            return UIE_BadValue;
        return setValue(isDouble_ ? v : std::round(v));
    }
    // value_ can exceed int range on a real numeric, so it is clamped before rounding; 1e12 gives
    // INT_MAX and 2.5 gives 3.
    int getInt(int *v) const override {
        *v = static_cast<int>(std::lround(std::max(-2147483648.0, std::min(2147483647.0, value_))));
        return UIE_NoError;
    }
    int getDouble(double *v) const override {
        *v = value_;
        return UIE_NoError;
    }

    // A new maximum that falls below the minimum drags the minimum down, e.g. min 10 and max set
    // to 5 gives both 5 and a value of 5. The box range is updated before clamping and showing, so
    // the box accepts the new value.
    int setOwnAttribute(int attribute, const Arg &value) override {
        if (attribute == ATTR_MAX_VALUE) {
            double m = 0;
            if (!value.toDouble(&m) || !std::isfinite(m))
                return UIE_BadValue;
            if (!isDouble_ && (m < INT_MIN || m > INT_MAX))
                return UIE_BadValue;
            max_ = isDouble_ ? m : std::round(m);
            if (min_ > max_)
                min_ = max_;
            applyRange();
            value_ = clamp(value_);
            show();
            return UIE_NoError;
        }
        // The precision is stored on an int numeric too, but only a real box shows decimals.
        if (attribute == ATTR_PRECISION) {
            int p = 0;
            if (!value.toInt(&p) || p < 0 || p > 15)
                return UIE_BadValue;
            precision_ = p;   // kept on an int numeric, shown by a real one
            applyRange();
            show();
            return UIE_NoError;
        }
        // Any other attribute is left for the caller to handle.
        return kNotMine;
    }
    // The text as the box currently shows it, read by probe::numericText().
    QString shownText() const { return static_cast<QAbstractSpinBox *>(body_)->text(); }

    // Both attributes are numbers only. Int requests round, e.g. a max of 2.6 gives 3.
    int getOwnAttribute(int attribute, Arg::Type want, Arg *out) const override {
        if (attribute != ATTR_MAX_VALUE && attribute != ATTR_PRECISION)
            return kNotMine;
        if (want == Arg::Text)
            return UIE_BadValue;
        const double v = attribute == ATTR_MAX_VALUE ? max_ : precision_;
        *out = want == Arg::Int ? Arg::ofInt(static_cast<int>(std::lround(v))) : Arg::ofDouble(v);
        return UIE_NoError;
    }

protected:
    // Only VAL_HOT allows editing. Other modes make the box read-only, without arrows or focus,
    // and give it the indicator look.
    void applyMode() override {
        const bool hot = mode_ == VAL_HOT;
        auto *box = static_cast<QAbstractSpinBox *>(body_);
        box->setReadOnly(!hot);
        box->setButtonSymbols(hot ? QAbstractSpinBox::UpDownArrows : QAbstractSpinBox::NoButtons);
        box->setFocusPolicy(hot ? Qt::StrongFocus : Qt::NoFocus);
        showFieldLook(box, !hot, textBackground_);
    }
    // Runs after the base colours, so the field's Base colour comes from showFieldLook() last.
    void applyColours() override {
        Control::applyColours();
        showFieldLook(body_, mode_ != VAL_HOT, textBackground_);
    }

private:
    // With keyboard tracking off, valueChanged fires when the entry ends (Return, leaving the
    // field) or on arrow steps, not on each keystroke. Each change is clamped into value_ and
    // commits.
    void makeBox(QWidget *parent, bool real) {
        if (real) {
            auto *box = new entry::Field<QDoubleSpinBox>(parent);
            box->setKeyboardTracking(false);
            QObject::connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), [this](double v) {
                value_ = clamp(v);
                commit();
            });
            setBody(box);
        } else {
            auto *box = new entry::Field<QSpinBox>(parent);
            box->setKeyboardTracking(false);
            QObject::connect(box, QOverload<int>::of(&QSpinBox::valueChanged), [this](int v) {
                value_ = clamp(v);
                commit();
            });
            setBody(box);
        }
        static_cast<QAbstractSpinBox *>(body_)->setAlignment(align_ | Qt::AlignVCenter);
    }
    // Keeps value_ within min_ to max_ at full precision.
    double clamp(double v) const { return std::max(min_, std::min(max_, v)); }
    int setValue(double v) {
        value_ = clamp(v);
        show();
        return UIE_NoError;
    }
    // Signals are blocked so a range change that moves the box's value does not commit. An int
    // step is at least 1, e.g. an increment of 0.4 rounds to 0 and becomes 1.
    void applyRange() {
        if (isDouble_) {
            auto *box = static_cast<QDoubleSpinBox *>(body_);
            QSignalBlocker block(box);
            box->setDecimals(precision_);
            box->setRange(min_, max_);
            box->setSingleStep(increment_);
        } else {
            auto *box = static_cast<QSpinBox *>(body_);
            QSignalBlocker block(box);
            box->setRange(static_cast<int>(min_), static_cast<int>(max_));
            box->setSingleStep(std::max(1, static_cast<int>(std::lround(increment_))));
        }
    }
    // Blocked so showing a value set from code raises no commit.
    void show() {
        QSignalBlocker block(body_);
        if (isDouble_)
            static_cast<QDoubleSpinBox *>(body_)->setValue(value_);
        else
            static_cast<QSpinBox *>(body_)->setValue(static_cast<int>(value_));
    }

    // value_ is the value getInt and getDouble report; the box only displays it.
    bool isDouble_ = false;
    double min_ = INT_MIN, max_ = INT_MAX, increment_ = 1.0;
    int precision_ = 0;
    double value_ = 0.0;
};

// ---- ring --------------------------------------------------------------------------------------------
// In indicator mode the box is drawn as a read-only field: its frame and the
// chosen item's label, without the drop-down arrow.
class RingBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set from the mode in applyMode(); it switches the painting below.
    bool indicator = false;
    // Copied from the control's alignment so the indicator text lines up as in other fields.
    Qt::Alignment align = Qt::AlignLeft;

protected:
    // Draws the frame of a read-only line edit and the current item's text, inset by the frame
    // width plus 3 pixels on each side and cut off on the right when too long.
    void paintEvent(QPaintEvent *e) override {
        if (!indicator) {
            QComboBox::paintEvent(e);
            return;
        }
        QPainter p(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        frame.midLineWidth = 0;
        frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &p, this);
        const QRect text = rect().adjusted(frame.lineWidth + 3, 0, -(frame.lineWidth + 3), 0);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
        p.drawText(text, Qt::AlignVCenter | align,
                   fontMetrics().elidedText(currentText(), Qt::ElideRight, text.width()));
    }
};

class RingControl : public ItemValueControl {
public:
    using ItemValueControl::ItemValueControl;
    // activated fires only on a user's choice, so setInt() and item edits do not commit.
    void create(QWidget *parent) override {
        combo_ = new RingBox(parent);
        QObject::connect(combo_, QOverload<int>::of(&QComboBox::activated), [this](int) { commit(); });
        setBody(combo_);
    }
    QStringList ownKeys() const override { return {QStringLiteral("items")}; }
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        // Items are appended in file order, with values defaulting to their index.
        return json::optItems(json, ctx, [this](const QString &label, int value) { insertItem(-1, label, value); });
    }
    // Selects the first item whose value is v. When no item has that value, the result is
    // UIE_BadValue and the selection is unchanged.
    int setInt(int v) override {
        const int index = combo_->findData(v);
        if (index < 0)
            return UIE_BadValue;
        QSignalBlocker block(combo_);
        combo_->setCurrentIndex(index);
        return UIE_NoError;
    }
    // An empty ring, or one with nothing chosen, has no value.
    int getInt(int *v) const override {
        if (combo_->currentIndex() < 0)
            return UIE_BadIndex;
        *v = combo_->currentData().toInt();
        return UIE_NoError;
    }
    // -1 appends. Otherwise the index may be 0 to count, where count itself appends.
    int insertItem(int index, const QString &label, int value) override {
        const int n = combo_->count();
        if (index == -1)
            index = n;
        if (index < 0 || index > n)
            return UIE_BadIndex;
        QSignalBlocker block(combo_);
        combo_->insertItem(index, label, value);
        return UIE_NoError;
    }
    // A count of -1 removes through the end, e.g. with 5 items, index 2 and count -1 removes 3.
    // Removing at the same index repeatedly takes successive items. An index equal to count with a
    // count of 0 removes nothing and succeeds.
    int deleteItems(int index, int count) override {
        const int n = combo_->count();
        if (index < 0 || index > n)
            return UIE_BadIndex;
        if (count == -1)
            count = n - index;
        if (count < 0 || index + count > n)
            return UIE_BadIndex;
        QSignalBlocker block(combo_);
        for (int i = 0; i < count; ++i)
            combo_->removeItem(index);
        return UIE_NoError;
    }
    int itemCount(int *count) const override {
        *count = combo_->count();
        return UIE_NoError;
    }
    // Reports the item's text and value without changing the selection.
    int itemAt(int index, QString *label, int *value) const override {
        if (index < 0 || index >= combo_->count())
            return UIE_BadIndex;
        *label = combo_->itemText(index);
        *value = combo_->itemData(index).toInt();
        return UIE_NoError;
    }

protected:
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }
    // Editable rings take wheel focus; indicators take none and draw as read-only fields.
    void applyMode() override {
        Control::applyMode();
        combo_->indicator = mode_ != VAL_HOT;
        combo_->align = align_;
        combo_->setFocusPolicy(combo_->indicator ? Qt::NoFocus : Qt::WheelFocus);
        showFieldLook(combo_, combo_->indicator, fieldColour());
    }
    void applyColours() override {
        Control::applyColours();
        showFieldLook(combo_, mode_ != VAL_HOT, fieldColour());
    }
    // An indicator ring's field takes its text background, else its body colour.
    int fieldColour() const {
        // The body colour is used only for an indicator without a text background and with a body
        // colour set (non-negative).
        const bool body = mode_ != VAL_HOT && isTransparent(textBackground_) && bodyColour_ >= 0;
        return body ? bodyColour_ : textBackground_;
    }

private:
    RingBox *combo_ = nullptr;
};

// ---- text and label: plain text in a QLabel -------------------------------------------------------
class PlainTextControl : public Control {
public:
    using Control::Control;
    // Plain text format shows markup literally; long text wraps.
    void create(QWidget *parent) override {
        text_ = new QLabel(parent);
        text_->setTextFormat(Qt::PlainText);
        text_->setWordWrap(true);
        setBody(text_);
    }
    int defaultMode() const override { return VAL_INDICATOR; }

protected:
    // The label fills its background only when a text background is set; otherwise the panel shows
    // through.
    void applyColours() override {
        Control::applyColours();
        text_->setAutoFillBackground(!isTransparent(textBackground_));
        if (!isTransparent(textBackground_)) {
            QPalette pal = text_->palette();
            pal.setColor(QPalette::Window, toQColor(textBackground_));
            text_->setPalette(pal);
        }
    }

    QLabel *text_ = nullptr;
};

// ---- text ------------------------------------------------------------------------------------------------
class TextControl : public PlainTextControl {
public:
    using PlainTextControl::PlainTextControl;
    // Text sits at the top of its box, aligned across as the file says.
    void finishLoad() override {
        text_->setAlignment(align_ | Qt::AlignTop);
        Control::finishLoad();
    }
    int setText(const QString &t) override {
        text_->setText(t);
        return UIE_NoError;
    }
    int getText(QString *t) const override {
        *t = text_->text();
        return UIE_NoError;
    }
};

// ---- text box ----------------------------------------------------------------------------------------------
class TextBoxControl : public Control {
public:
    using Control::Control;
    // An editable text box starts with a white text background.
    void create(QWidget *parent) override {
        box_ = new QPlainTextEdit(parent);
        box_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        setBody(box_);
        textBackground_ = 0xFFFFFF;
    }
    // Blocked so text set from code raises no change signal.
    int setText(const QString &t) override {
        QSignalBlocker block(box_);
        box_->setPlainText(t);
        return UIE_NoError;
    }
    int getText(QString *t) const override {
        *t = box_->toPlainText();
        return UIE_NoError;
    }
    // Behaves exactly as setText().
    int resetText(const QString &t) override { return setText(t); }

protected:
    // An indicator looks as the numerics' do: no focus, and without a fill
    // of its own (transparent) the panel's colour.
    void applyMode() override {
        // An indicator keeps mouse selection, so text can still be copied, but it cannot be edited
        // or take focus.
        const bool hot = mode_ == VAL_HOT;
        box_->setReadOnly(!hot);
        box_->setTextInteractionFlags(hot ? Qt::TextEditorInteraction : Qt::TextSelectableByMouse);
        box_->setFocusPolicy(hot ? Qt::StrongFocus : Qt::NoFocus);
        showFieldLook(box_, !hot, textBackground_);
    }
    void applyColours() override {
        Control::applyColours();
        showFieldLook(box_, mode_ != VAL_HOT, textBackground_);
    }

private:
    QPlainTextEdit *box_ = nullptr;
};

// ---- colour picker --------------------------------------------------------------------------------------------
class SwatchButton : public QPushButton {
public:
    explicit SwatchButton(QWidget *parent) : QPushButton(parent) {}
    QColor colour = Qt::black;

protected:
    // Draws the button first, then the colour inset by 5 pixels with a Dark border. The colour is
    // lightened when disabled.
    void paintEvent(QPaintEvent *e) override {
        QPushButton::paintEvent(e);
        QPainter p(this);
        const QRect r = rect().adjusted(5, 5, -5, -5);
        p.fillRect(r, isEnabled() ? colour : colour.lighter(150));
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
};

class ColourControl : public Control {
public:
    using Control::Control;
    void create(QWidget *parent) override {
        swatch_ = new SwatchButton(parent);
        swatch_->setAutoDefault(false);
        // The picker opens beside the program's loop (no loop of its own);
        // the colour chosen commits.
        QObject::connect(swatch_, &QPushButton::clicked, [this] {
            // The dialog belongs to the swatch's window and deletes itself when closed.
            auto *dialog = new QColorDialog(swatch_->colour, swatch_->window());
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowTitle(plainCaption(labelText_));
            // Guards against the swatch being destroyed while the dialog is open; a selection
            // arriving after that is ignored.
            QPointer<SwatchButton> swatch(swatch_);
            QObject::connect(dialog, &QColorDialog::colorSelected, [this, swatch](const QColor &c) {
                if (!swatch || !c.isValid())
                    return;
                swatch->colour = c;
                swatch->update();
                commit();
            });
            dialog->open();
        });
        setBody(swatch_);
    }
    // Only opaque RGB values 0 to 0xFFFFFF are accepted, so the transparent value 0x1000000 is
    // refused.
    int setInt(int v) override {
        if (v < 0 || v > 0xFFFFFF)
            return UIE_BadValue;
        swatch_->colour = toQColor(v);
        swatch_->update();
        return UIE_NoError;
    }
    // The alpha byte is masked off, so the result is 0xRRGGBB.
    int getInt(int *v) const override {
        *v = static_cast<int>(swatch_->colour.rgb() & 0xFFFFFF);
        return UIE_NoError;
    }
    // An absent "value" keeps the default black. "transparent" passes parseColour() but setInt()
    // refuses it, so it fails the load with this message.
    bool loadValue(const QJsonValue &value, LoadContext &ctx) override {
        if (value.isUndefined())
            return true;
        int rgb = 0;
        if (!json::parseColour(value, &rgb) || setInt(rgb) != UIE_NoError) {
            ctx.error = QStringLiteral("\"value\" is not a colour");
            return false;
        }
        return true;
    }

private:
    SwatchButton *swatch_ = nullptr;
};

// ---- picture -------------------------------------------------------------------------------------------------------
class PictureControl : public Control {
public:
    using Control::Control;
    // The box frame marks an empty picture until an image loads.
    void create(QWidget *parent) override {
        picture_ = new QLabel(parent);
        picture_->setFrameShape(QFrame::Box);
        picture_->setAlignment(Qt::AlignCenter);
        setBody(picture_);
    }
    int defaultMode() const override { return VAL_INDICATOR; }
    QStringList ownKeys() const override { return {QStringLiteral("image")}; }
    // A relative image path is resolved against the panel file's directory. An empty name keeps
    // the framed empty box. A loaded image is stretched to the control and loses the frame.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        QString image;
        if (!json::optString(json, "image", &image, ctx))
            return false;
        if (image.isEmpty())
            return true;
        const QString path = QDir(ctx.fileDir).filePath(image);
        QPixmap pixmap(path);
        if (pixmap.isNull()) {
            ctx.error = QStringLiteral("image \"%1\" cannot be read").arg(path);
            return false;
        }
        picture_->setPixmap(pixmap);
        picture_->setScaledContents(true);
        picture_->setFrameShape(QFrame::NoFrame);
        return true;
    }

private:
    QLabel *picture_ = nullptr;
};

// ---- decoration ---------------------------------------------------------------------------------------------------------
class DecorationWidget : public QWidget {
public:
    explicit DecorationWidget(QWidget *parent) : QWidget(parent) {}
    // Chosen by the "shape" key; the default is Box.
    enum Shape { Box, Raised, Recessed, Line, Ellipse } shape = Box;
    // A transparent fill draws nothing inside.
    int fill = VAL_TRANSPARENT;
    int frame = 0x000000;

protected:
    // r is one pixel smaller, so the right and bottom edges fall inside the widget. A line is
    // horizontal through the middle when the widget is at least as wide as it is tall, otherwise
    // vertical.
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        const QPalette &pal = palette();
        switch (shape) {
        case Line:
            p.setPen(QPen(toQColor(frame), 1));
            if (width() >= height())
                p.drawLine(0, height() / 2, width(), height() / 2);
            else
                p.drawLine(width() / 2, 0, width() / 2, height());
            break;
        case Ellipse:
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(isTransparent(frame) ? Qt::NoPen : QPen(toQColor(frame), 1));
            p.setBrush(isTransparent(fill) ? Qt::NoBrush : QBrush(toQColor(fill)));
            p.drawEllipse(r);
            break;
        case Box:
            if (!isTransparent(fill))
                p.fillRect(rect(), toQColor(fill));
            if (!isTransparent(frame)) {
                p.setPen(toQColor(frame));
                p.drawRect(r);
            }
            break;
        // Raised puts the light colour on the top and left edges and the dark colour on the bottom
        // and right; Recessed swaps them.
        case Raised:
        case Recessed: {
            if (!isTransparent(fill))
                p.fillRect(rect(), toQColor(fill));
            const QColor light = pal.color(QPalette::Light), dark = pal.color(QPalette::Dark);
            const QColor &tl = shape == Raised ? light : dark;
            const QColor &br = shape == Raised ? dark : light;
            p.setPen(tl);
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(br);
            p.drawLine(r.bottomLeft(), r.bottomRight());
            p.drawLine(r.topRight(), r.bottomRight());
            break;
        }
        }
    }
};

class DecorationControl : public Control {
public:
    using Control::Control;
    void create(QWidget *parent) override {
        deco_ = new DecorationWidget(parent);
        setBody(deco_);
    }
    int defaultMode() const override { return VAL_INDICATOR; }
    QStringList ownKeys() const override { return {QStringLiteral("shape")}; }
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        // An absent key keeps Box; an unknown name fails the load.
        return json::optChoice(json, "shape", &deco_->shape,
                               {{"box", DecorationWidget::Box},
                                {"raised", DecorationWidget::Raised},
                                {"recessed", DecorationWidget::Recessed},
                                {"line", DecorationWidget::Line},
                                {"ellipse", DecorationWidget::Ellipse}},
                               ctx);
    }

protected:
    void setBackgroundKey(int rgb) override { bodyColour_ = rgb; }
    // The fill and frame are taken straight from the control's colours. A negative body colour
    // means no fill.
    void applyColours() override {
        deco_->fill = bodyColour_ < 0 ? VAL_TRANSPARENT : bodyColour_;
        deco_->frame = frameColour_;
        deco_->update();
    }

private:
    DecorationWidget *deco_ = nullptr;
};

// ---- label -------------------------------------------------------------------------------------------------------------------
class LabelControl : public PlainTextControl {
public:
    using PlainTextControl::PlainTextControl;
    // A label's text is its own caption.
    LabelPos defaultLabelPos() const override { return LabelPos::Inside; }
    void finishLoad() override {
        text_->setAlignment(align_ | Qt::AlignVCenter);
        Control::finishLoad();
    }

protected:
    // Always inside, whatever position the file gives.
    bool labelInside() const override { return true; }
    // The caption is shown as plain text via plainCaption().
    void showLabelInside(const QString &t) override { text_->setText(plainCaption(t)); }
};

}  // namespace

// A failing lookup's code is returned as is. The shown text is converted to Latin-1.
int probe::numericText(int panel, int control, std::string *text) {
    NumericControl *c = nullptr;
    if (const int r = lookupControlOf(panel, control, &c))
        return r;
    *text = toLatin1(c->shownText()).toStdString();
    return UIE_NoError;
}

// The static flag makes repeated calls register the kinds only once.
void registerBuiltinKinds() {
    static bool done = false;
    if (done)
        return;
    done = true;
    registerKindOf<ButtonControl>("button");
    registerKindOf<ToggleControl>("toggle");
    registerKindOf<CheckBoxControl>("checkbox");
    registerKindOf<LedControl>("led");
    registerKindOf<NumericControl>("numeric");
    registerKindOf<RingControl>("ring");
    registerKindOf<TextControl>("text");
    registerKindOf<TextBoxControl>("textbox");
    registerKindOf<ColourControl>("color");
    registerKindOf<PictureControl>("picture");
    registerKindOf<DecorationControl>("decoration");
    registerKindOf<LabelControl>("label");
    registerSplitterKind();
    registerSelectorKind();
}

}  // namespace r6tui
