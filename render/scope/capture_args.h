// The 34 arguments shared by capture, GetTrigStat and EndCapture, the
// buffer table built from them and bounded access to the caller's tables.
#pragma once

#include "transport.h"

namespace scope {

struct CaptureArgs {
    uint8_t *channel[4];
    uint8_t *logic[2];
    int32_t length;
    uint8_t counterMode;
    uint8_t model;
    int32_t *config;
    uint8_t *state;
    const uint8_t *volts;
    uint8_t timebase;
    uint8_t source;
    const uint8_t *slope;
    uint8_t pattern[4]; // pattern[0] is the level of a channel trigger
    uint8_t mask[4];
    uint8_t levelDac[4];
    const uint8_t *coupling;
    const uint8_t *decade;
    int32_t triggerPosition;
    const int32_t *vertical;
    uint8_t deadline;
    const uint8_t *readEnables;
    int32_t *displayOffsets;

    uint8_t level() const { return pattern[0]; }
    bool channelSource() const { return source <= 7; }
    bool logicSource() const { return source == 36 || source == 37; }
    uint8_t slopeOfSource() const { return slope && source < kSourceEntries ? slope[source] : 0; }
    bool enabled(int element) const {
        return readEnables && element >= 0 && element < kSourceEntries && readEnables[element] == 1;
    }
    // A per-channel setting at index `index`, or -1 when there is none.
    static int setting(const uint8_t *table, int index) {
        return table && index >= 0 && index < kChannelEntries ? table[index] : -1;
    }
    // The volts/div code shifted by the decade: 0-7 are valid, -1 none.
    int range(int index) const {
        const int v = setting(volts, index), g = setting(decade, index);
        return v < 0 || g < 0 ? -1 : v - 3 * g;
    }
    int32_t recordLength() const { return length < kMaxSamples ? length : kMaxSamples; }
    void writeDisplayOffsets(int32_t d) const;
};

// Places 0-3 channel buffers, 30 the crossing table, 36-39 logic lines; a
// place without a buffer is empty and never used.
constexpr int kPlaces = 40;
constexpr int kCrossingPlace = 30;
constexpr int kLogicPlace = 36;

struct BufferTable {
    Buffer place[kPlaces];
    // Place map(i) of channel i; a map value above 7 names no channel place.
    Buffer channel(Scope &sc, int i) const {
        const uint8_t m = sc.map(i);
        return m < kChannelEntries ? place[m] : Buffer{};
    }
};

// The caller's buffers, or for timebase codes 0-7 the internal ones.
BufferTable BuildBufferTable(const CaptureArgs &a, Scope &sc, bool withCrossings);
BufferTable InternalBufferTable(Scope &sc);

} // namespace scope
