// Test program of the acquisition window, its graphs and the filter dialog.
#include "common/runtime_main.h"

int main(int argc, char **argv) { return testmain::run(argc, argv, testmain::Program("test_acq")); }
