/*
 * Programs the instrument for one acquisition and arms it. StartAcquisition runs the sequence:
 * calibration if due, front end, timebase, offset and level DACs, trigger, sample counter, arming
 * and poll deadline. The other functions edit the bytes x7, x8, x9 and xA kept per slot and write
 * them out after each change, which makes serial data and clock lines out of single bits. The
 * order of those writes is therefore part of the protocol. Calibration reuses the DAC, trigger and
 * counter loaders, so a change in them affects both paths.
 */
#include "capture_start.h"

#include "calibration.h"
#include "sampling.h"
#include "timebase.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace scope {
namespace {

constexpr uint8_t kFirstB[8] = {0x03, 0x01, 0x04, 0x02, 0x00, 0x04, 0x02, 0x00};
constexpr uint8_t kSecondB[8] = {0x30, 0x10, 0x40, 0x20, 0x00, 0x40, 0x20, 0x00};
constexpr int32_t kDacMax = 4095;

// Sample-counter divisor by timebase code 0-7.
constexpr int kDivisor[2][8] = {{80, 40, 20, 1, 8, 4, 1, 2}, {200, 100, 50, 1, 20, 10, 1, 5}};
constexpr int kInterleavedDivisor[2][8] = {{50, 25, 20, 10, 5, 4, 2, 2},
                                           {100, 50, 50, 20, 10, 10, 4, 5}};

int32_t LimitDac(int64_t value) { return int32_t(std::clamp<int64_t>(value, 0, kDacMax)); }

// 12 bits from bit 11 down on x8 bit 6, each clocked by bit 0 rising, with
// bit 7 (the frame) low.
void SendDacWord(Scope &sc, int s, int32_t word) {
    uint8_t &x8 = sc.x8(s);
    const uint32_t w = uint32_t(LimitDac(word));
    x8 &= 0x7F;
    sc.writeX8(s);
    for (int b = 11; b >= 0; --b) {
        // The data bit is put out first; then the clock goes low and high, so the bit is steady at
        // the rising edge.
        if ((w >> b) & 1)
            x8 |= 0x40;
        else
            x8 &= ~0x41;
        sc.writeX8(s);
        x8 &= ~1;
        sc.writeX8(s);
        x8 |= 1;
        sc.writeX8(s);
    }
    x8 &= ~1;
    sc.writeX8(s);
}

// Sends 17 bits, highest first, on xA bit 0 of slot s. The clock is x9 bit 0 of slot 0 whatever s
// is, and it runs twice before the first data bit. The control bits changed here are left for
// LoadTriggerCount to put back.
void ShiftOut17(Scope &sc, uint32_t word, int s) {
    sc.writeX7(s);
    sc.x9(s) |= 0x72;
    sc.writeX9(s);
    sc.xA(s) = uint8_t((sc.xA(s) & 0xE4) | 4);
    sc.writeXA(s);
    sc.xA(0) = uint8_t((sc.xA(0) & 0xE4) | 4);
    sc.writeXA(0);
    auto clock = [&] {
        sc.x9(0) &= ~1;
        sc.writeX9(0);
        sc.x9(0) |= 1;
        sc.writeX9(0);
    };
    clock();
    clock();
    for (int b = 16; b >= 0; --b) {
        sc.xA(s) = uint8_t((sc.xA(s) & ~1) | ((word >> b) & 1));
        sc.writeXA(s);
        clock();
    }
}

void ClearAssembledRegion(const CaptureArgs &a, Scope &sc, int32_t block) {
    const BufferTable table = BuildBufferTable(a, sc, false);
    // Starts 80 samples before the record but not below 0: a record start of 1000 and a block of
    // 500 clear 920 to 1499, a start of 50 clears from 0. The end is limited by the buffer size.
    const int64_t from = std::max<int64_t>(0, int64_t(sc.w(cw::RecordStart)) - 80);
    for (int ch = 0; ch < MergedChannels(a.model); ++ch) {
        const Buffer buf = table.channel(sc, ch);
        const int64_t to = std::min<int64_t>(buf.size, int64_t(sc.w(cw::RecordStart)) + block);
        if (buf && from < to)
            std::memset(buf.data + from, 0, size_t(to - from));
    }
}

void Arm(Scope &sc) {
    for (int s = 0; s < kSlots; ++s) {
        sc.x9(s) = uint8_t((sc.x9(s) & 0xFD) | 0x80);
        sc.writeX9(s);
        sc.x8(s) &= 0xF1;
        sc.writeX8(s);
        // Bit 1 is written low and then high. Merging the two writes would lose the edge when the
        // bit is already set.
        sc.xA(s) &= 0xFC;
        sc.writeXA(s);
        sc.xA(s) |= 2;
        sc.writeXA(s);
    }
}

void SetPollDeadline(const CaptureArgs &a, Scope &sc) {
    const uint32_t now = Tick();
    if (sc.e(st::FixedCount) == 1) {
        sc.w(cw::PollDeadline) = int32_t(now);
        return;
    }
    int64_t m = a.triggerPosition;
    // The position is converted to the interleaved sample count: 1000 becomes 2000 on double-rate
    // models and 500 on the others.
    if (sc.interleave())
        m = DoubleRate(a.model) ? 2 * m : m / 2;
    // A deadline further away than the wrap-safe half of the tick range is
    // limited to it.
    const double ms = std::trunc(TimebaseFactor(a.deadline, a.timebase) * double(m + 100) / 1e6);
    const int64_t wait = int64_t(std::clamp(ms, -2147483647.0, 2147483646.0));
    // The extra 1 makes up for the truncation above, so the wait is not cut short by part of a
    // millisecond. The sum is formed in 64 bits and then wrapped like the tick count.
    sc.w(cw::PollDeadline) = int32_t(uint32_t(int64_t(now) + 1 + wait));
}

} // namespace

// Shifts FrontA and FrontB out as one 16-bit word per slot, data on x8 bit 6 and clock on bit 4,
// skipping slots whose word equals the one noted as sent. The sent words are not updated here, so
// a caller has to note them after the call.
void ApplyChannelConfig(Scope &sc) {
    bool changed = false;
    for (int s = 0; s < kSlots; ++s) {
        const uint16_t word = uint16_t(sc.e(st::FrontA + s) << 8 | sc.e(st::FrontB + s));
        const uint16_t sent = uint16_t(sc.e(st::FrontASent + s) << 8 | sc.e(st::FrontBSent + s));
        if (word == sent)
            continue;
        changed = true;
        uint8_t &x8 = sc.x8(s);
        for (int b = 15; b >= 0; --b) {
            x8 &= ~0x50;
            if ((word >> b) & 1)
                x8 |= 0x40;
            sc.writeX8(s);
            x8 |= 0x10;
            sc.writeX8(s);
        }
    }
    sc.flush();
    // The settling time is spent only when a slot really received a new word.
    if (changed)
        DelayMs(50);
}

void RecordFrontEndSent(Scope &sc) {
    for (int s = 0; s < kSlots; ++s) {
        sc.e(st::FrontASent + s) = sc.e(st::FrontA + s);
        sc.e(st::FrontBSent + s) = sc.e(st::FrontB + s);
    }
}

void BuildChannelConfig(const CaptureArgs &a, Scope &sc) {
    for (int s = 0; s < kSlots; ++s) {
        uint8_t A = 0;
        uint8_t B = sc.interleave() ? 0x80 : 0x08;
        // Even and odd channels of a slot go through the map first; one without a valid range adds
        // no range bits.
        const int first = sc.map(2 * s), second = sc.map(2 * s + 1);
        if (const int r = a.range(first); r >= 0 && r <= 7) {
            B |= kFirstB[r];
            // Ranges up to 4 and ranges 5-7 set opposite bits in A, and the one that is not wanted
            // is cleared.
            A = r <= 4 ? uint8_t((A & ~0x20) | 0x40) : uint8_t((A & ~0x40) | 0x20);
        }
        if (const int r = a.range(second); r >= 0 && r <= 7) {
            B |= kSecondB[r];
            A = r <= 4 ? uint8_t((A & ~0x04) | 0x01) : uint8_t((A & ~0x01) | 0x04);
        }
        const int c1 = CaptureArgs::setting(a.coupling, first);
        const int c2 = CaptureArgs::setting(a.coupling, second);
        // Coupling comes after the range because code 2 also clears the range bits. For the first
        // channel at range 5, A is 0x20; code 1 makes it 0xA0, code 2 makes it 0x10.
        if (c1 == 2)
            A = uint8_t((A & 0x9F) | 0x10);
        else if (c1 == 1)
            A |= 0x80;
        if (c2 == 2)
            A = uint8_t((A & 0xFA) | 0x08);
        else if (c2 == 1)
            A |= 0x02;
        sc.e(st::FrontA + s) = A;
        sc.e(st::FrontB + s) = B;
    }
    ApplyChannelConfig(sc);
    // Noting the words before ApplyChannelConfig would make them compare equal, and nothing would
    // be sent.
    RecordFrontEndSent(sc);
}

// Turns position v into the offset DAC word for index k, 0 to 15. Indexes k and k + 8 share a DAC
// word but not a correction: k = 11 writes OffsetDac1 + 1 just as k = 3 does, but is trimmed by
// Correction + 13 and not by Correction + 9.
void ComputeOffsetDac(const CaptureArgs &a, Scope &sc, int32_t v, int k) {
    const int channel = k < 8 ? k : k - 8;
    const int half = k % 2;
    // Doubling v lets one unit of correction move the offset by half a position.
    int64_t x = 2 * int64_t(v) + sc.w(cw::Correction + k / 2 + 8 * half);
    const bool negative = x < 0;
    x = (negative ? -x : x) * 102;
    // Stays 0 for ranges that set no divider; BuildCorrectionTable picks its nominal span by this
    // value.
    sc.e(st::Divider + channel) = 0;
    int64_t base = 0;
    // The range sets scale and base. Position 128 without trim gives x = 26112, so the word is 291
    // - 85 = 206 for ranges 0 and 1, 583 - 170 = 413 for 2 and 5, and 1166 - 341 = 825 for the
    // rest.
    switch (a.range(sc.map(channel))) {
    case 0:
    case 1:
        sc.e(st::Divider + channel) = a.range(sc.map(channel)) == 0 ? 10 : 20;
        x /= 306;
        base = 291;
        break;
    case 2:
        sc.e(st::Divider + channel) = 50;
        x /= 153;
        base = 583;
        break;
    case 5:
        x /= 153;
        base = 583;
        break;
    case 3:
    case 4:
    case 6:
    case 7:
        x = 4 * x / 306;
        base = 1166;
        break;
    default:
        // No range for this volts code and decade: the DAC word stays.
        return;
    }
    // Higher positions lower the word, down to 0; negative ones go above the base and are limited
    // to 4095.
    const int32_t dac = LimitDac(negative ? base + x : (base < x ? 0 : base - x));
    const int slot = k < 8 ? k / 2 : (k % 8) / 2;
    sc.w((half ? cw::OffsetDac1 : cw::OffsetDac0) + slot) = dac;
}

void LoadLevelDacs(Scope &sc, const uint8_t levels[4]) {
    // Level 80 is full scale: 40 gives 2047, and anything above 80 is held at 4095.
    for (int s = 0; s < kSlots; ++s)
        sc.w(cw::LevelDac + s) = LimitDac(int64_t(levels[s]) * 4095 / 80);
    for (int s = 0; s < kSlots; ++s) {
        // The three words of a slot form one frame, so their order is fixed and a new offset
        // resends the level too. SendDacWord keeps x8 bit 7 low; raising it below ends the frame.
        SendDacWord(sc, s, sc.w(cw::LevelDac + s));
        SendDacWord(sc, s, sc.w(cw::OffsetDac0 + s));
        SendDacWord(sc, s, sc.w(cw::OffsetDac1 + s));
        sc.x8(s) &= 0x7F;
        sc.writeX8(s);
        sc.x8(s) |= 0x80;
        sc.writeX8(s);
    }
}

void LoadTriggerCount(Scope &sc, uint32_t word, int s) {
    // ShiftOut17 overwrites control bits in these bytes, including xA of slot 0 when s is another
    // slot, so they are saved here and written back at the end.
    const uint8_t savedXA = sc.xA(s), savedX9 = sc.x9(s), savedX7 = sc.x7(s), savedXA0 = sc.xA(0);
    sc.x7(s) |= 1;
    word &= 0xFFFF;
    // Bit 16, the first one sent, marks a fixed count and is left out while calibrating.
    if (sc.e(st::FixedCount) == 1 && !sc.calibrating())
        word |= 0x10000;
    sc.x9(s) &= 0x7F;
    ShiftOut17(sc, word, s);
    sc.x9(s) |= 0x80;
    sc.writeX9(s);
    sc.x9(s) = savedX9 | 0x80;
    sc.writeX9(s);
    sc.xA(s) = savedXA;
    sc.writeXA(s);
    sc.x7(s) = savedX7;
    sc.writeX7(s);
    sc.xA(0) = savedXA0;
    sc.writeXA(0);
}

void SetupTrigger(const CaptureArgs &a, Scope &sc) {
    LoadTriggerCount(sc, 0, 0);
    for (int s = 0; s < kSlots; ++s)
        sc.xA(s) &= ~0xC0;
    const int t = a.source / 2;
    if (a.channelSource()) {
        // For source 5 slots 0, 1 and 3 get both bits, and slot 2 gets bit 6 alone because the
        // channel is odd.
        for (int s = 0; s < kSlots; ++s)
            if (s != t)
                sc.xA(s) |= 0xC0;
        if (a.source & 1)
            sc.xA(t) |= 0x40;
    } else if (a.logicSource()) {
        for (int s = 0; s < kSlots; ++s)
            sc.xA(s) |= 0x80;
    }
    for (int s = 0; s < kSlots; ++s)
        sc.writeXA(s);
    const uint8_t slope = a.slopeOfSource();
    if (a.channelSource()) {
        uint32_t word = uint32_t(a.level()) * 256 + 0xFF;
        // At these codes the lowest bit of both bytes is dropped: level 129 gives 0x81FF and then
        // 0x80FE.
        if (a.timebase <= 10)
            word &= 0xFEFE;
        sc.x9(t) = slope == 0 ? uint8_t((sc.x9(t) & 0xFB) | 0x08) : uint8_t((sc.x9(t) & 0xF7) | 0x04);
        LoadTriggerCount(sc, word, t);
    } else if (a.logicSource()) {
        for (int u = 0; u < kSlots; ++u) {
            // A set mask bit takes its line out of the comparison. Mask 0xF0 with pattern 0x35
            // leaves 0x0F to compare, and the word is 0x050F.
            const uint8_t care = uint8_t(~a.mask[u]);
            const uint32_t word = uint32_t(a.pattern[u] & care) << 8 | care;
            sc.x9(u) = uint8_t((sc.x9(u) & 0xF3) | 0x80 | (slope ? 0x0C : 0));
            sc.writeX9(u);
            LoadTriggerCount(sc, word, u);
        }
    }
}

void SetSampleCounter(uint8_t model, uint8_t code, int32_t position, uint8_t counterMode, Scope &sc) {
    const bool il = sc.interleave();
    // A fixed count outside calibration sends the position as it is, without scaling or mode bits.
    uint32_t w = uint32_t(position);
    if (!(sc.e(st::FixedCount) == 1 && !sc.calibrating())) {
        const int r = DoubleRate(model) ? 1 : 0;
        int64_t q = position;
        if (r)
            q *= il ? 4 : 2;
        int d = code <= 7 ? kDivisor[r][code] : 1;
        if (il) {
            if (sc.e(st::FixedCount) != 1)
                q /= 2;
            if (code <= 7)
                d = kInterleavedDivisor[r][code];
        }
        uint32_t v = uint32_t(q) / uint32_t(d);
        if (model == 38 && counterMode == 9)
            v += 0x80000;
        v += il ? 90 : 60;
        // Worked for position 1000 at code 5 on a single-rate model other than 27, without
        // interleave or a special counter mode: 1000 / 4 + 60 = 310, / 4 = 77, / 2 = 38. ORed with
        // high, the 15 bits sent are 0x7FA6.
        w = (model == 34 || model == 38) && counterMode == 9 ? v / 16 : v / 4;
        uint32_t high = 0xFFFFFF00;
        if (model != 27) {
            w /= 2;
            high = 0xFFFFFF80;
        }
        // Both mode bits are cleared first so that a previous counter mode cannot leak into this
        // one. Mode 7 then sets the x7 bit, 8 sets both and 9 the x9 bit.
        for (int s = 0; s < kSlots; ++s) {
            sc.x7(s) &= ~1;
            sc.x9(s) &= ~0x10;
        }
        if (counterMode == 6 || counterMode == 7) {
            if (DoubleRate(model))
                high = 0xFFFFFF00;
            if (counterMode == 7) {
                for (int s = 0; s < kSlots; ++s)
                    sc.x7(s) |= 1;
                // The shift takes ones off the bottom of the filler and so leaves the count more
                // bits.
                high <<= 3;
            }
        } else if (counterMode == 8) {
            for (int s = 0; s < kSlots; ++s) {
                sc.x7(s) |= 1;
                sc.x9(s) |= 0x10;
            }
            high <<= 7;
        } else if (counterMode == 9) {
            high = 0;
            for (int s = 0; s < kSlots; ++s)
                sc.x9(s) |= 0x10;
        }
        w |= high;
    }
    for (int s = 0; s < kSlots; ++s) {
        sc.xA(s) |= 0x20;
        sc.writeXA(s);
        sc.writeX9(s);
        sc.writeX7(s);
    }
    const uint8_t savedX9 = sc.x9(0), savedXA = sc.xA(0);
    sc.x9(0) |= 0x62;
    sc.writeX9(0);
    sc.xA(0) = uint8_t((sc.xA(0) & 0xE4) | 4);
    sc.writeXA(0);
    for (int b = 14; b >= 0; --b) {
        sc.xA(0) = uint8_t((sc.xA(0) & ~1) | ((w >> b) & 1));
        sc.writeXA(0);
        sc.x9(0) &= ~1;
        sc.writeX9(0);
        sc.x9(0) |= 1;
        sc.writeX9(0);
    }
    sc.xA(0) &= ~1;
    sc.writeXA(0);
    sc.x9(0) |= 0x80;
    sc.writeX9(0);
    sc.x9(0) &= ~2;
    sc.writeX9(0);
    // These restored bytes reach the instrument in the loop below, which writes them with x9 bit 1
    // and xA bit 0 low.
    sc.x9(0) = savedX9 | 0x80;
    sc.xA(0) = savedXA;
    for (int s = 0; s < kSlots; ++s) {
        sc.x9(s) &= ~2;
        sc.writeX9(s);
        sc.xA(s) &= ~1;
        sc.writeXA(s);
    }
}

void StartAcquisition(const CaptureArgs &a, Scope &sc, int32_t length) {
    // A request is used up here and has to become the flag before CheckRecalibration looks at it.
    if (sc.e(st::CalRequest) == 1) {
        sc.e(st::CalFlag) = 1;
        sc.e(st::CalRequest) = 0;
    }
    const int32_t n = std::min(length, kMaxSamples);
    sc.w(cw::RecordLength) = n;
    const bool il = sc.interleave();
    const uint8_t code = a.timebase;
    const int32_t leadIn = LeadIn(a.model, code, il);
    const int32_t block = SampleBlock(a.model, n, il) + leadIn;
    sc.e(st::LeadIn) = leadIn > 0 ? 1 : 0;

    CheckRecalibration(a, sc);
    // This has to follow CheckRecalibration, which compares the timebase with CalTimebase; storing
    // the new code earlier would hide the change. Passes assembled so far are dropped because they
    // no longer belong to the same record.
    if ((sc.calibrating() || sc.e(st::RecordComplete) == 1 || code != sc.e(st::CalTimebase)) &&
        leadIn > 0) {
        sc.e(st::CalTimebase) = code;
        sc.e(st::Passes) = 0;
        std::memset(sc.state() + st::PassCounters, 0, st::PassCounterBytes);
        ClearAssembledRegion(a, sc, block);
    }
    BuildChannelConfig(a, sc);
    if (sc.calibrating()) {
        // Calibration runs at code 20 at the most, so code 25 calibrates at 20 and the real
        // timebase is set up afterwards.
        const uint8_t calCode = code <= 19 ? code : 20;
        SetupTimebase(a.model, sc, calCode);
        for (int s = 0; s < kSlots; ++s) {
            // Calibrate switches the inputs to coupling code 2 in FrontA, so the wanted settings
            // are kept aside and sent again afterwards.
            sc.e(st::FrontASaved + s) = sc.e(st::FrontA + s);
            sc.e(st::FrontBSaved + s) = sc.e(st::FrontB + s);
        }
        AutoCalibrate(a, sc, calCode);
        for (int s = 0; s < kSlots; ++s) {
            sc.e(st::FrontA + s) = sc.e(st::FrontASaved + s);
            sc.e(st::FrontB + s) = sc.e(st::FrontBSaved + s);
        }
        ApplyChannelConfig(sc);
    }
    SetupTimebase(a.model, sc, code);
    sc.e(st::InterleaveAtSetup) = sc.e(st::Interleave);

    for (int i = 0; i < 4; ++i) {
        const uint8_t m = sc.map(i);
        if (!a.vertical || m >= kChannelEntries)
            continue;
        // Inverts the low byte and shrinks its distance from 128. A value of 64 gives p = 191, 63
        // * 99 / 100 = 62 and position 190; a value of 200 gives p = 55, -71 and position 57.
        const int32_t p = (a.vertical[m] & 0xFF) ^ 0xFF;
        const int32_t e = p < 128 ? (p - 128) * 98 / 100 : (p - 128) * 99 / 100;
        ComputeOffsetDac(a, sc, e + 128, i);
    }
    LoadLevelDacs(sc, a.levelDac);
    SetupTrigger(a, sc);
    SetSampleCounter(a.model, code, a.triggerPosition, a.counterMode, sc);
    // The other slots take bits 4-6 of slot 0 as the timebase and counter setup left them, so this
    // comes after both. Arm writes the bytes out.
    sc.x9(2) = sc.x9(3) = sc.x9(0) & 0x70;
    sc.x9(1) = uint8_t((sc.x9(1) & 0x8F) | (sc.x9(0) & 0x70));
    Arm(sc);
    if (code == 36 || code == 37) {
        SetupTimebase(a.model, sc, 11);
        SetupTimebase(a.model, sc, code);
    }
    sc.flush();
    // Taken after the flush, so that the time spent sending the setup does not shorten the wait.
    SetPollDeadline(a, sc);
}

} // namespace scope
