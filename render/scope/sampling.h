// What the model code and the timebase decide about a capture: the model
// groups, the sample blocks, the lead-in of the fast timebases and their
// equivalent-time interleave.
#pragma once

#include <cstdint>

namespace scope {

// 42 and 43 sample at twice the rate and read one ADC phase.
inline bool DoubleRate(uint8_t model) { return model == 42 || model == 43; }

// Analog channels the read-out serves: 2, 4, 6 or 8 (2 for unknown codes).
int ChannelsOf(uint8_t model);

// The codes whose display, filter and status merge serve four channels.
inline bool FourChannel(uint8_t model) { return model == 43 || model == 29 || model == 39 || model == 35; }

// The codes the status merge and the region clearing serve (four of them
// with four channels); 27 and the six- and eight-channel codes none.
int MergedChannels(uint8_t model);

// The instrument's sample block for a record of n samples.
int32_t SampleBlock(uint8_t model, int32_t n, bool interleave);
// Samples added ahead of the block for equivalent-time sampling (0 = none).
int32_t LeadIn(uint8_t model, uint8_t code, bool interleave);
// The block one read of an ADC phase covers.
int32_t ReadBlock(uint8_t model, int32_t n);

struct EquivalentTime {
    int factor = 1;  // samples of the record per sample of a pass; 1 = none
    int step = 1;    // width of one sub-position in interpolation steps
    int passes = 0;  // passes a record needs
    int steps = 80;  // interpolation steps between two samples of a pass
};
EquivalentTime EquivalentTimeOf(uint8_t model, uint8_t code, bool interleave);

} // namespace scope
