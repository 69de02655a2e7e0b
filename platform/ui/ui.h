// User-interface layer: panels loaded from panel files, controls addressed by
// panel handle and control id, attributes by number, one global event queue
// polled without waiting. Qt stays behind this header.
//
// All texts crossing this header are Latin-1 bytes ended by a zero byte.
// Every call given a bad handle or id does nothing and returns a negative code.
#pragma once

#include <cstddef>

// ---- results --------------------------------------------------------------
enum {
    UIE_NoError = 0,
    UIE_NotInitialized = -1,     // InitRunTime has not opened the window system
    UIE_BadHandle = -2,          // no panel with that handle
    UIE_BadControl = -3,         // no control with that id on the panel
    UIE_BadAttribute = -4,       // attribute not valid for that panel or control
    UIE_BadValue = -5,           // value refused (wrong type, out of range)
    UIE_FileNotFound = -6,       // panel file missing
    UIE_FileFormat = -7,         // panel file unreadable or malformed
    UIE_PanelNotFound = -8,      // panel number absent from the file
    UIE_UnknownCallback = -9,    // a callback name of the panel file is not registered
    UIE_BadIndex = -10,          // list index out of range
    UIE_Cancelled = -11,         // the user cancelled the dialog (printing)
    UIE_NoPrinter = -12,         // no printer is installed
    UIE_PrintFailed = -13,       // the printer or the output file cannot be opened
};
// Text for a UIE_ code; for load errors the text of the last failing load
// names the file, the panel and the culprit.
const char *GetUIErrorString(int code);

// ---- attributes (numbers of the panel files' run-time) --------------------
enum {
    ATTR_DIMMED = 500,
    ATTR_VISIBLE = 530,
    ATTR_LEFT = 531,
    ATTR_TOP = 532,
    ATTR_WIDTH = 533,
    ATTR_HEIGHT = 540,
    ATTR_FRAME_COLOR = 550,
    ATTR_BACKCOLOR = 570,          // panel background colour
    ATTR_TITLEBAR_VISIBLE = 571,
    ATTR_TITLE = 573,              // panel title (text)
    ATTR_CTRL_MODE = 620,          // VAL_INDICATOR / VAL_HOT
    ATTR_LABEL_TEXT = 641,         // label text, also a button's caption (text)
    ATTR_LABEL_VISIBLE = 660,
    ATTR_TEXT_COLOR = 680,
    ATTR_TEXT_BGCOLOR = 690,
    ATTR_MAX_VALUE = 730,          // int or double, by the numeric's type
    ATTR_PRECISION = 735,
    ATTR_CMD_BUTTON_COLOR = 1000,  // colour of a control's body
    ATTR_GRID_COLOR = 1080,
    ATTR_PLOT_BGCOLOR = 1081,
    ATTR_STRIP_ATTR_1098 = 1098,   // accepted and kept, no effect
    ATTR_ENABLE_ZOOM_AND_PAN = 1151,
    ATTR_POINTS_PER_SCREEN = 1171,
    ATTR_SCROLL_MODE = 1172,
    ATTR_ZOOM_STYLE = 1180,
    ATTR_CURSOR_COLOR = 1203,
    ATTR_TRACE_COLOR = 1230,
    ATTR_PLOT_STYLE = 1231,
    ATTR_LINE_STYLE = 1233,
    ATTR_PRINT_1301 = 1301,
    ATTR_PRINT_1302 = 1302,
    ATTR_PRINT_1308 = 1308,
};

enum { VAL_INDICATOR = 0, VAL_HOT = 2 };
enum { VAL_TRANSPARENT = 0x1000000 };
enum { VAL_AUTO_CENTER = (int)0x80000000 };

// ---- events ---------------------------------------------------------------
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_CLOSE = 11,
    EVENT_PANEL_SIZE = 12,
    EVENT_ZOOM = 40,
    EVENT_OGL_REFRESH = 1001,
};

typedef int (*CtrlCallbackPtr)(int panel, int control, int event, void *callbackData,
                               int eventData1, int eventData2);
typedef int (*PanelCallbackPtr)(int panel, int event, void *callbackData,
                                int eventData1, int eventData2);

// Callbacks are bound by name when a panel is loaded. A program registers its
// table once, before its first LoadPanel; registering a name again replaces it.
void RegisterCtrlCallback(const char *name, CtrlCallbackPtr fn);
void RegisterPanelCallback(const char *name, PanelCallbackPtr fn);

// Processes what the window system has pending without waiting for the user,
// runs the callbacks of the events taken, and returns the next queued commit
// (EVENT_COMMIT with its panel and control) or EVENT_NONE. Close, resize,
// zoom and refresh events go to callbacks only. wait must be 0.
int GetUserEvent(int wait, int *panel, int *control);
// Repaints what is pending; takes no user input and runs no callback.
int ProcessDrawEvents(void);

// ---- panels ---------------------------------------------------------------
// Loads panel panelNumber of fileName (relative names resolve in the current
// directory) as a child of parent, or top level when parent is 0. Returns a
// new handle (> 0), hidden, or a negative UIE_ code.
int LoadPanel(int parent, const char *fileName, int panelNumber);
// A plain panel with no control.
int NewPanel(int parent, const char *title, int top, int left, int height, int width);
int DisplayPanel(int panel);    // shows it, painted on return, makes it active
int HidePanel(int panel);
int DiscardPanel(int panel);    // also discards its child panels
int InstallPopup(int panel);    // shows it as a modal popup
int RemovePopup(int panel);
int SetPanelPos(int panel, int top, int left);        // VAL_AUTO_CENTER centres
int SetPanelSize(int panel, int height, int width);   // raises no event

int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char *value);
int GetPanelAttribute(int panel, int attribute, int *value);
int GetPanelAttribute(int panel, int attribute, char *value, size_t size);
template <size_t N>
inline int GetPanelAttribute(int panel, int attribute, char (&value)[N]) {
    return GetPanelAttribute(panel, attribute, value, N);
}

int GetActivePanel(void);       // <= 0 when none
int SetActivePanel(int panel);
int SetActiveCtrl(int panel, int control);

// ---- controls -------------------------------------------------------------
int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char *value);
int GetCtrlAttribute(int panel, int control, int attribute, int *value);
int GetCtrlAttribute(int panel, int control, int attribute, double *value);
int GetCtrlAttribute(int panel, int control, int attribute, char *value, size_t size);
template <size_t N>
inline int GetCtrlAttribute(int panel, int control, int attribute, char (&value)[N]) {
    return GetCtrlAttribute(panel, control, attribute, value, N);
}

// Values: int for buttons, switches, LEDs, rings (the item value), int
// numerics, colours, selectors; double for real numerics; text for text
// controls and text boxes. Setting a value raises no event. Reading converts
// between int and double numerics; a text read is cut to size - 1.
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char *value);
int GetCtrlVal(int panel, int control, int *value);
int GetCtrlVal(int panel, int control, unsigned char *value);   // a 0/1 into one byte
int GetCtrlVal(int panel, int control, double *value);
int GetCtrlVal(int panel, int control, char *value, size_t size);
template <size_t N>
inline int GetCtrlVal(int panel, int control, char (&value)[N]) {
    return GetCtrlVal(panel, control, value, N);
}

int ResetTextBox(int panel, int control, const char *text);
// Rings: index -1 appends; DeleteListItem with count -1 removes from index to the end.
int InsertListItem(int panel, int control, int index, const char *label, int value);
int DeleteListItem(int panel, int control, int index, int count);
int GetNumListItems(int panel, int control, int *count);
int GetLabelFromIndex(int panel, int control, int index, char *label, size_t size);
template <size_t N>
inline int GetLabelFromIndex(int panel, int control, int index, char (&label)[N]) {
    return GetLabelFromIndex(panel, control, index, label, N);
}
int GetValueFromIndex(int panel, int control, int index, int *value);

// ---- mouse, cursors, screen ----------------------------------------------
enum { VAL_DEFAULT_CURSOR = -1, VAL_POINTING_FINGER_CURSOR = 14 };
// Pointer position relative to the control's top left corner, read now.
// Any output may be null.
// keyModifiers: an OR of the VAL_*_MODIFIER bits.
enum { VAL_SHIFT_MODIFIER = 1, VAL_CTRL_MODIFIER = 4, VAL_ALT_MODIFIER = 8 };
int GetRelativeMouseState(int panel, int control, int *x, int *y, int *leftButton,
                          int *rightButton, int *keyModifiers);
int SetMouseCursor(int cursor);
int SetWaitCursor(int on);      // a flag, not a counter; shows at once
int GetScreenSize(int *height, int *width);

// ---- popups ---------------------------------------------------------------
int MessagePopup(const char *title, const char *message);   // one OK button, modal

// ---- file-selection popup ---------------------------------------------------
// Modal file dialog with the title, opened in defaultDirectory ("" the
// current directory), listing the patterns of fileTypeList ("*.r6tcq", several
// separated by ';') and all files. buttonLabel: VAL_SAVE_BUTTON asks for a
// file to write (an existing one is replaced without a second question),
// VAL_LOAD_BUTTON for an existing file. restrictDirectory keeps the user in
// the default directory; restrictExtension makes the path end in the
// extension of defaultFileSpec ("*.r6tcq": ".r6tcq", appended when missing);
// allowCancel 0 leaves no way out but a file; allowMakeDirectory offers a new
// folder. The full path (file-system bytes) goes into pathName; a path that
// does not fit in pathSize bytes is refused and the user asked again.
// Returns VAL_EXISTING_FILE_SELECTED or VAL_NEW_FILE_SELECTED (non-zero) when
// a file was chosen, VAL_NO_FILE_SELECTED (0, pathName "") when cancelled.
enum { VAL_OK_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_SELECT_BUTTON = 2, VAL_LOAD_BUTTON = 3 };
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };
int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                    const char *title, int buttonLabel, int restrictDirectory, int restrictExtension,
                    int allowCancel, int allowMakeDirectory, char *pathName, size_t pathSize);
template <size_t N>
inline int FileSelectPopup(const char *defaultDirectory, const char *defaultFileSpec, const char *fileTypeList,
                           const char *title, int buttonLabel, int restrictDirectory, int restrictExtension,
                           int allowCancel, int allowMakeDirectory, char (&pathName)[N]) {
    return FileSelectPopup(defaultDirectory, defaultFileSpec, fileTypeList, title, buttonLabel,
                           restrictDirectory, restrictExtension, allowCancel, allowMakeDirectory, pathName, N);
}
// A path in file-system bytes (as FileSelectPopup gives it) as a text of the
// program, for messages and text files: Latin-1, a character Latin-1 cannot
// hold as '?'. The text is never longer than the path; it is cut to size - 1.
int PathToText(const char *path, char *text, size_t size);

// ---- printing -------------------------------------------------------------
int SetPrintAttributeEx(int attribute, int value);
// Prints the panel without its hidden controls: with the print dialog when
// printDialog is non-zero, else to the default printer; with no printer
// installed, the dialog offers a PDF file. fileName "" means the printer.
int PrintPanel(int panel, const char *fileName, int scaling, int region, int printDialog);

// ---- splitters --------------------------------------------------------------
// A splitter is a line of its panel (kind "splitter" of the panel file) with
// controls attached to its edges. Moving it by delta pixels (positive: down
// for a horizontal splitter, right for a vertical one) moves or stretches
// what is attached, at once. Raises no event. Its top is attribute 532.
// A move that would give an attached control a negative size (or a docked
// panel a size below one pixel) is cut short at that limit. Dragged with the
// mouse, the splitter does the same, kept inside its panel.
int OperateSplitter(int panel, int splitter, int delta);
// Docks childPanel (a child of panel) to the splitter: docking moves nothing;
// each later move of the splitter by d changes the docked panel's size by d,
// its bottom edge following a horizontal splitter (VAL_DOCK_BOTTOM_EDGE) or its
// right edge a vertical one (VAL_DOCK_RIGHT_EDGE); the other edge code is
// refused. Each size change reaches the docked panel's callback as
// EVENT_PANEL_SIZE at the next poll. The two last arguments must be 0.
// Discarding the docked panel takes it out of the splitter.
enum { VAL_DOCK_BOTTOM_EDGE = (int)0x8000000C, VAL_DOCK_RIGHT_EDGE = (int)0x8000000E };
int AddPanelToSplitter(int panel, int splitter, int edge, int childPanel, int reserved1, int reserved2);

// ---- strip charts -----------------------------------------------------------
// Appends count points of trace 1 (one value per trace and per point for
// charts of several traces), skipping skip values between points, and
// scrolls the chart.
// Points per screen (ATTR_POINTS_PER_SCREEN) 1 to 10000; scroll mode
// (ATTR_SCROLL_MODE) 0 sweep (redrawn over from the left, a gap and a marker
// after the newest point), 1 continuous (scrolls point by point), 2 block
// (jumps a screen when the screen is full); other values are refused.
// Changing the points per screen keeps the newest points that fit. A value
// that is not finite leaves a gap in the trace. A dimmed chart is greyed and
// still takes points. A bad trace number gives UIE_BadIndex. The X axis of a
// strip chart counts the points and follows them: a manual X range is refused.
int PlotStripChart(int panel, int control, const double *values, int count, int skip);
int ClearStripChart(int panel, int control);
// Trace attributes (ATTR_TRACE_COLOR, ATTR_PLOT_STYLE, ATTR_LINE_STYLE) of
// trace 1 and up.
int SetTraceAttribute(int panel, int control, int trace, int attribute, int value);
int GetTraceAttribute(int panel, int control, int trace, int attribute, int *value);

// Axis scaling of a strip chart or a graph: axis VAL_XAXIS or VAL_LEFT_YAXIS,
// mode VAL_MANUAL (min to max; refused when min is not below max, the axis
// staying as it was) or VAL_AUTOSCALE (limits ignored).
enum { VAL_XAXIS = 0, VAL_LEFT_YAXIS = 1 };
enum { VAL_MANUAL = 0, VAL_AUTOSCALE = 1 };
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max);
int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max);

// ---- graphs -----------------------------------------------------------------
// Kind "graph": plots of y against x, each known by a handle (> 0, never reused
// by the graph). Cursor 1 stands on a point of one plot, by index: a click
// puts it on the plot's point nearest by X, the Left and Right keys move it
// point by point (a click or Tab gives the graph the keyboard focus); each such
// user placement commits (EVENT_COMMIT). With zoom enabled
// (ATTR_ENABLE_ZOOM_AND_PAN), Ctrl + left-button drag zooms to the rectangle
// and Ctrl + right click zooms back to the ranges before the last zoom (with
// none left, the X axis spans the whole data); both raise EVENT_ZOOM to the
// control's callback and make the zoomed axes manual, their range read back
// with GetAxisScalingMode. Zoom style (ATTR_ZOOM_STYLE): VAL_ZOOM_X_ONLY zooms
// the X axis to the rectangle's width, VAL_ZOOM_TO_RECT both axes. A plain
// click still moves the cursor when zoom is on. Program calls raise no event.
// Non-finite values are not drawn (gaps) and never move the cursor off its index.
enum { VAL_DOUBLE = 4 };                  // data type of PlotXY's arrays
enum { VAL_ALL_PLOTS = -1 };              // DeleteGraphPlot: every plot
enum { VAL_ZOOM_X_ONLY = 0, VAL_ZOOM_TO_RECT = 1 };
// Plots count points of y against x (both VAL_DOUBLE) with a plot style (5 fat
// line, 0 or any other a thin one), a line style (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot), a colour 0xRRGGBB; the point style is kept and
// no point marker is drawn (the curves are lines); pointFrequency must be >= 1.
// Returns the plot handle, or a negative UIE_ code (UIE_BadControl when the
// control is not a graph, UIE_BadValue for null arrays, count < 1, another
// data type). The points are copied. When cursor 1 stands on no plot it goes
// to index 0 of the new one.
int PlotXY(int panel, int control, const double *x, const double *y, int count, int xType, int yType,
           int plotStyle, int pointStyle, int lineStyle, int pointFrequency, int colour);
// Removes one plot or VAL_ALL_PLOTS; the graph is redrawn at the next pass of
// the window system whatever refresh says. A cursor whose plot goes moves to
// the first plot left. UIE_BadValue for a handle the graph does not hold.
int DeleteGraphPlot(int panel, int control, int plot, int refresh);
// Cursor 1 on a plot at a point index (0 .. count - 1). UIE_BadValue for
// another cursor or an unknown plot, UIE_BadIndex for an index outside the
// plot; the cursor then stays where it was.
int SetGraphCursorIndex(int panel, int control, int cursor, int plot, int index);
// Where cursor 1 stands. On failure (no plot, bad cursor...) *plot and *index
// are set to 0 and a negative code is returned.
int GetGraphCursorIndex(int panel, int control, int cursor, int *plot, int *index);
// Cursor attributes: ATTR_CURSOR_COLOR (0xRRGGBB, VAL_TRANSPARENT hides it).
int SetCursorAttribute(int panel, int control, int cursor, int attribute, int value);
int GetCursorAttribute(int panel, int control, int cursor, int attribute, int *value);
