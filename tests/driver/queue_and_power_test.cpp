// The USB pair queue seen from the exports, and the power-off call.
#include "driver_test_support.h"

#include <gtest/gtest.h>

namespace la7090test {
namespace {

using la7090sim::Instrument;

class UsbBoard : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim.attach();
        ASSERT_EQ(board.find(), 4);
        // After a start the first status call only flushes and reads.
        Trigger trigger;
        Start settings;
        ASSERT_EQ(start(board, trigger, settings), 1);
        sim.clearLog();
    }
    Instrument sim{{.typeCode = la7090sim::kType250MHz256K}};
    Board board;
};

TEST_F(UsbBoard, PowerOffIsQueuedAndSentOnlyByALaterFlush)
{
    PowerOff1(0);
    EXPECT_TRUE(sim.log().empty());
    board.status();
    const auto d = sim.decode();
    ASSERT_EQ(d.writes.size(), 120u);
    // The power line (bit 2) is off in every one of the 120 writes.
    for (const auto &w : d.writes) {
        EXPECT_EQ(w.reg, 2);
        EXPECT_EQ(w.value, d.writes.front().value);
        EXPECT_FALSE(w.value & 0x04);
    }
}

TEST_F(UsbBoard, MoreWritesThanTheQueueHoldsArriveCompleteAndInOrder)
{
    // 420 power-offs queue 100,800 bytes without a flush: more than the
    // 100,000-byte queue, and more than a 16-bit count could hold.
    for (int i = 0; i < 420; ++i)
        PowerOff1(i % 2 ? 0 : 1);
    board.status();
    const auto d = sim.decode();
    ASSERT_EQ(d.writes.size(), 420u * 120u);
    for (size_t i = 0; i < d.writes.size(); ++i)
        ASSERT_EQ(d.writes[i].reg, (i / 120) % 2 ? 2 : 3) << "write " << i;
    for (uint32_t piece : d.pairPieces)
        EXPECT_LE(piece, 64u);
}

} // namespace
} // namespace la7090test
