// Capture phases seen through GetTrigStat1, and the forced trigger.
#include "driver_test_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace la7090test {
namespace {

using la7090sim::Counter;
using la7090sim::Instrument;
using la7090sim::Steering;

// Runs a capture on the simulated instrument and watches it through status polls. A test changes
// settings and channelMode before arm(), because arm() starts the capture with them.
class Status : public ::testing::Test {
protected:
    // With a condition, channel 0 must be 1 at level 0; without one the capture runs in immediate
    // mode. The log is cleared last, so that tests see only the traffic of their polls and not the
    // register writes of the start. The return type stays void because the ASSERT macros require
    // it.
    void arm(const la7090sim::BoardConfig &config, bool condition, const Steering &steering)
    {
        sim = std::make_unique<Instrument>(config);
        sim->attach();
        ASSERT_NE(board.find(), 0);
        board.laports[ChannelMode] = channelMode;
        if (condition) {
            trigger.useWord(0, 0);
            trigger.set(0, 0, '1');
        }
        sim->setSteering(steering);
        ASSERT_EQ(start(board, trigger, settings), 1);
        sim->clearLog();
    }
    // Polls and notes the status reads each poll made.
    uint8_t poll(int *reads = nullptr)
    {
        // The log keeps growing over the polls, so its length before the call marks where this
        // poll's own requests begin.
        const size_t before = sim->log().size();
        const uint8_t status = board.status();
        if (reads) {
            const std::vector<la7090sim::Request> mine(sim->log().begin() + long(before),
                                                       sim->log().end());
            *reads = la7090sim::decode(mine).statusReads;
        }
        return status;
    }

    std::unique_ptr<Instrument> sim;
    Board board;
    Trigger trigger;
    Start settings;
    // Copied into the register image by arm(), so a later change has no effect on the capture.
    uint8_t channelMode = 0;
};

// The two vectors run in parallel with one element per poll, and the length of statuses decides
// how often the test polls.
struct SequenceCase {
    const char *name;
    bool condition;
    Steering steering;
    std::vector<uint8_t> statuses;
    std::vector<int> readsPerPoll;
};

class Sequence : public Status, public ::testing::WithParamInterface<SequenceCase> { };

TEST_P(Sequence, FollowsTheInstrumentsPhases)
{
    const SequenceCase &c = GetParam();
    arm({.typeCode = la7090sim::kType250MHz256K}, c.condition, c.steering);
    std::vector<uint8_t> statuses;
    std::vector<int> reads;
    // Collects the whole run before comparing, so a failure shows the full sequence and not just
    // the first wrong poll.
    for (size_t i = 0; i < c.statuses.size(); ++i) {
        int n = 0;
        statuses.push_back(poll(&n));
        reads.push_back(n);
    }
    EXPECT_EQ(statuses, c.statuses);
    // Without the trigger seen one read answers; with it a second read tells
    // filling from complete.
    EXPECT_EQ(reads, c.readsPerPoll);
}

// The first steering number gives the count of 0 answers and the second the count of 4 answers:
// {2, 3, 1} yields 0, 0, 4, 4, 4, 3. A third number of 2 puts one answer of 1 before the final 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Sequence,
    ::testing::Values(SequenceCase{"ZeroFourOneThree", true, {1, 1, 2}, {0, 4, 1, 3}, {1, 1, 2, 2}},
                      SequenceCase{
                          "LongPhases", true, {2, 3, 1}, {0, 0, 4, 4, 4, 3}, {1, 1, 1, 1, 1, 2}},
                      SequenceCase{"NoTriggerWaitsUntilStopped",
                                   true,
                                   {1, la7090sim::kOnlyWhenForced, 1},
                                   {0, 4, 4, 4, 4},
                                   {1, 1, 1, 1, 1}},
                      // Without a condition the second phase forces the trigger itself.
                      SequenceCase{"ImmediateModeForcesAtOnce",
                                   false,
                                   {1, la7090sim::kOnlyWhenForced, 1},
                                   {0, 4, 3},
                                   {1, 1, 2}}),
    [](const auto &info) { return info.param.name; });

struct DelayCase {
    const char *name;
    uint8_t typeCode;
    bool condition;
    uint8_t full;
    int32_t pretrigger;
    uint8_t channelMode, rate;
    uint32_t delay;
};

class DelayCounter : public Status, public ::testing::WithParamInterface<DelayCase> { };

// The log was cleared by arm(), so the counter load made by the start itself does not appear among
// the counters compared here.
TEST_P(DelayCounter, IsShiftedOnceWhenThePreTriggerMemoryIsFull)
{
    const DelayCase &c = GetParam();
    settings.full = c.full;
    settings.pretrigger = c.pretrigger;
    settings.rate = c.rate;
    channelMode = c.channelMode;
    // With a first steering number of 0 the very first poll already answers 4. The trigger then
    // comes only by force, so a case with a condition stays waiting through the later polls.
    arm({.typeCode = c.typeCode}, c.condition, {0, la7090sim::kOnlyWhenForced, 1});
    ASSERT_EQ(poll(), 4);
    // The poll that first reports 4 must not load the counter yet; the load belongs to a later
    // one.
    EXPECT_TRUE(sim->decode().counters.empty());
    // Several polls follow so that a second load would show up as an extra element in the
    // comparison.
    for (int i = 0; i < 3; ++i)
        poll();
    EXPECT_EQ(sim->decode().counters, (std::vector<Counter>{{21, c.delay}}));
}

// With a condition the pre-trigger count enters the delay: FullType3 is (0x300000 + 1000) / 2 + 22
// = 1573386. In channel mode 2 it is quartered first, 400 to 100, and the amount added at the end
// depends on the rate, 12 at index 0 and 9 at index 5. In immediate mode the pre-trigger count has
// no part: ImmediateShort is 0x3FE000 / 2 = 0x1FF000.
INSTANTIATE_TEST_SUITE_P(
    Table, DelayCounter,
    ::testing::Values(
        DelayCase{"FullType3", la7090sim::kType1GHz4M, true, 1, 1000, 0, 5, 1573386},
        DelayCase{"FullType4", la7090sim::kType250MHz256K, true, 1, 0, 0, 5, 0x3C0000 / 2 + 22},
        DelayCase{"ShortMode2At1GHz", la7090sim::kType500MHz1M, true, 0, 400, 2, 0,
                  (100 + 0x3FE000) / 2 + 12},
        DelayCase{"ShortMode2At100MHz", la7090sim::kType500MHz1M, true, 0, 400, 2, 5,
                  (100 + 0x3FE000) / 2 + 9},
        DelayCase{"ImmediateShort", la7090sim::kType500MHz1M, false, 0, 1000, 0, 5, 0x1FF000},
        DelayCase{"ImmediateFullType4", la7090sim::kType250MHz256K, false, 1, 1000, 0, 5, 0x1E0000},
        DelayCase{"ImmediateFullType2", la7090sim::kType500MHz1M, false, 1, 1000, 0, 5, 0x1C0000},
        DelayCase{"ImmediateFullType3", la7090sim::kType1GHz4M, false, 1, 1000, 0, 5, 0x180000}),
    [](const auto &info) { return info.param.name; });

// force() only queues its register writes; nothing reaches the instrument until the next poll
// sends the queue.
TEST_F(Status, ForcedTriggerWaitsInTheQueueForTheNextPoll)
{
    arm({.typeCode = la7090sim::kType500MHz1M}, true, {1, la7090sim::kOnlyWhenForced, 1});
    ASSERT_EQ(poll(), 0);
    ASSERT_EQ(poll(), 4);
    ASSERT_EQ(poll(), 4);
    sim->clearLog();
    board.force();
    EXPECT_TRUE(sim->log().empty());
    EXPECT_EQ(sim->phase(), la7090sim::Phase::Waiting);
    // The next poll sends the force before it reads the status.
    EXPECT_EQ(poll(), 3);
    const auto d = sim->decode();
    // Guards the access to writes[1] below.
    ASSERT_GE(d.writes.size(), 2u);
    EXPECT_EQ(d.writes[1].reg, 2);
    EXPECT_TRUE(d.writes[1].value & 0x02);
    EXPECT_EQ(sim->log()[0].request, 0x83);
    // More than one byte in the first request shows that the queued writes travel together, ahead
    // of the status read.
    EXPECT_GT(sim->log()[0].length, 1u);
}

TEST_F(Status, ImmediateModeSetsTheForceBitBeforeEveryRead)
{
    // The third steering number of 100 keeps the capture from completing, so each poll in the loop
    // meets the same state and answers 1.
    arm({.typeCode = la7090sim::kType500MHz1M}, false, {1, 1, 100});
    ASSERT_EQ(poll(), 0);
    ASSERT_EQ(poll(), 4);
    for (int i = 0; i < 3; ++i) {
        sim->clearLog();
        EXPECT_EQ(poll(), 1);
        const auto d = sim->decode();
        ASSERT_FALSE(d.writes.empty());
        // The force write has to be the last one of the poll, with no other register write after
        // it.
        EXPECT_EQ(d.writes.back().reg, 2);
        EXPECT_TRUE(d.writes.back().value & 0x02);
    }
}

// A status read that fails tells nothing about the capture: either phase
// answers that the instrument does not, asks nothing more of it, and keeps
// its phase.
TEST_F(Status, FailedReadIsReportedInEitherPhase)
{
    arm({.typeCode = la7090sim::kType500MHz1M}, true, {1, 1, 1});
    // Set only after arm(), so that finding the board and starting the capture still succeed.
    sim->setFault(la7090sim::Fault::StatusReadFails);
    EXPECT_EQ(poll(), LA7090_STATUS_NO_ANSWER);
    sim->setFault(la7090sim::Fault::None);
    // The failed poll used up no step of the steering: the single 0 of {1, 1, 1} is still to come,
    // followed by the 4.
    ASSERT_EQ(poll(), 0);
    ASSERT_EQ(poll(), 4);
    sim->setFault(la7090sim::Fault::StatusReadFails);
    EXPECT_EQ(poll(), LA7090_STATUS_NO_ANSWER);
    // The second read of the trigger state is not asked for.
    EXPECT_EQ(sim->refusedTransfers(), 1);
}

} // namespace
} // namespace la7090test
