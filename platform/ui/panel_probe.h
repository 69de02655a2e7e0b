// Read-outs of a loaded panel as the window system shows it, for the layer's
// own tests and those of the panel files (no Qt in this header). Results are
// UIE_ codes unless stated. Coordinates are the panel's client coordinates.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace r6tui {
namespace probe {

struct ControlInfo {
    int id;
    std::string kind;   // the panel file's kind name
};
// The panel's controls in the order of its file: a later control lies above
// the earlier ones.
int panelControls(int panel, std::vector<ControlInfo> *out);

// Id of the control that a mouse click at (x, y) reaches: the control whose
// body (or a widget inside it) is the topmost widget taking the mouse there.
// 0 when the click reaches no control of this panel (its background, a child
// panel), -1 outside the client area or for a bad handle.
int controlAt(int panel, int x, int y);

// Where a person clicks the control: the middle of each choice it shows on
// the panel (a selector's options, in their order), then the middle of its body.
int clickPoints(int panel, int control, std::vector<std::pair<int, int>> *points);

struct TextSample {
    int control;
    std::string what;   // "body", "label", "choice N", "axes"
    int text;           // 0xRRGGBB the text is drawn in
    int behind;         // 0xRRGGBB most seen where it is drawn
};
// Every text the panel's shown controls draw (body texts, choice labels, axis
// texts of graphs and strip charts, outside labels), each with the colour it
// is drawn in, in the control's present state, and the colour that lies
// behind it as the panel is drawn now: the colour most seen over the text's
// area (its own fill, else the decoration or panel under it).
int panelTexts(int panel, std::vector<TextSample> *out);

}  // namespace probe
}  // namespace r6tui
