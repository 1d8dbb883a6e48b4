/*
 * Decides when the analog front end is due for calibration and carries it out. CheckRecalibration
 * raises or clears the flag; while it is set, StartAcquisition calls AutoCalibrate, which trims
 * the offsets until captures at position 128 average near 128, captures again at 234 and 21, and
 * turns the three sets of sums into 16 lookup tables. The steps work through shared state: a
 * capture leaves its sums, AdjustOffset moves the correction words from them, and ComputeOffsetDac
 * reads those words for the next DAC load. Sums that are still needed must be copied away before
 * the next capture replaces them.
 */
#include "calibration.h"

#include "capture_start.h"
#include "detection.h"
#include "readout.h"

#include <algorithm>
#include <cstdlib>

namespace scope {
namespace {

constexpr uint32_t kRecalibrateAfterMs = 600000;
constexpr int kCorrectionWords = 16; // 93-108
constexpr int32_t kCalibrationLength = 1023;

// Again means the means were off and new offset DAC words are already loaded, so another capture
// can show their effect.
enum class Step { InRange, Again, Failed };

uint8_t VoltsAt(const CaptureArgs &a, Scope &sc, int i) {
    const int v = CaptureArgs::setting(a.volts, sc.map(i));
    return v < 0 ? 0 : uint8_t(v);
}

void RememberSettings(const CaptureArgs &a, Scope &sc) {
    for (int i = 0; i < 8; ++i)
        sc.e(st::CalVolts + i) = VoltsAt(a, sc, i);
    sc.e(st::CalTimebase) = a.timebase;
}

// Offset DACs of indexes first..first+7 at position v, loaded and settled.
void LoadOffsets(const CaptureArgs &a, Scope &sc, int32_t v, int first) {
    // Indexes 8-15 end in the same DAC words as 0-7 but take their trim from the second set of
    // correction words.
    for (int k = first; k < first + 8; ++k)
        ComputeOffsetDac(a, sc, v, k);
    LoadLevelDacs(sc, a.levelDac);
    sc.flush();
    DelayMs(50);
}

bool PrinterPortAnswers(Scope &sc) {
    // Status bit 0x80 has to follow xA bit 0x40 inverted, ten rounds in a row; a line stuck at
    // either level fails in the first round.
    for (int round = 0; round < 10; ++round) {
        sc.xA(0) |= 0x42;
        sc.writeXA(0);
        sc.out(cw::DataPort, 0);
        if (sc.in(cw::StatusPort) & 0x80)
            return false;
        sc.xA(0) &= ~0x40;
        sc.writeXA(0);
        sc.out(cw::DataPort, 0);
        if (!(sc.in(cw::StatusPort) & 0x80))
            return false;
    }
    return true;
}

Step CalibrationStep(const CaptureArgs &a, Scope &sc, uint8_t code) {
    if (!CalibrationCapture(a, sc, code))
        return Step::Failed;
    const bool il = sc.interleave();
    for (int s = 0; s < kSlots; ++s) {
        // With interleave the four sums of a slot go into one correction, that of half 0.
        if (il)
            AdjustOffset(sc, int64_t(sc.sum(s, 0, 0)) + sc.sum(s, 0, 1) + sc.sum(s, 1, 0) + sc.sum(s, 1, 1), s, 0);
        else
            for (int h = 0; h < 2; ++h)
                AdjustOffset(sc, int64_t(sc.sum(s, h, 0)) + sc.sum(s, h, 1), s, h);
    }
    bool inRange = true;
    for (int s = 0; s < kSlots; ++s)
        for (int h = 0; h < (il ? 1 : 2); ++h) {
            // These sums were taken before the adjustment above, so even an InRange result leaves
            // correction words that the DACs have not received yet.
            const int32_t mean = sc.sum(s, h, 2) / 502;
            inRange = inRange && mean >= 126 && mean <= 130;
        }
    if (inRange)
        return Step::InRange;
    for (int k = 0; k < 8; ++k)
        ComputeOffsetDac(a, sc, 128, k);
    LoadLevelDacs(sc, a.levelDac);
    return Step::Again;
}

void CopyWords(Scope &sc, int from, int to, int count) {
    for (int i = 0; i < count; ++i)
        sc.w(to + i) = sc.w(from + i);
}

bool Calibrate(const CaptureArgs &a, Scope &sc, uint8_t code) {
    for (int s = 0; s < kSlots; ++s) {
        sc.w(cw::Correction + s) = 0;
        sc.w(cw::Correction + 8 + s) = 0;
    }
    // Both inputs of every slot to coupling code 2.
    for (int s = 0; s < kSlots; ++s)
        sc.e(st::FrontA + s) &= 0x18;
    ApplyChannelConfig(sc);
    sc.flush();
    DelayMs(10);
    for (int s = 0; s < kSlots; ++s)
        sc.e(st::FrontA + s) |= 0x18;
    ApplyChannelConfig(sc);
    // ApplyChannelConfig does not record what it sent. Without this, the restored settings in
    // StartAcquisition would equal the words noted before the calibration, nothing would be sent,
    // and the inputs would stay on coupling code 2.
    for (int s = 0; s < kSlots; ++s)
        sc.e(st::FrontASent + s) = sc.e(st::FrontA + s);

    LoadOffsets(a, sc, 128, 0);
    Step step = Step::Again;
    // Means still out of range after five passes are accepted; a failed capture is what ends the
    // calibration.
    for (int pass = 0; pass < 5 && step == Step::Again; ++pass)
        step = CalibrationStep(a, sc, code);
    if (step == Step::Failed)
        return false;
    // The last pass changed the trim after its capture, so the DACs are loaded again and the mid
    // sums taken afresh.
    LoadOffsets(a, sc, 128, 0);
    if (CalibrationStep(a, sc, code) == Step::Failed)
        return false;
    // Indexes 8-15 read correction words 4-7 and 12-15, so the finished trim must be there before
    // LoadOffsets runs with first = 8.
    CopyWords(sc, cw::Correction, cw::Correction + 4, 4);
    CopyWords(sc, cw::Correction + 8, cw::Correction + 12, 4);
    CopyWords(sc, cw::Sums, cw::MidSums, cw::SumWords);

    LoadOffsets(a, sc, 234, 8);
    if (!CalibrationCapture(a, sc, code))
        return false;
    CopyWords(sc, cw::Sums, cw::HighSums, cw::SumWords);
    LoadOffsets(a, sc, 21, 8);
    return CalibrationCapture(a, sc, code);
}

} // namespace

void CheckRecalibration(const CaptureArgs &a, Scope &sc) {
    if (sc.e(st::CalInhibit) == 1) {
        sc.e(st::CalFlag) = 0;
        return;
    }
    const uint32_t now = Tick();
    if (sc.e(st::CalMarker) == 0x55) {
        // Unsigned subtraction keeps the age right when the tick count wraps: last 0xFFFFFF00 and
        // now 0x100 give 512 ms.
        bool due = uint32_t(now - uint32_t(sc.w(cw::LastCalibration))) >= kRecalibrateAfterMs;
        for (int i = 0; i < 8; ++i)
            due = due || VoltsAt(a, sc, i) != sc.e(st::CalVolts + i);
        const uint8_t last = sc.e(st::CalTimebase);
        // Codes 0-7 count as one group: going from 3 to 6 is not due, from 6 to 9 is.
        due = due || (a.timebase != last && !(a.timebase <= 7 && last <= 7));
        due = due || sc.e(st::InterleaveAtSetup) != sc.e(st::Interleave);
        if (due)
            sc.e(st::CalFlag) |= 1;
        // The flag may already be 1 from a request taken over in StartAcquisition, so the flag is
        // tested here and not due.
        if (sc.e(st::CalFlag) != 1)
            return;
        RememberSettings(a, sc);
    } else {
        sc.e(st::CalFlag) = 1;
        RememberSettings(a, sc);
        sc.e(st::InterleaveAtSetup) = sc.e(st::Interleave);
        sc.e(st::CalMarker) = 0x55;
    }
    sc.w(cw::LastCalibration) = int32_t(now);
}

void AutoCalibrate(const CaptureArgs &a, Scope &sc, uint8_t code) {
    int32_t before[kCorrectionWords];
    for (int i = 0; i < kCorrectionWords; ++i)
        before[i] = sc.w(cw::Correction + i);
    if (!Calibrate(a, sc, code)) {
        for (int i = 0; i < kCorrectionWords; ++i)
            sc.w(cw::Correction + i) = before[i];
        // Without the marker the next CheckRecalibration takes its first-time branch, so a failed
        // calibration is tried again at the next start unless it is inhibited.
        sc.e(st::CalMarker) = 0;
        sc.e(st::CalFlag) = 0;
        return;
    }
    // Both halves of an interleaved slot build their tables from the divider of the even channel.
    if (sc.interleave())
        for (int i = 0; i < 8; i += 2)
            sc.e(st::Divider + i + 1) = sc.e(st::Divider + i);
    for (int j = 0; j < 16; ++j) {
        // Sums lie in blocks of 24 words: 6 per slot, 3 per half, the third being the center sum.
        // For j = 6 that is slot 1, half 1, so e is Sums + 9 and c is Sums + 11.
        const int slot = j / 4, half = (j / 2) % 2;
        const int e = cw::Sums + 6 * slot + 3 * half + j % 2;
        const int c = cw::Sums + 6 * slot + 3 * half + 2;
        const int64_t mid = (int64_t(sc.w(e)) + sc.w(e + 24) + sc.w(e + 48)) / 3;
        const int64_t span = int64_t(sc.w(e)) - sc.w(e + 48);
        const int64_t center = (int64_t(sc.w(c)) + sc.w(c + 24) + sc.w(c + 48)) / 3;
        BuildCorrectionTable(sc, st::Tables + st::TableBytes * j, mid, span, center,
                             sc.e(st::Divider + 2 * slot + half));
        // BuildCorrectionTable writes its gain to the first two Gain words, so these tables set
        // theirs aside before the next call: j = 5 goes to Gain + 6 and + 7.
        if (j == 1 || j == 3 || j == 5 || j == 7)
            CopyWords(sc, cw::Gain, cw::Gain + 2 + (j - 1), 2);
    }
    sc.e(st::CalFlag) = 0;
}

bool CalibrationCapture(const CaptureArgs &a, Scope &sc, uint8_t code) {
    const BufferTable table = InternalBufferTable(sc);
    sc.e(st::CalSavedXA) = sc.xA(0);
    sc.e(st::CalSavedX9) = sc.x9(0);
    sc.x9(0) |= 1;
    sc.writeX9(0);
    sc.xA(0) &= ~1;
    sc.writeXA(0);
    const bool present = sc.usb() ? DetectChannelCount(sc) != 0 : PrinterPortAnswers(sc);
    bool read = false;
    if (present) {
        for (int s = 1; s < kSlots; ++s)
            sc.x9(s) = sc.x9(0);
        LoadTriggerCount(sc, 0, 0);
        SetSampleCounter(a.model, code, -kCalibrationLength, a.counterMode, sc);
        sc.xA(0) &= ~1;
        sc.writeXA(0);
        sc.x9(0) |= 0x80;
        sc.writeX9(0);
        for (int s = 0; s < kSlots; ++s) {
            sc.x7(s) &= ~1;
            sc.writeX7(s);
            sc.x9(s) &= ~0x10;
            sc.writeX9(s);
            sc.x9(s) = uint8_t((sc.x9(s) & 0xFD) | 0x80);
            sc.writeX9(s);
            sc.x8(s) &= 0xF1;
            sc.writeX8(s);
            sc.x8(s) &= ~4;
            sc.writeX8(s);
            sc.xA(s) &= 0xFC;
            sc.writeXA(s);
            sc.xA(s) |= 2;
            sc.writeXA(s);
        }
        sc.xA(0) |= 1;
        sc.writeXA(0);
        sc.x9(0) &= 0x7F; // forced trigger
        sc.writeX9(0);

        sc.xA(0) |= 1;
        sc.x9(0) &= ~1;
        sc.writeXA(0);
        sc.writeX9(0);
        sc.w(cw::CalDeadline) = int32_t(Tick() + 500);
        for (;;) {
            sc.in(cw::StatusPort);
            if (sc.in(cw::StatusPort) & 0x80) {
                sc.in(cw::StatusPort);
                ReadChannels(a, sc, kCalibrationLength, code, table);
                read = true;
                break;
            }
            // The signed difference holds across a wrap of the tick count. The status is tested
            // first, so a capture that ended just in time is still read.
            if (int32_t(Tick() - uint32_t(sc.w(cw::CalDeadline))) > 0)
                break;
        }
    }
    sc.xA(0) = sc.e(st::CalSavedXA);
    sc.x9(0) = sc.e(st::CalSavedX9);
    sc.writeXA(0);
    sc.writeX9(0);
    return read;
}

void AdjustOffset(Scope &sc, int64_t sum, int slot, int half) {
    const int64_t unit = sc.interleave() ? 1004 : 502;
    // q is twice the mean, rounded, so 256 stands for 128. A sum of 129,516 over 502 gives 258 and
    // raises the correction by 2, which ComputeOffsetDac counts as one position.
    const int64_t q = sum / unit + (sum % unit >= unit / 2 + 1 ? 1 : 0);
    if (q != 256)
        sc.w(cw::Correction + slot + 8 * half) += int32_t(q - 256);
}

void BuildCorrectionTable(Scope &sc, int element, int64_t mid, int64_t span, int64_t center,
                          uint8_t divider) {
    // A zero span leaves the table and the gain words as they were.
    if (span == 0)
        return;
    // The mean distance between the outer captures, limited to 206-222: a span of 106,926 gives
    // 213. A negative span turns into a huge unsigned value and ends at 222.
    const int64_t g = std::clamp<int64_t>(uint32_t(int32_t(span)) / 502u, 206, 222);
    const int64_t n = divider == 10 || divider == 20 ? 221 : divider == 50 ? 218 : 217;
    sc.w(cw::Gain) = sc.w(cw::Gain + 1) = int32_t(g / n);
    int t[256];
    for (int i = 0; i < 256; ++i) {
        if (sc.e(st::CorrectionEnable) == 0)
            t[i] = i;
        else if (i < 128)
            t[i] = int(std::max<int64_t>(0, 128 - (128 - i) * n / g));
        else
            t[i] = int(std::min<int64_t>(255, (i - 128) * n / g + 128));
    }
    const int64_t diff = center - mid;
    int64_t shift = diff / 502;
    // Rounds to the nearest step in both directions: a diff of -760 gives -1 with remainder 258,
    // hence -2.
    if (std::llabs(diff) % 502 > 251)
        shift += diff < 0 ? -1 : 1;
    uint8_t *table = sc.state() + element;
    for (int i = 0; i < 256; ++i) {
        const int64_t v = t[i] + shift;
        if (v >= 0 && v <= 255)
            table[i] = uint8_t(v < 3 ? 3 : v >= 254 ? 253 : v);
        else
            table[i] = shift < 1 ? 3 : 253;
    }
    table[1] = uint8_t((table[0] + table[2]) / 2);
    table[254] = uint8_t((table[255] + table[253]) / 2);
    table[127] = uint8_t((table[126] + table[128]) / 2);
    table[129] = uint8_t((table[130] + table[128]) / 2);
}

} // namespace scope
