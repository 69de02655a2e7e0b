// Test program of the calibration and the display settings.
#include "common/runtime_main.h"

int main(int argc, char **argv) { return testmain::run(argc, argv, testmain::Program("test_reglages")); }
