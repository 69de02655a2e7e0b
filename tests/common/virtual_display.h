// A virtual X display of the test program's own. GUI tests move the real
// pointer and the hover rules read it: test programs running side by side on
// one display would disturb each other, so each starts its own server.
#pragma once

namespace testdisplay {

// Starts "Xvfb -displayfd" and points DISPLAY at it; processes started by this
// one inherit it (and do not start another). Keeps the inherited display when
// Xvfb is missing or fails.
void start();
void stop();

}  // namespace testdisplay
