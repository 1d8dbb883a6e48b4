// Sample memory read-out into the capture record, and trigger alignment.
#include "driver_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace la7090test {
namespace {

using la7090sim::Instrument;

constexpr int kPlanesPerRecord = 16;
constexpr uint8_t kUntouched = 0xA5;

// Device byte j of group g of unit u: the high nibble names unit and group.
uint8_t deviceByte(int unit, int group, uint32_t j)
{
    return uint8_t(((unit * 4 + group + 1) << 4) | (j % 16));
}

class Readout : public ::testing::Test {
protected:
    void useBoard(const la7090sim::BoardConfig &config, uint8_t channelMode)
    {
        sim = std::make_unique<Instrument>(config);
        sim->attach();
        ASSERT_NE(board.find(), 0);
        board.laports[ChannelMode] = channelMode;
        stride = strideOf(board.laports[BoardType]);
        record.assign(size_t(kPlanesPerRecord) * stride, kUntouched);
    }
    void fillMemory(uint32_t bytes)
    {
        for (int unit = 0; unit < 2; ++unit)
            for (int group = 0; group < 4; ++group) {
                std::vector<uint8_t> data(bytes);
                for (uint32_t j = 0; j < bytes; ++j)
                    data[j] = deviceByte(unit, group, j);
                sim->setMemory(unit, group, std::move(data));
            }
    }
    uint8_t at(int plane, uint64_t position) const
    {
        return record[size_t(plane) * stride + position];
    }

    std::unique_ptr<Instrument> sim;
    Board board;
    Trigger trigger;
    uint32_t stride = 0;
    std::vector<uint8_t> record;
    int32_t endout[8] = {};
};

// Where one group lands: device byte j at position step * (j + 1) + offset of
// the group that starts at `plane` (position 0 takes the buffer's leading 0).
struct Placement {
    int unit, group, plane;
    uint32_t step, offset;
};

struct LayoutCase {
    const char *name;
    uint8_t channelMode, rate;
    bool twoUnits;
    std::vector<Placement> placements;
};

class Layout : public Readout, public ::testing::WithParamInterface<LayoutCase> { };

TEST_P(Layout, PutsEveryGroupWhereTheChannelModeWantsIt)
{
    const LayoutCase &c = GetParam();
    useBoard({.typeCode = la7090sim::kType250MHz256K, .twoUnits = c.twoUnits}, c.channelMode);
    const uint32_t samples = 262144; // full depth of a type-4 board
    fillMemory(samples - 1);
    endCapture(board, record.data(), trigger, {.requested = 69001, .rate = c.rate}, endout);

    for (const Placement &p : c.placements) {
        SCOPED_TRACE(::testing::Message() << "unit " << p.unit << " group " << p.group);
        if (p.unit == 0) {
            EXPECT_EQ(at(p.plane, p.offset), 0);
        }
        // Around the plane edge too, where a frame of several groups may straddle it.
        const uint32_t edge = (stride - p.offset) / p.step;
        for (uint32_t j : {0u, 1u, 1000u, edge - 2, edge - 1, edge, samples / 2, samples - 2}) {
            if (j > samples - 2)
                continue; // a group of channel mode 0 ends inside its plane
            const uint64_t position = uint64_t(p.step) * (j + 1) + p.offset;
            EXPECT_EQ(at(p.plane + int(position / stride), position % stride),
                      deviceByte(p.unit, p.group, j))
                << "sample " << j;
        }
    }
    // Planes 8 to 15 of the record are never written.
    EXPECT_TRUE(std::all_of(record.begin() + long(8 * stride), record.end(),
                            [](uint8_t b) { return b == kUntouched; }));
}

INSTANTIATE_TEST_SUITE_P(
    ChannelModes, Layout,
    ::testing::Values(
        LayoutCase{"Mode0",
                   0,
                   5,
                   false,
                   {{0, 0, 0, 1, 0}, {0, 1, 1, 1, 0}, {0, 2, 2, 1, 0}, {0, 3, 3, 1, 0}}},
        // The second board lands one position later, from plane 4.
        LayoutCase{
            "Mode0TwoBoards", 0, 5, true, {{0, 1, 1, 1, 0}, {1, 0, 4, 1, 1}, {1, 3, 7, 1, 1}}},
        LayoutCase{"Mode1At100MHz",
                   1,
                   5,
                   false,
                   {{0, 0, 0, 2, 0}, {0, 2, 0, 2, 1}, {0, 1, 2, 2, 0}, {0, 3, 2, 2, 1}}},
        LayoutCase{"Mode1At1GHz", 1, 0, false, {{0, 0, 0, 2, 1}, {0, 2, 0, 2, 0}}},
        LayoutCase{"Mode1TwoBoards", 1, 5, true, {{1, 0, 4, 2, 2}, {1, 3, 6, 2, 3}}},
        LayoutCase{"Mode2At1GHz",
                   2,
                   0,
                   false,
                   {{0, 2, 0, 4, 0}, {0, 3, 0, 4, 1}, {0, 0, 0, 4, 2}, {0, 1, 0, 4, 3}}},
        LayoutCase{"Mode2At500MHz", 2, 1, false, {{0, 0, 0, 4, 0}, {0, 3, 0, 4, 3}}},
        // The second board lands three positions later, from plane 4.
        LayoutCase{"Mode2TwoBoards", 2, 1, true, {{1, 0, 4, 4, 3}, {1, 1, 4, 4, 4}}}),
    [](const auto &info) { return info.param.name; });

struct LengthCase {
    const char *name;
    uint8_t typeCode;
    int32_t requested;
    std::vector<uint32_t> chunksPerGroup;
};

class RequestedLength : public Readout, public ::testing::WithParamInterface<LengthCase> { };

TEST_P(RequestedLength, ChoosesShortOrFullDepthAndReadsInChunks)
{
    const LengthCase &c = GetParam();
    useBoard({.typeCode = c.typeCode}, 0);
    sim->clearLog();
    endCapture(board, record.data(), trigger, {.requested = c.requested}, endout);
    std::vector<uint32_t> expected;
    for (int group = 0; group < 4; ++group)
        expected.insert(expected.end(), c.chunksPerGroup.begin(), c.chunksPerGroup.end());
    EXPECT_EQ(sim->decode().bulkChunks, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RequestedLength,
    ::testing::Values(LengthCase{"Short", la7090sim::kType250MHz256K, 65536, {8191}},
                      LengthCase{"ShortAtLimit", la7090sim::kType250MHz256K, 69000, {8191}},
                      LengthCase{"FullType4",
                                 la7090sim::kType250MHz256K,
                                 69001,
                                 {61440, 61440, 61440, 61440, 16383}},
                      LengthCase{"FullType2",
                                 la7090sim::kType500MHz1M,
                                 1 << 20,
                                 {61440, 61440, 61440, 61440, 61440, 61440, 61440, 61440, 32767}}),
    [](const auto &info) { return info.param.name; });

TEST_F(Readout, LargestRecordStaysInsideItsEightPlanes)
{
    useBoard({.typeCode = la7090sim::kType1GHz4M, .twoUnits = true}, 2);
    fillMemory(1048575);
    trigger.useWord(0, 0);
    trigger.set(0, 0, '1');
    // Guard bytes before the record and planes 8 to 15 after the used ones.
    const size_t guard = 4096;
    std::vector<uint8_t> memory(guard + record.size(), kUntouched);
    endCapture(board, memory.data() + guard, trigger,
               {.requested = 4194304, .pretrigger = 2147483000, .rate = 3}, endout);
    EXPECT_TRUE(std::all_of(memory.begin(), memory.begin() + long(guard),
                            [](uint8_t b) { return b == kUntouched; }));
    EXPECT_TRUE(std::all_of(memory.begin() + long(guard + 8 * stride), memory.end(),
                            [](uint8_t b) { return b == kUntouched; }));
    // The last sample of board 2: position 4 * 1048575 + 3 + 3 of plane 4's group.
    const uint64_t last = 4ull * 1048575 + 3 + 3;
    EXPECT_EQ(memory[guard + 4 * stride + last], deviceByte(1, 3, 1048574));
    // A pre-trigger count far outside the record leaves the default alignment.
    EXPECT_EQ(endout[0], 20);
}

TEST_F(Readout, PlaneListIsWrittenPlaneByPlane)
{
    useBoard({.typeCode = la7090sim::kType250MHz256K, .twoUnits = true}, 2);
    fillMemory(262143);
    // Separate planes with guard bytes behind each, and no plane 6 at all.
    const size_t guard = 64;
    std::vector<std::vector<uint8_t>> planes(15, std::vector<uint8_t>(stride + guard, kUntouched));
    uint8_t *list[15];
    for (int i = 0; i < 15; ++i)
        list[i] = i == 6 ? nullptr : planes[size_t(i)].data();
    const int32_t reqlen[4] = {69001, 0, 0, 0};
    EndCapture(0, 1, 0, board.devpara.data(), board.laports.data(), 0, nullptr, 4, 1, 0, 1, 4, 0,
               reqlen, list, trigger.seq.data(), trigger.patterns.data(), 1000, 0, 0, 1, endout, 0);
    for (const auto &plane : planes)
        EXPECT_TRUE(std::all_of(plane.begin() + long(stride), plane.end(),
                                [](uint8_t b) { return b == kUntouched; }));
    // Board 2 weaves its four groups from position 3 of plane 4 on; the frame
    // of sample 65791 straddles planes 4 and 5.
    const uint32_t j = 65790;
    EXPECT_EQ(planes[4][stride - 1], deviceByte(1, 0, j));
    EXPECT_EQ(planes[5][0], deviceByte(1, 1, j));
    EXPECT_EQ(planes[5][1], deviceByte(1, 2, j));
    EXPECT_EQ(planes[5][2], deviceByte(1, 3, j));
    // Plane 7 is written although plane 6 is missing.
    const uint64_t position = 4ull * (200000 + 1) + 3;
    EXPECT_EQ(planes[7][position - 3 * stride], deviceByte(1, 0, 200000));
}

TEST_F(Readout, BoardTypeWithoutPlaneLayoutWritesNothing)
{
    useBoard({.typeCode = la7090sim::kType250MHz256K}, 0);
    fillMemory(8191);
    board.laports[BoardType] = 5;
    std::fill(std::begin(endout), std::end(endout), -1);
    endCapture(board, record.data(), trigger, {}, endout);
    EXPECT_TRUE(
        std::all_of(record.begin(), record.end(), [](uint8_t b) { return b == kUntouched; }));
    EXPECT_EQ(endout[0], 10);
}

// A read-out that fails part way is no capture: the record keeps the
// previous one, also when only the second board's read failed, the alignment
// results are left alone, and nothing is asked after the failed transfer.
TEST_F(Readout, FailedOrShortReadLeavesThePreviousCapture)
{
    useBoard({.typeCode = la7090sim::kType250MHz256K, .twoUnits = true}, 0);
    fillMemory(8191);
    ASSERT_EQ(endCapture(board, record.data(), trigger, {}, endout), 0);
    const std::vector<uint8_t> previous = record;
    for (int unit = 0; unit < 2; ++unit)
        for (int group = 0; group < 4; ++group)
            sim->setMemory(unit, group, std::vector<uint8_t>(8191, 0x77));

    using la7090sim::Fault;
    for (const auto &[fault, after] : {std::pair{Fault::BulkReadFails, 4},
                                       std::pair{Fault::ShortBulkRead, 7},
                                       std::pair{Fault::Unplugged, 9}}) {
        SCOPED_TRACE(::testing::Message() << "fault " << int(fault));
        sim->setFault(fault, after);
        std::fill(std::begin(endout), std::end(endout), -1);
        EXPECT_EQ(endCapture(board, record.data(), trigger, {}, endout), LA7090_READOUT_FAILED);
        EXPECT_TRUE(record == previous);
        EXPECT_EQ(endout[0], -1);
        EXPECT_EQ(sim->refusedTransfers(), 1);
    }
}

// ---- Trigger alignment --------------------------------------------------------

struct AlignCase {
    const char *name;
    uint8_t channelMode;
    bool condition;
    uint8_t entering;
    std::vector<std::pair<int, int>> matching; // ranges of s whose sample matches
    int32_t pretrigger;
    int32_t result;
};

class Alignment : public Readout, public ::testing::WithParamInterface<AlignCase> { };

TEST_P(Alignment, FindsTheTriggerEdgeNearThePreTriggerPosition)
{
    const AlignCase &c = GetParam();
    useBoard({.typeCode = la7090sim::kType250MHz256K}, c.channelMode);
    // Word 0: channel 0 must be 1, channel 1 a don't care written as a blank.
    if (c.condition) {
        trigger.useWord(0, 0);
        trigger.set(0, 0, '1');
        trigger.set(0, 1, ' ');
    }
    // Channel mode 0 puts device byte j of group 0 at position j + 1 of plane 0.
    std::vector<uint8_t> group0(8191, 0x02);
    for (const auto &[from, to] : c.matching)
        for (int s = from; s <= to; ++s)
            group0[size_t(1000 + s - 1)] = 0x03;
    sim->setMemory(0, 0, group0);
    std::fill(std::begin(endout), std::end(endout), -1);
    endCapture(board, record.data(), trigger, {.pretrigger = c.pretrigger, .entering = c.entering},
               endout);
    EXPECT_EQ(std::vector<int32_t>(endout, endout + 5),
              (std::vector<int32_t>{c.result, c.result, c.result, c.result, -1}));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Alignment,
    ::testing::Values(AlignCase{"Entering", 0, true, 1, {{9, 20}, {30, 40}}, 1000, 30},
                      AlignCase{"Exiting", 0, true, 0, {{12, 40}}, 1000, 41},
                      AlignCase{"EnteringFromTheStart", 0, true, 1, {{50, 60}}, 1000, 50},
                      AlignCase{"EnteringNeverLeft", 0, true, 1, {{0, 200}}, 1000, 10},
                      AlignCase{"ExitingFirstMatchAt159", 0, true, 0, {{159, 159}}, 1000, 10},
                      AlignCase{"ExitingLastSample", 0, true, 0, {{158, 158}}, 1000, 159},
                      AlignCase{"NoConditionMode0", 0, false, 1, {}, 1000, 10},
                      AlignCase{"NoConditionMode1", 1, false, 1, {}, 1000, 40},
                      AlignCase{"NoConditionMode2", 2, false, 1, {}, 1000, 20},
                      // Samples outside the record are never read.
                      AlignCase{
                          "PretriggerBeyondRecord", 0, true, 1, {{9, 20}, {30, 40}}, 263168, 10},
                      AlignCase{"NegativePretrigger", 0, true, 1, {{9, 20}, {30, 40}}, -20, 10}),
    [](const auto &info) { return info.param.name; });

TEST_F(Readout, AlignmentWritesNoResultWhenNoneAreAsked)
{
    useBoard({.typeCode = la7090sim::kType250MHz256K}, 0);
    std::fill(std::begin(endout), std::end(endout), -1);
    endCapture(board, record.data(), trigger, {.results = 0}, endout);
    endCapture(board, record.data(), trigger, {.results = -3}, endout);
    EXPECT_EQ(endout[0], -1);
}

} // namespace
} // namespace la7090test
