// The oscilloscope's lowest layer: the two port routines every access goes
// through (direct port I/O, an inert pair, or USB vendor requests), the
// slot registers written from their shadows, register select, the 14-bit
// serial shift, the millisecond tick and the busy wait.
#pragma once

#include "layout.h"

#include <cstdint>

namespace scope {

// A bounded byte buffer: writes outside it are dropped, reads give 0.
struct Buffer {
    uint8_t *data = nullptr;
    uint32_t size = 0;

    explicit operator bool() const { return data != nullptr; }
    uint8_t get(int64_t i) const { return data && i >= 0 && i < size ? data[i] : 0; }
    void put(int64_t i, uint8_t v) const {
        if (data && i >= 0 && i < size)
            data[i] = v;
    }
};

enum class Reg { XA, X7, X8, X9 };

// Register code of slot s: xA 0xAA, x7 0xA7, x8 0xA8, x9 0xA9, status 0xA6,
// each + 0x10 per slot.
inline uint8_t RegCode(Reg r, int slot) {
    static constexpr uint8_t kLow[] = {0x0A, 0x07, 0x08, 0x09};
    return uint8_t(0xA0 + 0x10 * slot + kLow[int(r)]);
}
inline uint8_t StatusCode(int slot) { return uint8_t(0xA6 + 0x10 * slot); }
inline bool IsStatusCode(uint32_t code) {
    return code == 0xA6 || code == 0xB6 || code == 0xC6 || code == 0xD6;
}

// One call's view of the caller's two records.
class Scope {
public:
    Scope(int32_t *config, uint8_t *state) : cfg_(config), st_(state) {}

    int32_t &w(int word) { return cfg_[word]; }
    uint8_t &e(int element) { return st_[element]; }
    uint8_t *state() { return st_; }

    uint8_t &shadow(Reg r, int slot) {
        static constexpr int kFirst[] = {st::ShadowXA, st::ShadowX7, st::ShadowX8, st::ShadowX9};
        return st_[kFirst[int(r)] + slot];
    }
    uint8_t &xA(int s) { return shadow(Reg::XA, s); }
    uint8_t &x7(int s) { return shadow(Reg::X7, s); }
    uint8_t &x8(int s) { return shadow(Reg::X8, s); }
    uint8_t &x9(int s) { return shadow(Reg::X9, s); }

    bool usb() const { return st_[st::Interface] == 3; }
    bool bidirectional() const { return st_[st::Interface] == 0; }
    bool interleave() const { return st_[st::Interleave] == 1; }
    bool calibrating() const { return st_[st::CalFlag] == 1; }
    bool optionBit1() const { return st_[st::OptionBit1] != 0; }

    // Writes the whole shadow byte of a register.
    void write(Reg r, int slot);
    void writeXA(int s) { write(Reg::XA, s); }
    void writeX7(int s) { write(Reg::X7, s); }
    void writeX8(int s) { write(Reg::X8, s); }
    void writeX9(int s) { write(Reg::X9, s); }

    // Addresses a register before a data write or a status read.
    void select(uint8_t code);
    // Control shadow := value, written to the control port.
    void control(uint8_t value);
    uint8_t in(int word);
    void out(int word, uint8_t value);
    // Sends the USB queue; nothing on a printer port.
    void flush();
    // The low 14 bits of `value`, least significant first, on x8 of slot 0
    // (bit 6 data, bit 5 clock).
    void shiftOut14(uint16_t value);

    // Channel map: channel i uses buffer place and settings index map(i).
    uint8_t map(int i) const { return st_[st::ChannelMap + i]; }
    Buffer internal(int k) { return {st_ + st::Buffers + uint32_t(k) * kBufferBytes, kBufferBytes}; }
    Buffer scratch() { return {st_ + st::Scratch, st::ScratchBytes}; }
    int32_t &sum(int slot, int half, int phase) { return cfg_[cw::Sums + 6 * slot + 3 * half + phase]; }

private:
    int32_t *cfg_;
    uint8_t *st_;
};

// The port routines.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
// Direct port I/O, or the inert pair (reads give 1) on the NT family.
void BindDirectPorts(bool inert);
void BindUsbPorts();
void SetPortIo(const out7090_port_io *io);

// The millisecond tick; comparisons are wrap-safe.
uint32_t Tick();
void SetTick(const out7090_tick *tick);
inline bool TickReached(uint32_t now, uint32_t deadline) { return int32_t(now - deadline) >= 0; }
void DelayMs(uint32_t ms);

// USB requests of the oscilloscope.
void UsbWriteControlByte(uint8_t value); // 0x88
int UsbReadStatusByte();                 // 0x86: 0-255, -1 on failure
// Sends the queue, selects status register `code` (slot 0's for any other
// code) and reads a block of `length` bytes.
bool UsbPortReadBlock(uint8_t code, uint32_t length, uint8_t *buffer);

} // namespace scope
