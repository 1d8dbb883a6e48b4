// The printer-port transport against a fake port.
#include "driver_test_support.h"
#include "fake_port.h"

#include <gtest/gtest.h>

#include <string>

namespace la7090test {
namespace {

using la7090sim::Instrument;

// The window is five addresses wide: data, status and control at base to base + 2, then the EPP
// address and data registers at base + 3 and base + 4.
bool isPrinterPortAddress(uint16_t port)
{
    for (uint16_t base : {0x3BC, 0x378, 0x278})
        if (port >= base && port <= base + 4)
            return true;
    return false;
}

// The result is a bit mask: bit 0 stands for 0x3BC, bit 1 for 0x378 and bit 2 for 0x278, so the
// last two together give 2 + 4 = 6.
TEST(PortDetect, ReportsEachBaseWhoseDataRegisterEchoes)
{
    struct Case {
        std::vector<uint16_t> ports;
        uint8_t result;
    };
    for (const Case &c :
         {Case{{}, 0}, Case{{0x3BC}, 1}, Case{{0x378, 0x278}, 6}, Case{{0x3BC, 0x378, 0x278}, 7}}) {
        FakePort port;
        for (uint16_t base : c.ports)
            port.addPort(base);
        EXPECT_EQ(prt_dect(), c.result);
    }
}

// The result tells the base, 1 for 0x378, 2 for 0x278 and 3 for 0x3BC; portFound tells the
// interface, 1 for EPP and 2 for hand-driven cycles. A base of 0 means that no board is added.
struct SearchCase {
    const char *name;
    FakePort::BoardSpec board;
    uint8_t result, portFound;
};

class PortSearch : public ::testing::TestWithParam<SearchCase> { };

TEST_P(PortSearch, FindsTheBoardByPortAndInterface)
{
    const SearchCase &c = GetParam();
    // Without a USB instrument, platform 1 goes on to the printer ports, which is the path under
    // test.
    Instrument usb({.present = false});
    usb.attach();
    FakePort port;
    if (c.board.base)
        port.addBoard(c.board);
    Board board;
    // 99 is a marker that the port search must leave alone.
    board.laports[IfMode] = 99;
    EXPECT_EQ(board.find(1), c.result);
    EXPECT_EQ(board.laports[PortFound], c.portFound);
    // The port search writes no board elements and leaves the interface mode.
    EXPECT_EQ(board.laports[IfMode], 99);
    EXPECT_EQ(board.laports[BoardType], 0);
    for (const auto &a : port.accesses())
        ASSERT_TRUE(isPrinterPortAddress(a.port)) << a.port;
}

INSTANTIATE_TEST_SUITE_P(Table, PortSearch,
                         ::testing::Values(SearchCase{"Epp278", {0x278, true}, 2, 1},
                                           SearchCase{"Bidirectional278", {0x278, false}, 2, 2},
                                           SearchCase{"Epp378", {0x378, true}, 1, 1},
                                           // EPP is never tried at 0x3BC.
                                           SearchCase{"At3BC", {0x3BC, true}, 3, 2},
                                           SearchCase{"None", {0, true}, 0, 0}),
                         [](const auto &info) { return info.param.name; });

TEST(PortSearch, AfterAFailedSearchNoCallReachesAPort)
{
    Instrument usb({.present = false});
    usb.attach();
    FakePort port;
    // This port echoes its data register but has no board, so the search has a port to examine and
    // still has to fail.
    port.addPort(0x378);
    Board board;
    ASSERT_EQ(board.find(1), 0);
    // The failed search did access ports; its records are removed so that the final check sees the
    // later calls alone.
    port.clear();
    Trigger trigger;
    trigger.useWord(0, 0);
    trigger.set(0, 0, '1');
    Start settings;
    for (int32_t base : {0, 0x378}) {
        start(board, trigger, settings, base);
        board.status(base);
        // The second status call matters because the first one after a start may take a different
        // path.
        board.status(base);
        PowerOff1(base);
    }
    EXPECT_TRUE(port.accesses().empty());
}

TEST(PortSearch, NtFamilyNeverTouchesAPort)
{
    Instrument usb({.present = false});
    usb.attach();
    FakePort port;
    // The same board is found by the search with platform 1, so the empty result here comes from
    // the platform number and not from the fake.
    port.addBoard({0x278, true});
    Board board;
    EXPECT_EQ(board.find(kNtFamily), 0);
    EXPECT_TRUE(port.accesses().empty());
}

TEST(PortAddresses, OnlyThePrinterPortRegistersAreEverAddressed)
{
    FakePort port;
    port.addBoard({0x378, true});
    const int16_t table[3] = {0x3BC, 0x378, 0x278};
    int32_t type = 0;
    int16_t chosen = 0;
    // Selects EPP at 0x378 first, so that the transport is set up and the refusals below are due
    // to the address passed in.
    SetupIO(1, 4, &type, &chosen, table);
    Board board;
    // Port 0 (what the main program passes), an ordinary I/O address and a
    // value beyond 16 bits are refused before any cycle is driven.
    for (int32_t base : {0, 0x100, 0x10378}) {
        // Cut to 16 bits, 0x10378 would become the valid 0x378, so the check has to look at the
        // full value.
        board.status(base);
        PowerOff1(base);
        LAPower(base, 0);
    }
    EXPECT_TRUE(port.accesses().empty());
    // The counterpart to the refusals: with the right base the same call does reach the port,
    // which shows that the silence above was not a dead transport.
    board.status(0x378);
    ASSERT_FALSE(port.accesses().empty());
    for (const auto &a : port.accesses())
        EXPECT_TRUE(a.port >= 0x378 && a.port <= 0x37C) << a.port;
}

TEST(PortPower, LinesAreSwitchedByOneHundredTwentyControlWrites)
{
    FakePort port;
    const int16_t table[3] = {0x3BC, 0x378, 0x278};
    int32_t type = 0;
    int16_t chosen = 0;
    // Index 2 selects 0x278, so the control register written below is 0x278 + 2 = 0x27A.
    SetupIO(2, 4, &type, &chosen, table);
    for (uint8_t on : {uint8_t(1), uint8_t(0)}) {
        port.clear();
        if (on) {
            EXPECT_EQ(LAPower(0x278, 1), 1);
        } else {
            PowerOff1(0x278);
        }
        ASSERT_EQ(port.accesses().size(), 120u);
        for (const auto &a : port.accesses()) {
            EXPECT_TRUE(a.write);
            EXPECT_EQ(a.port, 0x27A);
            EXPECT_EQ(a.value, port.accesses().front().value);
        }
        const uint8_t value = port.accesses().front().value;
        if (on) {
            // Switching on sets bits 7, 6 and 2 together; for switching off, the test asks just
            // that bit 2 is clear.
            EXPECT_EQ(value & 0xC4, 0xC4);
        } else {
            EXPECT_EQ(value & 0x04, 0);
        }
    }
}

TEST(PortBoardStart, GetsClockThresholdsAndStrobesButNoTriggerMemory)
{
    Instrument usb({.present = false});
    usb.attach();
    FakePort port;
    port.addBoard({0x378, true});
    Board board;
    ASSERT_EQ(board.find(1), 1);
    Trigger trigger;
    // A real trigger word is set up so that a start which did load trigger memory would have
    // something to write.
    trigger.useWord(0, 0);
    trigger.set(0, 0, '1');
    Start settings; // 100 MHz, both thresholds at 0 V
    port.clear();
    ASSERT_EQ(start(board, trigger, settings, 0x378), 1);

    // Gathers the serial stream from the data cycles of register 5: 14 + 23 + 14 + 14 bits for the
    // clock words and 12 + 12 for the thresholds. Clock words run from the lowest bit up,
    // threshold codes from the highest down, so 1945 (0x799) appears as 011110011001. The 100 MHz
    // word takes 22 bits plus one inserted 0, which splits its run of four 1s.
    std::string serial;
    std::vector<uint8_t> addressed;
    // 0xFF matches no register tested below, so a data cycle before the first address cycle is
    // ignored.
    uint8_t selected = 0xFF;
    const auto &cycles = port.cycles();
    for (size_t i = 0; i < cycles.size(); ++i) {
        if (cycles[i].address) {
            selected = cycles[i].value;
            addressed.push_back(selected);
            // The auxiliary register is strobed by its address cycle alone.
            if (selected == 7) {
                EXPECT_TRUE(i + 1 == cycles.size() || cycles[i + 1].address);
            }
        } else if (selected == 5) {
            // Bit 0 of the written byte is the serial data bit; the other bits are not compared.
            serial += (cycles[i].value & 1) ? '1' : '0';
        }
    }
    // Clock words 0x1E05, the 100 MHz word 0x178088 (bit 0 first, a 0 after
    // every three 1s), 0x1E04, 0x1E00, then both threshold codes 1945.
    EXPECT_EQ(serial,
              std::string("10100000011110") + "00010001000000011101010" + "00100000011110" +
                  "00000000011110" + "011110011001" + "011110011001");
    // No address cycle may select register 0, although the trigger above holds a word.
    EXPECT_EQ(std::count(addressed.begin(), addressed.end(), 0), 0);
    EXPECT_EQ(std::count(addressed.begin(), addressed.end(), 7), 2);
}

} // namespace
} // namespace la7090test
