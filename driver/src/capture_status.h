// Capture phase polling and the forced trigger.
#pragma once

#include <cstdint>

namespace la7090 {

// 0 pre-trigger filling, 4 waiting for the trigger, 1 filling, 3 complete.
uint8_t GetTrigStat(uint16_t port, uint8_t *laports);
void ForceTrigger(uint16_t port);

} // namespace la7090
