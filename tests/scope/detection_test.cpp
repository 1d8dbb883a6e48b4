// FindHardware, FindPort, PowerOn and PowerOff against the simulated
// oscilloscope, over USB and on printer ports.
#include "scope_fixture.h"

#include <algorithm>

using namespace scopetest;
using scopesim::Config;

namespace {

struct ModelCase {
    const char *name;
    uint8_t options;
    std::array<bool, 4> slots;
    uint8_t model;
};

// Option bits 3, 2, 1, 0 and the answering slots decide the model code.
const ModelCase kModels[] = {
    {"no options, slot 0", 0x0, {true, false, false, false}, 27},
    {"option bit 0", 0x1, {true, false, false, false}, 28},
    {"two slots", 0x0, {true, true, false, false}, 29},
    {"three slots", 0x1, {true, true, true, false}, 30},
    {"four slots", 0x0, {true, true, true, true}, 31},
    {"slot 1 missing, slots 2 and 3 answer", 0x0, {true, false, true, true}, 30},
    {"bit 1: 000 double rate", 0x2, {true, false, false, false}, 42},
    {"bit 1: 000 double rate, two slots", 0x2, {true, true, false, false}, 43},
    {"bit 1: 001", 0x3, {true, true, false, false}, 29},
    {"bit 1: 010", 0x6, {true, false, false, false}, 38},
    {"bit 1: 010, two slots", 0x6, {true, true, false, false}, 39},
    {"bit 1: 011", 0x7, {true, false, false, false}, 28},
    {"bit 1: 100 keeps the first stage", 0xA, {true, true, true, true}, 31},
    {"bit 1: 101", 0xB, {true, false, false, false}, 28},
    {"bit 1: 110 keeps the first stage", 0xE, {true, false, false, false}, 27},
    {"bit 1: 111", 0xF, {true, false, false, false}, 34},
    {"bit 1: 111, two slots", 0xF, {true, true, false, false}, 35},
};

TEST_F(ScopeTest, ModelCodeFollowsOptionBitsAndSlotsOverUsb) {
    for (const ModelCase &c : kModels) {
        SCOPED_TRACE(c.name);
        use({.options = c.options, .slots = c.slots});
        r = Records{};
        uint8_t out = 0;
        EXPECT_EQ(FindHardware(&out, r.config.data(), r.state.data(), 1), c.model);
        EXPECT_EQ(out, c.model);
        EXPECT_EQ(r.e(st::Model), c.model);
        EXPECT_EQ(r.e(173), c.options & 2);
        EXPECT_EQ(r.e(1010), c.options & 1);
    }
}

TEST_F(ScopeTest, UsbInstrumentKeepsItsInterfaceAndNeverTouchesThePorts) {
    use({.fullSpeed = true, .ports = {0x3BC, 0x378, 0x278}});
    EXPECT_EQ(find(), 27);
    EXPECT_EQ(r.e(st::Interface), 3);
    EXPECT_EQ(r.e(st::FoundAt), 4);
    EXPECT_EQ(r.e(st::LinkKind), 3);
    EXPECT_EQ(r.e(st::PortKind), 0);
    EXPECT_EQ(r.w(cw::DataPort), 0x3BC);
    EXPECT_EQ(r.w(35), 0x3C3);
    EXPECT_EQ(r.w(cw::RecordStart), 525312);
    EXPECT_EQ(r.w(cw::Sums + 5), 128 * 502);
    EXPECT_EQ(r.e(175), 0xFF);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(r.e(st::ChannelMap + i), i);
    const scopesim::Received &rx = sim->received();
    EXPECT_TRUE(rx.ports.empty()) << "a USB instrument is not searched for on the printer ports";
    ASSERT_EQ(rx.indexedWrites.size(), 1u);
    EXPECT_EQ(rx.indexedWrites[0], (std::array<uint8_t, 2>{0x10, 4}));
    // The option byte came through the XOR of the USB status read.
    use({.fullSpeed = false, .options = 0x1});
    r = Records{};
    EXPECT_EQ(find(), 28);
    EXPECT_EQ(r.e(st::LinkKind), 4);
}

TEST_F(ScopeTest, ProbeListOrderAndIdentification) {
    // A logic analyzer at device 0 is not one of the oscilloscope's pairs.
    use({.vendor = 0x4B7E, .product = 0x0060, .deviceIndex = 5, .others = {{0x05E3, 0x7090, 0}}});
    EXPECT_EQ(find(), 27);
    EXPECT_EQ(r.e(st::FoundAt), 4);

    // A device that opens but does not answer the handshake is closed; the
    // printer ports are searched and no other pair is tried.
    use({.identifies = false, .portBase = 0x378, .ports = {0x378}});
    r = Records{};
    EXPECT_EQ(find(), 27);
    EXPECT_EQ(r.e(st::FoundAt), 1);
    EXPECT_EQ(r.e(st::Interface), 0);
}

struct PortCase {
    const char *name;
    uint16_t base;
    bool epp;
    uint8_t foundAt, link, portKind, interface;
};

const PortCase kPorts[] = {
    {"bidirectional port at 0x3BC", 0x3BC, false, 3, 2, 1, 0},
    {"bidirectional port at 0x378", 0x378, false, 1, 2, 1, 0},
    {"EPP port at 0x278", 0x278, true, 2, 1, 2, 1},
};

TEST_F(ScopeTest, PrinterPortInstrumentIsFoundAndItsModeDetected) {
    for (const PortCase &c : kPorts) {
        SCOPED_TRACE(c.name);
        // Every base exists; only one has the instrument.
        use({.usb = false, .portBase = c.base, .ports = {0x3BC, 0x378, 0x278}, .epp = c.epp,
             .options = 0x1, .slots = {true, true, true, true}});
        r = Records{};
        EXPECT_EQ(find(), 31) << "all four slots answer on the port";
        EXPECT_EQ(r.e(st::FoundAt), c.foundAt);
        EXPECT_EQ(r.e(st::LinkKind), c.link);
        EXPECT_EQ(r.e(st::PortKind), c.portKind);
        EXPECT_EQ(r.e(st::Interface), c.interface);
        EXPECT_EQ(r.w(cw::DataPort), c.base);
        EXPECT_EQ(r.w(30), c.base + 2);
        EXPECT_TRUE(sim->powered());
        // Every access went to a printer-port register: the probe powered and
        // strobed each board through that base's own control port.
        const auto &ports = sim->received().ports;
        EXPECT_TRUE(std::all_of(ports.begin(), ports.end(), [](const scopesim::PortAccess &p) {
            return (p.port >= 0x3BC && p.port < 0x3C4) || (p.port >= 0x378 && p.port < 0x380) ||
                (p.port >= 0x278 && p.port < 0x280);
        }));
    }
}

TEST_F(ScopeTest, NothingFound) {
    // The NT family without USB: the inert port routines read 1.
    use({.usb = false, .portBase = 0x378, .ports = {0x378}});
    uint8_t out = 0xEE;
    EXPECT_EQ(FindHardware(&out, r.config.data(), r.state.data(), 2), 28);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(r.e(st::FoundAt), 0);
    EXPECT_TRUE(sim->received().ports.empty());

    // A port that echoes but has no instrument is skipped.
    use({.usb = false, .ports = {0x3BC}});
    r = Records{};
    EXPECT_EQ(find(), 0);
    EXPECT_EQ(r.e(st::FoundAt), 0);
}

TEST_F(ScopeTest, FindPortEchoTest) {
    use({.usb = false, .ports = {0x378}});
    find(); // binds the port routines
    EXPECT_EQ(FindPort(0x378), 1);
    EXPECT_EQ(FindPort(0x278), 0);
}

TEST_F(ScopeTest, PowerOnAndOff) {
    use({.usb = false, .portBase = 0x378, .ports = {0x378}});
    find();
    PowerOff(r.config.data(), r.state.data());
    EXPECT_FALSE(sim->powered());
    const uint32_t before = clock.now();
    PowerOn(r.config.data(), r.state.data());
    EXPECT_TRUE(sim->powered());
    EXPECT_EQ(r.e(29) & 4, 4);
    EXPECT_GE(clock.now() - before, 50u);

    // Over USB the control value is only queued; a read sends it.
    use({});
    r = Records{};
    find();
    sim->clearLog();
    PowerOff(r.config.data(), r.state.data());
    EXPECT_TRUE(sim->received().controlBytes.empty());
    ForceTrigger(r.config.data(), r.state.data());
    Capture c(r);
    c.poll();
    ASSERT_EQ(sim->received().controlBytes.size(), 1u);
    EXPECT_EQ(sim->received().controlBytes[0] & 4, 0);
}

} // namespace
