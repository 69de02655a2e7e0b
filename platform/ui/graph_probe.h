// Read-out of the graph's inner state for the layer's own tests and
// benchmarks (no Qt in this header).
#pragma once

namespace r6tui {
namespace probe {

// Times the graph was drawn whole (curves included) since it was loaded, or a
// negative UIE_ code. Moving cursor 1 or dragging the zoom rectangle redraws
// a layer of its own only, which this does not count.
long long graphReplots(int panel, int control);

}  // namespace probe
}  // namespace r6tui
