// Look of plotted lines, shared by strip charts and graphs.
#pragma once

#include <Qt>

namespace r6tui {

// Plot style 5 is a fat line, any other a thin one.
enum { VAL_THIN_LINE = 0, VAL_FAT_LINE = 5 };
inline int penWidthOfPlotStyle(int plotStyle) { return plotStyle == VAL_FAT_LINE ? 3 : 1; }

// Line styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; others solid.
inline Qt::PenStyle penStyleOfLineStyle(int lineStyle) {
    switch (lineStyle) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

}  // namespace r6tui
