// Inside of the user-interface layer: panels, controls, the event queue and the
// layer's global state. Only the layer's own sources include this header.
#pragma once

#include "platform/ui/ui.h"

#include <QByteArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QLabel;
class QPainter;

namespace r6tui {

// ---- texts at the boundary --------------------------------------------------
QString fromLatin1(const char *text);
// Unicode that Latin-1 cannot hold becomes '?'.
QByteArray toLatin1(const QString &text);
// Copies text into buffer (cut to size - 1, always ended); UIE_BadValue when
// buffer is null or size is 0.
int copyOut(const QString &text, char *buffer, size_t size);
// "__X" marks X as the mnemonic: the caption of a push button ("&X", other '&'
// doubled) and the plain text of a label (marker dropped).
QString buttonCaption(const QString &text);
QString plainCaption(const QString &text);

// Colours are 0xRRGGBB ints, VAL_TRANSPARENT transparent.
QColor toQColor(int rgb);
bool isTransparent(int rgb);
// Sets a text colour for the enabled states only, so that dimmed widgets keep
// the style's greyed text.
void setTextRole(QPalette &pal, QPalette::ColorRole role, const QColor &c);

// ---- attribute and value arguments -----------------------------------------
// One value crossing the API: an int, a double or a text.
struct Arg {
    enum Type { Int, Double, Text } type = Int;
    int i = 0;
    double d = 0.0;
    QString text;

    static Arg ofInt(int v) { Arg a; a.type = Int; a.i = v; return a; }
    static Arg ofDouble(double v) { Arg a; a.type = Double; a.d = v; return a; }
    static Arg ofText(const QString &v) { Arg a; a.type = Text; a.text = v; return a; }
    // Numbers convert (a double rounds to the nearest int); texts do not.
    bool toInt(int *out) const;
    bool toDouble(double *out) const;
};

// Result of a kind's attribute hook when the attribute is not one of its own.
constexpr int kNotMine = 1;

enum class LabelPos { Inside, Top, Left, Right, Bottom, None };

class Panel;
class PanelWidget;

// Load context handed to a kind while it reads its own keys.
struct LoadContext {
    QString fileDir;     // directory of the panel file (pictures resolve there)
    QString error;       // set by the kind on a bad key
};

// ---- controls -----------------------------------------------------------------
// One control: a body widget inside the panel's client area and an optional
// label drawn outside the body. Geometry is kept here, in panel pixels.
class Control {
public:
    Control(Panel *panel, int id, const QString &kind);
    virtual ~Control();
    Control(const Control &) = delete;
    Control &operator=(const Control &) = delete;

    Panel *panel() const { return panel_; }
    int id() const { return id_; }
    const QString &kind() const { return kind_; }
    QWidget *body() const { return body_; }
    QLabel *outsideLabel() const { return label_; }

    // Builds the widgets; called once by the loader before configure().
    virtual void create(QWidget *parent) = 0;
    // Reads the kind's own keys of the panel file. Returns false with
    // ctx.error set on a bad value.
    virtual bool configure(const QJsonObject &json, LoadContext &ctx);
    // Keys of the panel file this kind understands besides the common ones.
    virtual QStringList ownKeys() const { return {}; }
    // Default label position and control mode of the kind.
    virtual LabelPos defaultLabelPos() const { return LabelPos::Top; }
    virtual int defaultMode() const { return VAL_HOT; }

    // Values; a kind implements those of its type. Defaults refuse.
    virtual int setInt(int) { return UIE_BadValue; }
    virtual int setDouble(double) { return UIE_BadValue; }
    virtual int setText(const QString &) { return UIE_BadValue; }
    virtual int getInt(int *) const { return UIE_BadValue; }
    virtual int getDouble(double *) const { return UIE_BadValue; }
    virtual int getText(QString *) const { return UIE_BadValue; }
    // Reads the file's "value" key; false with ctx.error on a wrong type.
    virtual bool loadValue(const QJsonValue &value, LoadContext &ctx);

    // Attributes: the kind's hook first, then the common ones.
    int setAttribute(int attribute, const Arg &value);
    int getAttribute(int attribute, Arg::Type want, Arg *out) const;
    virtual int setOwnAttribute(int, const Arg &) { return kNotMine; }
    virtual int getOwnAttribute(int, Arg::Type, Arg *) const { return kNotMine; }

    // Lists (rings); other kinds refuse.
    virtual int insertItem(int, const QString &, int) { return UIE_BadControl; }
    virtual int deleteItems(int, int) { return UIE_BadControl; }
    virtual int itemCount(int *) const { return UIE_BadControl; }
    virtual int itemAt(int, QString *, int *) const { return UIE_BadControl; }
    virtual int resetText(const QString &) { return UIE_BadControl; }

    // Plots (strip charts, graphs); other kinds refuse.
    virtual int setAxisScaling(int /*axis*/, int /*mode*/, double /*min*/, double /*max*/) {
        return UIE_BadControl;
    }
    virtual int getAxisScaling(int /*axis*/, int * /*mode*/, double * /*min*/, double * /*max*/) const {
        return UIE_BadControl;
    }
    virtual int setTraceAttribute(int /*trace*/, int /*attribute*/, int /*value*/) { return UIE_BadControl; }
    virtual int getTraceAttribute(int /*trace*/, int /*attribute*/, int * /*value*/) const {
        return UIE_BadControl;
    }

    // State.
    bool ownDimmed() const { return dimmed_; }
    bool isShown() const { return visible_; }
    int mode() const { return mode_; }
    // The control can take user input now: visible, not dimmed by itself or
    // by its panel, operable.
    bool takesInput() const;
    // Shortcut key of a button (empty for other kinds).
    virtual QKeySequence shortcut() const { return QKeySequence(); }
    // Puts a user commit of this control on the event queue.
    void commit();
    // Reapplies enabled state after a change of the control's or panel's dimming.
    void updateEnabled();
    QRect bodyRect() const { return rect_; }
    void setBodyRect(const QRect &r);
    bool hasCallback() const { return callback_ != nullptr; }
    CtrlCallbackPtr callback() const { return callback_; }
    const QString &callbackName() const { return callbackName_; }
    void bindCallback(const QString &name, CtrlCallbackPtr fn) { callbackName_ = name; callback_ = fn; }

    // Loads the common keys (geometry, label, colours...). Called by the loader
    // after create(), before configure().
    bool configureCommon(const QJsonObject &json, LoadContext &ctx);
    // Applies what was loaded to the widgets; called once at the end of the load.
    virtual void finishLoad();
    // Called once every control of the panel is loaded (references to other
    // controls resolve here). False with ctx.error set fails the load.
    virtual bool panelLoaded(LoadContext &) { return true; }

protected:
    void setBody(QWidget *w);
    // The label text shown inside the body (buttons with an inside label, the
    // label kind) instead of an outside label.
    virtual bool labelInside() const { return labelPos_ == LabelPos::Inside; }
    virtual void showLabelInside(const QString &) {}
    virtual void applyMode();
    virtual void applyColours();
    void applyFont();
    void layoutLabel();
    void applyLabel();
    // Guards the body against input while the control is an indicator.
    void setInputBlocked(bool blocked);
    // The file's "background" key: the text background unless the kind says otherwise.
    virtual void setBackgroundKey(int rgb);
    int defaultBodyColour() const;

    Panel *panel_;
    int id_;
    QString kind_;
    QWidget *body_ = nullptr;
    QLabel *label_ = nullptr;
    QRect rect_;
    bool dimmed_ = false;
    bool visible_ = true;
    bool labelVisible_ = true;
    int mode_ = VAL_HOT;
    QString labelText_;
    LabelPos labelPos_ = LabelPos::Top;
    int textColour_ = 0x000000;
    int textBackground_ = VAL_TRANSPARENT;
    int bodyColour_ = -1;          // -1: the style's own
    int frameColour_ = 0x000000;
    int fontSize_ = 0;             // 0: the application's
    bool bold_ = false;
    Qt::Alignment align_ = Qt::AlignLeft;
    QString callbackName_;
    CtrlCallbackPtr callback_ = nullptr;
    QObject *inputBlocker_ = nullptr;
};

// A kind whose value is the int value of its chosen item (ring, selector): a
// double sets it when it is a whole number within the int range; reading a
// double gives the int.
class ItemValueControl : public Control {
public:
    using Control::Control;
    int setDouble(double v) override;
    int getDouble(double *v) const override;
};

using ControlFactory = std::function<std::unique_ptr<Control>(Panel *, int)>;
// Registry of control kinds by their panel-file name.
void registerKind(const QString &kind, ControlFactory factory);
// Registers the kind class T under the name.
template <class T>
void registerKindOf(const char *name) {
    const QString kind = QString::fromLatin1(name);
    registerKind(kind, [kind](Panel *p, int id) { return std::unique_ptr<Control>(new T(p, id, kind)); });
}
const ControlFactory *findKind(const QString &kind);
// The kinds of the layer's base, registered at the first lookup; among them
// those with a source file of their own (splitter.cpp, selector.cpp). The
// graph and the strip chart (graph.cpp, stripchart.cpp) belong to the part
// with QCustomPlot and register themselves when the program starts: that
// part is linked as object files into every program of the whole layer, so
// nothing of it is left out, and a program of the base alone (the CD menu)
// refuses them as unknown kinds.
void registerBuiltinKinds();
void registerSplitterKind();
void registerSelectorKind();

// ---- panels -------------------------------------------------------------------
class Panel {
public:
    Panel(int handle, Panel *parent);
    ~Panel();
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    int handle() const { return handle_; }
    Panel *parent() const { return parent_; }
    bool isTopLevel() const { return parent_ == nullptr; }
    // The window (top level) or the framed child widget inside the parent.
    QWidget *outer() const { return outer_; }
    // The client area: controls and child panels live in it.
    PanelWidget *client() const { return client_; }

    Control *control(int id) const;
    void addControl(std::unique_ptr<Control> c);
    const std::vector<std::unique_ptr<Control>> &controls() const { return controls_; }
    std::vector<Panel *> children;

    // Attributes.
    int setAttribute(int attribute, const Arg &value);
    int getAttribute(int attribute, Arg::Type want, Arg *out) const;
    bool dimmed() const { return dimmed_; }
    void setDimmed(bool on);
    void setTitle(const QString &title);
    void setTitleBarVisible(bool on);
    void setBackground(int rgb);
    void setResizable(bool on);
    // Geometry of the client area: for a top-level panel on the screen, for a
    // child panel in its parent's client area. Raises no event.
    void setClientSize(int width, int height);
    void setClientPos(int left, int top);
    QRect clientGeometry() const;
    // Shown on screen (with all its ancestors).
    bool isShown() const;

    // Event bookkeeping of user resizes: the size last set by the program or
    // last reported to the program.
    QSize knownSize;

    QString file;        // name as given to LoadPanel
    QString fileBase;    // its last path component
    QString filePath;    // absolute path
    int number = 0;      // panel number in the file (0 for NewPanel)
    uint64_t loadSerial = 0;
    bool popup = false;
    PanelCallbackPtr callback = nullptr;
    QString callbackName;

private:
    void layoutFrame();

    int handle_;
    Panel *parent_;
    QWidget *outer_ = nullptr;
    PanelWidget *client_ = nullptr;
    QLabel *titleStrip_ = nullptr;
    std::vector<std::unique_ptr<Control>> controls_;
    std::map<int, Control *> byId_;
    bool dimmed_ = false;
    bool titleBarVisible_ = true;
    bool resizable_ = false;
    QString title_;
    int background_ = -1;
};

// The client area widget of a panel: forwards close requests and user resizes
// to the event queue instead of acting on them.
class PanelWidget : public QWidget {
public:
    PanelWidget(Panel *panel, QWidget *parent);
    Panel *panel() const { return panel_; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Panel *panel_;
};

// ---- events ---------------------------------------------------------------------
struct Event {
    int type = EVENT_NONE;
    int panel = 0;
    int control = 0;
    int data1 = 0;
    int data2 = 0;
};
void postEvent(const Event &e);
void dropEventsOf(int panel);

// ---- global state --------------------------------------------------------------------
struct State {
    std::map<int, std::unique_ptr<Panel>> panels;
    int nextHandle = 1;
    uint64_t nextSerial = 1;
    std::deque<Event> queue;
    std::map<std::string, CtrlCallbackPtr> ctrlCallbacks;
    std::map<std::string, PanelCallbackPtr> panelCallbacks;
    std::vector<int> activeHistory;   // most recent last
    int active = 0;                   // the active panel, 0 when none
    int cursor = VAL_DEFAULT_CURSOR;
    bool waitCursor = false;
    bool overrideCursorSet = false;
    std::map<int, int> printAttributes;
    int lastLoadErrorCode = 0;
    std::string lastLoadError;
    std::set<std::string> reportedErrors;
    QObject *inputFilter = nullptr;
    std::vector<int> popups;           // installed popups, oldest first
};
State &state();
bool initialized();

Panel *findPanel(int handle);
// Finds a control of a panel: UIE_NoError with *out set, or the code for a
// bad handle or id (UIE_NotInitialized before the run-time starts).
int lookupControl(int panel, int control, Control **out);
// As lookupControl, for a control of the kind class T; UIE_BadControl (with
// *out null) for a control of another kind.
template <class T>
int lookupControlOf(int panel, int control, T **out) {
    Control *c = nullptr;
    *out = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    *out = dynamic_cast<T *>(c);
    return *out ? UIE_NoError : UIE_BadControl;
}
// Panel holding the widget (its client area or a child of it), or null.
Panel *panelOfWidget(const QWidget *w);
int activePanel();
// The window of the active panel when it is shown (the owner of popups and
// dialogs), else null.
QWidget *ownerWindow();
void activate(int handle);
// Called when a panel is hidden or discarded: when it was the active panel,
// the most recently active panel still shown becomes active.
void deactivate(int handle, bool discarded);

// Processes window-system events that are not user input (paints, exposes,
// geometry), so that what was changed shows on screen at once.
void flushDrawing();
// Shows a top-level window and waits (bounded) until it is exposed, then paints it.
void showAndPaint(QWidget *window);

// Load errors: records the text of the last failing load (Latin-1, as
// GetUIErrorString gives it) and prints it once on stderr, in the locale's
// encoding.
int loadError(int code, const QString &text);

// The pointer moved (an event of it was seen): the next GetRelativeMouseState
// asks the window system again.
void pointerStale();

// Cursor state applied to the application.
void applyCursor();

// Installs the application event filter (shortcuts, mnemonics); called by the
// start-up once the application exists.
void installInputFilter();
// Tears the layer down (every panel discarded); the start-up's close.
void shutdown();

// Rendering of a panel as printed: its client area with the visible controls
// and child panels, onto the painter or into an image.
void paintPanel(QPainter &painter, Panel *p);
QImage renderPanelImage(Panel *p);
// True while a panel is drawn off the screen (an image, a print): controls
// that show buffers on screen draw themselves afresh onto the target.
bool renderingPanel();

// Hooks through which a test harness (the scripted user, in the test-support
// library) drives the layer. The product installs none: each call below is
// then a no-op (false, nothing recorded, nothing answered).
namespace scripted {
struct Hooks {
    bool (*poll)();
    bool (*pending)();
    void (*messagePopupOpening)(QWidget *box, QWidget *okButton, const QString &title, const QString &text);
    bool (*takeFileChoice)(QString *path);
    void (*answerDialog)(QWidget *dialog, bool accept);
    void (*fileDialogOpening)(QWidget *dialog, QWidget *nameField);
};
// Installs the hooks (kept by pointer; nullptr removes them).
void install(const Hooks *hooks);

// Plays the next action when it can be played now; called by GetUserEvent.
// True when an action was played.
bool poll();
// True when actions wait in the script.
bool pending();
// A message popup is opening: records it and, when the head action answers
// popups, arranges a real click on its OK button from inside its modal loop.
void messagePopupOpening(QWidget *box, QWidget *okButton, const QString &title,
                         const QString &text);
// A print dialog is about to open: when the head action is a file choice,
// takes it and gives its path (empty: cancel).
bool takeFileChoice(QString *path);
// Arranges a real click on the dialog's accept or cancel button once it shows.
void answerDialog(QWidget *dialog, bool accept);
// A file dialog is about to run: while it is up, each ChooseFile() at the head
// of the script is typed into its name field and ended with Return (an empty
// path presses Escape), as a person at the keyboard would.
void fileDialogOpening(QWidget *dialog, QWidget *nameField);
}  // namespace scripted

}  // namespace r6tui
