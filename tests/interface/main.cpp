// Test program of the program's modules (interface/): the link with the unit,
// the files, the main window and the program end to end, the dialogs, the
// acquisition window, the three-dimensional view.
#include "common/runtime_main.h"

int main(int argc, char **argv) { return testmain::run(argc, argv, testmain::Program("test_interface")); }
