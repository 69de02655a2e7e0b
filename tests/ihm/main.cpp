// Test program of the main window and of the program end to end: the
// program's callbacks are registered once the run-time is up.
#include "common/runtime_main.h"
#include "interface/R6tAccueil.h"

int main(int argc, char **argv) {
    return testmain::run(argc, argv, testmain::Program("test_ihm").afterStart(R6tEnregistrerRappels));
}
