// Drawing one timing window's traces, state listing and level bars.

#include "display/display.h"

void DrawTimingView() {}
