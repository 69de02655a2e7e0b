// PLACEHOLDERS of the windows not built yet. Each one does nothing; it is
// replaced by the real one when its window is built.
#include "interface/R6tDyn.h"
#include "interface/R6tGere.h"
