// Test program of the analysis library.
#include "common/runtime_main.h"

int main(int argc, char **argv) { return testmain::run(argc, argv, testmain::Program("test_analysis")); }
