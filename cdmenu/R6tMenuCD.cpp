// The CD menu program.
#include "cdmenu/R6tMenuCDMenu.h"

int main(int argc, char *argv[]) { return R6tMenuCDMain(argc, argv); }
