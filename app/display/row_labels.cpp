// The row labels and name boxes of the timing windows.

#include "display/display.h"

void LayoutChannelLabels() {}
