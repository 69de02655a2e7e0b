// Read-out of a numeric's field for the layer's own tests (no Qt in this header).
#pragma once

#include <string>

namespace r6tui {
namespace probe {

// The text the numeric's field shows now (Latin-1): UIE_NoError with *text
// set, UIE_BadControl for a control of another kind, or another UIE_ code.
int numericText(int panel, int control, std::string *text);

}  // namespace probe
}  // namespace r6tui
