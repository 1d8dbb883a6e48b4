// A fake PC printer port for the driver's port I/O hook, with an optional
// board of the older family behind one base.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace la7090test {

// Installs a port bus where nothing answers, so no test ever reaches the
// machine's real ports; every test binary starts with it.
void installEmptyPortBus();

class FakePort {
public:
    struct Access {
        bool write;
        uint16_t port;
        uint8_t value;
    };
    // A register cycle the board decoded: an address cycle names a register,
    // a data cycle writes the value to the selected register.
    struct Cycle {
        bool address;
        uint8_t value;
        bool operator==(const Cycle &) const = default;
    };
    struct BoardSpec {
        uint16_t base;
        bool epp = true; // answers EPP cycles, not only hand-driven ones
        uint8_t typeCode = 1;
    };

    FakePort();
    ~FakePort(); // back to the empty bus
    FakePort(const FakePort &) = delete;
    FakePort &operator=(const FakePort &) = delete;

    // A printer port whose data register reads back what was written.
    void addPort(uint16_t base) { latch_[base] = 0xFF; }
    void addBoard(const BoardSpec &board);

    const std::vector<Access> &accesses() const { return accesses_; }
    const std::vector<Cycle> &cycles() const { return cycles_; }
    void clear();

private:
    static uint8_t inHook(void *ctx, uint16_t port);
    static void outHook(void *ctx, uint16_t port, uint8_t value);
    uint8_t in(uint16_t port);
    void out(uint16_t port, uint8_t value);
    uint8_t status() const;

    std::vector<Access> accesses_;
    std::vector<Cycle> cycles_;
    std::map<uint16_t, uint8_t> latch_;
    std::optional<BoardSpec> board_;
    uint8_t registers_[8] = {};
    uint8_t selected_ = 0;
    uint8_t control_ = 0;
};

} // namespace la7090test
