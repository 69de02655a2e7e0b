// Test program of the support library, in a scratch directory holding copies
// of the panel files beside the tests' own.
#include "common/runtime_main.h"
#include "support/GenPanneaux.h"
#include "support/KorGenPanneaux.h"
#include "support_test.h"

int main(int argc, char **argv) {
    return testmain::run(argc, argv, testmain::Program("test_support").scratch({KOR_FICHIER, FENGEN_FICHIER})
                                         .afterStart(supporttest::prepare));
}
