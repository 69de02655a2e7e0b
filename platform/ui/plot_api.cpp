// The calls of ui.h shared by strip charts and graphs: axis scaling and trace
// attributes. The kinds do the work; other kinds refuse.
#include "platform/ui/ui_core.h"

#include <cmath>

using namespace r6tui;

// Checks run in a fixed order: the panel and control first, with their error code returned as is,
// then the axis and mode, then the range, which is checked only in manual mode. Whether the
// control kind supports axes at all is left to setAxisScaling.
int SetAxisScalingMode(int panel, int control, int axis, int mode, double min, double max) {
    Control *c = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    if ((axis != VAL_XAXIS && axis != VAL_LEFT_YAXIS) || (mode != VAL_MANUAL && mode != VAL_AUTOSCALE))
        return UIE_BadValue;
    // In manual mode the range must be finite and strictly increasing: min 0 and max 10 pass, min
    // 5 and max 5 fail, and a NaN fails. In autoscale mode min and max are passed on unchecked.
    if (mode == VAL_MANUAL && !(std::isfinite(min) && std::isfinite(max) && min < max))
        return UIE_BadValue;
    return c->setAxisScaling(axis, mode, min, max);
}

int GetAxisScalingMode(int panel, int control, int axis, int *mode, double *min, double *max) {
    Control *c = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    if (axis != VAL_XAXIS && axis != VAL_LEFT_YAXIS)
        return UIE_BadValue;
    // Reading into locals lets the caller pass null for any output it does not want. The outputs
    // are written only when the control reports UIE_NoError.
    int m = 0;
    double lo = 0.0, hi = 0.0;
    const int r = c->getAxisScaling(axis, &m, &lo, &hi);
    if (r == UIE_NoError) {
        if (mode)
            *mode = m;
        if (min)
            *min = lo;
        if (max)
            *max = hi;
    }
    return r;
}

int SetTraceAttribute(int panel, int control, int trace, int attribute, int value) {
    Control *c = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    return c->setTraceAttribute(trace, attribute, value);
}

int GetTraceAttribute(int panel, int control, int trace, int attribute, int *value) {
    Control *c = nullptr;
    if (const int r = lookupControl(panel, control, &c))
        return r;
    // The single output here is required, so a null pointer is refused before the control is
    // asked.
    if (!value)
        return UIE_BadValue;
    return c->getTraceAttribute(trace, attribute, value);
}
