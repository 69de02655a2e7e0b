// Shared pieces of the three-dimensional view's tests: the view's test panel
// and the refresh callback that records the frame the view drew.
#pragma once

#include "common/ogl_support.h"

namespace ogltest {

// The view's test panel, in the OpenGL tests' scratch directory (written at
// the first call, the view's callbacks registered): panel 1, with the main
// window's view controls at their ids: IHM_VUE_3D of 1000 x 740 (its refresh
// recorded), IHM_VUE_SELECTEUR, IHM_VUE_INFO and IHM_VUE_CADRE.
const char *uirVue();
enum { PANNEAU_VUE = 1 };

// The refresh callback: runs the view's refresh, then reads the frame.
int essaiGestion3d(int panel, int control, int event, void *data, int d1, int d2);
Trame &derniereTrame();
int &rafraichissements();

}  // namespace ogltest
