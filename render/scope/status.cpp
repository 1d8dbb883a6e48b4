// Polling a capture, the forced trigger, the read-out call, and the
// equivalent-time merge that assembles one fine record from many passes.
#include "status.h"

#include "capture_start.h"
#include "readout.h"
#include "sampling.h"

#include <algorithm>

namespace scope {
namespace {

constexpr int kRecordLeadIn = 80; // the assembled record starts this far before word 111

// RecordOf rebuilds this on each poll from the arguments and the state; the progress of the merge
// lives in the Passes and PassCounters elements.
struct Record {
    EquivalentTime et;
    int32_t block = 0; // samples of the assembled record
    int64_t q = 0;     // trigger position / factor
};

Record RecordOf(const CaptureArgs &a, Scope &sc, int32_t n) {
    const bool il = sc.interleave();
    Record r;
    r.et = EquivalentTimeOf(a.model, a.timebase, il);
    r.block = SampleBlock(a.model, n, il) + LeadIn(a.model, a.timebase, il);
    // The record never runs past the end of its buffer.
    const int64_t room = int64_t(kBufferBytes) - sc.w(cw::RecordStart);
    r.block = int32_t(std::clamp<int64_t>(room, 0, r.block));
    // The division drops a remainder that FinishRecord puts back as a shift: position 1003 at
    // factor 10 gives q = 100 here and a shift of 3 there.
    r.q = a.triggerPosition / r.et.factor;
    return r;
}

// Sub-position of a pass from its fine offset u: buckets of width `step`
// centred on 0, step, 2 step, ...
int SubPosition(const EquivalentTime &et, int u) {
    // With step 8, steps 80 and factor 10, u = 3 stays in bucket 0 and gives 10, u = 4 moves to
    // bucket 1 and gives 9, and u = 76 reaches bucket 10 and gives 0. Sub-positions thus run from
    // 0 to factor inclusive.
    int k = 0;
    while ((k + 1) * et.step <= et.steps && u >= (k + 1) * et.step - et.step / 2)
        ++k;
    return std::max(0, et.factor - k);
}

// Adds the capture just converted to the record. Each crossing used counts as one pass: the raw
// sample at the crossing goes to record + q * factor + sub and its neighbours land factor apart
// around it, so differing fine offsets fill the positions between. One capture can supply several
// passes.
void MergePass(const CaptureArgs &a, Scope &sc, const BufferTable &table, const Record &r) {
    sc.e(st::RecordComplete) = 0;
    int j = FirstCrossingPast(sc, r.q);
    if (j < 0)
        return;
    const int count = sc.e(st::CrossingCount);
    const int64_t f = r.et.factor, raw = sc.w(cw::RawStart), record = sc.w(cw::RecordStart);
    for (int used = 0; j < count && used < r.et.passes && sc.e(st::Passes) < r.et.passes; ++j, ++used) {
        const int sub = SubPosition(r.et, sc.e(st::Crossings + j));
        uint8_t &counter = sc.e(st::PassCounters + sub);
        const int64_t shift = sc.w(cw::CrossingPositions + j) - r.q;
        for (int ch = 0; ch < MergedChannels(a.model); ++ch) {
            const Buffer buf = table.channel(sc, ch);
            for (int64_t t = -2; t <= r.block / f - 3; ++t) {
                const int64_t at = record + t * f + sub;
                const uint8_t old = buf.get(at), fresh = buf.get(raw + shift + t);
                // A 0 marks a position without a value yet, so it takes the fresh sample as it is.
                // Otherwise the counter weights a running mean: old 100, counter 3 and fresh 104
                // give (300 + 104) / 4 = 101.
                buf.put(at, old == 0 ? fresh : uint8_t((old * counter + fresh) / (counter + 1)));
            }
        }
        // Raised only after the channel loop, because the channels share this weight. The cap
        // keeps the byte from wrapping to 0, which would let one fresh sample replace the mean.
        counter = uint8_t(std::min(counter + 1, 255));
        ++sc.e(st::Passes);
    }
}

// Runs of zeros between two values of the first channel, from..to, are
// interpolated in every channel of the record.
void FillGaps(const Buffer *channels, int count, int64_t from, int64_t to) {
    const Buffer &first = channels[0];
    int64_t i = from;
    while (i <= to && first.get(i) == 0) // no value before these
        ++i;
    while (i <= to) {
        if (first.get(i) != 0) {
            ++i;
            continue;
        }
        const int64_t run = i;
        while (i <= to && first.get(i) == 0)
            ++i;
        if (i > to) // no value after these
            break;
        const int64_t gap = i - run;
        for (int c = 0; c < count; ++c) {
            const int a = channels[c].get(run - 1), b = channels[c].get(i);
            // The division rounds towards zero, so the fill can stop short of b: 100 to 110 across
            // a gap of 3 has step 10 / 4 = 2 and fills 102, 104, 106.
            const int step = (b - a) / int(gap + 1);
            for (int64_t g = 1; g <= gap; ++g)
                channels[c].put(run - 1 + g, uint8_t(a + g * step));
        }
    }
}

// Works in place, so l is the mean just stored. The two end samples keep their values. For 10, 40,
// 10 the weighted form gives 180 / 6 = 30, the plain one 60 / 3 = 20.
void ThreePointMeans(const Buffer &buf, int32_t n, bool twoPasses, bool weighted) {
    for (int pass = 0; pass < (twoPasses ? 2 : 1); ++pass)
        for (int64_t i = 1; i + 1 < n; ++i) {
            const int l = buf.get(i - 1), v = buf.get(i), r = buf.get(i + 1);
            buf.put(i, uint8_t(weighted ? (l + 4 * v + r) / 6 : (l + v + r) / 3));
        }
}

void FinishRecord(const CaptureArgs &a, Scope &sc, const BufferTable &table, const Record &r) {
    const int channels = FourChannel(a.model) ? 4 : 2;
    const int64_t record = sc.w(cw::RecordStart);
    Buffer assembled[4];
    for (int ch = 0; ch < channels; ++ch)
        assembled[ch] = table.channel(sc, ch);
    // Has to precede the copies below. It starts at the lead-in because the shift makes a copy
    // begin up to factor - 1 samples before the record.
    FillGaps(assembled, channels, record - kRecordLeadIn, record + r.block);

    const uint8_t code = a.timebase;
    const int64_t shift = a.triggerPosition % r.et.factor;
    for (int ch = 0; ch < channels; ++ch) {
        const Buffer out{a.channel[ch], a.channel[ch] ? kBufferBytes : 0};
        if (!out)
            continue;
        for (int64_t i = 0; i < r.block; ++i)
            out.put(i, assembled[ch].get(record + i - shift));
        SmoothSamples(out, r.block, code, sc, code <= 3 ? 5 : 3);
        if (code <= 4)
            ThreePointMeans(out, r.block, code <= 3, code == 4);
    }
    // The logic lines of the last pass, each sample repeated to the record's
    // rate; without a usable crossing there is nothing to place them by.
    if (const int j = FirstCrossingPast(sc, r.q); j >= 0) {
        const int64_t from = sc.w(cw::RawStart) + (sc.w(cw::CrossingPositions + j) - r.q) - 2;
        for (int k = 0; k < (FourChannel(a.model) ? 2 : 1); ++k) {
            const Buffer in = table.place[kLogicPlace + k];
            const Buffer out{a.logic[k], a.logic[k] ? kBufferBytes : 0};
            for (int64_t i = 0, pos = from; i < r.block; ++pos)
                for (int rep = 0; rep < r.et.factor && i < r.block; ++rep)
                    out.put(i++, in.get(pos));
        }
    }
    // Passes back at 0 lets the next poll start a new record; DataRead at 1 stops EndCapture from
    // reading the capture again.
    sc.e(st::RecordComplete) = 1;
    a.writeDisplayOffsets(0);
    sc.e(st::Passes) = 0;
    sc.e(st::DataRead) = 1;
}

uint8_t TestPattern(Scope &sc, uint8_t mode) {
    for (int s = 0; s < kSlots; ++s) {
        if (mode == 5) {
            sc.x8(s) = 0x55;
            sc.writeX8(s);
            sc.x8(s) = 0xAA;
        } else {
            sc.x8(s) |= mode == 2 ? 0x06 : mode == 3 ? 0x0C : 0x04;
        }
        sc.writeX8(s);
    }
    return 0;
}

} // namespace

// Answers 0 before the poll deadline, 3 while the first status read shows the masked bit, 2 when
// the second read has bit 7 clear, 6 when a capture or a finished record is ready, and 8 when the
// capture went to the merge.
uint8_t GetTrigStat(const CaptureArgs &a) {
    Scope sc(a.config, a.state);
    if (const uint8_t mode = sc.e(st::TestMode); mode >= 2 && mode <= 5)
        return TestPattern(sc, mode);
    if (!TickReached(Tick(), uint32_t(sc.w(cw::PollDeadline))))
        return 0;

    sc.xA(0) |= 1;
    sc.x9(0) |= 1;
    sc.writeXA(0);
    sc.writeX9(0);
    uint8_t mask = 0x80;
    if (sc.usb()) {
        sc.x9(0) &= ~1;
        sc.writeX9(0);
        mask = 0x40;
    }
    if (sc.in(cw::StatusPort) & mask)
        return 3;
    sc.x9(0) &= ~1;
    sc.writeX9(0);
    if (!(sc.in(cw::StatusPort) & 0x80))
        return 2;

    sc.e(st::DataRead) = 0;
    // Without equivalent-time sampling the capture is only reported: DataRead stays 0 and
    // EndCapture does the reading.
    if (LeadIn(a.model, a.timebase, sc.interleave()) == 0)
        return 6;
    const BufferTable table = InternalBufferTable(sc);
    const int32_t n = std::min(sc.w(cw::RecordLength), kMaxSamples);
    const Record r = RecordOf(a, sc, n);
    ReadChannels(a, sc, n, a.timebase, table);
    ConvertCapture(a, sc, n, a.timebase, table);
    StartAcquisition(a, sc, n);
    if (sc.e(st::Passes) < r.et.passes) {
        MergePass(a, sc, table, r);
        a.writeDisplayOffsets(0);
        return 8;
    }
    FinishRecord(a, sc, table, r);
    return 6;
}

void EndCapture(const CaptureArgs &a) {
    Scope sc(a.config, a.state);
    if (sc.e(st::DataRead) != 0)
        return;
    const BufferTable table = BuildBufferTable(a, sc, true);
    ReadChannels(a, sc, a.recordLength(), a.timebase, table);
    ConvertCapture(a, sc, a.recordLength(), a.timebase, table);
}

// The shadow keeps bit 7 clear, so later writes of x9 leave it low until other code sets it.
void ForceTrigger(Scope &sc) {
    sc.x9(0) &= 0x7F;
    sc.writeX9(0);
}

} // namespace scope
