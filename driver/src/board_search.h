// Board search and identification.
#pragma once

#include <cstdint>

namespace la7090 {

// 0, or the type (2 to 5) of the board answering as `unit` (0 or 1).
uint8_t IdentifyBoard(uint16_t port, uint8_t unit);

// Opens the first device of the probe list from row `firstPair` on.
bool ProbeUsb(int driverKind, int firstPair);

uint8_t FindBoard1(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t platform);
uint8_t QVD7050FINDING(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t platform);
uint8_t FindBoard(uint16_t port, uint8_t *laports);

} // namespace la7090
