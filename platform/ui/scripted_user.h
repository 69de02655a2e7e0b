// The scripted user, for tests: actions queued here are played through real Qt
// input events while the program polls (GetUserEvent), each as soon as its
// target panel is displayed, in queue order. Popups (MessagePopup, file
// popups) take the next popup action when they open.
#pragma once

#include <string>

namespace ScriptedUser {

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
// Presses a key (a Qt::Key value) on the panel's focused widget.
void Key(const char *file, int panel, int qtKey);
// Requests the panel's window to close (its close box).
void Close(const char *file, int panel);
// Resizes the panel's window as the user would.
void Resize(const char *file, int panel, int height, int width);
// Lets `polls` further polls pass before the next action is played.
void Pause(int polls);

// The next MessagePopup is answered with its OK button.
void AnswerMessagePopup();
// The next file popup returns this path; an empty path cancels it.
void ChooseFile(const char *path);

// Queue state.
int Pending();              // actions not yet played
void Reset();               // drops every queued action and the records below
// When the action at the head of the queue waits longer than this (seconds of
// polling), the test process fails with a message naming the action. 0: never.
void SetTimeout(double seconds);

// What was shown.
std::string LastMessagePopupTitle();
std::string LastMessagePopupText();
int MessagePopupCount();
int CurrentCursor();        // last SetMouseCursor value
int WaitCursorOn();

// Handle of the newest loaded instance of panel `panel` of `file` that is still
// alive, displayed or not; 0 when there is none.
int FindPanel(const char *file, int panel);

}  // namespace ScriptedUser
