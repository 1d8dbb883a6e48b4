// GetTrigStat, ForceTrigger and EndCapture: the capture phases, the poll
// deadline, the test modes and the equivalent-time merge over many passes.
#include "scope_fixture.h"

#include <algorithm>

using namespace scopetest;
using scopesim::Config;
using scopesim::kOnlyWhenForced;

namespace {

std::vector<uint8_t> Polls(Capture &c, int n) {
    std::vector<uint8_t> s;
    for (int i = 0; i < n; ++i)
        s.push_back(c.poll());
    return s;
}

struct PhaseCase {
    const char *name;
    Config config;
    std::vector<uint8_t> polls;
};

TEST_F(ScopeTest, PollReportsTheCapturePhases) {
    const PhaseCase cases[] = {
        {"USB", {}, {3, 3, 3, 3, 2, 6}},
        {"printer port", {.usb = false, .portBase = 0x378, .ports = {0x378}}, {3, 3, 3, 3, 2, 6}},
    };
    for (const PhaseCase &k : cases) {
        SCOPED_TRACE(k.name);
        use(k.config);
        r = Records{};
        findUncalibrated();
        sim->setSteering({2, 2, 2});
        Capture c(r);
        c.start();
        EXPECT_EQ(Polls(c, 6), k.polls);
    }
}

TEST_F(ScopeTest, ForcedTriggerEndsTheWait) {
    findUncalibrated();
    sim->setSteering({1, kOnlyWhenForced, 1});
    Capture c(r);
    c.start();
    EXPECT_EQ(Polls(c, 4), (std::vector<uint8_t>{3, 3, 3, 3}));
    ForceTrigger(r.config.data(), r.state.data());
    EXPECT_EQ(sim->phase(), scopesim::Phase::Waiting) << "queued until the next poll";
    EXPECT_EQ(c.settle(3), 6);
}

TEST_F(ScopeTest, NoPollBeforeTheDeadlineEvenAcrossTheTickWrap) {
    findUncalibrated();
    Capture c(r);
    c.deadline = 0;
    c.trigger = 999900; // 10 us per sample: 10,000 ms
    c.start();          // sends the front end, with its wait
    clock.setStep(0);
    clock.set(0xFFFFF000u);
    c.start();
    const uint32_t deadline = 0xFFFFF000u + 1 + 10000;
    EXPECT_EQ(uint32_t(r.w(cw::PollDeadline)), deadline);
    EXPECT_LT(deadline, 0xFFFFF000u) << "the deadline lies beyond the wrap";
    sim->clearLog();
    clock.set(0xFFFFFFF0u);
    EXPECT_EQ(c.poll(), 0);
    clock.set(deadline - 2);
    EXPECT_EQ(c.poll(), 0);
    EXPECT_TRUE(sim->received().requests.empty()) << "no device access before the deadline";
    clock.set(deadline);
    EXPECT_EQ(c.poll(), 3);
}

TEST_F(ScopeTest, TestModesWritePatterns) {
    struct Mode {
        uint8_t mode, before, after;
    };
    findUncalibrated();
    for (const Mode m : {Mode{2, 0x01, 0x07}, Mode{3, 0x01, 0x0D}, Mode{4, 0x01, 0x05}, Mode{5, 0x01, 0xAA}}) {
        for (int s = 0; s < 4; ++s)
            r.e(st::ShadowX8 + s) = m.before;
        r.e(st::TestMode) = m.mode;
        Capture c(r);
        EXPECT_EQ(c.poll(), 0);
        r.e(st::TestMode) = 0;
        c.poll(); // sends the queued writes
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(sim->reg(s, scopesim::X8), m.after) << "mode " << int(m.mode) << " slot " << s;
    }
}

// One pass of a falling edge: high before `edge`, low from it on; the
// sample before the edge sets the crossing's fine offset.
std::vector<uint8_t> Edge(int edge, uint8_t beforeEdge) {
    std::vector<uint8_t> v(4096, 200);
    std::fill(v.begin() + edge, v.end(), 56);
    v[size_t(edge - 1)] = beforeEdge;
    return v;
}

struct MergeCase {
    const char *name;
    uint8_t options;
    std::array<bool, 4> slots;
    uint8_t timebase;
    int passes, factor, channels;
};

TEST_F(ScopeTest, EquivalentTimeMergesPassesIntoOneRecord) {
    const MergeCase cases[] = {
        {"two channels, timebase 7", 0x1, {true, false, false, false}, 7, 8, 2, 2},
        {"four channels, timebase 4", 0x0, {true, true, false, false}, 4, 32, 8, 4},
    };
    for (const MergeCase &k : cases) {
        SCOPED_TRACE(k.name);
        use({.options = k.options, .slots = k.slots});
        r = Records{};
        findUncalibrated();
        r.identityTables();
        Capture c(r);
        c.model = r.e(st::Model);
        c.timebase = k.timebase;
        c.trigger = 400;
        c.logic[0].assign(c.logic[0].size(), 0xEE);
        const int q = c.trigger / k.factor;
        c.start();
        std::vector<uint8_t> results;
        for (int pass = 0; pass < k.passes + 1; ++pass) {
            // The edge lands at different sub-positions from pass to pass.
            const std::vector<uint8_t> signal = Edge(q + 40, uint8_t(130 + 9 * (pass % 8)));
            for (int s = 0; s < 2; ++s)
                for (int h = 0; h < 2; ++h)
                    sim->setSignal(s, h, signal);
            sim->setLogic(0, 0, std::vector<uint8_t>(2048, 0x5A));
            sim->setLogic(0, 1, std::vector<uint8_t>(2048, 0x5A));
            results.push_back(c.settle());
            if (pass < k.passes) {
                EXPECT_EQ(r.e(st::Passes), pass + 1);
            }
        }
        // The passes were merged (8) and the record came with the last poll.
        std::vector<uint8_t> expected(size_t(k.passes), 8);
        expected.push_back(6);
        EXPECT_EQ(results, expected);
        EXPECT_EQ(r.e(st::RecordComplete), 1);
        EXPECT_EQ(r.e(st::Passes), 0);
        EXPECT_EQ(r.e(st::DataRead), 1);
        int counted = 0;
        for (int i = 0; i <= k.factor; ++i)
            counted += r.e(st::PassCounters + i);
        EXPECT_EQ(counted, k.passes);
        // High well before the trigger, low well after it, in every channel
        // (the smoothing of a pass may lift a level by an LSB or two).
        for (int ch = 0; ch < k.channels; ++ch) {
            EXPECT_NEAR(c.channel[ch][size_t(c.trigger - 20 * k.factor)], 200, 2) << "channel " << ch;
            EXPECT_NEAR(c.channel[ch][size_t(c.trigger + 40 * k.factor + 40)], 56, 2) << "channel " << ch;
        }
        if (k.channels == 2) {
            EXPECT_EQ(c.channel[2][size_t(c.trigger)], 0) << "a two-channel record fills two buffers";
        }
        // The logic lines of the last pass, each sample repeated `factor` times.
        EXPECT_EQ(c.logic[0][0], 0x5A);
        EXPECT_EQ(c.logic[0][size_t(k.factor) * 10], 0x5A);

        // The record is delivered: EndCapture reads nothing more.
        sim->clearLog();
        c.end();
        EXPECT_EQ(sim->received().bulkBytes, 0);
    }
}

class PassTest : public ScopeTest {
protected:
    // Timebase 7: two record samples per pass sample, eight passes.
    Capture passes() {
        findUncalibrated();
        r.identityTables();
        Capture c(r);
        c.timebase = 7;
        c.trigger = 400;
        c.logic[0].assign(c.logic[0].size(), 0xEE);
        return c;
    }
};

TEST_F(PassTest, PassWithoutCrossingMergesNothing) {
    Capture c = passes();
    c.start();
    sim->setSignal(0, 0, std::vector<uint8_t>(4096, 200)); // never crosses the level
    EXPECT_EQ(c.settle(), 8);
    EXPECT_EQ(r.e(st::CrossingCount), 0);
    EXPECT_EQ(r.e(st::Passes), 0);
}

TEST_F(PassTest, FinishedRecordWithoutCrossingLeavesTheLogicLines) {
    Capture c = passes();
    c.start();
    const int q = c.trigger / 2;
    for (int pass = 0; pass < 8; ++pass) {
        sim->setSignal(0, 0, Edge(q + 40, 150));
        EXPECT_EQ(c.settle(), 8);
    }
    // The pass that finishes the record has no crossing to place its logic
    // lines by.
    sim->setSignal(0, 0, std::vector<uint8_t>(4096, 200));
    sim->setLogic(0, 0, std::vector<uint8_t>(2048, 0x5A));
    EXPECT_EQ(c.settle(), 6);
    EXPECT_EQ(r.e(st::RecordComplete), 1);
    EXPECT_EQ(c.logic[0][0], 0xEE);
    EXPECT_NEAR(c.channel[0][size_t(c.trigger) - 40], 200, 2);
}

} // namespace
