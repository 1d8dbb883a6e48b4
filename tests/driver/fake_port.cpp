/*
 * Simulates printer ports, and optionally one board behind them, at the level of single port reads
 * and writes. Static hooks pass the driver's accesses to the FakePort given as context, which
 * records them and answers from its port latches or the board's registers. A data cycle goes to
 * the register that the last address cycle selected, so the order of the writes matters.
 * Destroying a FakePort puts the empty bus back.
 */
#include "fake_port.h"

#include "la7090dll.h"

#include <gtest/gtest.h>

namespace la7090test {
namespace {

uint8_t emptyIn(void *, uint16_t)
{
    return 0xFF;
}

void emptyOut(void *, uint16_t, uint8_t) { }

class EmptyPortBus : public ::testing::Environment {
public:
    void SetUp() override { installEmptyPortBus(); }
};

// GoogleTest owns and deletes the registered environment. The pointer exists so that the
// registration runs during static initialization, before the tests start.
[[maybe_unused]] ::testing::Environment *const emptyBus =
    ::testing::AddGlobalTestEnvironment(new EmptyPortBus);

constexpr uint8_t kStatusRegister = 6;
constexpr uint8_t kCtrlARegister = 3;

} // namespace

void installEmptyPortBus()
{
    const la7090_port_io io{nullptr, emptyIn, emptyOut};
    la7090_set_port_io(&io);
}

FakePort::FakePort()
{
    const la7090_port_io io{this, inHook, outHook};
    la7090_set_port_io(&io);
}

FakePort::~FakePort()
{
    installEmptyPortBus();
}

void FakePort::addBoard(const BoardSpec &board)
{
    board_ = board;
    addPort(board.base);
}

// Forgets the records alone; latches, board registers, the selected register and the control byte
// keep their state.
void FakePort::clear()
{
    accesses_.clear();
    cycles_.clear();
}

uint8_t FakePort::inHook(void *ctx, uint16_t port)
{
    return static_cast<FakePort *>(ctx)->in(port);
}

void FakePort::outHook(void *ctx, uint16_t port, uint8_t value)
{
    static_cast<FakePort *>(ctx)->out(port, value);
}

uint8_t FakePort::status() const
{
    // Status bit 6 echoes control A bit 7; bits 0-1 give the type.
    return uint8_t(((registers_[kCtrlARegister] & 0x80) ? 0x40 : 0) | (board_->typeCode & 3));
}

uint8_t FakePort::in(uint16_t port)
{
    uint8_t value = 0xFF;
    // status() needs a board, and has one here: selected_ starts at 0 and out() changes it only
    // when a board is present.
    const uint8_t selectedValue = selected_ == kStatusRegister ? status() : 0;
    if (board_ && board_->epp && port == board_->base + 4)
        value = selectedValue;
    else if (board_ && port == board_->base && (control_ & 0x20))
        value = selectedValue;
    else if (latch_.count(port))
        value = latch_[port];
    accesses_.push_back({false, port, value});
    return value;
}

void FakePort::out(uint16_t port, uint8_t value)
{
    accesses_.push_back({true, port, value});
    // The latch is updated before the board logic because a hand-driven cycle takes its byte from
    // the latch of the data port.
    if (latch_.count(port))
        latch_[port] = value;
    if (!board_)
        return;
    const uint16_t base = board_->base;
    if (board_->epp && port == base + 3) {
        selected_ = value;
        cycles_.push_back({true, value});
    } else if (board_->epp && port == base + 4) {
        registers_[selected_ & 7] = value;
        cycles_.push_back({false, value});
    } else if (port == base + 2) {
        // Hand-driven cycles: control bit 3 falling latches an address, bit 1
        // falling (outside a read) latches data.
        const uint8_t before = control_;
        // With 3 in the data latch, control 0x08 followed by 0x00 selects register 3. With 0x80
        // latched next, control 0x02 followed by 0x00 stores it there, and status bit 6 then reads
        // as set.
        control_ = value;
        if ((before & 0x08) && !(value & 0x08)) {
            selected_ = latch_[base];
            cycles_.push_back({true, selected_});
        }
        if ((before & 0x02) && !(value & 0x02) && !(before & 0x20)) {
            registers_[selected_ & 7] = latch_[base];
            cycles_.push_back({false, latch_[base]});
        }
    }
}

} // namespace la7090test
