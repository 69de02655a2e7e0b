// The scripted user: queued actions played through real Qt input events while
// the program polls, and a watchdog that fails the process when the script
// cannot go on. Test support only: it drives the layer through the hooks of
// ui_core.h, which it installs when linked in.
#include "platform/ui/scripted_user.h"

#include "platform/ui/ui_core.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QCompleter>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <xcb/xcb.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <dlfcn.h>

namespace r6tui {
namespace scripted_user {

namespace {

using Clock = std::chrono::steady_clock;

// One scripted step as queued and later played. Only the fields of its kind are read: for example,
// Click uses file, panel and control, while Pause uses only polls. The -1 positions mark "not
// given", which MoveOver reads as the centre of the control.
struct Action {
    enum Kind { Click, ClickAt, Drag, MoveOver, MoveTo, Type, Key, Close, Resize, Pause, AnswerPopup, ChooseFile, ChooseColour };
    Kind type = Click;
    std::string file;
    int panel = 0;
    int control = 0;
    // Resize keeps the width in x and the height in y, and describe prints them back in the
    // height-then-width order of the public Resize call.
    int x = -1, y = -1;          // positions; Resize: width, height
    int x1 = -1, y1 = -1;        // Drag: where the button is released
    int button = 1;              // Drag: 1 left, 2 right
    int key = 0, modifiers = 0;
    int polls = 0;
    int rgb = 0;                 // ChooseColour
    QString text;                // typed text, chosen path

    // Builds the text used in watchdog and idle-poll failure messages, shaped like the public call
    // that queued the action. snprintf truncates anything past 511 characters, such as a long
    // typed text.
    std::string describe() const {
        char buf[512];
        const char *f = file.c_str();
        switch (type) {
        case Click: std::snprintf(buf, sizeof buf, "Click(\"%s\", %d, %d)", f, panel, control); break;
        case ClickAt: std::snprintf(buf, sizeof buf, "ClickAt(\"%s\", %d, %d, %d)", f, panel, x, y); break;
        case Drag:
            std::snprintf(buf, sizeof buf, "Drag(\"%s\", %d, %d, %d, %d, %d, %d, 0x%x)", f, panel, x, y, x1, y1,
                          button, modifiers);
            break;
        case MoveOver:
            std::snprintf(buf, sizeof buf, "MoveOver(\"%s\", %d, %d, %d, %d)", f, panel, control, x, y);
            break;
        case MoveTo: std::snprintf(buf, sizeof buf, "MoveTo(\"%s\", %d, %d, %d)", f, panel, x, y); break;
        case Type:
            std::snprintf(buf, sizeof buf, "Type(\"%s\", %d, %d, \"%s\")", f, panel, control,
                          text.toUtf8().constData());
            break;
        case Key: std::snprintf(buf, sizeof buf, "Key(\"%s\", %d, 0x%x)", f, panel, key); break;
        case Close: std::snprintf(buf, sizeof buf, "Close(\"%s\", %d)", f, panel); break;
        case Resize: std::snprintf(buf, sizeof buf, "Resize(\"%s\", %d, %d, %d)", f, panel, y, x); break;
        case Pause: std::snprintf(buf, sizeof buf, "Pause(%d)", polls); break;
        case AnswerPopup: std::snprintf(buf, sizeof buf, "AnswerMessagePopup()"); break;
        case ChooseFile:
            std::snprintf(buf, sizeof buf, "ChooseFile(\"%s\")", text.toUtf8().constData());
            break;
        case ChooseColour:
            std::snprintf(buf, sizeof buf, "ChooseColour(\"%s\", %d, %d, 0x%06X)", f, panel, control, rgb);
            break;
        }
        return buf;
    }
    // These two kinds are never played by poll. They wait at the head until a message popup or a
    // file popup opens and its hook takes them.
    bool isPopupAction() const { return type == AnswerPopup || type == ChooseFile; }
};

// Shared with the watchdog thread; never freed, since that thread may outlive
// the static objects at exit.
struct Watchdog {
    // Guards every field below; the watchdog thread reads them under this lock.
    std::mutex mutex;
    std::condition_variable wake;
    bool armed = false;
    // Checked only while armed is true; arm moves it forward each time the head of the queue
    // changes.
    Clock::time_point deadline;
    std::string what;       // the action waited for
    std::string reason;     // why it cannot be played, as last seen
    // Set once, so at most one watchdog thread is ever detached.
    bool started = false;
};

// Allocated on first use and never deleted, as the comment on Watchdog requires.
Watchdog &watchdog() {
    static Watchdog *w = new Watchdog;
    return *w;
}

// Flushes stderr before abort so the message is not lost, since abort skips normal stream cleanup.
[[noreturn]] void failLoudly(const std::string &message) {
    std::fprintf(stderr, "\n*** ScriptedUser: %s\n", message.c_str());
    std::fflush(stderr);
    std::abort();
}

// Sleeps while disarmed and wakes on each arm or disarm. A wake before the deadline, whether
// spurious or from a re-arm, just loops and waits again on the current deadline.
void watchdogThread() {
    Watchdog &w = watchdog();
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        if (!w.armed) {
            w.wake.wait(lock);
            continue;
        }
        // All three tests are needed: the wait can time out just as arm pushed the deadline
        // forward or disarm cleared armed. Failing only when still armed and the current deadline
        // has passed avoids a false abort.
        if (w.wake.wait_until(lock, w.deadline) == std::cv_status::timeout && w.armed &&
            Clock::now() >= w.deadline) {
            std::string message = w.what;
            if (!w.reason.empty())
                message += ": " + w.reason;
            failLoudly(message);
        }
    }
}

// The single queue of the scripted user, touched only from the thread that polls and handles Qt
// events.
struct Script {
    std::deque<Action> queue;
    double timeout = 30.0;
    bool hadActions = false;          // the script played something since Reset
    // Set whenever the queue becomes empty; poll measures the idle time from here.
    Clock::time_point emptySince;
    std::string lastPlayed;
    int lastTarget = 0;               // panel of the last action played
    std::string popupTitle, popupText;
    // Counts every message popup since Reset, answered or not.
    int popupCount = 0;
};

Script &script() {
    static Script s;
    return s;
}

void arm(const std::string &what, const std::string &reason) {
    Watchdog &w = watchdog();
    std::lock_guard<std::mutex> lock(w.mutex);
    const double t = script().timeout;
    w.armed = t > 0;
    w.what = what;
    w.reason = reason;
    w.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t));
    if (w.armed && !w.started) {
        w.started = true;
        std::thread(watchdogThread).detach();
    }
    w.wake.notify_all();
}

// The thread stays alive after disarm and goes back to waiting.
void disarm() {
    Watchdog &w = watchdog();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.armed = false;
    w.wake.notify_all();
}

// Updates the reason shown if the deadline passes, without restarting the clock. poll calls this
// on every attempt, so the failure message reports the latest obstacle.
void setReason(const std::string &reason) {
    Watchdog &w = watchdog();
    std::lock_guard<std::mutex> lock(w.mutex);
    w.reason = reason;
}

// The head of the queue changed: its clock starts now.
void headChanged() {
    // An empty queue disarms and starts the idle clock that poll checks. A new head instead gets a
    // full timeout of its own.
    Script &s = script();
    if (s.queue.empty()) {
        s.emptySince = Clock::now();
        disarm();
        return;
    }
    char buf[64];
    // %g prints 30.0 as "30", giving "timed out after 30 s waiting to play Click(...)".
    std::snprintf(buf, sizeof buf, "%g", s.timeout);
    arm(std::string("timed out after ") + buf + " s waiting to play " + s.queue.front().describe(), "");
}

void enqueue(Action a) {
    Script &s = script();
    s.queue.push_back(std::move(a));
    s.hadActions = true;
    // Only the first action of an empty queue becomes a new head. Later ones wait without touching
    // the clock already running for the head.
    if (s.queue.size() == 1)
        headChanged();
}

// The head's description is kept for the idle-poll failure message before the action is removed.
// The next action's clock then starts at once.
void popHead() {
    Script &s = script();
    s.lastPlayed = s.queue.front().describe();
    s.queue.pop_front();
    headChanged();
}

// A name with a slash is resolved against the current directory and compared with the panel's
// filePath. A bare name is compared with fileBase as given.
bool matchesFile(const Panel *p, const std::string &file) {
    const QString name = QFile::decodeName(file.c_str());
    if (name.contains(QLatin1Char('/')))
        return QFileInfo(QDir::current(), name).absoluteFilePath() == p->filePath;
    return p->fileBase == name;
}

// The newest displayed instance of panel `number` of `file`.
Panel *target(const std::string &file, int number) {
    // Among matching shown panels the highest loadSerial wins, so a panel loaded twice is targeted
    // in its later instance. A hidden instance never matches, and nullptr means none is displayed.
    Panel *best = nullptr;
    for (auto &entry : state().panels) {
        Panel *p = entry.second.get();
        if (p->number == number && matchesFile(p, file) && p->isShown() &&
            (!best || p->loadSerial > best->loadSerial))
            best = p;
    }
    return best;
}

bool blockedByModal(QWidget *window) {
    // With no modal widget, or when the window is itself the modal one, input reaches it.
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return false;
    // A window transient for the modal one is above it and takes input.
    QWindow *w = window->windowHandle();
    // Walks the transient-parent chain upward; the depth cap of 64 keeps a cyclic or very deep
    // chain from looping forever.
    for (int depth = 0; w && depth < 64; ++depth, w = w->transientParent())
        if (w == modal->windowHandle())
            return false;
    return true;
}

// Why the action cannot be played on p now; empty when it can.
std::string obstacle(const Action &a, Panel *p, Control **control) {
    // Checks run from panel to window to control. The first failing one becomes the watchdog
    // reason, and poll retries on its next call.
    char buf[256];
    if (!p) {
        std::snprintf(buf, sizeof buf, "panel %d of %s is not displayed", a.panel, a.file.c_str());
        return buf;
    }
    QWidget *window = p->outer()->window();
    // A window not yet exposed cannot receive the synthesized mouse events at a meaningful place,
    // so the action waits.
    if (!window->windowHandle() || !window->windowHandle()->isExposed())
        return "the panel's window is not mapped on the screen";
    if (blockedByModal(window))
        return "a modal popup blocks the panel's window";
    // Keys go to the active window, as a person's do (shortcuts and mnemonics
    // act only there): ask the window system for it and wait until it is.
    if (a.type == Action::Key && QApplication::activeWindow() != window) {
        // Activation is only requested here. The action is retried on a later poll once the window
        // system has made the window active.
        window->activateWindow();
        return "the panel's window is not the active window";
    }
    const bool clicks = a.type == Action::Click || a.type == Action::ChooseColour;
    // ClickAt, Drag, MoveTo, Close and Resize need no control, so *control is left as the caller
    // set it.
    if (!clicks && a.type != Action::MoveOver && a.type != Action::Type)
        return std::string();
    Control *c = p->control(a.control);
    *control = c;
    if (!c) {
        std::snprintf(buf, sizeof buf, "the panel has no control %d", a.control);
        return buf;
    }
    // Moving over a control is allowed even when it is dimmed or hidden, unlike clicking or
    // typing.
    if (a.type == Action::MoveOver)
        return std::string();
    if (!c->takesInput())
        return c->isShown() ? "the control is dimmed" : "the control is hidden";
    // Hit-tests the centre of the control's body, the same point that play clicks. If another
    // widget is hit there, the click would land on it instead.
    if (clicks) {
        QWidget *body = c->body();
        const QPoint at = body->mapTo(window, body->rect().center());
        QWidget *hit = window->childAt(at);
        if (hit != body && !body->isAncestorOf(hit))
            return "another widget (a child panel?) covers the control";
    }
    return std::string();
}

// Once the colour picker opened by a click is up: types the colour into its
// HTML field ("#rrggbb") and presses its OK button, as a person would.
void pickColour(int rgb) {
    // The timer is parented to qApp rather than to the dialog, which may not exist yet. It polls
    // every 10 ms until the dialog shows both parts it needs.
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [timer, rgb] {
        QColorDialog *dialog = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QColorDialog *>(w))
                if (d->isVisible() && d->windowHandle() && d->windowHandle()->isExposed())
                    dialog = d;
        if (!dialog)
            return;
        // The HTML field is found by its content: any visible line edit whose text already looks
        // like #rrggbb, the last such one winning.
        static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        QLineEdit *html = nullptr;
        for (QLineEdit *e : dialog->findChildren<QLineEdit *>())
            if (e->isVisible() && hex.match(e->text()).hasMatch())
                html = e;
        QAbstractButton *ok = nullptr;
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            for (QAbstractButton *b : buttons->buttons())
                if (buttons->buttonRole(b) == QDialogButtonBox::AcceptRole && b->isVisible())
                    ok = b;
        if (!html || !ok)
            return;
        // Stopped before the keys are sent, so a nested event loop during keyClicks cannot run
        // this handler a second time.
        timer->stop();
        timer->deleteLater();
        html->setFocus(Qt::TabFocusReason);
        html->selectAll();
        // The value is masked to 24 bits and written as six zero-padded hex digits, so rgb
        // 0x00FF80 is typed as "#00ff80".
        QTest::keyClicks(html, QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    timer->start(10);
}

void clickInWindow(QWidget *window, const QPoint &at) {
    // Both the real cursor and a synthesized move are sent before the click, so hover state and
    // the pointer's screen position agree. The point is in the top-level window's coordinates.
    QWindow *w = window->windowHandle();
    QCursor::setPos(window->mapToGlobal(at));
    pointerStale();
    QTest::mouseMove(w, at);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}

// Press at `from`, move in steps to `to`, release there, as a hand on the mouse.
void dragInWindow(QWidget *window, const QPoint &from, const QPoint &to, Qt::MouseButton button,
                  Qt::KeyboardModifiers mods) {
    QWindow *w = window->windowHandle();
    QCursor::setPos(window->mapToGlobal(from));
    pointerStale();
    QTest::mouseMove(w, from);
    QTest::mousePress(w, button, mods, from);
    // With 8 steps from (0, 0) to (80, 40), the moves go to (10, 5), (20, 10) and so on up to (80,
    // 40). The release then happens where the last move left the pointer.
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = from + (to - from) * i / steps;
        QCursor::setPos(window->mapToGlobal(at));
        pointerStale();
        QTest::mouseMove(w, at);   // carries the held button
    }
    QTest::mouseRelease(w, button, mods, to);
}

void moveInWindow(QWidget *window, const QPoint &at) {
    QCursor::setPos(window->mapToGlobal(at));
    pointerStale();
    QTest::mouseMove(window->windowHandle(), at);
}

// Typed characters arrive as key events carrying their text.
void typeText(QWidget *target, const QString &text) {
    // Each character becomes a press and release pair sent straight to the target widget, marked
    // spontaneous so it is handled like input from the keyboard.
    for (const QChar ch : text) {
        int key = Qt::Key_unknown;
        QString t(ch);
        // A newline is sent as Return with text "\r", which line edits and buttons act on.
        if (ch == QLatin1Char('\n')) {
            key = Qt::Key_Return;
            t = QStringLiteral("\r");
        } else if (ch.unicode() < 0x100 && ch.isPrint()) {
            // A printable Latin-1 character carries the key code of its upper case, so 'a' is sent
            // as Qt::Key_A with text "a". Any other character keeps Key_unknown and relies on its
            // text alone.
            key = ch.toUpper().unicode();
        }
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QSpontaneKeyEvent::setSpontaneous(&press);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QSpontaneKeyEvent::setSpontaneous(&release);
        QApplication::sendEvent(target, &release);
    }
}

QWidget *focusTarget(Panel *p) {
    // Looks for the panel's focused widget in order: the application focus, then the window's
    // remembered focus, then the panel's client area.
    QWidget *f = QApplication::focusWidget();
    if (f && panelOfWidget(f) == p)
        return f;
    f = p->outer()->window()->focusWidget();
    if (f && panelOfWidget(f) == p)
        return f;
    return p->client();
}

void play(const Action &a, Panel *p, Control *c) {
    // Every position is mapped into the top-level window. Click points come from the control body,
    // and ClickAt, Drag, MoveTo and MoveOver points come from the panel's client area.
    QWidget *window = p->outer()->window();
    switch (a.type) {
    case Action::Click: {
        QWidget *body = c->body();
        clickInWindow(window, body->mapTo(window, body->rect().center()));
        break;
    }
    case Action::ChooseColour: {
        QWidget *body = c->body();
        clickInWindow(window, body->mapTo(window, body->rect().center()));
        // The picker is watched only after the click, which is what opens it; pickColour keeps
        // waiting until the dialog is on screen.
        pickColour(a.rgb);
        break;
    }
    case Action::ClickAt:
        clickInWindow(window, p->client()->mapTo(window, QPoint(a.x, a.y)));
        break;
    case Action::Drag:
        dragInWindow(window, p->client()->mapTo(window, QPoint(a.x, a.y)),
                     p->client()->mapTo(window, QPoint(a.x1, a.y1)),
                     a.button == 2 ? Qt::RightButton : Qt::LeftButton,
                     static_cast<Qt::KeyboardModifiers>(a.modifiers));
        break;
    case Action::MoveOver: {
        // bodyRect is taken in client coordinates, so its top-left is added before mapping. With a
        // rect at (10, 20) of size 100x30 and no position given, the pointer goes to client point
        // (60, 35).
        const QRect r = c->bodyRect();
        const QPoint local = a.x == -1 && a.y == -1 ? QPoint(r.width() / 2, r.height() / 2) : QPoint(a.x, a.y);
        moveInWindow(window, p->client()->mapTo(window, r.topLeft() + local));
        break;
    }
    case Action::MoveTo:
        moveInWindow(window, p->client()->mapTo(window, QPoint(a.x, a.y)));
        break;
    case Action::Type: {
        QWidget *body = c->body();
        // Focus is set first because typeText sends to the widget directly. Selecting a spin box's
        // content makes the typed text replace the old value.
        body->setFocus(Qt::TabFocusReason);
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(body))
            spin->selectAll();
        typeText(body, a.text);
        break;
    }
    case Action::Key:
        QTest::keyClick(focusTarget(p), static_cast<Qt::Key>(a.key),
                        static_cast<Qt::KeyboardModifiers>(a.modifiers));
        break;
    case Action::Close:
        // A top-level panel closes its window. A child panel has no window to close, so only a
        // close event is delivered to its client.
        if (p->isTopLevel()) {
            p->outer()->close();
        } else {
            QCloseEvent e;
            QApplication::sendEvent(p->client(), &e);
        }
        break;
    case Action::Resize:
        // Resize applies only to top-level panels; for others the action is played as a no-op.
        if (p->isTopLevel())
            p->outer()->resize(a.x, a.y);
        break;
    default:
        break;
    }
    // Lets the events posted by the action run before poll returns to the program.
    QCoreApplication::processEvents();
}

}  // namespace

// True while any action, including a Pause or a popup action, is still queued.
bool pending() { return !script().queue.empty(); }

// Called from the program's polling. It plays at most one action per call and returns true only
// when one was played.
bool poll() {
    Script &s = script();
    // With an empty queue, it aborts only if the script played something, the timeout is on, the
    // last targeted panel still exists and the idle time has passed the timeout.
    if (s.queue.empty()) {
        // A loop that never ends keeps the panel the script acted on; once
        // that panel is gone, polling belongs to something else.
        if (s.hadActions && s.timeout > 0 && findPanel(s.lastTarget) &&
            Clock::now() - s.emptySince > std::chrono::duration<double>(s.timeout)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%g", s.timeout);
            failLoudly(std::string("the program kept polling for more than ") + buf +
                       " s after the last scripted action, " + s.lastPlayed +
                       ", was played (a loop that never ends?)");
        }
        return false;
    }
    Action &a = s.queue.front();
    // Each poll counts one down, so Pause(3) is removed on the third poll; a count of 0 or less is
    // removed on the first.
    if (a.type == Action::Pause) {
        if (--a.polls <= 0)
            popHead();
        return false;
    }
    if (a.isPopupAction()) {
        // Popup actions wait at the head and block later actions until a popup hook consumes them.
        setReason("no popup has opened");
        return false;
    }
    Panel *p = target(a.file, a.panel);
    Control *c = nullptr;
    const std::string why = obstacle(a, p, &c);
    if (!why.empty()) {
        setReason(why);
        return false;
    }
    // Copied because popHead destroys the queued element that a refers to. Popping before play
    // means the next action's clock is already running while this one plays.
    const Action now = a;
    popHead();
    // Recorded so the idle check in poll knows which panel the script last acted on.
    s.lastTarget = p->handle();
    play(now, p, c);
    return true;
}

// Called as a message popup opens. The title and text are stored in Latin-1 for
// LastMessagePopupTitle and LastMessagePopupText.
void messagePopupOpening(QWidget *box, QWidget *okButton, const QString &title, const QString &text) {
    Script &s = script();
    s.popupTitle = toLatin1(title).toStdString();
    s.popupText = toLatin1(text).toStdString();
    ++s.popupCount;
    // Only an AnswerPopup at the head answers the box. The OK click waits until the button is
    // visible and its window exposed, and QPointer turns the click into nothing if the box was
    // already destroyed.
    if (!s.queue.empty() && s.queue.front().type == Action::AnswerPopup) {
        popHead();
        s.lastTarget = activePanel();
        QPointer<QWidget> ok(okButton);
        // Parented to the box, so the timer goes away with the box even if OK is never clicked.
        auto *timer = new QTimer(box);
        QObject::connect(timer, &QTimer::timeout, [timer, ok] {
            if (!ok || !ok->isVisible() || !ok->window()->windowHandle() ||
                !ok->window()->windowHandle()->isExposed())
                return;
            timer->stop();
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        timer->start(10);
    } else if (s.queue.empty() && s.hadActions) {
        arm("a message popup opened with no AnswerMessagePopup() left in the script",
            "title \"" + title.toStdString() + "\"");
        QObject::connect(box, &QObject::destroyed, [] { headChanged(); });
    }
}

// Lets a file chooser take its path from the head ChooseFile at once, with no dialog shown. It
// returns false and leaves the queue alone otherwise.
bool takeFileChoice(QString *path) {
    Script &s = script();
    if (s.queue.empty() || s.queue.front().type != Action::ChooseFile)
        return false;
    *path = s.queue.front().text;
    popHead();
    s.lastTarget = activePanel();
    return true;
}

// Not driven by the queue: it presses the dialog's first button of the accept or reject role once
// the dialog and that button are visible and exposed.
void answerDialog(QWidget *dialog, bool accept) {
    QPointer<QWidget> d(dialog);
    auto *timer = new QTimer(dialog);
    QObject::connect(timer, &QTimer::timeout, [timer, d, accept] {
        if (!d || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
            return;
        QDialogButtonBox *buttons = d->findChild<QDialogButtonBox *>();
        QAbstractButton *b = nullptr;
        if (buttons) {
            for (QAbstractButton *candidate : buttons->buttons()) {
                const auto role = buttons->buttonRole(candidate);
                if ((accept && role == QDialogButtonBox::AcceptRole) ||
                    (!accept && role == QDialogButtonBox::RejectRole)) {
                    b = candidate;
                    break;
                }
            }
        }
        if (!b || !b->isVisible())
            return;
        timer->stop();
        QTest::mouseClick(b, Qt::LeftButton);
    });
    timer->start(10);
}

// ---- file dialogs: the path typed into the name field ------------------------------
void fileDialogOpening(QWidget *dialog, QWidget *nameField) {
    Script &s = script();
    // As with message popups, a file popup after the script has run out arms a failure that is
    // cleared, or replaced by the next head, when the dialog finishes.
    if (s.queue.empty() && s.hadActions) {
        arm("a file popup opened with no ChooseFile() left in the script",
            "title \"" + dialog->windowTitle().toStdString() + "\"");
        if (auto *d = qobject_cast<QDialog *>(dialog))
            QObject::connect(d, &QDialog::finished, d, [] { headChanged(); });
        return;
    }
    QPointer<QWidget> d(dialog), field(nameField);
    auto *timer = new QTimer(dialog);
    // The polling timer dies when a QDialog finishes, or otherwise with the dialog through its
    // parent.
    if (auto *qd = qobject_cast<QDialog *>(dialog))
        QObject::connect(qd, &QDialog::finished, timer, &QObject::deleteLater);
    // This timer is not stopped after typing. Later ticks find no ChooseFile at the head and
    // return, so one popup consumes at most one ChooseFile per opening.
    QObject::connect(timer, &QTimer::timeout, [d, field] {
        if (!d || !field || !d->isVisible() || !d->windowHandle() || !d->windowHandle()->isExposed())
            return;
        // Not while a box of its own (a refusal) is above it.
        if (QApplication::activeModalWidget() != d)
            return;
        Script &s = script();
        if (s.queue.empty() || s.queue.front().type != Action::ChooseFile)
            return;
        // Keys go where the focus is, as a person's do.
        if (!field->hasFocus()) {
            setReason("the file popup's name field does not have the focus");
            return;
        }
        const QString path = s.queue.front().text;
        popHead();
        s.lastTarget = activePanel();
        // An empty path is played as Escape, which cancels the popup.
        if (path.isEmpty()) {
            QTest::keyClick(field, Qt::Key_Escape);
            return;
        }
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);   // the whole field is replaced
        typeText(field, path);
        // A completer list left open could take the Return, so it is hidden first to let Return
        // reach the dialog.
        if (auto *edit = qobject_cast<QLineEdit *>(field.data()))
            if (edit->completer() && edit->completer()->popup())
                edit->completer()->popup()->hide();
        QTest::keyClick(field, Qt::Key_Return);
    });
    timer->start(10);
}
namespace {
// The order of the hooks is the order scripted::Hooks declares: polling, pending, the message
// popup, the direct file choice, dialog answers and file popups.
const scripted::Hooks kHooks = {poll, pending, messagePopupOpening, takeFileChoice, answerDialog,
                                   fileDialogOpening};
// Linked into a program, the scripted user drives the layer from the start.
[[maybe_unused]] const bool kInstalled = (scripted::install(&kHooks), true);
}  // namespace

// ---- real key events through the X server --------------------------------------
namespace {

// The X client library, opened by hand: a connection of its own sends the
// events, as another program (or the keyboard) would.
struct Xcb {
    // loaded records that loading was tried, and ok records whether every symbol was found. A
    // failed load is not retried.
    bool loaded = false, ok = false;
    xcb_connection_t *(*connect)(const char *, int *) = nullptr;
    int (*hasError)(xcb_connection_t *) = nullptr;
    void (*disconnect)(xcb_connection_t *) = nullptr;
    const xcb_setup_t *(*getSetup)(xcb_connection_t *) = nullptr;
    xcb_screen_iterator_t (*roots)(const xcb_setup_t *) = nullptr;
    xcb_get_keyboard_mapping_cookie_t (*getMapping)(xcb_connection_t *, xcb_keycode_t, uint8_t) = nullptr;
    xcb_get_keyboard_mapping_reply_t *(*getMappingReply)(xcb_connection_t *, xcb_get_keyboard_mapping_cookie_t,
                                                         xcb_generic_error_t **) = nullptr;
    xcb_keysym_t *(*mappingKeysyms)(const xcb_get_keyboard_mapping_reply_t *) = nullptr;
    xcb_void_cookie_t (*sendEvent)(xcb_connection_t *, uint8_t, xcb_window_t, uint32_t, const char *) = nullptr;
    xcb_get_input_focus_cookie_t (*getFocus)(xcb_connection_t *) = nullptr;
    xcb_get_input_focus_reply_t *(*getFocusReply)(xcb_connection_t *, xcb_get_input_focus_cookie_t,
                                                  xcb_generic_error_t **) = nullptr;

    template <class F>
    bool bind(void *lib, F &f, const char *name) {
        // dlsym returns a plain pointer, cast to the exact xcb signature declared in the field.
        f = reinterpret_cast<F>(dlsym(lib, name));
        return f != nullptr;
    }
    bool load() {
        if (loaded)
            return ok;
        loaded = true;
        // Loaded at run time with RTLD_LOCAL, so its symbols stay private to these pointers. A
        // missing library makes sendKeyNow return -1 rather than stop the program.
        void *lib = dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
        ok = lib && bind(lib, connect, "xcb_connect") && bind(lib, hasError, "xcb_connection_has_error") &&
             bind(lib, disconnect, "xcb_disconnect") && bind(lib, getSetup, "xcb_get_setup") &&
             bind(lib, roots, "xcb_setup_roots_iterator") &&
             bind(lib, getMapping, "xcb_get_keyboard_mapping") &&
             bind(lib, getMappingReply, "xcb_get_keyboard_mapping_reply") &&
             bind(lib, mappingKeysyms, "xcb_get_keyboard_mapping_keysyms") &&
             bind(lib, sendEvent, "xcb_send_event") && bind(lib, getFocus, "xcb_get_input_focus") &&
             bind(lib, getFocusReply, "xcb_get_input_focus_reply");
        return ok;
    }
};

Xcb &xcb() {
    static Xcb x;
    return x;
}

// Maps only the keys listed here to X keysyms and returns 0 for any other, which sendKeyNow treats
// as unsupported.
uint32_t keysymOf(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Escape: return 0xff1b;
    case Qt::Key_Return: return 0xff0d;
    case Qt::Key_Tab: return 0xff09;
    case Qt::Key_Space: return 0x20;
    default: break;
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return static_cast<uint32_t>('a' + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint32_t>(qtKey);
    return 0;
}

}  // namespace

// Sends a key press and release to the panel's top-level window through a separate X connection.
// It returns 0 once the server has handled them and -1 if any step fails.
int sendKeyNow(Panel *p, int qtKey) {
    Xcb &x = xcb();
    const uint32_t keysym = keysymOf(qtKey);
    if (!p || !p->isShown() || !keysym || !x.load())
        return -1;
    const xcb_window_t window = static_cast<xcb_window_t>(p->outer()->window()->winId());
    int screen = 0;
    // A new connection is opened and closed on every call; a connection with an error is closed
    // before returning.
    xcb_connection_t *c = x.connect(nullptr, &screen);
    if (!c || x.hasError(c)) {
        if (c)
            x.disconnect(c);
        return -1;
    }
    const xcb_setup_t *setup = x.getSetup(c);
    const xcb_window_t root = x.roots(setup).data->root;
    // The whole keycode range is requested in one mapping. With keycodes 8 to 255, count is 248
    // and entry k belongs to keycode 8 + k.
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    int keycode = 0;
    if (xcb_get_keyboard_mapping_reply_t *map =
            x.getMappingReply(c, x.getMapping(c, static_cast<xcb_keycode_t>(first), static_cast<uint8_t>(count)),
                              nullptr)) {
        const xcb_keysym_t *syms = x.mappingKeysyms(map);
        // Only the first keysym of each keycode, its unshifted symbol, is compared, and the lowest
        // matching keycode is used.
        for (int k = 0; k < count && !keycode; ++k)
            if (syms[k * map->keysyms_per_keycode] == keysym)
                keycode = first + k;
        // The reply is allocated by xcb with malloc and released with free.
        std::free(map);
    }
    if (keycode) {
        for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t e{};
            e.response_type = type;
            e.detail = static_cast<xcb_keycode_t>(keycode);
            e.time = XCB_CURRENT_TIME;
            e.root = root;
            e.event = window;
            e.child = XCB_NONE;
            e.same_screen = 1;
            // xcb_send_event copies exactly 32 bytes, so the event is placed in a zeroed 32-byte
            // buffer.
            char buf[32] = {};
            std::memcpy(buf, &e, std::min(sizeof e, sizeof buf));
            // Propagation is off, and the mask matches the event type so the window's key press or
            // key release selection receives it.
            x.sendEvent(c, 0, window,
                        type == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE, buf);
        }
        // A round trip: the server has handled the events when it answers.
        std::free(x.getFocusReply(c, x.getFocus(c), nullptr));
    }
    x.disconnect(c);
    return keycode ? 0 : -1;
}

}  // namespace scripted_user
}  // namespace r6tui

// ---- the public calls ----------------------------------------------------------------------------
namespace ScriptedUser {

using r6tui::scripted_user::Action;

namespace {
// A null file becomes an empty name, which matches no panel in matchesFile unless a panel's
// fileBase is empty.
Action make(Action::Kind type, const char *file, int panel, int control = 0) {
    Action a;
    a.type = type;
    a.file = file ? file : "";
    a.panel = panel;
    a.control = control;
    return a;
}
}  // namespace

void Click(const char *file, int panel, int control) {
    r6tui::scripted_user::enqueue(make(Action::Click, file, panel, control));
}

void ClickAt(const char *file, int panel, int x, int y) {
    Action a = make(Action::ClickAt, file, panel);
    a.x = x;
    a.y = y;
    r6tui::scripted_user::enqueue(a);
}

void Drag(const char *file, int panel, int x0, int y0, int x1, int y1, int button, int modifiers) {
    Action a = make(Action::Drag, file, panel);
    a.x = x0;
    a.y = y0;
    a.x1 = x1;
    a.y1 = y1;
    a.button = button;
    a.modifiers = modifiers;
    r6tui::scripted_user::enqueue(a);
}

void MoveOver(const char *file, int panel, int control, int x, int y) {
    Action a = make(Action::MoveOver, file, panel, control);
    a.x = x;
    a.y = y;
    r6tui::scripted_user::enqueue(a);
}

void MoveTo(const char *file, int panel, int x, int y) {
    Action a = make(Action::MoveTo, file, panel);
    a.x = x;
    a.y = y;
    r6tui::scripted_user::enqueue(a);
}

void Type(const char *file, int panel, int control, const char *text) {
    Action a = make(Action::Type, file, panel, control);
    // Type reads the text as Latin-1 and TypeUtf8 reads it as UTF-8; both queue the same kind of
    // action.
    a.text = QString::fromLatin1(text ? text : "");
    r6tui::scripted_user::enqueue(a);
}

void TypeUtf8(const char *file, int panel, int control, const char *utf8) {
    Action a = make(Action::Type, file, panel, control);
    a.text = QString::fromUtf8(utf8 ? utf8 : "");
    r6tui::scripted_user::enqueue(a);
}

void Key(const char *file, int panel, int qtKey, int modifiers) {
    Action a = make(Action::Key, file, panel);
    a.key = qtKey;
    a.modifiers = modifiers;
    r6tui::scripted_user::enqueue(a);
}

void Close(const char *file, int panel) { r6tui::scripted_user::enqueue(make(Action::Close, file, panel)); }

// The height comes before the width in this call, and they are stored as y and x respectively.
void Resize(const char *file, int panel, int height, int width) {
    Action a = make(Action::Resize, file, panel);
    a.x = width;
    a.y = height;
    r6tui::scripted_user::enqueue(a);
}

void Pause(int polls) {
    Action a;
    a.type = Action::Pause;
    a.polls = polls;
    r6tui::scripted_user::enqueue(a);
}

void AnswerMessagePopup() {
    Action a;
    a.type = Action::AnswerPopup;
    r6tui::scripted_user::enqueue(a);
}

void ChooseColour(const char *file, int panel, int control, int rgb) {
    Action a = make(Action::ChooseColour, file, panel, control);
    a.rgb = rgb;
    r6tui::scripted_user::enqueue(a);
}

void ChooseFile(const char *path) {
    Action a;
    a.type = Action::ChooseFile;
    // The path is decoded with the local file-name encoding, as matchesFile does for panel file
    // names.
    a.text = QFile::decodeName(path ? path : "");
    r6tui::scripted_user::enqueue(a);
}

// Unlike queued actions, this acts at once on the newest shown matching panel, with no waiting for
// the window or its focus.
int SendKeyNow(const char *file, int panel, int qtKey) {
    if (!r6tui::initialized() || !file)
        return -1;
    return r6tui::scripted_user::sendKeyNow(r6tui::scripted_user::target(file, panel), qtKey);
}

// Counts every queued action, including Pauses and popup actions.
int Pending() { return static_cast<int>(r6tui::scripted_user::script().queue.size()); }

// Clears the script and its popup records but keeps the timeout. hadActions reset to false turns
// off the idle-poll failure and the popup failures until new actions are queued.
void Reset() {
    auto &s = r6tui::scripted_user::script();
    s.queue.clear();
    s.hadActions = false;
    s.lastPlayed.clear();
    s.lastTarget = 0;
    s.popupTitle.clear();
    s.popupText.clear();
    s.popupCount = 0;
    r6tui::scripted_user::disarm();
}

void SetTimeout(double seconds) {
    auto &s = r6tui::scripted_user::script();
    // Zero or a negative value disables the watchdog and the idle check. A queued head gets a
    // fresh full timeout at the new value.
    s.timeout = seconds > 0 ? seconds : 0;
    if (!s.queue.empty())
        r6tui::scripted_user::headChanged();
    else
        r6tui::scripted_user::disarm();
}

std::string LastMessagePopupTitle() { return r6tui::scripted_user::script().popupTitle; }
std::string LastMessagePopupText() { return r6tui::scripted_user::script().popupText; }
int MessagePopupCount() { return r6tui::scripted_user::script().popupCount; }
int CurrentCursor() { return r6tui::state().cursor; }
int WaitCursorOn() { return r6tui::state().waitCursor ? 1 : 0; }

// Renders the panel to an image and returns the 0xRRGGBB of one pixel with alpha dropped, or -1
// when not initialized, when there is no such panel, or when the point lies outside the image.
int PrintedPixel(int panel, int x, int y) {
    if (!r6tui::initialized())
        return -1;
    r6tui::Panel *p = r6tui::findPanel(panel);
    if (!p)
        return -1;
    const QImage image = r6tui::renderPanelImage(p);
    if (!image.rect().contains(x, y))
        return -1;
    return static_cast<int>(image.pixel(x, y) & 0xFFFFFF);
}

// Returns h rows of w values each, row by row. Points outside the image give -1, so x = -1, y = 0,
// w = 2, h = 1 yields {-1, pixel (0, 0)}.
std::vector<int> PrintedPixels(int panel, int x, int y, int w, int h) {
    std::vector<int> out;
    if (!r6tui::initialized() || w <= 0 || h <= 0)
        return out;
    r6tui::Panel *p = r6tui::findPanel(panel);
    if (!p)
        return out;
    const QImage image = r6tui::renderPanelImage(p);
    // The product is taken in size_t so a large w times h does not overflow int.
    out.reserve(static_cast<size_t>(w) * h);
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            out.push_back(image.rect().contains(i, j) ? static_cast<int>(image.pixel(i, j) & 0xFFFFFF) : -1);
    return out;
}

int ScreenPixel(int x, int y) {
    if (!r6tui::initialized())
        return -1;
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return -1;
    // Window id 0 grabs from the screen itself, so x and y are screen coordinates.
    const QImage image = screen->grabWindow(0, x, y, 1, 1).toImage();
    if (image.isNull() || image.width() < 1)
        return -1;
    return static_cast<int>(image.pixel(0, 0) & 0xFFFFFF);
}

// Returns the handle of the top-level panel whose window is the transient parent of this panel's
// window, or 0 if there is none or the panel is not top-level.
int OwnerPanel(int panel) {
    if (!r6tui::initialized())
        return 0;
    r6tui::Panel *p = r6tui::findPanel(panel);
    if (!p || !p->isTopLevel() || !p->outer()->windowHandle())
        return 0;
    QWindow *owner = p->outer()->windowHandle()->transientParent();
    for (auto &entry : r6tui::state().panels) {
        r6tui::Panel *q = entry.second.get();
        if (q->isTopLevel() && owner && q->outer()->windowHandle() == owner)
            return q->handle();
    }
    return 0;
}

// Matches like target but also counts panels that are not shown. It returns the newest instance's
// handle, or 0.
int FindPanel(const char *file, int panel) {
    if (!file)
        return 0;
    r6tui::Panel *best = nullptr;
    for (auto &entry : r6tui::state().panels) {
        r6tui::Panel *p = entry.second.get();
        if (p->number == panel && r6tui::scripted_user::matchesFile(p, file) &&
            (!best || p->loadSerial > best->loadSerial))
            best = p;
    }
    return best ? best->handle() : 0;
}

}  // namespace ScriptedUser
