// Reading a finished capture out of the instrument: slot by slot, half by
// half and ADC phase by phase, through the correction tables (or summed
// while calibrating), interleave merge, logic lines, smoothing and the
// trigger crossings that place the display.
#pragma once

#include "capture_args.h"

namespace scope {

// Reads the slots of the model; while calibrating every stream goes to the
// buffer of map(0) and only the sums are kept.
void ReadChannels(const CaptureArgs &a, Scope &sc, int32_t n, uint8_t code, const BufferTable &table);

// Smooths the channels and locates the trigger crossings; writes the
// display offsets.
void ConvertCapture(const CaptureArgs &a, Scope &sc, int32_t n, uint8_t code, const BufferTable &table);

// The first crossing of the last read at least 15 samples (30 interleaved)
// past the trigger position q (in samples of a pass), or -1.
int FirstCrossingPast(Scope &sc, int64_t q);

// In place over samples o .. o + n - 1 (o = word 110 with a lead-in);
// never outside that range nor outside the buffer.
void SmoothSamples(const Buffer &buf, int32_t n, uint8_t code, Scope &sc, int strength);

} // namespace scope
