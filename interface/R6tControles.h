// Values of panel controls read where their type is known.
#pragma once

#include "platform/ui/ui.h"

// 0 when the control cannot be read.
inline int R6tLireInt(int panel, int control) {
    int v = 0;
    GetCtrlVal(panel, control, &v);
    return v;
}

inline double R6tLireDouble(int panel, int control) {
    double v = 0.0;
    GetCtrlVal(panel, control, &v);
    return v;
}
