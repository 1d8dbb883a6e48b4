// Capture start: clock, thresholds, trigger memory, counters and the arm
// strobes of one acquisition.
#pragma once

#include <cstdint>

namespace la7090 {

struct StartRequest {
    uint16_t port;
    uint8_t *laports;
    bool fullMemory;
    int32_t preTrigger;
    uint8_t clockKind;
    uint8_t rateIndex;
    uint8_t clockEdge;
    const uint8_t *trigbytes;
    const int32_t *trigseq;
    uint16_t *thresholds;
    const int32_t *trigMode;
    const int32_t *trigNumber;
    const int32_t *trigRate;
    const int32_t *trigIf;
    const int32_t *trigEdge;
};

uint8_t StartCapture(const StartRequest &request);

struct ClockSetting {
    uint32_t rateHz;
    char source; // I internal, E external, B both edges, P LVDS clock
    char edge; // R rising, F falling, B both, P LVDS
};

ClockSetting RateToClock(uint8_t rateIndex, uint8_t clockKind, uint8_t edgeFlag);

// Shifts a counter into the board, top bit first: 21 bits on USB boards, 14
// on the others.
void ShiftCounter(uint16_t port, uint32_t value);

// Sets the force-trigger bit (control B bit 1).
void ForcedTriggerStep(uint16_t port);

} // namespace la7090
