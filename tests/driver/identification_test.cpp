// Board search and identification over USB, against the simulated instrument.
#include "driver_test_support.h"

#include <gtest/gtest.h>

namespace la7090test {
namespace {

using la7090sim::BoardConfig;
using la7090sim::Instrument;

// The expected values follow the order of the members, so the initializers below depend on it: the
// result comes first, then the seven table elements.
struct IdentifyCase {
    const char *name;
    BoardConfig config;
    uint8_t result;
    uint8_t boardType, levels, board2Type, board2Present, ifMode, usbBoard, portFound;
};

class Identification : public ::testing::TestWithParam<IdentifyCase> { };

TEST_P(Identification, FillsTheBoardBlock)
{
    const IdentifyCase &c = GetParam();
    Instrument sim(c.config);
    sim.attach();
    Board board;
    EXPECT_EQ(board.find(), c.result);
    // Element 1009 of the device table keeps the platform number that find() passed to the search.
    EXPECT_EQ(board.devpara[1009], kNtFamily);
    EXPECT_EQ(board.laports[BoardType], c.boardType);
    EXPECT_EQ(board.laports[TrigLevelOpt], c.levels);
    EXPECT_EQ(board.laports[Board2Type], c.board2Type);
    // The Board constructor presets this element to 128, so a 0 here shows that the search wrote
    // it.
    EXPECT_EQ(board.laports[Board2Present], c.board2Present);
    // The interface mode follows the bus speed, 4 for high speed and 3 for full speed, and
    // PortFound matches it for a board that is served. UsbBoard is 4 at either speed.
    EXPECT_EQ(board.laports[IfMode], c.ifMode);
    EXPECT_EQ(board.laports[UsbBoard], c.usbBoard);
    EXPECT_EQ(board.laports[PortFound], c.portFound);
    using Writes = std::vector<std::array<uint8_t, 2>>;
    // An accepted board gets exactly one indexed write during the search, a refused one gets none.
    // An extra or repeated write makes the comparison fail.
    const Writes expected = c.result ? Writes{{0x10, 4}} : Writes{};
    EXPECT_EQ(la7090sim::decode(sim.log()).indexedWrites, expected);
}

INSTANTIATE_TEST_SUITE_P(
    BoardTypes, Identification,
    ::testing::Values(
        IdentifyCase{
            "Type4HighSpeed", {.typeCode = la7090sim::kType250MHz256K}, 4, 4, 0, 0, 0, 4, 4, 4},
        IdentifyCase{"Type4FullSpeed",
                     {.typeCode = la7090sim::kType250MHz256K, .fullSpeed = true},
                     4,
                     4,
                     0,
                     0,
                     0,
                     3,
                     4,
                     3},
        IdentifyCase{"Type2EightLevels",
                     {.typeCode = la7090sim::kType500MHz1M, .levelClass = 1},
                     2,
                     2,
                     1,
                     0,
                     0,
                     4,
                     4,
                     4},
        IdentifyCase{"Type3TwoBoards",
                     {.typeCode = la7090sim::kType1GHz4M,
                      .levelClass = 2,
                      .twoUnits = true,
                      .secondTypeCode = la7090sim::kType250MHz256K},
                     3,
                     3,
                     2,
                     4,
                     128,
                     4,
                     4,
                     4},
        // Type 5 identifies but is not served over USB: the device is closed.
        IdentifyCase{
            "RefusedType5", {.typeCode = la7090sim::kTypeRefused}, 0, 5, 0, 0, 0, 3, 0, 0}),
    [](const auto &info) { return info.param.name; });

TEST(Identification, RefusedBoardIsClosedAndLaterCallsReachNothing)
{
    Instrument sim({.typeCode = la7090sim::kTypeRefused});
    sim.attach();
    Board board;
    ASSERT_EQ(board.find(), 0);
    // The search itself talks to the device, so its transfers are dropped here; what the log holds
    // afterwards comes from the status calls.
    sim.clearLog();
    // The no-device routines answer 1: "waiting for the trigger" for ever.
    EXPECT_EQ(board.status(), 4);
    EXPECT_EQ(board.status(), 4);
    EXPECT_TRUE(sim.log().empty());
}

// A search after the board went away leaves none of its types behind. A
// board that does not answer identification is no board and shows no second
// one, and nothing is asked of it after its first failed transfer: a silent
// device holds the search for one time-out at most.
TEST(Identification, BoardThatIsGoneOrSilentLeavesNoTypeBehind)
{
    Instrument sim({.typeCode = la7090sim::kType1GHz4M, .twoUnits = true});
    sim.attach();
    Board board;
    ASSERT_EQ(board.find(), 3);
    // Both types have to be non-zero before the unplugging, otherwise the zero checks after the
    // second search would prove nothing.
    ASSERT_EQ(board.laports[Board2Type], 2);
    // The same Board is searched again on purpose, so the tables still hold the types of the first
    // search and the driver has to clear them.
    sim.setFault(la7090sim::Fault::Unplugged);
    EXPECT_EQ(board.find(), 0);
    EXPECT_EQ(board.laports[BoardType], 0);
    EXPECT_EQ(board.laports[Board2Type], 0);
    EXPECT_EQ(board.laports[PortFound], 0);

    // The two faults differ in cost: a failing status read returns at once, while a time-out uses
    // up 1000 ms of the simulated clock.
    for (const auto &[fault, waitedMs] : {std::pair{la7090sim::Fault::StatusReadFails, 0},
                                          std::pair{la7090sim::Fault::TimesOut, 1000}}) {
        Instrument silent({.typeCode = la7090sim::kType250MHz256K});
        silent.attach();
        silent.setFault(fault);
        Board fresh; // Board2Present preset to 128, as the main program does
        EXPECT_EQ(fresh.find(), 0);
        EXPECT_EQ(fresh.laports[BoardType], 0);
        EXPECT_EQ(fresh.laports[Board2Present], 0);
        // One refused transfer means that the search gave up after the first failure. A second
        // attempt would raise this count and, for the time-out case, double the simulated waiting
        // time.
        EXPECT_EQ(silent.refusedTransfers(), 1);
        EXPECT_EQ(silent.clockMs(), uint64_t(waitedMs));
    }
}

// Before the instrument answers, the search uses up 127 device numbers for each earlier pair. Row
// 12 with device 3 therefore needs 11 * 127 + 4 = 1401 attempts: eleven full rows, then numbers 0
// to 3.
struct ProbeCase {
    const char *name;
    uint16_t vendor, product;
    int deviceIndex;
    size_t opens; // open attempts until the instrument answers
};

class Probe : public ::testing::TestWithParam<ProbeCase> { };

TEST_P(Probe, TriesEveryDeviceNumberOfAPairBeforeTheNextPair)
{
    const ProbeCase &c = GetParam();
    Instrument sim({.typeCode = la7090sim::kType250MHz256K,
                    .vendor = c.vendor,
                    .product = c.product,
                    .deviceIndex = c.deviceIndex});
    sim.attach();
    Board board;
    EXPECT_EQ(board.find(), 4);
    const auto &opens = sim.openAttempts();
    // This has to be an assertion on the exact count, since the probe must also stop at the
    // instrument; an attempt after the hit would make the list longer.
    ASSERT_EQ(opens.size(), c.opens);
    for (size_t i = 0; i < opens.size(); ++i) {
        // Attempt 126 is the last number of the first pair and attempt 127 is number 0 of the
        // second, which proves that the device number runs faster than the pair.
        EXPECT_EQ(opens[i].index, int(i % 127));
        EXPECT_EQ(opens[i].family, LA7090_USB_FAMILY_STILL_IMAGE);
    }
}

INSTANTIATE_TEST_SUITE_P(PairsInOrder, Probe,
                         ::testing::Values(ProbeCase{"FirstPairFirstDevice", 0x05E3, 0x7090, 0, 1},
                                           ProbeCase{"FirstPairLastDevice", 0x05E3, 0x7090, 126,
                                                     127},
                                           ProbeCase{"Row12", 0x05E3, 0x0189, 3, 11 * 127 + 4},
                                           ProbeCase{"LastRow", 0x4B7E, 0x0060, 9, 14 * 127 + 10}),
                         [](const auto &info) { return info.param.name; });

TEST(Probe, WithoutAnInstrumentEveryNameOfBothFamiliesIsTriedOnce)
{
    Instrument sim({.present = false});
    sim.attach();
    Board board;
    EXPECT_EQ(board.find(kNtFamily), 0);
    // Fifteen pairs with 127 device numbers each give 1905 attempts.
    EXPECT_EQ(sim.openAttempts().size(), 15u * 127u);
    EXPECT_EQ(sim.openAttempts().front().family, LA7090_USB_FAMILY_STILL_IMAGE);

    // Any other platform uses the bridge driver's names.
    Instrument bridge({.present = false});
    // A second instrument starts with an empty list of attempts, so the count below covers the
    // bridge search alone.
    bridge.attach();
    QVD7050FINDING(0, board.devpara.data(), board.laports.data(), 1);
    ASSERT_EQ(bridge.openAttempts().size(), 15u * 127u);
    EXPECT_EQ(bridge.openAttempts().back().family, LA7090_USB_FAMILY_BRIDGE);
}

TEST(Probe, WithoutAnyUsbDeviceTheSearchEndsAtOnce)
{
    // Real libusb on this machine: no instrument, perhaps no USB bus at all.
    la7090_set_usb_backend(nullptr);
    Board board;
    const uint8_t found = board.find(kNtFamily);
    // The outcome depends on the machine the test runs on, so an attached instrument skips the
    // test instead of failing it.
    if (found != 0)
        GTEST_SKIP() << "an instrument is attached";
    EXPECT_EQ(board.laports[PortFound], 0);
    // The status call gives the same 4 here as after a refused board, although no device was ever
    // opened.
    EXPECT_EQ(board.status(), 4);
}

// The two units have different types, so a mix-up would show: the first unit's type 2 has to be
// the result, and the second unit's type 3 has to land in Board2Type, even though the second one
// is read first.
TEST(Identification, SecondBoardIsAskedFirstAndItsPresenceComesFromTheFirstUnit)
{
    Instrument sim({.typeCode = la7090sim::kType500MHz1M,
                    .twoUnits = true,
                    .secondTypeCode = la7090sim::kType1GHz4M});
    sim.attach();
    Board board;
    ASSERT_EQ(board.find(), 2);
    EXPECT_EQ(board.laports[Board2Type], 3);
    // The status reads: two of the second unit (register 14), then two of the first.
    std::vector<uint8_t> selects;
    // A one-byte write with request 0x83 carries the number of the register to be read next, so
    // collecting these bytes gives the order of the status reads.
    for (const auto &r : sim.log())
        if (r.kind == la7090sim::Request::Kind::Write && r.request == 0x83 && r.length == 1)
            selects.push_back(r.data[0]);
    EXPECT_EQ(selects, (std::vector<uint8_t>{14, 14, 6, 6}));
}

} // namespace
} // namespace la7090test
