// Sample memory read-out into the caller's capture record and trigger
// alignment.
#pragma once

#include <cstdint>

namespace la7090 {

constexpr int kRecordPlanes = 15;

// Bytes from one plane of a record to the next, by board type; 0 for a board
// type without a plane layout.
uint32_t PlaneStride(uint8_t boardType);

struct ReadoutRequest {
    uint16_t port;
    uint8_t *laports;
    int8_t results;
    uint8_t rateIndex;
    int32_t requestedLength;
    uint8_t *const *planes; // kRecordPlanes entries, each a plane or nullptr
    const int32_t *trigseq;
    const uint8_t *trigbytes;
    int32_t preTrigger;
    bool entering;
    int32_t *endout;
};

int32_t EndCapture(const ReadoutRequest &request);

} // namespace la7090
