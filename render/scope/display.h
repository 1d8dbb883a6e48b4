// The display and measurement routines of the oscilloscope component.
#pragma once

#include "out7090.h"

#include <cstdint>

namespace scope {

void Grid(const out7090_surface *surface, uint32_t colour, int16_t width);
// Of the arrays passed here only work can be written; samples and starts are const.
void Drawzoom(uint8_t channel, const out7090_surface *surface, const uint8_t *samples, uint8_t *work,
              uint8_t zoom, const int32_t *starts, int32_t offset, uint32_t colour, uint8_t connect,
              int16_t width);
void DrawXY(const out7090_surface *surface, const uint8_t *pair, const uint8_t *work,
            const int32_t *positions, uint32_t colour);
// All four buffers are open to writing, so a caller that still needs its unfiltered samples has to
// keep a copy.
void Filter(uint8_t *a, uint8_t *b, uint8_t *c, uint8_t *d, int32_t count, uint8_t model);
void linedraw(const out7090_surface *surface, const uint8_t *row, int32_t offset);
void linedrawlogic(int32_t y0, const out7090_surface *surface, const uint8_t *row, int32_t offset);
void SetPixeltest(const out7090_surface *surface, const uint8_t *row, int32_t offset, uint32_t colour);
// Results can leave only through display: the other arrays are const and nothing is returned.
void buffer2display(int32_t offset, uint8_t model, const uint8_t *a, const uint8_t *b, const uint8_t *c,
                    const uint8_t *d, const uint8_t *logic1, const uint8_t *logic2, uint8_t *display,
                    const int32_t *start);
// record is the one writable array here, and count is signed.
void TestAd(const uint8_t *row, int32_t offset, int16_t reference, uint8_t threshold, int16_t *record,
            int32_t count);

} // namespace scope
