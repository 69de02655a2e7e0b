// The panel calls of ui.h and the layer's global state: handles, active
// panel, display and discard.
#include "platform/ui/ui_core.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace r6tui {

// Defined in panel_file.cpp; LoadPanel below checks initialization and the parent handle before
// calling it.
int loadPanelFile(Panel *parent, const char *fileName, int number);

// One State for the process, created on first use and shared by every call of the layer.
State &state() {
    static State s;
    return s;
}

// True only once a QApplication exists; a bare core application does not count. Every public call
// checks this first.
bool initialized() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

Panel *findPanel(int handle) {
    State &s = state();
    auto it = s.panels.find(handle);
    return it == s.panels.end() ? nullptr : it->second.get();
}

// Walks up the widget's parents to the first PanelWidget, so a widget of a nested panel yields the
// innermost panel.
Panel *panelOfWidget(const QWidget *w) {
    for (; w; w = w->parentWidget()) {
        if (auto *pw = dynamic_cast<const PanelWidget *>(w))
            return pw->panel();
    }
    return nullptr;
}

int activePanel() { return state().active; }

void activate(int handle) {
    State &s = state();
    auto &h = s.activeHistory;
    // Removing before appending keeps each handle in the history once, with the most recent last.
    h.erase(std::remove(h.begin(), h.end(), handle), h.end());
    h.push_back(handle);
    s.active = handle;
}

void deactivate(int handle, bool discarded) {
    State &s = state();
    auto &h = s.activeHistory;
    // Only a discard removes the handle from the history; a hidden panel stays there and can
    // become active again once shown.
    if (discarded)
        h.erase(std::remove(h.begin(), h.end(), handle), h.end());
    // Hiding a panel hides the panels inside it too.
    bool inside = false;
    // Walks up from the active panel to see whether it is handle or lies inside it: with 7 active
    // inside 4, deactivate(4) meets 4 and clears the active panel.
    for (Panel *a = findPanel(s.active); a && !inside; a = a->parent())
        inside = a->handle() == handle;
    if (s.active != handle && !inside)
        return;
    // If no panel in the history qualifies below, active stays 0.
    s.active = 0;
    // The most recently active panel that still exists and is shown.
    for (auto it = h.rbegin(); it != h.rend(); ++it) {
        Panel *p = findPanel(*it);
        if (*it != handle && p && p->isShown()) {
            activate(*it);
            return;
        }
    }
}

void flushDrawing() {
    if (!initialized())
        return;
    // Posted events (layouts, show and update requests) first, then what the
    // window system has that is not user input; twice, since painting the
    // first round can ask for more.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

void showAndPaint(QWidget *window) {
    window->show();
    QWindow *handle = window->windowHandle();
    // Bounded wait for the window system to map the window; user input stays queued.
    QElapsedTimer clock;
    clock.start();
    // Waits up to 2000 ms. Each round arms a 5 ms single-shot timer, so WaitForMoreEvents wakes
    // even when the window system sends nothing.
    while (handle && !handle->isExposed() && clock.elapsed() < 2000) {
        QTimer tick;
        tick.setSingleShot(true);
        tick.start(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                        QEventLoop::WaitForMoreEvents);
    }
    // repaint paints at once instead of scheduling, and the flush then delivers what painting
    // queued.
    window->repaint();
    flushDrawing();
}

namespace {

// Finds the panel, or gives the result for a bad handle.
int lookupPanel(int panel, Panel **out) {
    if (!initialized())
        return UIE_NotInitialized;
    *out = findPanel(panel);
    return *out ? UIE_NoError : UIE_BadHandle;
}

// Discards p and its child panels, deepest first.
void discard(Panel *p) {
    // The recursion empties the children before the panel itself is deactivated and erased.
    while (!p->children.empty())
        discard(p->children.back());
    State &s = state();
    const int h = p->handle();
    // The handle leaves the history, the popup list and the event queue before the panel is
    // destroyed.
    deactivate(h, true);
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), h), s.popups.end());
    dropEventsOf(h);
    s.panels.erase(h);   // destroys the panel and its widgets
}

// The top-level window a new top-level panel stays above: the active panel's
// window, else the most recently displayed shown top-level panel.
QWidget *ownerWindowFor(Panel *p) {
    State &s = state();
    // A candidate owner must be another shown panel whose window is not this panel's own.
    auto usable = [p](Panel *q) {
        return q && q != p && q->isShown() && q->outer()->window() != p->outer();
    };
    Panel *active = findPanel(activePanel());
    if (usable(active))
        return active->outer()->window();
    for (auto it = s.activeHistory.rbegin(); it != s.activeHistory.rend(); ++it) {
        Panel *q = findPanel(*it);
        if (usable(q))
            return q->outer()->window();
    }
    return nullptr;
}

// True when window w is (transitively) transient for `of`.
bool transientChain(QWindow *w, QWindow *of) {
    // The walk stops after 64 steps, so a cycle of transient parents cannot loop forever.
    for (int depth = 0; w && depth < 64; ++depth, w = w->transientParent())
        if (w == of)
            return true;
    return false;
}

void showPanel(Panel *p) {
    if (p->isTopLevel()) {
        QWidget *w = p->outer();
        if (QWidget *owner = ownerWindowFor(p)) {
            // winId forces native windows, so windowHandle below returns a window when it can.
            w->winId();
            owner->winId();
            QWindow *mine = w->windowHandle();
            QWindow *theirs = owner->windowHandle();
            // Skipped when the owner is already transient for this window, since linking it back
            // would form a cycle.
            if (mine && theirs && !transientChain(theirs, mine))
                mine->setTransientParent(theirs);
        }
        showAndPaint(w);
        w->raise();
        w->activateWindow();
    } else {
        // A child panel is shown inside its parent and painted at once only when its top-level
        // window is visible.
        p->outer()->show();
        p->outer()->raise();
        QWidget *window = p->outer()->window();
        if (window->isVisible()) {
            QCoreApplication::sendPostedEvents();
            p->outer()->repaint();
            flushDrawing();
        }
    }
}

}  // namespace

void shutdown() {
    State &s = state();
    // Each round finds the top-level ancestor of the first stored panel and discards its whole
    // tree, until no panel is left.
    while (!s.panels.empty()) {
        Panel *p = s.panels.begin()->second.get();
        while (p->parent())
            p = p->parent();
        discard(p);
    }
    s.queue.clear();
    s.activeHistory.clear();
    s.active = 0;
    s.popups.clear();
    s.cursor = VAL_DEFAULT_CURSOR;
    s.waitCursor = false;
    s.overrideCursorSet = false;
    delete s.inputFilter;
    s.inputFilter = nullptr;
}

}  // namespace r6tui

using namespace r6tui;

int LoadPanel(int parent, const char *fileName, int panelNumber) {
    if (!initialized())
        return UIE_NotInitialized;
    Panel *p = nullptr;
    // Parent 0 means a top-level panel.
    if (parent != 0) {
        p = findPanel(parent);
        if (!p)
            return UIE_BadHandle;
    }
    return loadPanelFile(p, fileName, panelNumber);
}

int NewPanel(int parent, const char *title, int top, int left, int height, int width) {
    if (!initialized())
        return UIE_NotInitialized;
    Panel *parentPanel = nullptr;
    if (parent != 0 && !(parentPanel = findPanel(parent)))
        return UIE_BadHandle;
    // Zero or negative sizes are refused; the position is not checked here.
    if (height <= 0 || width <= 0)
        return UIE_BadValue;
    State &s = state();
    // Built like a loaded panel but with no controls, default background and a Latin-1 title; it
    // stays hidden until displayed.
    auto panel = std::make_unique<Panel>(s.nextHandle, parentPanel);
    panel->loadSerial = s.nextSerial++;
    panel->setBackground(-1);
    panel->setClientSize(width, height);
    panel->setTitle(fromLatin1(title));
    panel->setClientPos(left, top);
    const int handle = s.nextHandle++;
    s.panels[handle] = std::move(panel);
    return handle;
}

int DisplayPanel(int panel) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    // Activated before showing, so ownerWindowFor skips this panel as the active one and takes its
    // owner from the earlier history.
    activate(panel);
    showPanel(p);
    return UIE_NoError;
}

int HidePanel(int panel) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    p->outer()->hide();
    flushDrawing();
    // Hidden and flushed first; deactivate then hands activity to the most recent other panel that
    // is still shown.
    deactivate(panel, false);
    return UIE_NoError;
}

int DiscardPanel(int panel) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    discard(p);
    flushDrawing();
    return UIE_NoError;
}

int InstallPopup(int panel) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    State &s = state();
    // A visible top-level window is hidden before it becomes application modal, and showPanel
    // shows it again below.
    if (p->isTopLevel()) {
        QWidget *w = p->outer();
        if (w->isVisible())
            w->hide();
        w->setWindowModality(Qt::ApplicationModal);
    }
    p->popup = true;
    // Installing again moves the panel to the top of the popup stack.
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), panel), s.popups.end());
    s.popups.push_back(panel);
    activate(panel);
    showPanel(p);
    return UIE_NoError;
}

int RemovePopup(int panel) {
    if (!initialized())
        return UIE_NotInitialized;
    State &s = state();
    // Panel 0 means the most recently installed popup. With no popups, 0 is passed to the lookup
    // unchanged.
    if (panel == 0 && !s.popups.empty())
        panel = s.popups.back();
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    // Only panels installed through InstallPopup can be removed.
    if (!p->popup)
        return UIE_BadValue;
    p->popup = false;
    s.popups.erase(std::remove(s.popups.begin(), s.popups.end(), panel), s.popups.end());
    p->outer()->hide();
    if (p->isTopLevel())
        p->outer()->setWindowModality(Qt::NonModal);
    flushDrawing();
    deactivate(panel, false);
    return UIE_NoError;
}

int SetPanelPos(int panel, int top, int left) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    p->setClientPos(left, top);
    return UIE_NoError;
}

int SetPanelSize(int panel, int height, int width) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    if (height <= 0 || width <= 0)
        return UIE_BadValue;
    p->setClientSize(width, height);
    return UIE_NoError;
}

int SetPanelAttribute(int panel, int attribute, int value) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    return p->setAttribute(attribute, Arg::ofInt(value));
}

int SetPanelAttribute(int panel, int attribute, const char *value) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    if (!value)
        return UIE_BadValue;
    return p->setAttribute(attribute, Arg::ofText(fromLatin1(value)));
}

int GetPanelAttribute(int panel, int attribute, int *value) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    if (!value)
        return UIE_BadValue;
    Arg out;
    const int r = p->getAttribute(attribute, Arg::Int, &out);
    if (r == UIE_NoError)
        *value = out.i;
    return r;
}

int GetPanelAttribute(int panel, int attribute, char *value, size_t size) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    Arg out;
    const int r = p->getAttribute(attribute, Arg::Text, &out);
    // copyOut writes the text into the caller's buffer of the given size.
    return r == UIE_NoError ? copyOut(out.text, value, size) : r;
}

int GetActivePanel(void) {
    if (!initialized())
        return UIE_NotInitialized;
    return activePanel();
}

int SetActivePanel(int panel) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    activate(panel);
    // A hidden panel becomes active in the record only; its window is activated when shown.
    if (p->isShown())
        p->outer()->window()->activateWindow();
    return UIE_NoError;
}

int SetActiveCtrl(int panel, int control) {
    Panel *p = nullptr;
    if (const int r = lookupPanel(panel, &p))
        return r;
    Control *c = p->control(control);
    if (!c)
        return UIE_BadControl;
    // Focus goes to the control's body widget.
    c->body()->setFocus(Qt::OtherFocusReason);
    return UIE_NoError;
}
