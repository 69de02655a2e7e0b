// The event queue: user actions become events on one FIFO, which
// GetUserEvent empties, running the callbacks on the program's thread.
#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace r6tui {

// Events are appended at the back and read from the front, so they are handled in the order they
// were posted.
void postEvent(const Event &e) { state().queue.push_back(e); }

// Removes every event of the panel. std::remove_if keeps the remaining events in their order.
void dropEventsOf(int panel) {
    auto &q = state().queue;
    q.erase(std::remove_if(q.begin(), q.end(), [panel](const Event &e) { return e.panel == panel; }),
            q.end());
}

namespace {

// Button shortcut keys (Escape, Return, F1...) act on the active panel only.
class InputFilter : public QObject {
public:
    using QObject::QObject;
    // Pointer events mark the pointer state as stale and always pass on. Auto-repeat is ignored,
    // so holding a key commits once. Only windows of the active panel are searched, and only
    // Shift, Ctrl, Alt and Meta count, so keypad flags do not stop a match. The first matching hot
    // control that takes input, in the order controls() gives, gets the commit, and the key is
    // then consumed.
    bool eventFilter(QObject *target, QEvent *e) override {
        switch (e->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Enter:
        case QEvent::Leave:
            pointerStale();
            return false;
        case QEvent::KeyPress:
            break;
        default:
            return false;
        }
        auto *key = static_cast<QKeyEvent *>(e);
        if (key->isAutoRepeat() || key->key() == 0 || key->key() == Qt::Key_unknown)
            return false;
        Panel *p = findPanel(activePanel());
        if (!p || !p->isShown())
            return false;
        auto *w = qobject_cast<QWidget *>(target);
        if (!w || w->window() != p->outer()->window())
            return false;
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        const QKeySequence pressed(static_cast<int>(key->key()) | static_cast<int>(mods));
        for (const auto &c : p->controls()) {
            const QKeySequence s = c->shortcut();
            if (s.isEmpty() || s != pressed)
                continue;
            if (!c->takesInput() || c->mode() != VAL_HOT)
                continue;
            c->commit();
            return true;
        }
        return false;
    }
};

// Processes what the window system has pending, waiting at most about a
// millisecond when it has nothing.
void waitBriefly() {
    // A QPointer lets the timer be made again if the application object deleted it. Its
    // one-millisecond timeout wakes WaitForMoreEvents when nothing else arrives.
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    timer->start(1);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    timer->stop();
}

}  // namespace

// The filter is application-wide and installed only once, because state() remembers it.
void installInputFilter() {
    State &s = state();
    if (s.inputFilter)
        return;
    s.inputFilter = new InputFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s.inputFilter);
}

}  // namespace r6tui

using namespace r6tui;

// A null function removes the name, and an empty or null name is ignored.
void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn) {
    if (!name || !*name)
        return;
    if (fn)
        state().ctrlCallbacks[name] = fn;
    else
        state().ctrlCallbacks.erase(name);
}

void RegisterPanelCallback(const char *name, PanelCallbackPtr fn) {
    if (!name || !*name)
        return;
    if (fn)
        state().panelCallbacks[name] = fn;
    else
        state().panelCallbacks.erase(name);
}

// Only wait == 0 is accepted. When an event is queued or scripted input is pending, the loop runs
// once without blocking. Events are taken in FIFO order. Events of other types only run callbacks,
// and control 0 means the panel itself. The first commit returns after its callback runs, and
// later events stay queued for the next call.
int GetUserEvent(int wait, int *panel, int *control) {
    if (!initialized())
        return UIE_NotInitialized;
    if (wait != 0)
        return UIE_BadValue;
    State &s = state();
    if (scripted::pending() || !s.queue.empty()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        scripted::poll();
    } else {
        // Nothing to play or return: one pass of the window system's loop,
        // waiting about a millisecond when it has nothing pending either.
        waitBriefly();
        scripted::poll();
    }
    while (!s.queue.empty()) {
        const Event e = s.queue.front();
        s.queue.pop_front();
        Panel *p = findPanel(e.panel);
        // Events whose panel or control has gone are dropped without a callback.
        if (!p)
            continue;
        if (e.type == EVENT_COMMIT) {
            Control *c = p->control(e.control);
            if (!c)
                continue;
            if (CtrlCallbackPtr cb = c->callback())
                cb(e.panel, e.control, EVENT_COMMIT, nullptr, e.data1, e.data2);
            if (panel)
                *panel = e.panel;
            if (control)
                *control = e.control;
            return EVENT_COMMIT;
        }
        // Other events go to the callbacks only.
        if (e.control == 0) {
            if (p->callback)
                p->callback(e.panel, e.type, nullptr, e.data1, e.data2);
        } else if (Control *c = p->control(e.control)) {
            if (CtrlCallbackPtr cb = c->callback())
                cb(e.panel, e.control, e.type, nullptr, e.data1, e.data2);
        }
    }
    // When the queue empties without a commit, both outputs are zeroed.
    if (panel)
        *panel = 0;
    if (control)
        *control = 0;
    return EVENT_NONE;
}

int ProcessDrawEvents(void) {
    if (!initialized())
        return UIE_NotInitialized;
    flushDrawing();
    return UIE_NoError;
}
