// Panels: a top-level window or a framed child inside its parent's client
// area; attributes, geometry, dimming.
#include "platform/ui/ui_core.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace r6tui {

namespace {
// Serves as the frame's line width and as the inset of the client and title strip on every side,
// so a child's outer widget is its client plus 2 * kBorder each way.
constexpr int kBorder = 2;       // child panel frame
constexpr int kTitleHeight = 20; // child panel title strip

// The primary screen's usable area, with a fixed 1024 by 768 rectangle at the origin when no
// screen exists; only top-level centring uses it.
QRect screenArea() {
    QScreen *s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}
}  // namespace

PanelWidget::PanelWidget(Panel *panel, QWidget *parent) : QWidget(parent), panel_(panel) {}

void PanelWidget::closeEvent(QCloseEvent *event) {
    // A close request only informs the program; the panel stays.
    event->ignore();
    postEvent(Event{EVENT_CLOSE, panel_->handle(), 0, 0, 0});
}

void PanelWidget::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // setClientSize records knownSize before resizing, so resizes the program makes itself match
    // here and post nothing; child panels never post this event.
    if (!panel_->isTopLevel() || event->size() == panel_->knownSize)
        return;
    // A size the program did not set: the user (or the window manager) resized it.
    panel_->knownSize = event->size();
    postEvent(Event{EVENT_PANEL_SIZE, panel_->handle(), 0, 0, 0});
}

// A top-level panel is one widget serving as both client and outer window; a child gets a hidden
// raised frame in the parent's client area, holding a hidden title strip and the client, and is
// added to the parent's children list, which the destructor undoes.
Panel::Panel(int handle, Panel *parent) : handle_(handle), parent_(parent) {
    if (!parent_) {
        client_ = new PanelWidget(this, nullptr);
        outer_ = client_;
        client_->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
        // With this off, closing this window never counts toward Qt quitting the application after
        // its last window closes.
        client_->setAttribute(Qt::WA_QuitOnClose, false);
    } else {
        auto *frame = new QFrame(parent_->client());
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(kBorder);
        frame->setAutoFillBackground(true);
        frame->hide();
        outer_ = frame;
        titleStrip_ = new QLabel(frame);
        titleStrip_->setTextFormat(Qt::PlainText);
        titleStrip_->setAutoFillBackground(true);
        titleStrip_->setIndent(6);
        QPalette pal = titleStrip_->palette();
        pal.setColor(QPalette::Window, QColor(0x30, 0x50, 0x90));
        pal.setColor(QPalette::WindowText, Qt::white);
        titleStrip_->setPalette(pal);
        QFont f = titleStrip_->font();
        f.setBold(true);
        titleStrip_->setFont(f);
        titleStrip_->hide();
        client_ = new PanelWidget(this, frame);
        parent_->children.push_back(this);
    }
    client_->setAutoFillBackground(true);
}

Panel::~Panel() {
    if (parent_) {
        auto &siblings = parent_->children;
        // The erase-remove pass drops every entry for this panel, not only the first.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Widgets first: their signals refer to the controls.
    QWidget *w = outer_;
    // Deleting the outer widget also deletes the client and title strip, since Qt parents own
    // their children; for a top-level panel both pointers name one widget, so a single delete
    // serves.
    outer_ = nullptr;
    client_ = nullptr;
    if (w) {
        w->hide();
        delete w;
    }
    // Controls go only after their widgets are gone.
    controls_.clear();
}

Control *Panel::control(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void Panel::addControl(std::unique_ptr<Control> c) {
    // A second control with an id already present takes over the lookup entry; the earlier one
    // stays owned in controls_ until the panel is destroyed.
    byId_[c->id()] = c.get();
    controls_.push_back(std::move(c));
}

// False once the destructor has cleared outer_.
bool Panel::isShown() const { return outer_ && outer_->isVisible(); }

void Panel::setDimmed(bool on) {
    dimmed_ = on;
    for (auto &c : controls_)
        c->updateEnabled();
}

void Panel::setTitle(const QString &title) {
    title_ = title;
    if (isTopLevel()) {
        client_->setWindowTitle(title.isEmpty() ? QStringLiteral(" ") : title);
        return;
    }
    // The client's position is taken before relayout so it stays put: adding a title moves the
    // client 20 down inside the frame, and setClientPos then moves the frame 20 up.
    const QRect g = clientGeometry();
    titleStrip_->setText(title);
    layoutFrame();
    setClientPos(g.left(), g.top());
}

void Panel::setTitleBarVisible(bool on) {
    titleBarVisible_ = on;
    if (isTopLevel()) {
        // Changing window flags on a shown window hides it in Qt, so the geometry and visibility
        // are kept and restored.
        const bool shown = client_->isVisible();
        const QRect g = client_->geometry();
        client_->setWindowFlag(Qt::FramelessWindowHint, !on);
        client_->setGeometry(g);
        if (shown)
            showAndPaint(client_);
        return;
    }
    const QRect g = clientGeometry();
    layoutFrame();
    setClientPos(g.left(), g.top());
}

void Panel::setBackground(int rgb) {
    background_ = rgb;
    QPalette pal = client_->palette();
    // A negative value means the style default; a transparent colour turns auto-fill off so the
    // parent shows through.
    if (rgb < 0)
        pal = client_->style()->standardPalette();
    else if (isTransparent(rgb))
        pal.setColor(QPalette::Window, Qt::transparent);
    else
        pal.setColor(QPalette::Window, toQColor(rgb));
    client_->setPalette(pal);
    client_->setAutoFillBackground(rgb < 0 || !isTransparent(rgb));
    client_->update();
}

void Panel::setResizable(bool on) {
    resizable_ = on;
    if (isTopLevel()) {
        client_->setWindowFlag(Qt::WindowMaximizeButtonHint, on);
        // Reapplies the size rules, since a fixed size blocks resizing regardless of the maximize
        // button.
        setClientSize(client_->width(), client_->height());
    }
}

void Panel::layoutFrame() {
    if (isTopLevel())
        return;
    // Example: a 200x100 client with a strip puts the strip at (2,2) 200x20, the client at (2,22)
    // and sizes the frame 204x124; without the strip, the client sits at (2,2) in a 204x104 frame.
    const bool strip = titleBarVisible_ && !title_.isEmpty();
    const int th = strip ? kTitleHeight : 0;
    const QSize s = client_->size();
    titleStrip_->setGeometry(kBorder, kBorder, s.width(), th);
    titleStrip_->setVisible(strip);
    client_->move(kBorder, kBorder + th);
    outer_->resize(s.width() + 2 * kBorder, s.height() + 2 * kBorder + th);
}

void Panel::setClientSize(int width, int height) {
    // Recorded first so that resizeEvent treats this resize as the program's own.
    knownSize = QSize(width, height);
    if (isTopLevel()) {
        if (resizable_) {
            // Lifts any fixed size an earlier non-resizable call set.
            client_->setMinimumSize(1, 1);
            client_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            client_->resize(width, height);
        } else {
            client_->setFixedSize(width, height);
        }
        return;
    }
    client_->resize(width, height);
    layoutFrame();
}

void Panel::setClientPos(int left, int top) {
    if (isTopLevel()) {
        const QRect area = screenArea();
        const QSize s = client_->size();
        // Example: available area 0,0 1920x1040 and a 400x300 panel give x 760 and y 370; a child
        // is centred by its outer size in the parent's client area.
        const int x = left == VAL_AUTO_CENTER ? area.x() + (area.width() - s.width()) / 2 : left;
        const int y = top == VAL_AUTO_CENTER ? area.y() + (area.height() - s.height()) / 2 : top;
        client_->setGeometry(x, y, s.width(), s.height());
        return;
    }
    // A given left/top addresses the client, so the frame is placed at that point minus the
    // client's inset.
    const QPoint inset = client_->pos();   // frame and title strip
    const QSize outerSize = outer_->size();
    const QSize area = parent_->client()->size();
    const int x = left == VAL_AUTO_CENTER ? (area.width() - outerSize.width()) / 2 : left - inset.x();
    const int y = top == VAL_AUTO_CENTER ? (area.height() - outerSize.height()) / 2 : top - inset.y();
    outer_->move(x, y);
}

// For a child, the client's rectangle in the parent's client coordinates; for a top-level panel,
// Qt's geometry, which excludes the window frame.
QRect Panel::clientGeometry() const {
    if (isTopLevel())
        return client_->geometry();
    return QRect(outer_->pos() + client_->pos(), client_->size());
}

int Panel::setAttribute(int attribute, const Arg &value) {
    if (attribute == ATTR_TITLE) {
        if (value.type != Arg::Text)
            return UIE_BadValue;
        setTitle(value.text);
        return UIE_NoError;
    }
    // The title is the only text attribute; the rest must convert through toInt, and anything else
    // is refused before any change.
    int v = 0;
    switch (attribute) {
    case ATTR_DIMMED:
    case ATTR_LEFT:
    case ATTR_TOP:
    case ATTR_WIDTH:
    case ATTR_HEIGHT:
    case ATTR_BACKCOLOR:
    case ATTR_TITLEBAR_VISIBLE:
        break;
    default:
        return UIE_BadAttribute;
    }
    if (!value.toInt(&v))
        return UIE_BadValue;
    // Read before changing anything, so LEFT keeps the current top, WIDTH keeps the current
    // height, and so on.
    const QRect g = clientGeometry();
    switch (attribute) {
    case ATTR_DIMMED:
        setDimmed(v != 0);
        break;
    case ATTR_LEFT:
        setClientPos(v, g.top());
        break;
    case ATTR_TOP:
        setClientPos(g.left(), v);
        break;
    case ATTR_WIDTH:
        if (v <= 0)
            return UIE_BadValue;
        setClientSize(v, g.height());
        break;
    case ATTR_HEIGHT:
        if (v <= 0)
            return UIE_BadValue;
        setClientSize(g.width(), v);
        break;
    case ATTR_BACKCOLOR:
        setBackground(v);
        break;
    case ATTR_TITLEBAR_VISIBLE:
        setTitleBarVisible(v != 0);
        break;
    }
    return UIE_NoError;
}

int Panel::getAttribute(int attribute, Arg::Type want, Arg *out) const {
    if (attribute == ATTR_TITLE) {
        if (want != Arg::Text)
            return UIE_BadValue;
        *out = Arg::ofText(title_);
        return UIE_NoError;
    }
    // Numbers come back as int or double as asked; asking for text of a numeric attribute gives
    // UIE_BadValue.
    const QRect g = clientGeometry();
    int v = 0;
    switch (attribute) {
    case ATTR_DIMMED: v = dimmed_ ? 1 : 0; break;
    case ATTR_LEFT: v = g.left(); break;
    case ATTR_TOP: v = g.top(); break;
    case ATTR_WIDTH: v = g.width(); break;
    case ATTR_HEIGHT: v = g.height(); break;
    case ATTR_BACKCOLOR:
        // With no colour set, the palette's window colour is reported as a 24-bit RGB value.
        v = background_ >= 0 ? background_
                             : static_cast<int>(client_->palette().color(QPalette::Window).rgb() & 0xFFFFFF);
        break;
    case ATTR_TITLEBAR_VISIBLE: v = titleBarVisible_ ? 1 : 0; break;
    default: return UIE_BadAttribute;
    }
    if (want == Arg::Text)
        return UIE_BadValue;
    *out = want == Arg::Int ? Arg::ofInt(v) : Arg::ofDouble(v);
    return UIE_NoError;
}

}  // namespace r6tui
