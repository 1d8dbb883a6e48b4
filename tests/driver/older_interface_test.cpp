// The older exports: buffer tables, rate periods, version, set-up and searches.
#include "driver_test_support.h"
#include "fake_port.h"

#include <gtest/gtest.h>

#include <cstring>

namespace la7090test {
namespace {

using la7090sim::Instrument;

// The expected values are the length minus the reserve minus 1, with the reserve capped at 50 and
// the result at no less than 0. So 1000 with a reserve of 80 gives 1000 - 50 - 1 = 949, 5 with 10
// would be -6 and gives 0, and a negative reserve adds: 100 + 10 - 1 = 109.
TEST(BufferLengths, DisplayLengthKeepsAReserveAndNeverGoesNegative)
{
    int32_t table[256] = {};
    struct Case {
        int32_t length, reserve, expected;
    };
    for (const Case &c : {Case{1000, 80, 949}, Case{30, 10, 19}, Case{5, 10, 0}, Case{51, 50, 0},
                          Case{100, -10, 109}}) {
        table[2] = c.length;
        EXPECT_EQ(GetBufLenDisp(2, table, c.reserve), c.expected) << c.length << " " << c.reserve;
    }
}

// The index wraps to 0 to 255 before the table is used: 0x0305 becomes 5, and so does -251, whose
// low byte is 0x05. This is why the tables need 256 entries.
TEST(BufferLengths, TablesAreIndexedByTheLowByte)
{
    int32_t table[256] = {};
    SetBufLenFull(table, 0x0305, 4242);
    EXPECT_EQ(table[5], 4242);
    EXPECT_EQ(GetBufLenFull(table, 5), 4242);
    EXPECT_EQ(GetBufLenFull(table, -251), 4242);
    table[7] = 700;
    // 0x107 picks entry 7, and the display length is one less than the stored 700 even without a
    // reserve.
    EXPECT_EQ(GetBufLenDisp(0x107, table, 0), 699);
}

// For type 4, code 34 is the longest period tested, one second; codes 35 and 255 beyond it fall
// back to 10 ns, as code 0 does. The exact comparison of doubles works because these values have
// exact binary forms.
TEST(RatePeriod, ByBoardTypeAndRateCode)
{
    struct Case {
        uint8_t type, code;
        double ns;
    };
    for (const Case &c : {Case{4, 5, 10}, Case{4, 0, 10}, Case{2, 3, 0}, Case{0, 2, 2.5},
                          Case{4, 1, 2}, Case{4, 15, 8000}, Case{4, 34, 1e9}, Case{4, 35, 10},
                          Case{4, 255, 10}, Case{5, 17, 10}, Case{3, 17, 0}})
        EXPECT_EQ(GetRateNS(c.type, c.code), c.ns) << int(c.type) << " " << int(c.code);
}

TEST(DllVersion, NamesTheModelAndTheVersionWithSixDecimals)
{
    char model[16];
    char version[32];
    // Filled with a non-zero character so that a missing terminator would show up in the string
    // comparison.
    std::memset(version, 'z', sizeof version);
    EXPECT_EQ(GetDLLVersion(model, version), 0.1);
    EXPECT_STREQ(model, "LA7090");
    EXPECT_STREQ(version, "DLL ver 0.100000");
}

TEST(SetClock, CarriesTheRegisterImageThroughWithoutTouchingTheDevice)
{
    Instrument sim({.typeCode = la7090sim::kType250MHz256K});
    sim.attach();
    Board board;
    ASSERT_EQ(board.find(), 4);
    Trigger trigger;
    Start settings;
    ASSERT_EQ(start(board, trigger, settings), 1);
    // These 45 values are distinct and non-zero, even after the cut to a byte, so a cleared or
    // swapped element would be noticed. They are set after the search and the start, which need
    // the real table.
    for (int i = 0; i < 45; ++i)
        board.laports[size_t(i)] = uint8_t(i * 7 + 1);
    const auto before = board.laports;
    sim.clearLog();
    EXPECT_EQ(SetClock(0, 0, 0, 0, board.laports.data(), 3, 0, 1, 1), 1);
    EXPECT_EQ(SetupMemConfig(), 1);
    EXPECT_EQ(board.laports, before);
    // The first status call after a start flushes the queue and only reads.
    board.status();
    // A register write that SetClock had merely queued would be sent by the flush in the status
    // call and appear here.
    EXPECT_TRUE(sim.decode().writes.empty());
}

TEST(OlderUsbSearch, IdentifiesTheSecondUnitAndKeepsItsResult)
{
    Board board;
    {
        Instrument sim({.typeCode = la7090sim::kType500MHz1M,
                        .twoUnits = true,
                        .secondTypeCode = la7090sim::kType1GHz4M});
        sim.attach();
        // Both elements are preset to 9 so that the zeros below prove they were written.
        board.laports[UsbBoard] = board.laports[PortFound] = 9;
        EXPECT_EQ(QVD7050FINDING(0, board.devpara.data(), board.laports.data(), 1), 3);
        EXPECT_EQ(board.devpara[1009], 1);
        EXPECT_EQ(board.laports[IfMode], 3);
        EXPECT_EQ(board.laports[UsbBoard], 0);
        EXPECT_EQ(board.laports[PortFound], 0);
        // Control A bit 6 is toggled 200 times before the identification.
        int rises = 0;
        uint8_t previous = 0;
        for (const auto &w : sim.decode().writes)
            if (w.reg == 3) {
                // Counts the steps of bit 6 from 0 to 1 and not the writes themselves, so values
                // 0x40, 0x40, 0x00, 0x40 count as two.
                rises += !(previous & 0x40) && (w.value & 0x40);
                previous = w.value;
            }
        EXPECT_EQ(rises, 200);
    }
    Instrument none({.present = false});
    none.attach();
    // No instrument is present now, yet the answer is still the 3 of the earlier search; 0 would
    // mean that the result had been dropped.
    EXPECT_EQ(QVD7050FINDING(0, board.devpara.data(), board.laports.data(), 1), 3);
}

TEST(OlderPortSearch, AnswersSeventeenForATypeTwoBoard)
{
    for (const auto &[code, expected] :
         {std::pair{la7090sim::kType500MHz1M, 17}, std::pair{la7090sim::kType250MHz256K, 0}}) {
        Instrument sim({.typeCode = code});
        sim.attach();
        Board board;
        ASSERT_NE(board.find(), 0);
        // Preset to a non-zero value so that the check below can see FindBoard clear it. The board
        // type, in contrast, has to survive the call.
        board.laports[ChannelMode] = 2;
        EXPECT_EQ(FindBoard(0, 0, board.laports.data()), expected);
        EXPECT_EQ(board.laports[ChannelMode], 0);
        EXPECT_EQ(board.laports[BoardType], code == la7090sim::kType500MHz1M ? 2 : 4);
    }
}

struct SetupCase {
    const char *name;
    int16_t index;
    uint8_t type;
    uint16_t product; // of an attached instrument; 0 = none
    int16_t outPort; // -1: left alone
    bool usb;
};

class SetupIo : public ::testing::TestWithParam<SetupCase> { };

// The type is stored for all cases, even one that selects no port. The port is stored just for an
// index of 0 to 2 with a port type, and -1 marks an output that was left alone.
TEST_P(SetupIo, StoresTheChosenPortAndPrefersAUsbBoard)
{
    const SetupCase &c = GetParam();
    FakePort port;
    Instrument sim({.product = c.product, .present = c.product != 0});
    sim.attach();
    const int16_t table[3] = {0x3BC, 0x378, 0x278};
    int32_t outType = -1;
    int16_t outPort = -1;
    SetupIO(c.index, c.type, &outType, &outPort, table);
    EXPECT_EQ(outType, c.type);
    EXPECT_EQ(outPort, c.outPort);
    using Writes = std::vector<std::array<uint8_t, 2>>;
    // Choosing the USB board shows as a single indexed write with value 8, where the search by
    // find() writes 4. OtherType has an instrument attached and still expects no write.
    const Writes expected = c.usb ? Writes{{0x10, 8}} : Writes{};
    EXPECT_EQ(sim.decode().indexedWrites, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupIo,
    ::testing::Values(SetupCase{"Bidirectional", 1, 1, 0, 0x378, false},
                      SetupCase{"Bidirectional128", 2, 128, 0, 0x278, false},
                      SetupCase{"Epp", 0, 4, 0, 0x3BC, false},
                      // An index outside the table stores nothing and ends nothing.
                      SetupCase{"EppIndex3", 3, 4, 0, -1, false},
                      SetupCase{"EppNegativeIndex", -1, 4, 0, -1, false},
                      SetupCase{"BidirectionalNegativeIndex", -5, 1, 0, -1, false},
                      SetupCase{"OtherType", 1, 2, 0x013C, -1, false},
                      SetupCase{"UsbBoardPreferred", 1, 1, 0x013C, 0x378, true},
                      // The first pair of the probe list is not asked here.
                      SetupCase{"FirstPairNotProbed", 1, 1, 0x7090, 0x378, false}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace la7090test
