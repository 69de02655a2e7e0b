// Test program of the OpenGL control, the drawing kit and the view.
#include "common/runtime_main.h"

int main(int argc, char **argv) { return testmain::run(argc, argv, testmain::Program("test_ogl")); }
