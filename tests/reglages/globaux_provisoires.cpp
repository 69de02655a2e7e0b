// Globals of the main window, until the main window's module is built in.
int R6tQuitG = 0;
int FR6tG = 0;
