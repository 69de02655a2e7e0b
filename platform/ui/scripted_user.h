// The scripted user, for tests: actions queued here are played through real Qt
// input events while the program polls (GetUserEvent), each as soon as its
// target panel is displayed, in queue order. Popups (MessagePopup, file
// popups) take the next popup action when they open.
#pragma once

#include <string>
#include <vector>

namespace ScriptedUser {

// Key and modifier codes for Key() (the values of Qt::Key and Qt::KeyboardModifier).
enum : int {
    KEY_ESCAPE = 0x01000000,
    KEY_TAB = 0x01000001,
    KEY_BACKSPACE = 0x01000003,
    KEY_RETURN = 0x01000004,
    KEY_ENTER = 0x01000005,
    KEY_LEFT = 0x01000012,
    KEY_UP = 0x01000013,
    KEY_RIGHT = 0x01000014,
    KEY_DOWN = 0x01000015,
    KEY_F1 = 0x01000030,
    MOD_SHIFT = 0x02000000,
    MOD_CTRL = 0x04000000,
    MOD_ALT = 0x08000000,
};

// Left click in the middle of the control, once panel `panel` of `file` is shown
// (the newest displayed instance of it) and the control can take input.
void Click(const char *file, int panel, int control);
// Moves the pointer over the control: to (x, y) in the control's coordinates,
// or to its middle when x and y are -1.
void MoveOver(const char *file, int panel, int control, int x = -1, int y = -1);
// Moves the pointer to (x, y) in the panel's coordinates.
void MoveTo(const char *file, int panel, int x, int y);
// Gives the control the focus and types the text (Latin-1) into it.
void Type(const char *file, int panel, int control, const char *text);
// Presses a key (a Qt::Key value, e.g. KEY_ESCAPE below) on the panel's
// focused widget, with modifiers (an OR of the MOD_* values).
void Key(const char *file, int panel, int qtKey, int modifiers = 0);
// Left click at (x, y) of the panel's client area on whatever lies there (a
// hidden or dimmed control included), once the panel is shown.
void ClickAt(const char *file, int panel, int x, int y);
// Presses a mouse button (1 left, 2 right) at (x0, y0) of the panel's client
// area, moves to (x1, y1) with the button held and releases it there, with
// modifiers (an OR of the MOD_* values) held throughout. With the same start
// and end it is a click with that button and those modifiers.
void Drag(const char *file, int panel, int x0, int y0, int x1, int y1, int button = 1, int modifiers = 0);
// As Type, with the text in UTF-8 (characters Latin-1 cannot hold included).
void TypeUtf8(const char *file, int panel, int control, const char *utf8);
// Requests the panel's window to close (its close box).
void Close(const char *file, int panel);
// Resizes the panel's window as the user would.
void Resize(const char *file, int panel, int height, int width);
// Lets `polls` further polls pass before the next action is played.
void Pause(int polls);

// Not queued: sends a real key press and release (KEY_ESCAPE, KEY_RETURN,
// KEY_TAB, a letter 'A'-'Z', a digit or ' ') through the window system to the
// window of the newest displayed instance of the panel at once, as a user
// pressing a key while the program blocks; it reaches the program at its
// next poll. 0 when sent, -1 when it cannot be.
int SendKeyNow(const char *file, int panel, int qtKey);

// Clicks the colour control as Click does; in the colour picker that opens,
// types the colour 0xRRGGBB into its HTML field and presses OK.
void ChooseColour(const char *file, int panel, int control, int rgb);

// The next MessagePopup is answered with its OK button.
void AnswerMessagePopup();
// The next file popup returns this path; an empty path cancels it. In a file
// selection popup the path is typed into its name field and Return pressed
// (an empty path presses Escape); a print dialog takes it as its PDF file.
void ChooseFile(const char *path);

// Queue state.
int Pending();              // actions not yet played
// Drops every queued action and the records below; call it between tests.
void Reset();
// When the action at the head of the queue waits longer than this (seconds),
// or the program keeps polling this long after the last action of the script
// was played while the panel that action went to still exists, the test
// process fails with a message naming the action. 0: never. Default 30 s.
void SetTimeout(double seconds);

// What was shown.
std::string LastMessagePopupTitle();
std::string LastMessagePopupText();
int MessagePopupCount();
int CurrentCursor();        // last SetMouseCursor value
int WaitCursorOn();

// Colour 0xRRGGBB of pixel (x, y) of the panel's client area as PrintPanel
// draws it (hidden controls absent); -1 outside it or for a bad handle.
int PrintedPixel(int panel, int x, int y);
// The pixels of the w x h area at (x, y), row by row, as PrintedPixel gives them.
std::vector<int> PrintedPixels(int panel, int x, int y, int w, int h);

// Colour 0xRRGGBB of the screen at (x, y), read now from the window system
// (no event is processed first); -1 when it cannot be read.
int ScreenPixel(int x, int y);
// Handle of the panel whose window the top-level panel's window stays above
// (is transient for); 0 when none.
int OwnerPanel(int panel);

// Handle of the newest loaded instance of panel `panel` of `file` that is still
// alive, displayed or not; 0 when there is none.
int FindPanel(const char *file, int panel);

}  // namespace ScriptedUser
