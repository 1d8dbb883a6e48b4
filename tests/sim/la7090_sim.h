// A simulated LA-7090 instrument behind the driver's USB backend hook.
//
// It answers the vendor requests the driver sends: registers of one or two
// board units, the status byte, the capture phases, the link-status byte and a
// sample memory per unit and channel group that bulk reads stream from. Every
// request is logged, and the log decodes back into register writes,
// thresholds, clock codes, counters and trigger-memory passes.
//
//   la7090sim::Instrument sim({.typeCode = la7090sim::kType250MHz256K});
//   sim.attach();                        // the driver now talks to `sim`
//   FindBoard1(0x3BC, devpara, laports, 0, nullptr, 0, 2);   // -> 4
//   sim.clearLog();
//   StartCapture1(...);
//   la7090sim::Decoded d = sim.decode(); // d.clockCodes, d.counters, ...
//
// It can also misbehave, for the driver's failure handling:
//
//   sim.setFault(la7090sim::Fault::TimesOut, 20);  // 20 more transfers go well
//   StartCapture1(...);                            // -> 0
//   sim.clockMs();          // 1000: the one time-out the caller waited for
//   sim.refusedTransfers(); // 1: nothing was asked after the first failure
#pragma once

#include "capture_phases.h"

#include <array>
#include <cstdint>
#include <vector>

namespace la7090sim {

// Board type codes as status bits 0-1 report them.
enum TypeCode : uint8_t {
    kType1GHz4M = 0, // board type 3
    kType500MHz1M = 1, // board type 2
    kType250MHz256K = 2, // board type 4
    kTypeRefused = 3, // board type 5, not served over USB
};

struct BoardConfig {
    uint8_t typeCode = kType500MHz1M;
    uint8_t levelClass = 0; // status bits 2-3: 0 = 512 levels, 1 = 8, 2 = 2
    bool twoUnits = false; // a second board chained to the first
    uint8_t secondTypeCode = kType500MHz1M;
    bool fullSpeed = false; // link-status bit 3: a USB 1.1 link
    uint16_t vendor = 0x05E3;
    uint16_t product = 0x7090;
    int deviceIndex = 0; // device number 0..126 the instrument answers at
    int family = 0; // driver family it answers in (1 or 2); 0 = both
    bool present = true;
};

enum class Phase { Idle, FillingPreTrigger, Waiting, FillingPostTrigger, Done };

// How many status reads of the first unit report each phase before the
// instrument moves on. The capture is armed by the start's arm strobe; a
// forced trigger (control B bit 1 rising) ends the waiting at once.
using capturephases::Steering;
using capturephases::kOnlyWhenForced;

// How the instrument misbehaves. Every vendor request and every bulk read is
// a transfer; a fault strikes once `after` more transfers of the kind it
// concerns have gone well, and lasts until the next setFault.
enum class Fault {
    None,
    // Pulled out: every transfer fails at once, and no device number opens.
    Unplugged,
    // Still on the bus but answers nothing: every transfer fails after the
    // driver's time-out (LA7090_USB_TIMEOUT_MS on the instrument's clock).
    TimesOut,
    // Reads of the status register (6 or 14) fail; `after` counts them.
    StatusReadFails,
    // Bulk reads deliver nothing and fail; `after` counts bulk reads.
    BulkReadFails,
    // Bulk reads deliver only the first half of their bytes, leaving the rest
    // of the caller's buffer as it was, and fail; `after` counts bulk reads.
    ShortBulkRead,
};

struct Request {
    enum class Kind { Write, Read, Bulk };
    Kind kind;
    uint8_t request; // vendor request code (not for Bulk)
    uint8_t index;
    std::vector<uint8_t> data; // bytes sent (Write) or answered (Read)
    uint32_t length; // bytes of the request or of the bulk read
};

struct OpenAttempt {
    int family;
    int index;
};

struct RegisterWrite {
    uint8_t reg; // 0-7 first unit, 8-15 second unit
    uint8_t value;
    bool operator==(const RegisterWrite &) const = default;
};

struct Counter {
    int bits;
    uint32_t value;
    bool operator==(const Counter &) const = default;
};

// One trigger-memory entry, bytes in the order they were sent.
using Entry = std::array<uint8_t, 4>;

// Register values of both units: [unit][register].
using Registers = std::array<std::array<uint8_t, 8>, 2>;

struct Decoded {
    std::vector<RegisterWrite> writes; // every register write, in order
    std::vector<uint32_t> pairPieces; // byte count of each pair request
    std::vector<uint32_t> bulkChunks; // byte count of each announced bulk read
    std::vector<uint8_t> clockCodes; // values written to the clock/mode register
    std::vector<std::array<uint16_t, 2>> thresholds; // both codes at each load strobe
    std::vector<Counter> counters; // counters shifted in, in order
    std::vector<Entry> valuePass; // trigger memory, value pass
    std::vector<Entry> carePass; // trigger memory, care pass
    std::vector<Entry> controlPass; // trigger memory, control pass
    std::vector<std::array<uint8_t, 2>> indexedWrites; // (index, value) of 0x8C requests
    int statusReads = 0;
};

// Decodes a request log, starting from the given register values.
Decoded decode(const std::vector<Request> &log, const Registers &start = {});

class Instrument {
public:
    explicit Instrument(const BoardConfig &config = {});
    ~Instrument();
    Instrument(const Instrument &) = delete;
    Instrument &operator=(const Instrument &) = delete;

    // Plugs the instrument into the driver (la7090_set_usb_backend); detach,
    // or destroying the instrument, gives the driver back to libusb.
    void attach();
    void detach();

    const BoardConfig &config() const { return config_; }

    // The bytes the device sends when group `group` (0-3) of `unit` (0-1)
    // is read; a longer read is filled up with 0.
    void setMemory(int unit, int group, std::vector<uint8_t> bytes);

    void setSteering(const Steering &steering) { capture_.steer(steering); }
    Phase phase() const { return capture_.phase(); }
    void setFault(Fault fault, int after = 0);
    // Milliseconds the instrument has kept its callers waiting: the time-outs
    // of a device that does not answer. Nothing else takes time.
    uint64_t clockMs() const { return clockMs_; }
    // Transfers refused by the fault since it struck.
    int refusedTransfers() const { return refused_; }

    const std::vector<Request> &log() const { return log_; }
    // Empties the log; decode() starts from the registers as they are now.
    void clearLog();
    // Benchmarks turn the log off.
    void setLogging(bool on) { logging_ = on; }
    Decoded decode() const { return la7090sim::decode(log_, logStart_); }

    const std::vector<OpenAttempt> &openAttempts() const { return opens_; }
    const Registers &registers() const { return registers_; }

private:
    static int openHook(void *ctx, int kind, int index);
    static int idsHook(void *ctx, uint16_t *vendor, uint16_t *product);
    static int writeHook(void *ctx, uint8_t request, uint8_t index, const uint8_t *data,
                         uint8_t length);
    static int readHook(void *ctx, uint8_t request, uint8_t index, uint8_t *data, uint8_t length);
    static int bulkHook(void *ctx, uint8_t *data, uint32_t length);
    static void closeHook(void *ctx);

    bool write(uint8_t request, uint8_t index, const uint8_t *data, uint8_t length);
    bool read(uint8_t request, uint8_t *data, uint8_t length);
    bool bulk(uint8_t *data, uint32_t length);
    void writeRegister(uint8_t reg, uint8_t value);
    uint8_t status(int unit);
    uint8_t readStatusOfFirstUnit();
    void record(Request request);
    // True when the fault refuses this transfer (and counts it).
    bool refuses(bool statusRead, bool bulkRead);
    bool unplugged() const { return fault_ == Fault::Unplugged && struck_; }

    BoardConfig config_;
    capturephases::Capture<Phase> capture_;
    bool attached_ = false;
    bool open_ = false;
    Fault fault_ = Fault::None;
    int faultAfter_ = 0;
    bool struck_ = false;
    int refused_ = 0;
    uint64_t clockMs_ = 0;
    bool logging_ = true;
    Registers registers_{};
    Registers logStart_{};
    uint8_t selected_ = 0;
    uint32_t announced_ = 0;
    uint32_t streamPos_ = 0;
    std::vector<uint8_t> memory_[2][4];
    std::vector<Request> log_;
    std::vector<OpenAttempt> opens_;
};

} // namespace la7090sim
