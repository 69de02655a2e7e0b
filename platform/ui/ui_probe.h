// Read-outs of the layer's inner state for its own tests and benchmarks
// (no Qt in this header). Results are UIE_ codes unless stated.
#pragma once

#include <vector>

namespace r6tui {
namespace probe {

// Keys and values the strip chart's plot shows of a trace, brought up to date.
int stripChartData(int panel, int control, int trace, std::vector<double> *keys, std::vector<double> *values);
// 1 when the sweep marker is shown, with its X position in *x; 0 when hidden.
int stripChartMarker(int panel, int control, double *x);
// Number of times the chart was drawn since it was loaded.
long long stripChartReplots(int panel, int control);
// Draws the chart's pending points and repaints it now.
int stripChartRedraw(int panel, int control);
// Number of panels docked to the splitter.
int splitterDockCount(int panel, int splitter);

}  // namespace probe
}  // namespace r6tui
