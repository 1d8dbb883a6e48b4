// Status poll, forced trigger and read-out of a capture.
#pragma once

#include "capture_args.h"

namespace scope {

uint8_t GetTrigStat(const CaptureArgs &a);
void EndCapture(const CaptureArgs &a);
void ForceTrigger(Scope &sc);

} // namespace scope
