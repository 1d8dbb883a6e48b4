// The cursor read-outs of the timing windows: time, sample count or
// frequency between two positions.

#include "display/display.h"

void ShowCursorTimes() {}

void ShowTimeDelta(std::int32_t, std::int32_t, forms::Label&) {}

QString FormatTime(double) { return {}; }
