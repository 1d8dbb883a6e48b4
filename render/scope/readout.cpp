/*
 * Pulls a finished capture out of the instrument and works out where the display should start.
 * ReadChannels stops the hardware and walks the model's slots; for each, ReadChannelPair reads
 * half 0, half 1 and then the logic lines through ReadSampleBlock, which stores the bytes or,
 * while calibrating, only sums them. ConvertCapture works on the stored samples and so must run
 * afterwards: it smooths the channels, looks for the trigger crossing and writes the display
 * offsets. Scope carries the state they share, such as register shadows, lead-in, sums and
 * crossings.
 */
#include "readout.h"

#include "sampling.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace scope {
namespace {

constexpr int kLogicHalf = 2;
constexpr int64_t kNoteLimit = 250;
constexpr int kResumeAfter = 52;

struct Shifts {
    int first, second;
};

// Alignment of the two ADC phases of a half.
Shifts AdcShifts(Scope &sc, uint8_t code) {
    const bool bidir = sc.bidirectional();
    Shifts k{0, 1};
    // Later tests overwrite earlier ones, so their order matters: code 12 gives {3, 2}, but with
    // optionBit1 set it ends as {0, 1} on the bidirectional port and {1, 0} elsewhere. Codes 36
    // and 37 win over optionBit1.
    if (code >= 11 && code <= 15)
        k = {3, 2};
    if (sc.optionBit1())
        k = bidir ? Shifts{0, 1} : Shifts{1, 0};
    if (code == 36 || code == 37)
        k = bidir ? Shifts{2, 3} : Shifts{3, 2};
    return k;
}

// Alignment of the two phases of the logic lines.
Shifts LogicShifts(Scope &sc, uint8_t code) {
    const bool opt = sc.optionBit1(), bidir = sc.bidirectional();
    if (code <= 10)
        return {7, opt && bidir ? 10 : 8};
    if (code <= 15)
        return {opt ? 8 : 9, opt ? (bidir ? 11 : 9) : 8};
    // A shift of -3 sends sample 0 to position -3 and sample 2 to -1. ReadSampleBlock drops
    // positions below zero, so in a block starting at 0 sample 4, at position 1, is the first one
    // kept.
    if (code <= 35)
        return {-3, opt && bidir ? 0 : -2};
    return {opt ? -3 : -2, opt ? (bidir ? 0 : -2) : -3};
}

// One ADC phase (half 0, 1) or logic phase (half 2) of slot s into `buf`,
// sample i of the block at position i + shift.
void ReadSampleBlock(const CaptureArgs &a, Scope &sc, int32_t n, const Buffer &buf, int s, int shift,
                     int half, int phase) {
    // Read enables are indexed by stream: slot 1, half 1 is flag 3, and the logic lines of slot 1
    // are flag 37. Calibration reads a stream even when it is disabled; otherwise a disabled
    // stream returns here with its old sum untouched.
    const bool cal = sc.calibrating();
    if (!a.enabled(half < kLogicHalf ? 2 * s + half : 36 + s) && !cal)
        return;
    int32_t &sumWord = half < kLogicHalf ? sc.sum(s, half, phase) : sc.w(cw::LogicSum);
    // Four tables per slot: slot 1, half 1, phase 0 uses table 6, at state byte 1024 + 6 * 256 =
    // 2560. For the logic lines the pointer is formed but not read, as their bytes are stored
    // uncorrected.
    const uint8_t *table = sc.state() + st::Tables + st::TableBytes * (4 * s + 2 * half + phase);
    sc.xA(0) = uint8_t((sc.xA(0) & 0xE3) | (sc.bidirectional() ? 0x14 : 0x10));
    sc.writeXA(0);
    if (!sc.usb())
        sc.select(StatusCode(s));

    const int64_t length = ReadBlock(a.model, n);
    const int64_t i0 = sc.e(st::LeadIn) == 1 && !cal ? sc.w(cw::RawStart) : 0;
    // Without double rate each phase supplies every other position, so a block of 8192 positions
    // takes 4096 bytes per phase and the two phases fill each other's gaps.
    const int step = DoubleRate(a.model) ? 1 : 2;
    int64_t sum = 0;
    auto take = [&](int64_t i, uint8_t byte, bool kept) {
        if (!kept)
            return;
        if (cal)
            sum += byte;
        else if (i + shift >= 0)
            buf.put(i + shift, half == kLogicHalf ? byte : table[byte]);
    };
    // Calibrating, the first 20 positions are dropped (over USB the last
    // 20 / step bytes).
    if (sc.usb()) {
        const Buffer scratch = sc.scratch();
        const uint32_t count = uint32_t(std::min<int64_t>(length / step, scratch.size));
        UsbPortReadBlock(StatusCode(s), count, scratch.data);
        const uint32_t keep = cal ? count - 20 / step : count;
        for (uint32_t j = 0; j < count; ++j)
            take(i0 + int64_t(j) * step, scratch.data[j], j < keep);
    } else if (sc.bidirectional()) {
        uint8_t ctrl = sc.e(st::ControlShadow) | 0x22;
        for (int64_t i = i0; i < i0 + length; i += step) {
            // The port is read before the toggled clock bit goes out, so the first byte is taken
            // without an edge from this loop.
            ctrl ^= 1; // bit 0 is the sample clock
            const bool kept = !cal || i >= i0 + 20;
            const uint8_t byte = sc.in(kept ? cw::DataPort : cw::EppDataPort);
            sc.control(ctrl);
            take(i, byte, kept);
        }
    } else {
        for (int64_t i = i0; i < i0 + length; i += step)
            take(i, sc.in(cw::EppDataPort), !cal || i >= i0 + 20);
    }
    // Double rate sums twice as many bytes, hence the halving. For a block of 1024, step 2 sums
    // 512 - 10 = 502 bytes and step 1 sums 1004; at a steady 128 both give 128 * 502, which is
    // kMidScaleSum.
    sumWord = cal ? int32_t(DoubleRate(a.model) ? sum / 2 : sum) : 0;
}

void ReadAdcHalves(const CaptureArgs &a, Scope &sc, int32_t n, const Buffer &buf, int s, uint8_t code,
                   int half) {
    const Shifts k = AdcShifts(sc, code);
    sc.x8(s) = uint8_t((sc.x8(s) & 0xFC) | 0x0C);
    sc.writeX8(s);
    ReadSampleBlock(a, sc, n, buf, s, k.first, half, 0);
    sc.e(st::Phase0Shift) = uint8_t(k.first);
    // Bits 1 and 3 change places between the phases: phase 0 is read with bit 3 set and bit 1
    // clear, phase 1 the other way round. The register must be written before the read that
    // depends on it.
    sc.x8(s) = uint8_t((sc.x8(s) & 0xF6) | 0x06);
    sc.writeX8(s);
    // A single read already covers both phases, so its sum stands in for phase 1 and the means
    // below come out unchanged. The copy is made for all four slots, not just s.
    if (DoubleRate(a.model)) {
        for (int t = 0; t < kSlots; ++t)
            sc.sum(t, half, 1) = sc.sum(t, half, 0);
    } else {
        ReadSampleBlock(a, sc, n, buf, s, k.second, half, 1);
    }
    // Index 2 holds the mean of the phases. During the call for half 0 the sums of half 1 are
    // still older ones; the call for half 1 computes the means again from complete data. The
    // 64-bit addition keeps the sum from overflowing.
    if (sc.interleave()) {
        const int32_t all = int32_t((int64_t(sc.sum(s, 0, 0)) + sc.sum(s, 0, 1) + sc.sum(s, 1, 0) +
                                     sc.sum(s, 1, 1)) / 4);
        sc.sum(s, 0, 2) = sc.sum(s, 1, 2) = all;
    } else {
        for (int h = 0; h < 2; ++h)
            sc.sum(s, h, 2) = int32_t((int64_t(sc.sum(s, h, 0)) + sc.sum(s, h, 1)) / 2);
    }
}

// The two halves of a slot alternate in the first buffer.
void MergeHalves(Scope &sc, int32_t n, const Buffer &first, const Buffer &second, bool secondFirst) {
    // The merge goes through scratch because writing straight into first would overwrite samples
    // not yet read. A0 A1 and B0 B1 become A0 B0 A1 B1, or B0 A0 B1 A1 with secondFirst; the
    // result takes twice the room of one half.
    const Buffer scratch = sc.scratch();
    const int64_t count = std::min<int64_t>(n, scratch.size / 2);
    const int64_t start = sc.e(st::LeadIn) == 1 ? sc.w(cw::RawStart) : 0;
    for (int64_t j = 0; j < count; ++j) {
        const uint8_t a = first.get(start + j), b = second.get(start + j);
        scratch.data[2 * j] = secondFirst ? b : a;
        scratch.data[2 * j + 1] = secondFirst ? a : b;
    }
    for (int64_t j = 0; j < 2 * count; ++j)
        first.put(start + j, scratch.data[j]);
}

void ReadChannelPair(const CaptureArgs &a, Scope &sc, int32_t n, const Buffer &first, const Buffer &second,
                     const Buffer &logic, int s, uint8_t code) {
    const bool merge = sc.interleave() && !sc.calibrating();
    // Bits 6 and 7 of xA tell the three reads apart: both clear for half 0, only bit 6 set for
    // half 1, both set for the logic lines.
    sc.xA(s) &= 0x3E;
    sc.writeXA(s);
    // Bit 0 of x9 is held low during each read and raised after it. Slot 0's bit is lowered too,
    // which needs a second write when s is another slot.
    sc.x9(s) &= ~1;
    sc.x9(0) &= ~1;
    sc.writeX9(s);
    if (s != 0)
        sc.writeX9(0);
    ReadAdcHalves(a, sc, n, first, s, code, 0);
    sc.x9(s) |= 1;
    sc.writeX9(s);

    sc.xA(s) = uint8_t((sc.xA(s) & 0x3F) | 0x40);
    sc.writeXA(s);
    sc.x9(s) &= ~1;
    sc.writeX9(s);
    ReadAdcHalves(a, sc, n, second, s, code, 1);
    sc.x9(s) |= 1;
    sc.writeX9(s);

    if (merge && first && second)
        MergeHalves(sc, n, first, second, !(DoubleRate(a.model) && code > 10));

    const Shifts k = LogicShifts(sc, code);
    sc.x8(s) = uint8_t((sc.x8(s) & 0xFD) | 0x0C);
    sc.writeX8(s);
    sc.xA(s) |= 0xC0;
    sc.writeXA(s);
    sc.x9(s) &= ~1;
    sc.writeX9(s);
    ReadSampleBlock(a, sc, n, logic, s, k.first, kLogicHalf, 0);
    sc.x8(s) = uint8_t((sc.x8(s) & 0xF7) | 0x06);
    sc.writeX8(s);
    if (!DoubleRate(a.model))
        ReadSampleBlock(a, sc, n, logic, s, k.second, kLogicHalf, 1);
    // Each logic sample is doubled to stay in step with the merged channels. The loop runs
    // downwards because the copies land at 2j and 2j + 1: going upwards, j = 0 would overwrite
    // sample 1 before it was read.
    if (merge && logic) {
        const int64_t count = std::min<int64_t>(n, logic.size / 2);
        for (int64_t j = count - 1; j >= 0; --j) {
            const uint8_t v = logic.get(j);
            logic.put(2 * j, v);
            logic.put(2 * j + 1, v);
        }
    }
    sc.x9(s) |= 1;
    sc.writeX9(s);
}

// The crossings of the channel source, recorded in words 209 on and, as
// fine offsets, in the crossing table.
struct Search {
    Buffer src;
    int level;
    bool rising;       // slope other than 0
    bool clearBit0;    // timebase codes 0-10
    int steps;         // interpolation steps
    int limit;         // crossings looked for
    bool single;       // no equivalent-time sampling
    int64_t from, to;  // window
    int64_t noteBase;  // trigger position / f + o
    // Subtracted from a crossing before it is stored, so the recorded positions do not include the
    // lead-in.
    int64_t o;
};

// The largest k for which the interpolated values v_0 .. v_k between the
// sample before the crossing and the crossing lie on the level's near side.
uint8_t FineOffset(uint8_t y0, uint8_t y1, int level, bool rising, int steps) {
    // With y0 = 100, y1 = 110, level 104, rising and 80 steps, step 39 gives 104, still near, and
    // step 40 gives 105, so the result is 39. If y0 is already past the level the result is 0.
    auto near = [&](int v) { return rising ? v <= level : v > level; };
    if (!near(y0))
        return 0;
    int k = 0;
    for (int i = 1; i <= steps; ++i) {
        const int v = i == steps ? y1 : uint8_t(y0 + i * (y1 - y0) / steps);
        if (!near(v))
            break;
        k = i;
    }
    return uint8_t(k);
}

// Each round first needs a sample strictly on the near side of the level and then takes the first
// one strictly past it; samples equal to the level do neither. Rising through level 100, the run
// 100, 99, 100, 101 crosses at 101. The search ends at the limit, at the end of the window or when
// a round finds nothing, and the number recorded is returned.
int LocateCrossings(const Search &q, Scope &sc, const Buffer &fine, bool &extremeTaken) {
    int m = 0;
    int64_t pos = q.from, examined = 0, notedCount = 0;
    int noted = -1;
    while (m < q.limit && pos < q.to) {
        bool first = true, beyondLevel = false, found = false;
        while (pos < q.to) {
            uint8_t v = q.src.get(pos);
            if (first && q.clearBit0)
                v &= 0xFE;
            first = false;
            ++examined;
            // Keeps the highest sample for a rising slope or the lowest for a falling one, among
            // the first 249 examined. The count runs on across rounds, and the strict comparison
            // keeps the earliest of equal values.
            if (examined < kNoteLimit && (noted < 0 || (q.rising ? v > noted : v < noted))) {
                noted = v;
                notedCount = examined;
            }
            // Slope 0: past the samples at or below the level, then past
            // those at or above it; the crossing is the first below.
            if (!beyondLevel) {
                beyondLevel = q.rising ? v < q.level : v > q.level;
                if (!beyondLevel) {
                    ++pos;
                    continue;
                }
            }
            if (q.rising ? v > q.level : v < q.level) {
                found = true;
                break;
            }
            ++pos;
        }
        if (!found)
            break;
        int64_t x = pos;
        // When the crossing took more than 250 samples to reach, the noted extreme is recorded in
        // its place: noted as the 40th sample, it lands at noteBase + 39.
        if (q.single && examined > kNoteLimit && noted >= 0) {
            x = q.noteBase + notedCount - 1;
            extremeTaken = true;
        }
        sc.w(cw::CrossingPositions + m) = int32_t(x - q.o);
        fine.put(m, FineOffset(q.src.get(x - 1), q.src.get(x), q.level, q.rising, q.steps));
        ++m;
        pos = x + kResumeAfter;
    }
    return m;
}

// The first matching rule wins. Not interleaved, 200 becomes 15, yet an extreme at 200 stays; 3
// becomes 10, and so does the 0 that stands for no crossing. FixedCount overrides the result
// whatever the rules gave.
int32_t LimitDisplayOffset(Scope &sc, int64_t d, bool extreme, bool single) {
    const bool il = sc.interleave();
    if (!il && !extreme && d > 150)
        d = 15;
    else if (il && !extreme && d > 250)
        d = 30;
    else if (d < 6)
        d = 10;
    else if (d < 9 && extreme && single)
        d = 20;
    if (sc.e(st::FixedCount) == 1)
        d = il ? 20 : 10;
    return int32_t(d);
}

// The stream and pattern pair of each of the four logic comparisons.
struct LogicCompare {
    int slot[4];
    int pair[4];
    bool any;
};

// The caller always makes four comparisons, so models with fewer logic streams repeat them; a
// repeat cannot change the combined answer.
LogicCompare LogicComparisons(uint8_t model) {
    if (model == 31)
        return {{0, 1, 2, 3}, {0, 1, 2, 3}, true};
    if (FourChannel(model))
        return {{0, 1, 0, 1}, {0, 1, 0, 1}, true};
    if (model == 27 || model == 28 || model == 34 || model == 38 || model == 42)
        return {{0, 0, 0, 0}, {0, 0, 0, 0}, true};
    return {{}, {}, false};
}

int64_t LogicDisplayStart(const CaptureArgs &a, const BufferTable &table, int64_t p) {
    const LogicCompare lc = LogicComparisons(a.model);
    if (!lc.any)
        return 169;
    // With a slope other than 0 this finds the first sample that stops matching after a match,
    // with slope 0 the first match after a mismatch. The result lies between 6 and 168, or is 169
    // when there is none.
    const bool rising = a.slopeOfSource() != 0;
    bool seenOther = false;
    for (int64_t i = p + 5; i <= p + 168; ++i) {
        bool all = true;
        for (int c = 0; c < 4; ++c) {
            // A set mask bit means that line is ignored in the comparison.
            const uint8_t care = uint8_t(~a.mask[lc.pair[c]]);
            const uint8_t byte = table.place[kLogicPlace + lc.slot[c]].get(i);
            all = all && (byte & care) == (a.pattern[lc.pair[c]] & care);
        }
        if (all == rising)
            seenOther = true;
        else if (seenOther)
            return i - p;
    }
    return 169;
}

} // namespace

void ReadChannels(const CaptureArgs &a, Scope &sc, int32_t n, uint8_t code, const BufferTable &table) {
    const bool cal = sc.calibrating();
    sc.x9(0) &= 0x7F; // stop
    sc.writeX9(0);
    for (int s = 0; s < kSlots; ++s) {
        sc.xA(s) &= ~1;
        sc.writeXA(s);
        sc.x9(s) |= 0x60;
        sc.writeX9(s);
    }
    for (int s = 0; s < kSlots; ++s) {
        sc.x8(s) |= 4;
        sc.writeX8(s);
        sc.xA(s) = uint8_t((sc.xA(s) & 0xE3) | (sc.usb() ? 0x10 : 0x14));
        sc.writeXA(s);
        sc.x8(s) |= 0xFD;
        sc.writeX8(s);
    }
    sc.xA(0) &= ~2;
    sc.writeXA(0);
    // Bit 2, the power bit, stays set in these values while bit 0 falls from 1 to 0.
    if (!sc.usb())
        for (uint8_t c : {7, 7, 6, 6})
            sc.control(c);

    const int slots = ChannelsOf(a.model) / 2;
    for (int s = 0; s < slots; ++s) {
        const Buffer first = table.channel(sc, cal ? 0 : 2 * s);
        const Buffer second = table.channel(sc, cal ? 0 : 2 * s + 1);
        const Buffer logic = cal ? table.channel(sc, 0) : table.place[kLogicPlace + s];
        ReadChannelPair(a, sc, n, first, second, logic, s, code);
    }
}

void ConvertCapture(const CaptureArgs &a, Scope &sc, int32_t n, uint8_t code, const BufferTable &table) {
    const bool cal = sc.calibrating(), il = sc.interleave();
    const int64_t blockLength = int64_t(ReadBlock(a.model, n)) * (il ? 2 : 1);
    if (!cal) {
        int smoothed = 2;
        if (FourChannel(a.model) || a.model == 31)
            smoothed = 4;
        if (a.model == 31)
            smoothed = 8;
        for (int i = 0; i < smoothed; ++i)
            SmoothSamples(table.channel(sc, i), int32_t(blockLength), code, sc, code <= 10 ? 3 : 2);
    }
    const EquivalentTime et = EquivalentTimeOf(a.model, code, il);
    const bool equivalent = et.factor > 1;
    const int64_t o = sc.e(st::LeadIn) == 1 && !cal ? sc.w(cw::RawStart) : 0;
    // Converts the trigger position to samples of one pass: position 8000 with factor 20 becomes
    // 400.
    const int64_t q = a.triggerPosition / et.factor;
    const int64_t p = q + o + (q < 9 ? 8 : 0);
    bool extreme = false;
    int64_t d = 0;
    if (a.channelSource()) {
        // Equivalent-time sampling searches half the block for up to 255 crossings, the most the
        // one-byte count can hold; otherwise the whole block is searched for two.
        const Search search{table.channel(sc, a.source), a.level(), a.slopeOfSource() != 0, code <= 10,
                            et.steps, equivalent ? st::MaxCrossings : 2, !equivalent,
                            p, blockLength / (equivalent ? 2 : 1) + o, q + o, o};
        const int count = LocateCrossings(search, sc, table.place[kCrossingPlace], extreme);
        // Must be stored before FirstCrossingPast runs, which takes its count from here.
        sc.e(st::CrossingCount) = uint8_t(count);
        // The first crossing far enough past the trigger position, else the
        // last one; without a crossing the display starts at the trigger.
        int j = FirstCrossingPast(sc, q);
        if (j < 0)
            j = count - 1;
        // The display starts one sample before the crossing: with q = 400 and a crossing at 431, d
        // is 30.
        const int64_t pq = j < 0 ? 0 : sc.w(cw::CrossingPositions + j) - q;
        d = pq == 0 ? 0 : pq - 1;
    } else if (a.logicSource()) {
        d = LogicDisplayStart(a, table, p);
    } else {
        // A source outside the valid set has no crossing.
        sc.e(st::CrossingCount) = 0;
    }
    a.writeDisplayOffsets(LimitDisplayOffset(sc, d, extreme, !equivalent));
}

int FirstCrossingPast(Scope &sc, int64_t q) {
    const int64_t enough = sc.interleave() ? 30 : 15;
    const int count = sc.e(st::CrossingCount);
    for (int j = 0; j < count; ++j)
        if (sc.w(cw::CrossingPositions + j) - q >= enough)
            return j;
    return -1;
}

void SmoothSamples(const Buffer &buf, int32_t n, uint8_t code, Scope &sc, int strength) {
    if (!buf)
        return;
    const int64_t o = sc.e(st::LeadIn) == 1 ? sc.w(cw::RawStart) : 0;
    const int64_t lo = std::max<int64_t>(o, 0);
    const int64_t hi = std::min<int64_t>(o + n, buf.size);
    uint8_t *b = buf.data;
    const int k = strength;
    if (code <= 11) {
        // Two sweeps, one per parity, so a sample is compared only with neighbours two and four
        // away.
        for (int64_t start = lo + 8; start <= lo + 9; ++start) {
            if (start - 4 < lo || start >= hi)
                continue;
            // Neighbours two and four before a centre as they were before
            // this sweep changed them.
            int before4 = b[start - 4], before2 = b[start - 2];
            for (int64_t c = start; c + 4 < hi; c += 2) {
                const int v = b[c];
                const int sum = before4 + before2 + b[c + 2] + b[c + 4];
                const int m4 = sum / 4;
                // With strength 3, a sample of 100 among four neighbours of 102 is blended to 101;
                // among neighbours of 104 the gap exceeds 3 and it moves by 3 to 103. Since v + k
                // stays below the mean, it cannot pass 255.
                int nv = (4 * v + sum) / 8;
                if (m4 - v > k)
                    nv = v < 4 ? v + 1 : v + k;
                else if (v - m4 > k)
                    nv = v >= 253 ? v - 1 : v - k;
                b[c] = uint8_t(nv);
                before4 = before2;
                before2 = v;
            }
        }
    }
    if (code <= 9) {
        for (int64_t c = lo + 4; c + 3 < hi; ++c) {
            int sum = 0;
            for (int64_t i = c - 4; i <= c + 3; ++i)
                sum += b[i];
            // Bit 2 of the sum is set when the remainder is 4 or more, so this rounds to nearest:
            // 804 gives 101. The sample then moves towards the mean by at most one.
            const int mean = sum / 8 + ((sum & 4) ? 1 : 0);
            if (b[c] < mean)
                ++b[c];
            else if (b[c] > mean)
                --b[c];
        }
    }
    if (lo >= hi)
        return;
    // previous keeps the value from before smoothing. In 100, 104, 100, 100 the second sample is 3
    // off the mean of 101 and becomes 102; one that stands far off is left alone, so steep edges
    // survive.
    int previous = b[lo];
    for (int64_t c = lo + 1; c + 2 < hi; ++c) {
        const int v = b[c], next = b[c + 1], after = b[c + 2];
        const int r = std::abs(v - (previous + v + next + after) / 4);
        int nv = v;
        if (r < 4)
            nv = (previous + 2 * v + next) / 4;
        else if (code <= 9 && r < 13)
            nv = (previous + 6 * v + next) / 8;
        b[c] = uint8_t(nv);
        previous = v;
    }
}

} // namespace scope
