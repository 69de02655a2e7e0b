// Test program of the CD menu, in a scratch tree with an XDG home of its own.
#include "cdmenu_test.h"
#include "common/runtime_main.h"

int main(int argc, char **argv) {
    return testmain::run(argc, argv, testmain::Program("test_cdmenu").scratch().xdgHome()
                                         .beforeStart(cdmenutest::installViewer).afterStart(cdmenutest::makeTree));
}
