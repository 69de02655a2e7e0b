// Read-out of the inner state of graphs and strip charts for the layer's own
// tests and benchmarks (no Qt in this header).
#pragma once

namespace r6tui {
namespace probe {

// Times the graph was drawn whole (curves included) since it was loaded, or a
// negative UIE_ code. Moving cursor 1 or dragging the zoom rectangle redraws
// a layer of its own only, which this does not count.
long long graphReplots(int panel, int control);

// Geometry of a graph or a strip chart laid out as it stands, in the
// control's pixels: the plot area (x, y, width, height) and the box of the Y
// axis name (all 0 without a name of its own, that is without a fixed Y axis
// room, or when the name is not drawn). UIE_ code.
struct YAxisLayout {
    int plotArea[4] = {0, 0, 0, 0};
    int nameBox[4] = {0, 0, 0, 0};
    double labelRoom = 0;     // room of the tick labels beside the name
    double widestLabel = 0;   // the widest tick label, in its drawn font
    double labelPoints = 0;   // point size of the tick labels
    bool xTickLabels = false, yTickLabels = false;   // the axes' tick labels are drawn
};
int yAxisLayout(int panel, int control, YAxisLayout *out);

}  // namespace probe
}  // namespace r6tui
