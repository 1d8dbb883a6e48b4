// The register traffic of a capture start, decoded by the simulated instrument.
#include "driver_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace la7090test {
namespace {

using la7090sim::Counter;
using la7090sim::Decoded;
using la7090sim::Entry;
using la7090sim::Instrument;

class CaptureStart : public ::testing::Test {
protected:
    void useBoard(const la7090sim::BoardConfig &config, uint8_t channelMode = 0)
    {
        sim = std::make_unique<Instrument>(config);
        sim->attach();
        ASSERT_NE(board.find(), 0);
        board.laports[ChannelMode] = channelMode;
    }
    Decoded startAndDecode()
    {
        sim->clearLog();
        EXPECT_EQ(start(board, trigger, settings), 1);
        return sim->decode();
    }

    std::unique_ptr<Instrument> sim;
    Board board;
    Trigger trigger;
    Start settings;
};

struct ClockCase {
    const char *name;
    uint8_t channelMode;
    bool twoBoards;
    uint8_t rate, clockKind, clockEdge;
    uint8_t code;
};

class ClockCode : public CaptureStart, public ::testing::WithParamInterface<ClockCase> { };

TEST_P(ClockCode, ByModeRateAndSource)
{
    const ClockCase &c = GetParam();
    useBoard({.typeCode = la7090sim::kType1GHz4M, .twoUnits = c.twoBoards}, c.channelMode);
    settings.rate = c.rate;
    settings.clockKind = c.clockKind;
    settings.clockEdge = c.clockEdge;
    // No trigger condition: the clock/mode register is written once.
    EXPECT_EQ(startAndDecode().clockCodes, std::vector<uint8_t>{c.code});
}

INSTANTIATE_TEST_SUITE_P(Table, ClockCode,
                         ::testing::Values(
                             // Bits 7-6 name the channel mode; bit 5 the interleaved rates.
                             ClockCase{"Mode0At250MHz", 0, false, 3, 0, 0, 0xE0},
                             ClockCase{"Mode0At100MHz", 0, false, 5, 0, 0, 0xC4},
                             ClockCase{"Mode0At100MHzTwoBoards", 0, true, 5, 0, 0, 0xE4},
                             ClockCase{"Mode1At500MHz", 1, false, 1, 0, 0, 0xA1},
                             ClockCase{"Mode1At200MHzTwoBoards", 1, true, 4, 0, 0, 0xA3},
                             ClockCase{"Mode1At200MHz", 1, false, 4, 0, 0, 0x83},
                             ClockCase{"Mode2At400MHz", 2, false, 2, 0, 0, 0x62},
                             ClockCase{"Mode2At1GHz", 2, false, 0, 0, 0, 0x20},
                             ClockCase{"Mode2At250MHzTwoBoards", 2, true, 3, 0, 0, 0x60},
                             ClockCase{"Mode0At1Hz", 0, false, 34, 0, 0, 0xDC},
                             ClockCase{"IndexWithoutRateIs100MHz", 0, false, 13, 0, 0, 0xC4},
                             ClockCase{"IndexAbove34Is100MHz", 0, false, 200, 0, 0, 0xC4},
                             ClockCase{"InternalIgnoresEdgeFlag", 0, false, 3, 0, 1, 0xE0},
                             ClockCase{"ExternalRising", 0, false, 3, 1, 0, 0xDD},
                             ClockCase{"ExternalFalling", 0, false, 3, 2, 0, 0xDE},
                             ClockCase{"ExternalByEdgeFlagRising", 0, false, 3, 3, 0, 0xDD},
                             ClockCase{"ExternalByEdgeFlagFalling", 0, false, 3, 3, 1, 0xDE},
                             ClockCase{"BothEdges", 0, false, 3, 6, 0, 0xDF},
                             ClockCase{"LvdsClock", 2, false, 0, 8, 0, 0x42},
                             ClockCase{"UnknownKindIsInternal", 0, false, 3, 9, 0, 0xE0}),
                         [](const auto &info) { return info.param.name; });

struct ThresholdCase {
    const char *name;
    std::array<uint16_t, 2> given, clamped, codes;
};

class Thresholds : public CaptureStart, public ::testing::WithParamInterface<ThresholdCase> { };

TEST_P(Thresholds, AreClampedInPlaceAndShiftedIntoBothUnits)
{
    const ThresholdCase &c = GetParam();
    useBoard({.typeCode = la7090sim::kType500MHz1M, .twoUnits = true});
    settings.thresholds = c.given;
    const Decoded d = startAndDecode();
    EXPECT_EQ(settings.thresholds, c.clamped);
    ASSERT_EQ(d.thresholds.size(), 1u);
    EXPECT_EQ(d.thresholds[0], c.codes);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Thresholds,
    ::testing::Values(ThresholdCase{"ZeroVolt", {76, 100}, {76, 100}, {1945, 2560}},
                      ThresholdCase{"Clamped", {200, 10}, {160, 10}, {4095, 256}},
                      ThresholdCase{"Extremes", {0, 65535}, {0, 160}, {0, 4095}}),
    [](const auto &info) { return info.param.name; });

TEST_F(CaptureStart, ImmediateModeLoadsTheFullCounterAndForcesTheTrigger)
{
    useBoard({.typeCode = la7090sim::kType1GHz4M});
    const Decoded d = startAndDecode();
    EXPECT_EQ(d.counters, (std::vector<Counter>{{21, 0x1FFFFF}}));
    EXPECT_TRUE(d.valuePass.empty() && d.carePass.empty() && d.controlPass.empty());
    EXPECT_EQ(sim->phase(), la7090sim::Phase::FillingPreTrigger);
    // Force bit set, data/select bit 6 cleared, counter load bit off.
    EXPECT_TRUE(sim->registers()[0][2] & 0x02);
    EXPECT_FALSE(sim->registers()[0][4] & 0x40);
    EXPECT_FALSE(sim->registers()[0][3] & 0x01);
    // The register image travels back in the caller's block.
    EXPECT_EQ(board.laports[CtrlA], sim->registers()[0][3]);
    EXPECT_EQ(board.laports[CtrlB], sim->registers()[0][2]);
    EXPECT_EQ(board.laports[0], sim->registers()[0][4]);
}

TEST_F(CaptureStart, ConditionPathProgramsThreePassesOfUsedLevelsOnly)
{
    useBoard({.typeCode = la7090sim::kType1GHz4M});
    settings.full = 1;
    // Level 0: channel 0 must be 1, channel 9 must be 0.
    trigger.useWord(0, 0);
    trigger.set(0, 0, '1');
    trigger.set(0, 9, '0');
    // Level 3: channel 31 must be 1, else go to level 0, on exit.
    trigger.useWord(3, 3);
    trigger.set(3, 31, '1');
    trigger.number[3] = 1000;
    trigger.rate[3] = 2;
    trigger.ifElse[3] = 1;
    trigger.edge[3] = 1;
    // Level 7: a delay level without a word.
    trigger.mode[7] = 1;
    trigger.number[7] = 0x12345;
    trigger.rate[7] = 24;
    // Level 5 has a word of "X" only: not used, no entry.
    trigger.useWord(5, 5);

    const Decoded d = startAndDecode();
    EXPECT_EQ(d.valuePass, (std::vector<Entry>{{0, 0, 0, 0x01}, {0x80, 0, 0, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(d.carePass, (std::vector<Entry>{{0, 0, 0x02, 0x01}, {0x80, 0, 0, 0}, {0, 0, 0, 0}}));
    // Control byte, running byte (bits 6-5: 11, 00, 01), count bits 8-15, 0-7.
    EXPECT_EQ(d.controlPass,
              (std::vector<Entry>{
                  {0x09, 0x6F, 0xFF, 0xFF}, {0x66, 0x0F, 0xFC, 0x18}, {0x9C, 0x2E, 0xDC, 0xBB}}));
    // Full memory of a type-3 board, pre-trigger 1000: (0x400000 - 1000) / 2.
    EXPECT_EQ(d.counters, (std::vector<Counter>{{21, 2096652}}));
    // The mode code during programming, then the clock code restored.
    EXPECT_EQ(d.clockCodes, (std::vector<uint8_t>{0xC4, 0xC4, 0xC4}));
    size_t aux = 0;
    for (const auto &w : d.writes)
        aux += w.reg == 7 && w.value == 0;
    EXPECT_EQ(aux, 2u);
    EXPECT_EQ(sim->phase(), la7090sim::Phase::FillingPreTrigger);
}

struct ConditionCase {
    const char *name;
    uint8_t channelMode;
    int channel; // channel of word 0 set to "1"
    int32_t seq0; // trigseq of level 0
    int32_t mode0; // TrigMode of level 0
    int32_t pretrigger;
    size_t entries; // trigger-memory entries per pass
    uint32_t counter;
};

class Condition : public CaptureStart, public ::testing::WithParamInterface<ConditionCase> { };

TEST_P(Condition, DecidesBetweenTriggerProgrammingAndImmediateMode)
{
    const ConditionCase &c = GetParam();
    useBoard({.typeCode = la7090sim::kType500MHz1M}, c.channelMode);
    trigger.seq[0] = c.seq0;
    trigger.mode[0] = c.mode0;
    trigger.set(0, c.channel, '1');
    settings.pretrigger = c.pretrigger;
    const Decoded d = startAndDecode();
    EXPECT_EQ(d.valuePass.size(), c.entries);
    EXPECT_EQ(d.controlPass.size(), c.entries);
    ASSERT_EQ(d.counters.size(), 1u);
    EXPECT_EQ(d.counters[0].value, c.counter);
}

// Immediate mode shifts 0x3FFFFF: all 21 counter bits set.
constexpr uint32_t kImmediate = 0x3FFFFF & 0x1FFFFF;

INSTANTIATE_TEST_SUITE_P(
    Table, Condition,
    ::testing::Values(
        ConditionCase{"Channel0", 0, 0, 1, 0, 1000, 1, (0x400000 - 1000) / 2},
        // Only the first 32 columns count in channel mode 1.
        ConditionCase{"Channel40InMode1", 1, 40, 1, 0, 1000, 0, kImmediate},
        // A condition, but its care bits are dropped: the level is unused.
        ConditionCase{"Channel20InMode1", 1, 20, 1, 0, 1000, 0, (0x400000 - 500) / 2},
        ConditionCase{"Channel20InMode1AsDelay", 1, 20, 1, 1, 1000, 1, (0x400000 - 500) / 2},
        ConditionCase{"PretriggerHalvedInMode1", 1, 3, 1, 0, 1001, 1, (0x400000 - 500) / 2},
        ConditionCase{"PretriggerQuarteredInMode2", 2, 3, 1, 0, 1001, 1, (0x400000 - 250) / 2},
        // The post-trigger counter is 21 bits wide.
        ConditionCase{"NegativePretrigger", 0, 0, 1, 0, -7, 1, ((0x400000 + 7) / 2) & 0x1FFFFF},
        // A word number outside the word table means "no word".
        ConditionCase{"TrigseqZero", 0, 0, 0, 0, 1000, 0, kImmediate},
        ConditionCase{"TrigseqNegative", 0, 0, -3, 0, 1000, 0, kImmediate},
        ConditionCase{"TrigseqBeyondWords", 0, 0, 513, 0, 1000, 0, kImmediate},
        ConditionCase{"TrigseqHuge", 0, 0, 0x7FFFFFFF, 0, 1000, 0, kImmediate}),
    [](const auto &info) { return info.param.name; });

TEST_F(CaptureStart, ThousandsOfWritesLeaveInAFewHundredFullRequests)
{
    useBoard({.typeCode = la7090sim::kType1GHz4M});
    // All 512 levels used, each with its own word.
    for (int n = 0; n < 512; ++n) {
        trigger.useWord(n, n);
        trigger.set(n, n % 32, '1');
    }
    const Decoded d = startAndDecode();
    ASSERT_EQ(d.valuePass.size(), 512u);
    EXPECT_GT(d.writes.size(), 12000u);
    // One batch: every request but the last carries 64 bytes.
    size_t bytes = 0;
    for (size_t i = 0; i < d.pairPieces.size(); ++i) {
        bytes += d.pairPieces[i];
        if (i + 1 < d.pairPieces.size()) {
            EXPECT_EQ(d.pairPieces[i], 64u);
        }
    }
    EXPECT_EQ(bytes, d.writes.size() * 2);
    EXPECT_LE(sim->log().size(), 400u);
    RecordProperty("requests", int(sim->log().size()));
    RecordProperty("registerWrites", int(d.writes.size()));
}

} // namespace
} // namespace la7090test
