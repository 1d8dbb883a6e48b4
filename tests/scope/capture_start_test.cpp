// capture: sample block, front-end words, DAC frames, trigger words, the
// sample counter, the arm and the poll deadline, as the instrument receives
// them.
#include "scope_fixture.h"

#include <algorithm>

using namespace scopetest;

namespace {

// Offset into the buffer of internal(0) that the clearing checks are measured from. A start also
// clears the 80 samples just before it.
constexpr int32_t kRecord = 525312;

// One row of the clearing test. The expected block leaves out the 80 samples before kRecord, so
// the test adds them to its count.
struct BlockCase {
    const char *name;
    uint8_t model;
    int32_t length;
    uint8_t timebase;
    bool interleave;
    int32_t block; // cleared samples from word 111 on; 0 = nothing cleared
};

// Each block is a size step plus a lead-in. The length rounds up to the step: 1,024 stays 1024,
// while 1,025 already takes 8192. At 9,000 the step depends on the model, 131072 for 28 and 65536
// for 42, and interleave doubles 1024 to 2048. The lead-in varies with timebase, model and
// interleave, from 80 up to 3200.
const BlockCase kBlocks[] = {
    {"1,024 samples", 28, 1024, 7, false, 1024 + 80},
    {"1,025 samples", 28, 1025, 7, false, 8192 + 80},
    {"9,000 samples", 28, 9000, 7, false, 131072 + 80},
    {"9,000 samples, double rate", 42, 9000, 7, false, 65536 + 200},
    {"200,000 samples", 28, 200000, 7, false, 262144 + 80},
    {"200,000 samples, double rate", 42, 200000, 7, false, 262144 + 200},
    {"fastest timebase", 28, 1024, 0, false, 1024 + 3200},
    {"timebase 3 has no lead-in", 28, 1024, 3, false, 0},
    {"timebase 3 interleaved", 28, 1024, 3, true, 2048 + 400},
    {"timebase 6 interleaved, double rate", 43, 1024, 6, true, 2048 + 160},
};

// The assembled equivalent-time region of the record's buffers is cleared
// over the block with its lead-in, and only over that.
TEST_F(ScopeTest, StartClearsTheAssembledRegionOverTheBlock) {
    for (const BlockCase &b : kBlocks) {
        SCOPED_TRACE(b.name);
        fresh(b.interleave);
        r.e(st::RecordComplete) = 1; // a finished record clears at the next start
        uint8_t *buf = r.internal(0);
        // The fill starts 120 samples before the first one that may be cleared and ends far beyond
        // the largest block (262344), so a clear that runs over at either end changes the count.
        std::fill(buf + kRecord - 200, buf + kRecord + 600000, 0xEE);
        Capture c(r);
        c.model = b.model;
        c.length = b.length;
        c.timebase = b.timebase;
        c.start();
        const auto cleared = std::count(buf + kRecord - 200, buf + kRecord + 600000, 0);
        // The count gives the extent and the four edge checks below give the position. For the
        // first row that is 1104 + 80 = 1184 zeros, from kRecord - 80 to kRecord + 1103.
        EXPECT_EQ(cleared, b.block ? b.block + 80 : 0);
        if (b.block) {
            EXPECT_EQ(buf[kRecord - 81], 0xEE);
            EXPECT_EQ(buf[kRecord - 80], 0);
            EXPECT_EQ(buf[kRecord + b.block - 1], 0);
            EXPECT_EQ(buf[kRecord + b.block], 0xEE);
            EXPECT_EQ(r.e(st::Passes), 0);
        }
    }
}

struct FrontEndCase {
    const char *name;
    uint8_t volts, decade, coupling;
    bool interleave;
    uint16_t word; // slot 0: byte A, byte B; channel 1 stays at volts code 3
};

// Coupling changes byte A alone: 0x41 becomes 0x11 for code 2 and 0xC1 for code 1. Interleave
// changes byte B alone, 0x2A to 0xA2. Decade 1 gives code 5 the byte A of range 3 (0x41 instead of
// 0x21) but leaves its byte B at 0x2C.
const FrontEndCase kFrontEnds[] = {
    {"range 3 on both", 3, 0, 0, false, 0x412A},
    {"range 0", 0, 0, 0, false, 0x412B},
    {"range 5", 5, 0, 0, false, 0x212C},
    {"range 7", 7, 0, 0, false, 0x2128},
    {"decade 1 shifts code 5 to range 2", 5, 1, 0, false, 0x412C},
    {"coupling 2 clears bits 5 and 6", 3, 0, 2, false, 0x112A},
    {"coupling 1", 3, 0, 1, false, 0xC12A},
    {"no range for code 9", 9, 0, 0, false, 0x0128},
    {"interleave", 3, 0, 0, true, 0x41A2},
};

TEST_F(ScopeTest, FrontEndWordsAreShiftedOnlyWhenTheyChange) {
    for (const FrontEndCase &f : kFrontEnds) {
        SCOPED_TRACE(f.name);
        fresh(f.interleave);
        Capture c(r);
        c.volts[0] = f.volts;
        c.decade[0] = f.decade;
        c.coupling[0] = f.coupling;
        // Clearing the log here makes the 16 bits counted below those of this start alone, that
        // is, exactly one word.
        sim->clearLog();
        c.start();
        EXPECT_EQ(sim->frontEnd(0), f.word);
        EXPECT_EQ(sim->received().frontEndBits[0], 16);
        EXPECT_EQ(r.e(131), f.word >> 8);
        EXPECT_EQ(r.e(135), f.word >> 8) << "recorded as sent";

        // The same settings again: no word is sent and there is no 50 ms wait.
        sim->clearLog();
        // The second start must find the recorded words equal to the new ones. If it sent a word
        // again, the wait would move the simulated clock by at least 50 ms.
        const uint32_t before = clock.now();
        c.start();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(sim->received().frontEndBits[s], 0);
        EXPECT_LT(clock.now() - before, 50u);
    }
}

// Offset DAC for range 3 at position v: 1166 - 4 * (2v * 102) / 306.
int32_t OffsetDac(int32_t v) { return 1166 - 4 * (2 * v * 102) / 306; }

TEST_F(ScopeTest, OffsetAndLevelDacFrames) {
    struct Case {
        int32_t vertical[2];
        uint8_t level;
        int32_t correction; // of half 0
        uint16_t offset0, offset1, levelWord;
    };
    // The product is formed before the division, so OffsetDac truncates once: position 128 gives
    // 104448 / 306 = 341 and the word 825. Position 253 gives 492 and position 3 gives 1158.
    // Levels scale so that 80 is full range: 40 * 4095 / 80 = 2047.
    const Case cases[] = {
        {{128, 128}, 40, 0, uint16_t(OffsetDac(128)), uint16_t(OffsetDac(128)), 2047},
        // Vertical 0 is position 253, 255 is position 3.
        {{0, 255}, 80, 0, uint16_t(OffsetDac(253)), uint16_t(OffsetDac(3)), 4095},
        {{128, 128}, 0, 0, uint16_t(OffsetDac(128)), uint16_t(OffsetDac(128)), 0},
        // DAC words never leave 12 bits: a level beyond 80, an offset far
        // below zero.
        {{128, 128}, 255, -20000, 4095, uint16_t(OffsetDac(128)), 4095},
    };
    // The corrections set below must reach the DAC unchanged, and a calibration inside the start
    // would trim them again.
    findUncalibrated();
    for (const Case &k : cases) {
        // The record is kept from case to case, so the correction is written each time, zero
        // included. Only half 0 gets it, which is why offset1 stays at its plain value in the last
        // case.
        r.w(cw::Correction) = k.correction;
        Capture c(r);
        c.vertical[0] = k.vertical[0];
        c.vertical[1] = k.vertical[1];
        c.dac[0] = k.level;
        sim->clearLog();
        c.start();
        const auto &frames = sim->received().dacFrames[0];
        // One frame has to carry both offsets and the level. A second frame would mean the start
        // sent them separately.
        ASSERT_EQ(frames.size(), 1u);
        EXPECT_EQ(frames[0].bits, 36);
        EXPECT_EQ(sim->offsetDac(0, 0), k.offset0);
        EXPECT_EQ(sim->offsetDac(0, 1), k.offset1);
        EXPECT_EQ(sim->levelDac(0), k.levelWord);
        EXPECT_EQ(r.w(cw::LevelDac), k.levelWord);
    }
}

// The checked slot follows from the source: channels 0 and 2 belong to slots 0 and 1, and channel
// 3 to slot 1 too. x9Bits is compared only for sources below 36, so its value in the logic rows
// has no effect.
struct TriggerCase {
    const char *name;
    uint8_t source, timebase, slope;
    bool fixedCount;
    int slot;          // slot whose trigger word is checked
    uint32_t word;     // 17 bits
    uint8_t xaBits[4]; // xA bits 7 and 6 of slots 0-3
    uint8_t x9Bits;    // x9 bits 3 and 2 of `slot`
};

const TriggerCase kTriggers[] = {
    {"channel 3, slope 0", 3, 20, 0, false, 1, 0x80FF, {0xC0, 0x40, 0xC0, 0xC0}, 0x08},
    {"channel 0, slope 1", 0, 20, 1, false, 0, 0x80FF, {0x00, 0xC0, 0xC0, 0xC0}, 0x04},
    {"fast timebase clears bit 0 of both bytes", 2, 5, 0, false, 1, 0x80FE, {0xC0, 0x00, 0xC0, 0xC0}, 0x08},
    {"fixed count sets bit 16", 0, 20, 0, true, 0, 0x180FF, {0x00, 0xC0, 0xC0, 0xC0}, 0x08},
    {"logic pattern of slot 0", 36, 20, 0, false, 0, 0x50F0, {0x80, 0x80, 0x80, 0x80}, 0x00},
    {"logic pattern of slot 2, slope 1", 37, 20, 1, false, 2, 0x0CCC, {0x80, 0x80, 0x80, 0x80}, 0x0C},
};

TEST_F(ScopeTest, TriggerWordsSourceBitsAndSlope) {
    for (const TriggerCase &t : kTriggers) {
        SCOPED_TRACE(t.name);
        fresh(false, t.fixedCount);
        Capture c(r);
        c.source = t.source;
        c.timebase = t.timebase;
        c.slope[t.source] = t.slope;
        // For logic sources the high byte is the pattern without its masked bits and the low byte
        // is the inverted mask. Slot 0: 0x5A and 0x0F give 0x50 and 0xF0. Slot 2: 0x3F and 0x33
        // give 0x0C and 0xCC. The masks are set for channel sources as well, whose words must
        // ignore them.
        c.pattern[0] = t.source >= 36 ? 0x5A : 0x80;
        c.mask[0] = 0x0F;
        c.pattern[2] = 0x3F;
        c.mask[2] = 0x33;
        sim->clearLog();
        c.start();
        const auto &words = sim->received().triggerWords[t.slot];
        ASSERT_FALSE(words.empty());
        // Slot 0 receives a clearing word before its real one, so the last word sent is the one
        // that counts.
        EXPECT_EQ(words.back().value, t.word);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(sim->reg(s, scopesim::XA) & 0xC0, t.xaBits[s]) << "slot " << s;
        if (t.source < 36) {
            EXPECT_EQ(sim->reg(t.slot, scopesim::X9) & 0x0C, t.x9Bits);
        }
        // Every start first clears the trigger count of slot 0.
        EXPECT_EQ(sim->received().triggerWords[0].front().value & 0xFFFF, 0u);
    }
}

struct CounterCase {
    const char *name;
    uint8_t model, timebase, mode;
    int32_t position;
    bool interleave, fixedCount;
    uint32_t word; // 15 bits
};

// At position 100, model 28 has 0x14 in the low bits for each mode listed, and the mode decides
// the bits above: 0x7F80 for 0, 0x7C00 for 7, 0x4000 for 8 and none for 9. Model 27 has 0x28,
// twice as much. With a fixed count the word is the position itself.
const CounterCase kCounters[] = {
    {"plain", 28, 20, 0, 100, false, false, 0x7F94},
    {"model 27 keeps the count whole", 27, 20, 0, 100, false, false, 0x7F28},
    {"mode 9 has no high bits", 28, 20, 9, 100, false, false, 0x0014},
    {"mode 9 of model 38", 38, 20, 9, 100, false, false, 0x4005},
    {"mode 8", 28, 20, 8, 100, false, false, 0x4014},
    {"mode 7", 28, 20, 7, 100, false, false, 0x7C14},
    {"double rate, fastest timebase", 42, 0, 0, 1000, false, false, 0x7F88},
    {"interleaved, fastest timebase", 28, 0, 0, 1000, true, false, 0x7F8C},
    {"fixed count takes the position", 28, 20, 0, 100, false, true, 100},
};

TEST_F(ScopeTest, SampleCounterWord) {
    for (const CounterCase &k : kCounters) {
        SCOPED_TRACE(k.name);
        fresh(k.interleave, k.fixedCount);
        Capture c(r);
        c.model = k.model;
        c.timebase = k.timebase;
        c.counterMode = k.mode;
        c.trigger = k.position;
        sim->clearLog();
        c.start();
        const auto &counters = sim->received().sampleCounters;
        ASSERT_EQ(counters.size(), 1u);
        EXPECT_EQ(counters[0].bits, 15);
        EXPECT_EQ(counters[0].value, k.word);
    }
}

TEST_F(ScopeTest, StartArmsTheInstrumentAndSendsEverythingInOneBatch) {
    // A calibration would read samples back and break the check that a start only writes.
    findUncalibrated();
    Capture c(r);
    sim->clearLog();
    c.start();
    EXPECT_EQ(sim->phase(), scopesim::Phase::PreTrigger);
    // Over USB nothing is read during a start: every write went out as pairs.
    const auto &requests = sim->received().requests;
    EXPECT_TRUE(std::none_of(requests.begin(), requests.end(), [](const scopesim::UsbRequest &q) {
        return q.kind != scopesim::UsbRequest::Kind::Write;
    }));
    for (uint32_t piece : sim->received().pairPieces)
        EXPECT_LE(piece, 64u);
    // All four slots must be armed, whichever one holds the trigger source.
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(sim->reg(s, scopesim::XA) & 0x03, 0x02) << "armed";
        EXPECT_EQ(sim->reg(s, scopesim::X9) & 0x82, 0x80);
    }
}

struct DeadlineCase {
    const char *name;
    uint8_t model, timebase, selector;
    int32_t position;
    bool interleave, fixedCount;
    uint32_t wait; // ms after the start's tick
};

// The wait is 1 ms plus the time for the position and 100 more samples, in whole milliseconds. Row
// one: (900 + 100) * 10 us = 10 ms, so 11. Interleave halves 900 to 450: 550 * 10 us = 5.5 ms, cut
// to 5, so 6. For double rate it becomes 1800: 19 ms, so 20. The position 999900 makes a round
// million samples, so nanoseconds per sample read directly as milliseconds. A fixed count has no
// wait at all, not even the 1 ms.
const DeadlineCase kDeadlines[] = {
    {"10 us per sample", 28, 20, 0, 900, false, false, 11},
    {"selector 2 polls at once", 28, 20, 2, 900, false, false, 1},
    {"fixed count", 28, 20, 0, 900, false, true, 0},
    {"interleave halves the position", 28, 20, 1, 900, true, false, 6},
    {"interleave doubles it for double rate", 42, 20, 1, 900, true, false, 20},
    {"4 ns", 28, 0, 0, 999900, false, false, 1 + 4},
    {"5 ns", 28, 10, 0, 999900, false, false, 1 + 5},
    {"10 ns", 28, 11, 0, 999900, false, false, 1 + 10},
    {"20 ns", 28, 12, 0, 999900, false, false, 1 + 20},
    {"1 s", 28, 35, 0, 999900, false, false, 1 + 1000000000},
    {"special code 36", 28, 36, 0, 999900, false, false, 1 + 10000},
    {"unknown code", 28, 40, 0, 999900, false, false, 1 + 10},
};

TEST_F(ScopeTest, PollDeadline) {
    for (const DeadlineCase &d : kDeadlines) {
        SCOPED_TRACE(d.name);
        fresh(d.interleave, d.fixedCount);
        Capture c(r);
        c.model = d.model;
        c.timebase = d.timebase;
        c.deadline = d.selector;
        c.trigger = d.position;
        c.start(); // sends the front end, with its wait
        // With the clock held still, the tick read here is also the one the second start sees, so
        // the deadline can be compared exactly. That start repeats the same settings and so has no
        // front-end wait to move the clock.
        clock.setStep(0);
        const uint32_t now = clock.now();
        c.start();
        // The clock is shared by all cases, so it has to run again before the next one.
        clock.setStep(1);
        EXPECT_EQ(uint32_t(r.w(cw::PollDeadline)), now + d.wait);
    }
}

} // namespace
