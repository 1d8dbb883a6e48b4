// The Timing menu's captions and the parameter window's row captions.

#include "display/display.h"

void SetTimingMenuCaptions() {}
