// The sampling clock of each timebase code.
#pragma once

#include "transport.h"

namespace scope {

// Nanoseconds per sample; 0 for a deadline selector of 2 or more.
double TimebaseFactor(uint8_t selector, uint8_t code);

// Programs the clock (only when the code or the interleave flag changed
// since the last set-up), the counters and the mode bits for code t.
void SetupTimebase(uint8_t model, Scope &sc, uint8_t t);

} // namespace scope
