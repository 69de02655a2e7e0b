// Shared pieces of the three-dimensional view's tests: the view's test panel
// and the refresh callback that records the frame the view drew.
#pragma once

#include "common/ogl_support.h"

namespace ogltest {

// The view's test panel, in the OpenGL tests' scratch directory (written at
// the first call, the view's callbacks registered): panel 1, picture 7 of
// 1000 x 740 (its refresh recorded), selector 6, controls 3 and 5.
const char *uirVue();
enum { PANNEAU_VUE = 1 };

// The refresh callback: runs the view's refresh, then reads the frame.
int essaiGestion3d(int panel, int control, int event, void *data, int d1, int d2);
Trame &derniereTrame();
int &rafraichissements();

}  // namespace ogltest
