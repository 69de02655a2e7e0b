// R6t, the interface of the R-6T accelerometer.
#include "interface/R6tAccueil.h"

int main(int argc, char *argv[]) { return R6tMain(argc, argv); }
