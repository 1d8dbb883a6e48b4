// EndCapture: reading slot by slot, half by half and ADC phase by phase
// through the correction tables, interleave merge, logic lines, and the
// trigger crossings that set the display offsets.
#include "scope_fixture.h"

#include <algorithm>

using namespace scopetest;

namespace {

class ReadoutTest : public ScopeTest {
protected:
    // Every correction table maps every byte to `value(slot, half, phase)`.
    template <class F>
    void constantTables(F value) {
        for (int s = 0; s < 4; ++s)
            for (int h = 0; h < 2; ++h)
                for (int p = 0; p < 2; ++p)
                    std::fill_n(r.table(s, h, p), 256, value(s, h, p));
    }
    // One capture, completed and read out.
    void readOut(Capture &c) {
        c.start();
        ASSERT_EQ(c.settle(), 6);
        c.end();
    }
};

struct ShiftCase {
    const char *name;
    uint8_t timebase;
    int phase0, phase1; // first buffer position of each ADC phase
};

TEST_F(ReadoutTest, EachPhaseGoesThroughItsOwnTableAtItsOwnShift) {
    const ShiftCase cases[] = {
        {"default", 20, 0, 1},
        {"timebases 11 to 15", 12, 3, 2},
        {"special timebase 36", 36, 3, 2},
    };
    for (const ShiftCase &k : cases) {
        SCOPED_TRACE(k.name);
        r = Records{};
        findUncalibrated();
        constantTables([](int, int h, int p) { return uint8_t(50 + 20 * h + 10 * p); });
        Capture c(r);
        c.timebase = k.timebase;
        readOut(c);
        for (int j = 10; j < 400; ++j) {
            ASSERT_EQ(c.channel[0][size_t(k.phase0 + 2 * j)], 50) << j;
            ASSERT_EQ(c.channel[0][size_t(k.phase1 + 2 * j)], 60) << j;
            ASSERT_EQ(c.channel[1][size_t(k.phase0 + 2 * j)], 70) << j;
            ASSERT_EQ(c.channel[1][size_t(k.phase1 + 2 * j)], 80) << j;
        }
        EXPECT_EQ(c.channel[0][1024 + 8], 0) << "one block of 1,024 samples";
        EXPECT_EQ(r.e(1004), k.phase0);
        EXPECT_EQ(r.w(cw::Sums), 0) << "a normal read keeps no sums";
    }
}

TEST_F(ReadoutTest, InterleavedHalvesAlternateInTheFirstBuffer) {
    struct Case {
        const char *name;
        uint8_t options; // model 28 or 42
        uint8_t first, second;
    };
    const Case cases[] = {
        {"second half first", 0x1, 90, 40},
        {"double rate above timebase 10: first half first", 0x2, 40, 90},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        use({.options = k.options});
        r = Records{};
        findUncalibrated();
        r.e(st::Interleave) = 1;
        constantTables([](int, int h, int) { return uint8_t(h ? 90 : 40); });
        sim->setLogic(0, 0, std::vector<uint8_t>(2048, 0x11));
        sim->setLogic(0, 1, std::vector<uint8_t>(2048, 0x22));
        Capture c(r);
        c.model = r.e(st::Model);
        readOut(c);
        for (int j = 10; j < 1000; ++j) {
            ASSERT_EQ(c.channel[0][size_t(2 * j)], k.first) << j;
            ASSERT_EQ(c.channel[0][size_t(2 * j + 1)], k.second) << j;
        }
        // Each logic byte doubled to the interleaved rate.
        EXPECT_EQ(c.logic[0][20], c.logic[0][21]);
        EXPECT_NE(c.logic[0][20], 0);
    }
}

TEST_F(ReadoutTest, LogicPhasesAtTheirShifts) {
    findUncalibrated();
    sim->setLogic(0, 0, std::vector<uint8_t>(2048, 0x11));
    sim->setLogic(0, 1, std::vector<uint8_t>(2048, 0x22));
    Capture c(r);
    c.logic[0].assign(c.logic[0].size(), 0xEE);
    readOut(c);
    // Timebase 20: phase 0 at sample - 3 (odd positions), phase 1 at - 2.
    EXPECT_EQ(c.logic[0][0], 0x22);
    EXPECT_EQ(c.logic[0][1], 0x11);
    EXPECT_EQ(c.logic[0][1019], 0x11);
    EXPECT_EQ(c.logic[0][1020], 0x22);
    EXPECT_EQ(c.logic[0][1021], 0xEE) << "512 samples per phase";
}

TEST_F(ReadoutTest, StreamsNotEnabledAndPlacesWithoutBuffersAreLeftAlone) {
    findUncalibrated();
    r.identityTables();
    Capture c(r);
    c.enables[1] = 0; // slot 0, half 1
    c.channel[1].assign(c.channel[1].size(), 0xEE);
    c.start();
    ASSERT_EQ(c.settle(), 6);
    sim->clearLog();
    c.end();
    EXPECT_EQ(c.channel[1][100], 0xEE);
    EXPECT_EQ(sim->received().bulkChunks.size(), 4u) << "two ADC phases and two logic phases";

    // Channel 2's map names no place, the eight-channel code reads slots
    // whose channels have no buffers: nothing but the buffers given is written.
    use({.slots = {true, true, true, true}});
    r = Records{};
    findUncalibrated();
    r.identityTables();
    r.e(st::ChannelMap + 2) = 12;
    Capture eight(r);
    eight.model = 31;
    eight.channel[2].assign(eight.channel[2].size(), 0xEE);
    eight.start();
    ASSERT_EQ(eight.settle(), 6);
    sim->clearLog();
    eight.end();
    EXPECT_EQ(sim->received().bulkChunks.size(), 4u * 6);
    EXPECT_EQ(eight.channel[2][100], 0xEE);
    EXPECT_EQ(eight.channel[3][100], 128) << "channel 3 read through the identity table";
}

// Samples of a half: `value` on [from, to), else `rest`.
std::vector<uint8_t> Segments(std::initializer_list<std::array<int, 3>> segments, uint8_t rest) {
    std::vector<uint8_t> v(2048, rest);
    for (const auto &s : segments)
        std::fill(v.begin() + s[0], v.begin() + s[1], uint8_t(s[2]));
    return v;
}

struct CrossingCase {
    const char *name;
    std::vector<uint8_t> signal;
    uint8_t source, slope;
    bool fixedCount;
    int count;                 // crossings recorded
    std::vector<int32_t> at;   // their positions
    int32_t display;
    int fine;                  // fine offset of the first, -1 unchecked
};

TEST_F(ReadoutTest, TriggerCrossingsSetTheDisplayOffsets) {
    // Trigger position 100, level 128.
    const CrossingCase cases[] = {
        {"falling edge 40 samples on", Segments({{0, 140, 200}}, 56), 0, 0, false, 1, {140}, 39, 39},
        {"rising edge, slope 1", Segments({{0, 150, 56}}, 200), 0, 1, false, 1, {150}, 49, 40},
        {"a crossing too close is passed over for the next", Segments({{0, 108, 200}, {200, 300, 200}}, 56),
         0, 0, false, 2, {108, 300}, 15, -1},
        {"only a close crossing", Segments({{0, 103, 200}}, 56), 0, 0, false, 1, {103}, 10, -1},
        {"fixed count", Segments({{0, 140, 200}}, 56), 0, 0, true, 1, {140}, 10, -1},
        {"no crossing", Segments({}, 200), 0, 0, false, 0, {}, 10, -1},
        {"a source outside the valid set", Segments({{0, 140, 200}}, 56), 20, 0, false, 0, {}, 10, -1},
        // The crossing comes only after 250 samples: the lowest of the first
        // 250 samples places the display instead.
        {"late crossing, lowest sample taken", Segments({{100, 400, 60}, {150, 151, 40}, {400, 450, 200}}, 56),
         0, 0, false, 2, {150, 150}, 49, -1},
        {"late crossing, lowest sample close by", Segments({{100, 400, 60}, {108, 109, 40}, {400, 450, 200}}, 56),
         0, 0, false, 2, {108, 108}, 20, -1},
    };
    for (const CrossingCase &k : cases) {
        SCOPED_TRACE(k.name);
        fresh(false, k.fixedCount);
        r.identityTables();
        r.e(st::CrossingCount) = 77;
        sim->setSignal(0, 0, k.signal);
        Capture c(r);
        c.source = k.source;
        c.slope[k.source] = k.slope;
        readOut(c);
        EXPECT_EQ(r.e(st::CrossingCount), k.count);
        for (size_t i = 0; i < k.at.size(); ++i)
            EXPECT_EQ(r.w(cw::CrossingPositions + int(i)), k.at[i]);
        if (k.fine >= 0) {
            EXPECT_EQ(r.e(st::Crossings), k.fine);
        }
        for (int e : {0, 3, 7, 36, 39})
            EXPECT_EQ(c.offsets[size_t(e)], k.display) << "element " << e;
        EXPECT_EQ(c.offsets[8], 0);
    }
}

TEST_F(ReadoutTest, LogicTriggerPlacesTheDisplayAtThePattern) {
    struct Case {
        uint8_t slope;
        int32_t display;
    };
    for (const Case k : {Case{0, 50}, Case{1, 15}}) {
        r = Records{};
        findUncalibrated();
        r.identityTables();
        // Buffer position b matches the pattern (high nibble 5) from 150 on:
        // phase 0 fills b = 2j - 3, phase 1 b = 2j - 2.
        std::vector<uint8_t> phase0(2048), phase1(2048);
        for (int j = 0; j < 2048; ++j) {
            phase0[size_t(j)] = 2 * j - 3 >= 150 ? 0x53 : 0x03;
            phase1[size_t(j)] = 2 * j - 2 >= 150 ? 0x5C : 0x0C;
        }
        sim->setLogic(0, 0, phase0);
        sim->setLogic(0, 1, phase1);
        r.e(st::CrossingCount) = 77;
        Capture c(r);
        c.source = 36;
        c.slope[36] = k.slope;
        c.pattern[0] = 0x5A;
        c.mask[0] = 0x0F;
        readOut(c);
        EXPECT_EQ(c.offsets[0], k.display) << "slope " << int(k.slope);
        EXPECT_EQ(r.e(st::CrossingCount), 77) << "a logic trigger records no crossings";
    }
}

TEST_F(ReadoutTest, OversizedRecordsStayInsideTheirBuffers) {
    // A record length beyond the maximum counts as the maximum: the
    // interleaved read fills exactly one caller buffer.
    fresh(true);
    r.identityTables();
    Capture c(r);
    c.length = 5000000;
    readOut(c);
    EXPECT_EQ(r.w(112), OUT7090_SCOPE_MAX_SAMPLES);
    EXPECT_EQ(c.channel[0][OUT7090_SCOPE_BUFFER_BYTES - 1], 128);

    // An interleaved equivalent-time record of the largest block: its
    // assembled region ends with its buffer, the pass counters have their
    // own area, and the next internal buffer is left alone.
    fresh(true);
    r.identityTables();
    r.e(st::RecordComplete) = 1;
    std::fill_n(r.internal(0) + OUT7090_SCOPE_BUFFER_BYTES - 16, 16, uint8_t(0xEE));
    std::fill_n(r.internal(1), 16, uint8_t(0xEE));
    std::fill_n(r.state.begin() + st::PassCounters, 256, uint8_t(0x11));
    Capture eq(r);
    eq.timebase = 0;
    eq.length = 300000;
    eq.start();
    EXPECT_EQ(r.internal(0)[OUT7090_SCOPE_BUFFER_BYTES - 1], 0) << "cleared to the end of the buffer";
    EXPECT_EQ(r.internal(1)[0], 0xEE) << "and no further";
    EXPECT_EQ(r.e(st::PassCounters + 255), 0) << "all counters cleared";
    EXPECT_EQ(eq.settle(), 8);
}

} // namespace
