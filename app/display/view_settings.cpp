// Putting the stored view settings into the windows and lists.

#include "display/display.h"

void ApplyViewSetting() {}
