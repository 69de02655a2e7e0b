// Acquisitions: the record, the run, the files and the text export, the
// acquisition window with its graphs and filter.
#pragma once

// Acquisition window over the main panel; returns when it is closed or the
// quit flag is set.
void R6tAcqGere(int panel);
