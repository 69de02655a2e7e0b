// Kind "splitter": a horizontal or vertical bar with controls attached to its
// edges and child panels docked to it. Moving it (OperateSplitter or a mouse
// drag) moves or stretches what is attached, at once; docked panels change
// size and hear of it through event 12 at the next poll.
#include "platform/ui/json_keys.h"
#include "platform/ui/ui_core.h"
#include "platform/ui/ui_probe.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <functional>

namespace r6tui {

namespace {

// This default applies only when the file gives no height for a horizontal splitter, or no width
// for a vertical one.
constexpr int kThickness = 5;   // default bar thickness, pixels

// The widget reports a drag only as an offset from the press point. The control adds that offset
// to the position it recorded in dragStart, so dragStart must run before any dragTo.
class SplitterWidget : public QWidget {
public:
    explicit SplitterWidget(QWidget *parent) : QWidget(parent) {}
    bool horizontal = true;
    int colour = 0x808080;
    // Asked to follow the pointer: wanted offset from where the drag began.
    std::function<void(int offset)> dragTo;
    std::function<void()> dragStart;

protected:
    void paintEvent(QPaintEvent *) override {
        if (isTransparent(colour))
            return;
        QPainter p(this);
        QColor c = toQColor(colour);
        // A disabled bar has its saturation cut to a quarter and its value raised to at least 150,
        // which gives a washed-out version of the colour.
        if (!isEnabled())
            c = QColor::fromHsv(c.hsvHue(), c.hsvSaturation() / 4, std::max(150, c.value()));
        p.fillRect(rect(), c);
    }
    void mousePressEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton)
            return;
        dragging_ = true;
        // Global coordinates are used because the bar moves during the drag; coordinates local to
        // the bar would shift under the pointer.
        pressAt_ = e->globalPos();
        if (dragStart)
            dragStart();
    }
    void mouseMoveEvent(QMouseEvent *e) override {
        if (!dragging_)
            return;
        const QPoint d = e->globalPos() - pressAt_;
        if (dragTo)
            dragTo(horizontal ? d.y() : d.x());
    }
    void mouseReleaseEvent(QMouseEvent *e) override {
        if (e->button() != Qt::LeftButton || !dragging_)
            return;
        // The release point is applied as a final move, so the bar ends exactly where the button
        // was let go.
        mouseMoveEvent(e);
        dragging_ = false;
    }

private:
    bool dragging_ = false;
    QPoint pressAt_;
};

struct Attachment {
    int id = 0;
    bool nearSide = true;   // above (horizontal) or left (vertical) of the splitter
    bool stretch = true;    // "size": the edge facing the splitter follows it; "move": it moves
};

struct Dock {
    int panel = 0;          // handle of the docked child panel
    int edge = 0;
};

}  // namespace

class SplitterControl : public Control {
public:
    using Control::Control;

    void create(QWidget *parent) override {
        bar_ = new SplitterWidget(parent);
        // The press records the splitter's position, and followPointer measures every later offset
        // from it.
        bar_->dragStart = [this] { dragOrigin_ = position(); };
        bar_->dragTo = [this](int offset) { followPointer(offset); };
        // frameColour_ starts as the widget's grey and keeps that value when the file gives no
        // frameColor.
        frameColour_ = bar_->colour;
        setBody(bar_);
    }
    QStringList ownKeys() const override {
        return {QStringLiteral("orientation"), QStringLiteral("attach"), QStringLiteral("frameColor")};
    }
    int defaultMode() const override { return VAL_HOT; }
    LabelPos defaultLabelPos() const override { return LabelPos::None; }

    // Each attachment is checked here: a positive id, not the splitter's own id, a side named for
    // this orientation, a known mode, and no id given twice. Whether the id exists on the panel is
    // checked in panelLoaded.
    bool configure(const QJsonObject &json, LoadContext &ctx) override {
        QString orientation = QStringLiteral("horizontal");
        if (!json::optString(json, "orientation", &orientation, ctx) ||
            !json::optColour(json, "frameColor", &frameColour_, ctx))
            return false;
        if (orientation != QLatin1String("horizontal") && orientation != QLatin1String("vertical")) {
            ctx.error = QStringLiteral("unknown orientation \"%1\"").arg(orientation);
            return false;
        }
        horizontal_ = orientation == QLatin1String("horizontal");
        // Thickness when the file gives none.
        QRect r = rect_;
        if (horizontal_ && !json.contains(QLatin1String("height")))
            r.setHeight(kThickness);
        if (!horizontal_ && !json.contains(QLatin1String("width")))
            r.setWidth(kThickness);
        rect_ = r;

        QJsonArray list;
        if (!json::optArray(json, "attach", &list, ctx))
            return false;
        const QString nearName = horizontal_ ? QStringLiteral("above") : QStringLiteral("left");
        const QString farName = horizontal_ ? QStringLiteral("below") : QStringLiteral("right");
        for (int i = 0; i < list.size(); ++i) {
            auto bad = [&](const QString &what) {
                ctx.error = QStringLiteral("attach[%1]: %2").arg(i).arg(what);
                return false;
            };
            if (!list.at(i).isObject())
                return bad(QStringLiteral("not an object"));
            const QJsonObject a = list.at(i).toObject();
            Attachment at;
            // mode defaults to "size", which stretches. side has no default, so a missing side
            // fails the name test below.
            QString side, mode = QStringLiteral("size");
            if (!json::optInt(a, "id", &at.id, ctx) || !json::optString(a, "side", &side, ctx) ||
                !json::optString(a, "mode", &mode, ctx))
                return bad(ctx.error);
            if (at.id <= 0)
                return bad(QStringLiteral("no valid \"id\""));
            if (at.id == id_)
                return bad(QStringLiteral("a splitter cannot be attached to itself"));
            if (side == nearName)
                at.nearSide = true;
            else if (side == farName)
                at.nearSide = false;
            else
                return bad(QStringLiteral("\"side\" must be \"%1\" or \"%2\" for a %3 splitter")
                               .arg(nearName, farName, orientation));
            if (mode == QLatin1String("size"))
                at.stretch = true;
            else if (mode == QLatin1String("move"))
                at.stretch = false;
            else
                return bad(QStringLiteral("\"mode\" must be \"size\" or \"move\""));
            for (const Attachment &other : attachments_)
                if (other.id == at.id)
                    return bad(QStringLiteral("control %1 is attached twice").arg(at.id));
            attachments_.push_back(at);
        }
        return true;
    }

    bool panelLoaded(LoadContext &ctx) override {
        for (const Attachment &a : attachments_) {
            if (!panel_->control(a.id)) {
                ctx.error = QStringLiteral("attached control %1 is not on the panel").arg(a.id);
                return false;
            }
        }
        // Above the controls it lies between, so that the pointer finds it.
        bar_->raise();
        return true;
    }

    bool horizontal() const { return horizontal_; }
    int position() const { return horizontal_ ? rect_.top() : rect_.left(); }

    // Moves by delta, limited so that no attached control gets a negative
    // size and no docked panel a size below one pixel; returns the move made.
    int operate(int delta) {
        dropGoneDocks();
        // The bounds start unlimited and every constraint narrows them. long keeps the sums with
        // position() below from overflowing int.
        long lo = LONG_MIN, hi = LONG_MAX;
        for (const Attachment &a : attachments_) {
            Control *c = panel_->control(a.id);
            if (!c || !a.stretch)
                continue;
            const QRect r = c->bodyRect();
            const int size = horizontal_ ? r.height() : r.width();
            // Example for a horizontal splitter: a stretched control of height 40 above it gives
            // lo = -40, so the control can shrink at most to 0. A stretched control of height 30
            // below gives hi = 30. Controls in move mode impose no limit.
            if (a.nearSide)
                lo = std::max(lo, -static_cast<long>(size));    // its far edge follows
            else
                hi = std::min(hi, static_cast<long>(size));     // its near edge follows
        }
        for (const Dock &d : docks_) {
            const QRect g = findPanel(d.panel)->clientGeometry();
            // Docked panels limit only upward or leftward moves: a client height of 50 gives lo =
            // -49, which keeps at least one pixel.
            lo = std::max(lo, 1L - (horizontal_ ? g.height() : g.width()));
        }
        // Positions stay representable.
        lo = std::max(lo, static_cast<long>(-1000000) - position());
        hi = std::min(hi, static_cast<long>(1000000) - position());
        // The delta is clamped into [lo, hi]. For example, delta -100 with lo -40 becomes -40, and
        // a clamped result of 0 changes nothing.
        const int d = static_cast<int>(std::max(lo, std::min(hi, static_cast<long>(delta))));
        if (d == 0)
            return 0;
        // The splitter itself always moves and never stretches. Its attachments then follow by the
        // same d.
        shift(this, d, false, true);
        for (const Attachment &a : attachments_) {
            if (Control *c = panel_->control(a.id))
                shift(c, d, a.stretch, a.nearSide);
        }
        for (const Dock &dock : docks_) {
            Panel *child = findPanel(dock.panel);
            const QSize s = child->clientGeometry().size();
            if (horizontal_)
                child->setClientSize(s.width(), s.height() + d);
            else
                child->setClientSize(s.width() + d, s.height());
            // After the resize, at most one size event per docked panel is queued. It is delivered
            // at the next poll.
            postSizeEvent(dock.panel);
        }
        return d;
    }

    int dock(Panel *child, int edge) {
        // Only the bottom edge with a horizontal splitter, or the right edge with a vertical one,
        // is accepted. Any other edge or combination returns UIE_BadValue.
        const bool bottom = edge == VAL_DOCK_BOTTOM_EDGE;
        const bool right = edge == VAL_DOCK_RIGHT_EDGE;
        if ((!bottom && !right) || bottom != horizontal_)
            return UIE_BadValue;
        // Stale docks are removed first, so the duplicate check below compares only against panels
        // that are still children.
        dropGoneDocks();
        for (const Dock &d : docks_)
            if (d.panel == child->handle())
                return UIE_NoError;   // docked already: nothing more follows
        docks_.push_back(Dock{child->handle(), edge});
        return UIE_NoError;
    }
    int dockCount() {
        dropGoneDocks();
        return static_cast<int>(docks_.size());
    }

    // The top (horizontal) or left (vertical) attribute moves the splitter with
    // what is attached; the other coordinate moves the bar alone.
    int setOwnAttribute(int attribute, const Arg &value) override {
        // Example: a horizontal splitter at top 100 set to top 120 calls operate(20). Limits may
        // shorten that move, and the call still returns UIE_NoError.
        if ((attribute == ATTR_TOP && horizontal_) || (attribute == ATTR_LEFT && !horizontal_)) {
            int v = 0;
            if (!value.toInt(&v))
                return UIE_BadValue;
            operate(v - position());
            return UIE_NoError;
        }
        // kNotMine passes every other attribute on to the generic handling.
        return kNotMine;
    }

protected:
    void applyColours() override {
        bar_->colour = frameColour_;
        bar_->horizontal = horizontal_;
        // The cursor shows the direction the bar can move: a vertical-split cursor for a
        // horizontal bar, and the reverse.
        bar_->setCursor(horizontal_ ? Qt::SplitVCursor : Qt::SplitHCursor);
        bar_->update();
    }

private:
    // Moves (or for stretch, resizes at the edge facing the splitter) by d along the axis.
    void shift(Control *c, int d, bool stretch, bool nearSide) {
        // Example for a horizontal splitter with d = 10: a move-mode control shifts down 10. A
        // stretched control above grows 10 in height. A stretched control below with top 100 and
        // height 30 becomes top 110 and height 20, keeping its bottom edge.
        QRect r = c->bodyRect();
        if (horizontal_) {
            if (!stretch)
                r.translate(0, d);
            else if (nearSide)
                r.setHeight(r.height() + d);
            else
                r = QRect(r.left(), r.top() + d, r.width(), r.height() - d);
        } else {
            if (!stretch)
                r.translate(d, 0);
            else if (nearSide)
                r.setWidth(r.width() + d);
            else
                r = QRect(r.left() + d, r.top(), r.width() - d, r.height());
        }
        c->setBodyRect(r);
    }

    // Example: with a client height of 300 and a thickness of 5, the bar's top is kept within
    // 0..295 before operate applies its own limits.
    void followPointer(int offset) {
        // The bar stays inside the panel's client area.
        const QSize area = panel_->client()->size();
        const int thickness = horizontal_ ? rect_.height() : rect_.width();
        const int limit = (horizontal_ ? area.height() : area.width()) - thickness;
        const int target = std::max(0, std::min(limit, dragOrigin_ + offset));
        operate(target - position());
    }

    // A dock is dropped once its panel no longer exists or is no longer a child of this splitter's
    // panel.
    void dropGoneDocks() {
        docks_.erase(std::remove_if(docks_.begin(), docks_.end(),
                                    [this](const Dock &d) {
                                        Panel *p = findPanel(d.panel);
                                        return !p || p->parent() != panel_;
                                    }),
                     docks_.end());
    }

    // One pending size event per panel is enough: the callback reads the size.
    static void postSizeEvent(int handle) {
        // Any size event for this panel still in the queue already covers the new size.
        for (const Event &e : state().queue)
            if (e.type == EVENT_PANEL_SIZE && e.panel == handle)
                return;
        postEvent(Event{EVENT_PANEL_SIZE, handle, 0, 0, 0});
    }

    SplitterWidget *bar_ = nullptr;
    bool horizontal_ = true;
    std::vector<Attachment> attachments_;
    std::vector<Dock> docks_;
    int dragOrigin_ = 0;
};

void registerSplitterKind() { registerKindOf<SplitterControl>("splitter"); }

namespace probe {
// The result is the lookup's error code, or, when the lookup succeeds, the number of live docks.
int splitterDockCount(int panel, int splitter) {
    SplitterControl *s = nullptr;
    if (const int r = lookupControlOf(panel, splitter, &s))
        return r;
    return s->dockCount();
}
}  // namespace probe

}  // namespace r6tui

using namespace r6tui;

int OperateSplitter(int panel, int splitter, int delta) {
    SplitterControl *s = nullptr;
    if (const int r = lookupControlOf(panel, splitter, &s))
        return r;
    // The call reports success whenever the lookup succeeds, even when limits shorten or cancel
    // the move.
    s->operate(delta);
    return UIE_NoError;
}

// Checks run in order: the splitter lookup, then the child must be a direct child of the
// splitter's panel, then both reserved values must be 0, then dock checks the edge.
int AddPanelToSplitter(int panel, int splitter, int edge, int childPanel, int reserved1, int reserved2) {
    SplitterControl *s = nullptr;
    if (const int r = lookupControlOf(panel, splitter, &s))
        return r;
    Panel *child = findPanel(childPanel);
    if (!child || child->parent() != findPanel(panel))
        return UIE_BadHandle;
    if (reserved1 != 0 || reserved2 != 0)
        return UIE_BadValue;
    return s->dock(child, edge);
}
