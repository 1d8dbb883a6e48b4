// Drawing and measuring 8-bit sample rows: graticule, zoomed traces, X-Y
// plot, 1-2-1 filter, step and dot traces, the display-buffer copy and the
// measurement of one analog row. Lines take the surface's current pen.
#include "display.h"

#include "layout.h"
#include "sampling.h"

#include <algorithm>
#include <cstdlib>

namespace scope {
namespace {

constexpr int kColumns = 851;
// The work area holds four rows of 2000 bytes, one per channel, followed at 8000 by a single row
// of maxima that all channels share. The caller must therefore supply 10000 bytes.
constexpr int kWorkRow = 2000;
constexpr int kMaxRow = 8000;
// Below index 5 a factor is the number of pixels per sample, above it the number of samples per
// pixel: index 0 stretches each sample over 50 pixels, index 12 packs 200 samples into one.
constexpr int kZoomFactors[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kOneToOne = 5;

class Pen {
public:
    explicit Pen(const out7090_surface *s) : s_(s) {}
    void pixel(int32_t x, int32_t y, uint32_t colour) const { s_->set_pixel(s_->ctx, x, y, colour); }
    void moveTo(int32_t x, int32_t y) const { s_->move_to(s_->ctx, x, y); }
    void lineTo(int32_t x, int32_t y) const { s_->line_to(s_->ctx, x, y); }
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) const {
        moveTo(x0, y0);
        lineTo(x1, y1);
    }

private:
    const out7090_surface *s_;
};

// One row of the work area; what falls outside it is not written.
struct WorkRow {
    uint8_t *data;
    // Indexes are 64-bit and may be negative, because the shift in the stretched zooms can move
    // them off either end of the row.
    bool has(int64_t i) const { return i >= 0 && i < kWorkRow; }
    uint8_t get(int64_t i) const { return has(i) ? data[i] : 0; }
    void put(int64_t i, int v) const {
        if (has(i))
            data[i] = uint8_t(v);
    }
};

} // namespace

void Grid(const out7090_surface *surface, uint32_t colour, int16_t width) {
    const Pen pen(surface);
    // The bound lies past the last dot so that a dot falls on the right edge: width 500 gives 510,
    // and the dots run from 10 to 500.
    const int dotsEnd = (width / 10 + 1) * 10;
    for (int y = 3; y <= 253; y += 25)
        for (int x = 10; x < dotsEnd; x += 10)
            pen.pixel(x, y, colour);
    for (int line = 0; line < width / 50 + 1; ++line)
        for (int y = 8; y <= 248; y += 5)
            pen.pixel(50 * line, y, colour);
}

void Drawzoom(uint8_t channel, const out7090_surface *surface, const uint8_t *samples, uint8_t *work,
              uint8_t zoom, const int32_t *starts, int32_t offset, uint32_t colour, uint8_t connect,
              int16_t width) {
    if (channel > 3 || zoom > 12)
        return;
    const Pen pen(surface);
    // Channels 0 and 1 share one start, while 2 and 3 have their own. The fourth entry is no start
    // but a pixel shift, used only by the stretched zooms.
    const int32_t start = channel <= 1 ? starts[0] : channel == 2 ? starts[1] : starts[2];
    const uint8_t *src = samples + int64_t(start) + offset;
    const int F = kZoomFactors[zoom];
    const WorkRow row{work + kWorkRow * channel};
    const int w = width;
    if (zoom == kOneToOne) {
        for (int x = 0; x <= w; ++x)
            row.put(x, src[x]);
        for (int x = 0; x < w; ++x)
            if (row.has(x))
                pen.pixel(x, row.get(x), colour);
        if (connect)
            for (int x = 1; x <= w; ++x)
                if (row.has(x))
                    pen.line(x, row.get(x - 1), x, row.get(x));
    } else if (zoom < kOneToOne) {
        // Each step interpolates from the previous sample to the current one: 100 and 120 at
        // factor 10 give 106 for k = 3. The first step reads src[-1], so start plus offset must be
        // at least 1. The 52 extra columns cover the largest shift, 50, and the neighbour read
        // when connecting.
        for (int j = 0; j < w + 52; j += F) {
            const int p = j / F;
            const int before = src[p - 1], after = src[p];
            row.put(j, before);
            for (int k = 1; k < F; ++k)
                row.put(j + k, before + (after - before) * k / F);
        }
        // Sample src[0] sits at row index F, so adding F brings it to column 0. A positive
        // starts[3] moves the trace to the right.
        const int64_t shift = F - int64_t(starts[3]);
        for (int x = 0; x < w; ++x)
            if (row.has(x + shift))
                pen.pixel(x, row.get(x + shift), colour);
        if (connect)
            for (int x = 0; x < w; ++x)
                if (row.has(x + shift) && row.has(x + shift + 1))
                    pen.line(x + 1, row.get(x + shift), x + 1, row.get(x + shift + 1));
    } else {
        // Each column keeps the extremes of its F samples, so a narrow spike stays visible. Only
        // the minima remain in the channel's own row; the maxima last until the next compressed
        // trace is drawn.
        const WorkRow maxima{work + kMaxRow};
        for (int x = 0; x <= w; ++x) {
            const uint8_t *column = src + int64_t(x) * F;
            const auto [lo, hi] = std::minmax_element(column, column + F);
            row.put(x, *lo);
            maxima.put(x, *hi);
        }
        for (int x = 0; x < w && row.has(x); ++x)
            for (int y = row.get(x); y <= maxima.get(x); ++y)
                pen.pixel(x, y, colour);
        if (connect)
            for (int x = 1; x <= w && row.has(x); ++x) {
                // The line bridges the gap between neighbouring spans: from 100-110 to 60-70 it
                // runs from 100 to 70, and in the opposite direction from 70 to 100.
                if (row.get(x - 1) > row.get(x))
                    pen.line(x, row.get(x - 1), x, maxima.get(x));
                else
                    pen.line(x, maxima.get(x - 1), x, row.get(x));
            }
    }
}

void DrawXY(const out7090_surface *surface, const uint8_t *pair, const uint8_t *work,
            const int32_t *positions, uint32_t colour) {
    if (pair[0] > 3 || pair[1] > 3)
        return;
    const Pen pen(surface);
    // The points come from the work rows, so Drawzoom must have filled both channels first. A
    // sample equal to its channel's position lands on 128; X is mirrored, so sample 100 at
    // position 128 is drawn at 156.
    const uint8_t *X = work + kWorkRow * pair[0];
    const uint8_t *Y = work + kWorkRow * pair[1];
    const int px = int16_t(positions[pair[0]]), py = int16_t(positions[pair[1]]);
    pen.moveTo(px - X[0] + 128, Y[0] - py + 128);
    for (int i = 0; i < 512; ++i) {
        const int x = px - X[i] + 128, y = Y[i] - py + 128;
        pen.pixel(x, y, colour);
        pen.lineTo(x, y);
    }
}

void Filter(uint8_t *a, uint8_t *b, uint8_t *c, uint8_t *d, int32_t count, uint8_t model) {
    // The last pass reads row[n + 1], and this limit keeps that inside the buffer. The rows need
    // two bytes beyond the count when it is smaller.
    const int32_t n = std::min<int32_t>(count, int32_t(kBufferBytes) - 2);
    auto filter = [n](uint8_t *row) {
        if (!row)
            return;
        // The filter works in place, so the left neighbour is already smoothed from the second
        // pass on: 0, 100, 0, 0 becomes 0, 50, 12, where untouched input would give 25 in third
        // place. The first sample never changes.
        for (int32_t i = 0; i < n; ++i)
            row[i + 1] = uint8_t((row[i] + 2 * row[i + 1] + row[i + 2]) / 4);
    };
    filter(a);
    filter(b);
    if (FourChannel(model)) {
        filter(c);
        filter(d);
    }
}

void linedraw(const out7090_surface *surface, const uint8_t *row, int32_t offset) {
    const Pen pen(surface);
    const uint8_t *r = row + offset;
    for (int x = 0; x < kColumns; ++x) {
        const int v = r[x], next = r[x + 1];
        // Steps of at most 1 need no line because their dots already touch. Samples near either
        // end of the range start no line, though a line may still end there.
        if (v <= 2 || v >= 253 || std::abs(v - next) <= 1)
            continue;
        if (v > next)
            pen.line(x + 1, v, x + 1, next);
        else
            pen.line(x + 1, v + 1, x + 1, next);
    }
}

void linedrawlogic(int32_t y0, const out7090_surface *surface, const uint8_t *row, int32_t offset) {
    const Pen pen(surface);
    const uint8_t *r = row + offset;
    pen.moveTo(1, r[0] + y0);
    // One continuous polyline is drawn, with points only where the level changes. The last column
    // needs its own case, or a constant tail would stay undrawn. Sample 851 is read too, one past
    // the last column.
    for (int x = 0; x < kColumns; ++x) {
        if (r[x] != r[x + 1]) {
            pen.lineTo(x + 1, r[x] + y0);
            pen.lineTo(x + 1, r[x + 1] + y0);
        } else if (x == kColumns - 1) {
            pen.lineTo(kColumns, r[x] + y0);
        }
    }
}

void SetPixeltest(const out7090_surface *surface, const uint8_t *row, int32_t offset, uint32_t colour) {
    const Pen pen(surface);
    for (int x = 0; x < kColumns; ++x)
        pen.pixel(x, row[offset + x], colour);
}

void buffer2display(int32_t offset, uint8_t model, const uint8_t *a, const uint8_t *b, const uint8_t *c,
                    const uint8_t *d, const uint8_t *logic1, const uint8_t *logic2, uint8_t *display,
                    const int32_t *start) {
    const bool four = FourChannel(model);
    // Display rows are 1024 bytes apart, analog first, then eight per logic byte from row 8 and
    // row 16. Bit 3 of logic1 thus goes to row 11, as 0 when set and 12 when clear.
    auto lines = [display](const uint8_t *logic, int64_t s, int first, int x) {
        for (int bit = 0; bit < 8; ++bit)
            display[1024 * (first + bit) + x] = (logic[s] >> bit) & 1 ? 0 : 12;
    };
    for (int x = 0; x < kColumns; ++x) {
        const int64_t s = int64_t(*start) + x + offset;
        display[x] = a[s];
        display[1024 + x] = b[s];
        lines(logic1, s, 8, x);
        if (four) {
            display[2048 + x] = c[s];
            display[3072 + x] = d[s];
            lines(logic2, s, 16, x);
        }
    }
}

void TestAd(const uint8_t *row, int32_t offset, int16_t reference, uint8_t threshold, int16_t *rec,
            int32_t count) {
    if (count <= 0)
        return;
    const uint8_t *x = row + offset;
    const int n = count;
    int lo = 255, hi = 0;
    int64_t sum = 0, deviation = 0;
    for (int i = 0; i < n; ++i) {
        lo = std::min<int>(lo, x[i]);
        hi = std::max<int>(hi, x[i]);
        sum += x[i];
        deviation += std::abs(x[i] - reference);
    }
    // Levels are stored as 255 minus the sample, so the smallest sample gives the largest value:
    // 50 becomes 205. The midpoint in rec[12] is not inverted.
    rec[0] = int16_t(255 - lo);
    rec[1] = int16_t(255 - hi);
    rec[2] = int16_t(255 - sum / n);
    rec[3] = int16_t(hi - lo);
    rec[12] = int16_t((hi + lo) / 2);
    rec[4] = int16_t(deviation / n);
    // With so small a swing no timing is measured, and rec[5] to rec[10] keep whatever the caller
    // had in them.
    if (hi - lo <= 10)
        return;

    // Low and high phase at the threshold.
    const bool startsAbove = x[0] > threshold;
    auto above = [&](int i) { return x[i] > threshold; };
    int i = 0;
    // The opening phase is skipped because its beginning lies before the row. The two phases after
    // it count only if they end inside the row; one cut off by the end becomes 0.
    while (i < n && above(i) == startsAbove)
        ++i;
    int first = 0, second = 0;
    while (i < n && above(i) != startsAbove) {
        ++first;
        ++i;
    }
    if (i == n) {
        first = 0;
    } else {
        while (i < n && above(i) == startsAbove) {
            ++second;
            ++i;
        }
        if (i == n)
            second = 0;
    }
    // rec[8] is always the phase at or below the threshold and rec[9] the one above. A row with 5
    // samples low, 20 high, 30 low, then high again gives 30 and 20, a period of 50.
    rec[8] = int16_t(startsAbove ? first : second);
    rec[9] = int16_t(startsAbove ? second : first);
    if (rec[8] && rec[9]) {
        rec[10] = int16_t(rec[8] + rec[9]);
        int64_t dev = 0;
        // i stands just past the second phase, so going back one period covers exactly the two
        // measured phases, samples 5 to 54 in that example.
        for (int k = i - rec[10]; k < i; ++k)
            dev += std::abs(x[k] - reference);
        rec[5] = int16_t(dev / rec[10]);
    } else {
        rec[10] = 0;
        rec[5] = -1;
    }

    // Fall (rec[6]) and rise (rec[7]) times between 10 % and 90 %.
    const int l10 = lo + (hi - lo) / 10, h90 = hi - (hi - lo) / 10;
    int j = 0;
    bool ended = false;
    auto skipUntil = [&](auto cond) {
        while (j < n && !cond(x[j]))
            ++j;
    };
    // All these helpers advance the same j. Once the row runs out, ended stays set, so this edge
    // and any later one report -1.
    auto countUntil = [&](auto cond) -> int16_t {
        int c = 0;
        while (j < n && !cond(x[j])) {
            ++c;
            ++j;
        }
        ended = ended || j == n;
        return ended ? int16_t(-1) : int16_t(c);
    };
    auto over = [](int level) { return [level](int v) { return v > level; }; };
    auto under = [](int level) { return [level](int v) { return v < level; }; };
    if (startsAbove) {
        // The row may begin in the middle of an edge, so the trace must first be seen above the
        // upper level before a fall is timed. Times are in samples, and a drop past both levels
        // between two samples gives 0.
        skipUntil(over(h90));
        skipUntil(under(h90));
        rec[6] = countUntil(under(l10));
        skipUntil(over(l10));
        rec[7] = countUntil(over(h90));
    } else {
        skipUntil(under(l10));
        skipUntil(over(l10));
        rec[7] = countUntil(over(h90));
        skipUntil(under(h90));
        rec[6] = countUntil(under(l10));
    }
}

} // namespace scope
