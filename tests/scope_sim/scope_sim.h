// A simulated PC oscilloscope behind out7090's test hooks: the USB backend
// (out7090_set_usb_backend), the port I/O (out7090_set_port_io) and a
// millisecond tick the tests drive (out7090_set_tick).
//
// The instrument has four input slots, each with four write registers (xA,
// x7, x8, x9) and a status register, addressed by one code byte (slot s:
// 0xAA, 0xA7, 0xA8, 0xA9, status 0xA6, each + 0x10 s). It answers:
//   - over USB: a device with vendor/product ids, the control-byte handshake
//     (0x88 write, 0x86 read: bit 4 follows bit 4 of the control byte, one
//     read late), register/value pairs and status selects (0x83), status
//     reads (0x84, bits 7 and 6 inverted on the wire), link status (0x8E),
//     indexed writes (0x8C) and announced bulk reads (0x82);
//   - on a printer port: data, status and control registers with address
//     strobe (control bit 3), data strobe (bit 1), sample clock (bit 0),
//     data direction (bit 5), power (bit 2) and EPP data cycles (base + 4).
//
// The slot status byte (as the component sees it): bits 0-3 the option
// bits (slot 0); while x9 bit 0 of the slot is clear, bits 4 and 5 follow
// xA bit 6 (the presence handshake), bit 6 is set while the capture waits
// for its trigger and bit 7 once it is complete. The printer status lines:
// bit 3 instrument powered; bit 4 the data latch's bit 4 while the selected
// slot's x9 bit 0 is set (else its status bit 4); bit 7 from slot 0: x9
// bit 0 clear: complete; set with xA bit 0 set: waiting for the trigger;
// set with xA bit 0 clear: xA bit 6 inverted.
//
// A capture is armed by xA bit 1 of slot 0 rising, forced by x9 bit 7 of
// slot 0 falling, and moves through its phases counted in status reads
// (Steering). Serial decoders follow the front-end words (x8 bit 6 clocked
// by bit 4), the DAC frames (x8 bit 6 clocked by bit 0 while bit 7 is low,
// three 12-bit words per frame), the clock synthesizer or prescaler (x8 of
// slot 0, bit 6 clocked by bit 5), the trigger words (xA bit 0 of the slot
// clocked by x9 bit 0 of slot 0 while its x9 bits 1 and 7 are set and
// clear) and the sample counter (xA bit 0 of slot 0 while x9 bits 1 and 7
// are set), and the timebase counter bytes (x7 of slot 0, or the data port
// strobed by control bit 0, while x8 bits 2 and 6 of slot 0 are set and xA
// bit 5 is clear).
//
// Sample streams come per slot, half and ADC phase (and per slot and phase
// for the logic lines); a stream the test did not set is made by the ADC
// model from the slot's offset DAC word, so calibration converges on it.
#pragma once

#include "capture_phases.h"
#include "out7090.h"

#include <array>
#include <cstdint>
#include <vector>

namespace scopesim {

enum Reg { XA = 0, X7 = 1, X8 = 2, X9 = 3 };

struct UsbDevice {
    uint16_t vendor;
    uint16_t product;
    int index;
};

struct Config {
    // Over USB (off: not on the bus).
    bool usb = true;
    uint16_t vendor = 0x05E3;
    uint16_t product = 0x013C;
    int deviceIndex = 0;
    int family = 0;          // driver family it answers in; 0 = both
    bool identifies = true;  // follows the control-byte handshake
    bool fullSpeed = false;  // link status bit 3
    std::vector<UsbDevice> others{}; // devices that are no oscilloscope
    // On a printer port (0: none); `ports` lists the bases that exist.
    uint16_t portBase = 0;
    std::vector<uint16_t> ports{};
    bool epp = false;
    // The instrument.
    uint8_t options = 0; // option bits 0-3
    std::array<bool, 4> slots = {true, false, false, false};
};

enum class Phase { Idle, PreTrigger, Waiting, PostTrigger, Done };
using capturephases::Steering;
using capturephases::kOnlyWhenForced;

// Stream byte = 128 + error + (offset DAC word - dacAtMid) / dacPerStep,
// +-noise alternating, limited to 0-255.
struct Adc {
    int error[4][2][2] = {}; // slot, half, phase
    double dacPerStep = 8.0 / 3;
    int dacAtMid = 825;
    int noise = 0;
};

struct Shifted {
    int bits = 0; // clocks since the register was last latched
    uint32_t value = 0;
    bool operator==(const Shifted &) const = default;
};

struct DacFrame {
    int bits = 0;
    uint16_t level = 0, offset0 = 0, offset1 = 0;
};

struct PairWrite {
    uint8_t code, value;
    bool operator==(const PairWrite &) const = default;
};

struct PortAccess {
    bool write;
    uint16_t port;
    uint8_t value;
    bool operator==(const PortAccess &) const = default;
};

struct UsbRequest {
    enum class Kind { Write, Read, Bulk } kind;
    uint8_t request;
    std::vector<uint8_t> data;
    uint32_t length;
};

// What the instrument received since the last clearLog().
struct Received {
    std::vector<UsbRequest> requests;
    std::vector<PairWrite> pairs;       // every queued pair, in order
    std::vector<uint32_t> pairPieces;   // byte count of each pair request
    std::vector<uint32_t> bulkChunks;   // announced bulk byte counts
    std::vector<PortAccess> ports;      // every port access
    std::vector<std::array<uint8_t, 2>> indexedWrites;
    std::vector<uint8_t> controlBytes;  // printer control values queued over USB (code 0xFF)
    int frontEndBits[4] = {};
    std::vector<DacFrame> dacFrames[4];
    std::vector<uint8_t> clockBits;     // bits on the synthesizer line
    std::vector<uint32_t> synthWords;   // complete synthesizer programs
    std::vector<Shifted> triggerWords[4];
    std::vector<Shifted> sampleCounters;
    std::vector<std::vector<uint8_t>> timebaseCounters; // command byte, then its pair
    int statusReads = 0;                // reads that see the capture flags
    int failedReads = 0;                // read requests refused by setReadFailure
    int bulkBytes = 0;
};

class Scope {
public:
    explicit Scope(const Config &config = {});
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

    // Plugs the instrument into out7090's USB and port hooks.
    void attach();
    void detach();

    void setStream(int slot, int half, int phase, std::vector<uint8_t> bytes);
    // Sample i of a half: even samples through ADC phase 0, odd through 1.
    void setSignal(int slot, int half, const std::vector<uint8_t> &samples);
    void setLogic(int slot, int phase, std::vector<uint8_t> bytes);
    Adc &adc() { return adc_; }
    void setSteering(const Steering &s) { capture_.steer(s); }
    Phase phase() const { return capture_.phase(); }

    // Faults: failing register reads, failing bulk reads, slots that stop
    // answering their handshakes and presence tests.
    void setReadFailure(bool on) { failReads_ = on; }
    void setBulkFailure(bool on) { failBulk_ = on; }
    void setDeaf(bool on) { deaf_ = on; }

    uint8_t reg(int slot, Reg r) const { return regs_[slot][r]; }
    uint16_t frontEnd(int slot) const { return frontEnd_[slot]; }
    uint16_t offsetDac(int slot, int half) const { return dac_[slot][half]; }
    uint16_t levelDac(int slot) const { return level_[slot]; }
    uint8_t prescaler() const { return prescaler_; }
    uint8_t controlPort() const { return control_; }
    bool powered() const { return control_ & 0x04; }

    const Received &received() const { return rx_; }
    void clearLog() { rx_ = {}; }

private:
    static int openHook(void *ctx, int kind, int index);
    static int idsHook(void *ctx, uint16_t *vendor, uint16_t *product);
    static int writeHook(void *ctx, uint8_t request, uint8_t index, const uint8_t *data,
                         uint8_t length);
    static int readHook(void *ctx, uint8_t request, uint8_t index, uint8_t *data, uint8_t length);
    static int bulkHook(void *ctx, uint8_t *data, uint32_t length);
    static void closeHook(void *ctx);
    static uint8_t portInHook(void *ctx, uint16_t port);
    static void portOutHook(void *ctx, uint16_t port, uint8_t value);

    bool usbWrite(uint8_t request, uint8_t index, const uint8_t *data, uint8_t length);
    bool usbRead(uint8_t request, uint8_t *data, uint8_t length);
    bool usbBulk(uint8_t *data, uint32_t length);
    uint8_t portIn(uint16_t port);
    void portOut(uint16_t port, uint8_t value);

    void code(uint8_t code, uint8_t value, bool overUsb);
    void writeRegister(int slot, Reg r, uint8_t value, bool overUsb);
    void controlWrite(uint8_t value);
    int selectedSlot() const;
    bool readMode() const;
    bool counterFraming() const;
    void updateFraming();
    uint8_t slotStatus(int slot) const;
    uint8_t statusLines() const;
    void countStatusRead();
    bool pending() const {
        return capture_.phase() == Phase::PreTrigger || capture_.phase() == Phase::Waiting;
    }
    uint8_t streamAt(uint32_t pos) const;
    void clockBit(int bit);

    Config config_;
    capturephases::Capture<Phase> capture_;
    Adc adc_;
    bool attached_ = false;
    int openDevice_ = -2; // -1 the oscilloscope, 0.. an entry of `others`, -2 none
    bool failReads_ = false, failBulk_ = false, deaf_ = false;

    uint8_t regs_[4][4] = {};
    uint8_t selected_ = 0;
    uint32_t streamPos_ = 0;
    uint32_t announced_ = 0;
    uint8_t handshake_ = 0, statusPipe_ = 0;
    uint8_t latch_ = 0, control_ = 0;
    std::vector<std::pair<uint16_t, uint8_t>> portLatches_;

    std::vector<uint8_t> streams_[4][2][2];
    std::vector<uint8_t> logic_[4][2];

    uint16_t frontEnd_[4] = {};
    std::vector<uint8_t> dacBits_[4];
    uint16_t dac_[4][2] = {};
    uint16_t level_[4] = {};
    bool dacLoaded_[4] = {};
    uint8_t prescaler_ = 0;
    uint16_t window_ = 0;
    int windowBits_ = 0;
    bool collecting_ = false, skipNext_ = false;
    uint32_t word_ = 0;
    int wordBits_ = 0, ones_ = 0;
    Shifted trigger_[4];
    Shifted counter_;
    bool framing_ = false;
    Received rx_;
};

// A tick the tests drive: every read returns the time and then moves it on
// by `step` ms. A frozen clock (step 0) still moves by 1 ms after 100,000
// reads in a row, so a component spinning on it cannot hang a test.
class Clock {
public:
    explicit Clock(uint32_t start = 1000, uint32_t step = 1) : now_(start), step_(step) {}
    ~Clock() { detach(); }
    Clock(const Clock &) = delete;
    Clock &operator=(const Clock &) = delete;

    void attach();
    void detach();
    void set(uint32_t t) { now_ = t; }
    void advance(uint32_t ms) { now_ += ms; }
    void setStep(uint32_t ms) { step_ = ms; }
    uint32_t now() const { return now_; }
    int reads() const { return reads_; }

private:
    static uint32_t hook(void *ctx);

    uint32_t now_, step_;
    int reads_ = 0, frozen_ = 0;
    bool attached_ = false;
};

} // namespace scopesim
