// Toolbox utilities.
#pragma once

// Opens a file or a folder with the desktop's default application.
// displayState 0: normal window. 0 on success; negative when the path does
// not exist or nothing can open it.
int OpenDocumentInDefaultViewer(const char *path, int displayState);

double RadToDeg(double radians);   // radians * 180 / pi
