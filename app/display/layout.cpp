// The fixed arrangement of the timing windows.

#include "display/display.h"

void ArrangeTimingView(int) {}
