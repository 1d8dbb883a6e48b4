// The component's transport as the instrument sees it: register writes and
// selects over USB and on a printer port, status reads, chunked block reads
// and the wrap-safe busy wait.
#include "scope_fixture.h"

#include <algorithm>

using namespace scopetest;
using scopesim::PairWrite;
using scopesim::PortAccess;

namespace {

TEST_F(ScopeTest, UsbWritesAreQueuedPairsSentBeforeEachRead) {
    findUncalibrated();
    sim->clearLog();
    ForceTrigger(r.config.data(), r.state.data());
    const uint8_t x9 = r.e(st::ShadowX9);
    EXPECT_EQ(x9 & 0x80, 0);
    EXPECT_TRUE(sim->received().requests.empty()) << "a write only queues its pair";
    Capture c(r);
    c.poll();
    const scopesim::Received &rx = sim->received();
    ASSERT_GE(rx.pairs.size(), 2u);
    // x9 of slot 0 with bit 7 cleared, then the poll's own writes and the
    // select of slot 0's status register (for the status-port address too).
    EXPECT_EQ(rx.pairs[0], (PairWrite{0xA9, x9}));
    EXPECT_NE(std::find(rx.pairs.begin(), rx.pairs.end(), PairWrite{0xA6, 0}), rx.pairs.end());
    ASSERT_FALSE(rx.requests.empty());
    EXPECT_EQ(rx.requests.front().request, 0x83) << "the queue goes out first";
    EXPECT_EQ(rx.requests.back().kind, scopesim::UsbRequest::Kind::Read);
}

TEST_F(ScopeTest, FailedUsbStatusReadReadsAs0x3F) {
    findUncalibrated();
    Capture c(r);
    c.start();
    sim->setReadFailure(true);
    sim->clearLog();
    // 0x3F: neither the trigger-wait bit (0x40) nor the complete bit (0x80).
    EXPECT_EQ(c.poll(), 2);
    // After the first failed transfer the call sends nothing more.
    EXPECT_EQ(sim->received().failedReads, 1);
    EXPECT_TRUE(sim->received().requests.size() <= 2u) << "the queue and the one read";
}

TEST_F(ScopeTest, PrinterPortRegisterWriteCycles) {
    use({.usb = false, .portBase = 0x378, .ports = {0x378}});
    findUncalibrated();
    const uint8_t x9 = r.e(st::ShadowX9) & 0x7F;
    sim->clearLog();
    ForceTrigger(r.config.data(), r.state.data());
    // Select (address strobe, control bit 3), data, data strobe (bit 1).
    const std::vector<PortAccess> cycle = {
        {true, 0x378, 0xA9}, {true, 0x37A, 0x0C}, {true, 0x37A, 0x04}, {true, 0x37A, 0x04},
        {true, 0x378, x9},   {true, 0x37A, 0x06}, {true, 0x37A, 0x04}, {true, 0x37A, 0x04}};
    EXPECT_EQ(sim->received().ports, cycle);
    EXPECT_EQ(sim->reg(0, scopesim::X9), x9);

    // With the direct-select flag a write is a select to port 1 and the data.
    r.e(st::DirectSelect) = 1;
    sim->clearLog();
    ForceTrigger(r.config.data(), r.state.data());
    EXPECT_EQ(sim->received().ports, (std::vector<PortAccess>{{true, 1, 0xA9}, {true, 0x378, x9}}));
}

TEST_F(ScopeTest, BlockReadsAreAnnouncedInChunks) {
    findUncalibrated();
    Capture c(r);
    c.length = 100000; // 131,072 samples per block: 65,536 per ADC phase
    c.enables.fill(0);
    c.enables[0] = 1;
    c.start();
    ASSERT_EQ(c.settle(), 6);
    sim->clearLog();
    c.end();
    EXPECT_EQ(sim->received().bulkChunks, (std::vector<uint32_t>{61440, 4096, 61440, 4096}));
}

TEST_F(ScopeTest, WaitsAreWrapSafe) {
    use({.usb = false, .portBase = 0x378, .ports = {0x378}});
    find();
    clock.set(0xFFFFFFE0u);
    PowerOn(r.config.data(), r.state.data());
    const uint32_t waited = clock.now() - 0xFFFFFFE0u;
    EXPECT_GE(waited, 50u);
    EXPECT_LT(waited, 60u);
}

} // namespace
