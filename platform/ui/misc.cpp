// Mouse state, cursors, screen size, the message popup, the rendering of a
// panel as printed and the error texts.
#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <string>

namespace r6tui {

void applyCursor() {
    State &s = state();
    if (!initialized())
        return;
    const bool wanted = s.waitCursor || s.cursor == VAL_POINTING_FINGER_CURSOR;
    const QCursor shape(s.waitCursor ? Qt::WaitCursor : Qt::PointingHandCursor);
    // The shape already shown: nothing to change and nothing to flush. (A
    // flush defers the user input that is pending, and the window system's
    // event source then hands it over only once the next event arrives; a
    // loop that sets its cursor on every pass would hold back a click's
    // release until the mouse moves again.)
    const QCursor *shown = QGuiApplication::overrideCursor();
    if (wanted ? s.overrideCursorSet && shown && shown->shape() == shape.shape() : !s.overrideCursorSet)
        return;
    if (!wanted) {
        if (s.overrideCursorSet)
            QGuiApplication::restoreOverrideCursor();
        s.overrideCursorSet = false;
    } else if (s.overrideCursorSet) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        s.overrideCursorSet = true;
    }
    flushDrawing();
}

// The client area with its visible controls and child panels; hidden
// controls are left out.
namespace {
int panelsRendering = 0;
}  // namespace

bool renderingPanel() { return panelsRendering > 0; }

void paintPanel(QPainter &painter, Panel *p) {
    ++panelsRendering;
    p->client()->render(&painter, QPoint(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
    --panelsRendering;
}

QImage renderPanelImage(Panel *p) {
    QWidget *w = p->client();
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPanel(painter, p);
    painter.end();
    return image;
}

QWidget *ownerWindow() {
    Panel *p = findPanel(activePanel());
    return p && p->isShown() ? p->outer()->window() : nullptr;
}

}  // namespace r6tui

using namespace r6tui;

const char *GetUIErrorString(int code) {
    State &s = state();
    if (code < 0 && code == s.lastLoadErrorCode && !s.lastLoadError.empty())
        return s.lastLoadError.c_str();
    switch (code) {
    case UIE_NoError: return "no error";
    case UIE_NotInitialized: return "the window system is not open (InitRunTime)";
    case UIE_BadHandle: return "no panel with that handle";
    case UIE_BadControl: return "no control with that id on the panel";
    case UIE_BadAttribute: return "attribute not valid for that panel or control";
    case UIE_BadValue: return "value refused (wrong type or out of range)";
    case UIE_FileNotFound: return "panel file not found";
    case UIE_FileFormat: return "panel file malformed";
    case UIE_PanelNotFound: return "panel number absent from the panel file";
    case UIE_UnknownCallback: return "callback name not registered";
    case UIE_BadIndex: return "list index out of range";
    case UIE_Cancelled: return "cancelled by the user";
    case UIE_NoPrinter: return "no printer is installed";
    case UIE_PrintFailed: return "the printer or the output file cannot be opened";
    default: return "unknown error";
    }
}

namespace {

// Pointer position on the screen. Asking the window system costs a round trip,
// and hover loops ask for every listed control on every pass: one answer
// serves the calls of the next few milliseconds, and any pointer event the
// program sees makes it stale at once.
struct PointerCache {
    QPoint pos;
    QElapsedTimer age;
    bool valid = false;
};
PointerCache &pointerCache() {
    static PointerCache c;
    return c;
}
constexpr qint64 kPointerCacheMs = 15;

QPoint pointerPos() {
    PointerCache &c = pointerCache();
    if (!c.valid || c.age.elapsed() >= kPointerCacheMs) {
        c.pos = QCursor::pos();
        c.age.start();
        c.valid = true;
    }
    return c.pos;
}

}  // namespace

void r6tui::pointerStale() { pointerCache().valid = false; }

int GetRelativeMouseState(int panel, int control, int *x, int *y, int *leftButton, int *rightButton,
                          int *keyModifiers) {
    if (!initialized())
        return UIE_NotInitialized;
    Panel *p = findPanel(panel);
    if (!p)
        return UIE_BadHandle;
    Control *c = p->control(control);
    if (!c)
        return UIE_BadControl;
    // The body's top left on the screen, from the kept geometry, so that a
    // hidden control still answers.
    const QPoint origin = p->client()->mapToGlobal(c->bodyRect().topLeft());
    const QPoint at = pointerPos() - origin;
    if (x)
        *x = at.x();
    if (y)
        *y = at.y();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    if (leftButton)
        *leftButton = (buttons & Qt::LeftButton) ? 1 : 0;
    if (rightButton)
        *rightButton = (buttons & Qt::RightButton) ? 1 : 0;
    if (keyModifiers) {
        const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
        *keyModifiers = ((m & Qt::ShiftModifier) ? VAL_SHIFT_MODIFIER : 0) |
                        ((m & Qt::ControlModifier) ? VAL_CTRL_MODIFIER : 0) |
                        ((m & Qt::AltModifier) ? VAL_ALT_MODIFIER : 0);
    }
    return UIE_NoError;
}

int SetMouseCursor(int cursor) {
    if (!initialized())
        return UIE_NotInitialized;
    if (cursor != VAL_DEFAULT_CURSOR && cursor != VAL_POINTING_FINGER_CURSOR)
        return UIE_BadValue;
    state().cursor = cursor;
    applyCursor();
    return UIE_NoError;
}

int SetWaitCursor(int on) {
    if (!initialized())
        return UIE_NotInitialized;
    state().waitCursor = on != 0;
    applyCursor();
    return UIE_NoError;
}

int GetScreenSize(int *height, int *width) {
    if (!initialized())
        return UIE_NotInitialized;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return UIE_NotInitialized;
    const QRect g = screen->geometry();
    if (height)
        *height = g.height();
    if (width)
        *width = g.width();
    return UIE_NoError;
}

int MessagePopup(const char *title, const char *message) {
    if (!initialized())
        return UIE_NotInitialized;
    const QString t = fromLatin1(title), m = fromLatin1(message);
    QMessageBox box(QMessageBox::NoIcon, t, m, QMessageBox::Ok, ownerWindow());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    scripted::messagePopupOpening(&box, box.button(QMessageBox::Ok), t, m);
    box.exec();
    return UIE_NoError;
}
