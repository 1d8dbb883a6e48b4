/*
 * Carries single bytes to and from the oscilloscope by direct port I/O or USB. Scope::write takes
 * a register's byte from its shadow and sends it through PortOut, whose target the two Bind
 * functions choose; until one is called, the inert pair is in place. That binding must agree with
 * the Interface element, from which Scope picks its write sequence. USB writes wait in a queue
 * until a flush or a status read sends them. The bindings, hook, port grants and tick are shared
 * by all Scope objects.
 */
#include "transport.h"

#include "usb_transport.h"

#include <ctime>

#if defined(__linux__) && (defined(__i386__) || defined(__x86_64__))
#include <sys/io.h>
#define OUT7090_SCOPE_PORT_IO 1
#endif

namespace scope {
namespace {

constexpr uint16_t kPrinterBases[] = {0x3BC, 0x378, 0x278};
constexpr uint16_t kPrinterRegisters = 8;
constexpr uint8_t kRequestControlByte = 0x88;
constexpr uint8_t kRequestStatusByte = 0x86;
constexpr uint8_t kPrinterPortCode = 0xFF;

// A 1 has bits 7 and 6 clear, so on the inert pair GetTrigStat gets past its first status test and
// ends with 2, without reading a capture.
uint8_t NullPortIn(uint16_t) { return 1; }
void NullPortOut(uint16_t, uint8_t) {}

struct Ports {
    out7090_port_io hook{};
    // Kept apart from the hook itself, so a hook with null functions still replaces real I/O:
    // reads give 0xFF and writes are dropped.
    bool hooked = false;
    // Per printer-port base: -1 not asked yet, 0 refused, 1 granted.
    int granted[3] = {-1, -1, -1};
    uint8_t (*in)(uint16_t) = NullPortIn;
    void (*out)(uint16_t, uint8_t) = NullPortOut;
    out7090_tick tick{};
};

Ports &ports() {
    static Ports p;
    return p;
}

// Real port I/O reaches the printer ports only: every other address comes
// from the caller's records and is refused.
bool PortPermitted(uint16_t port) {
#if defined(OUT7090_SCOPE_PORT_IO)
    for (int i = 0; i < 3; ++i) {
        if (port < kPrinterBases[i] || port >= kPrinterBases[i] + kPrinterRegisters)
            continue;
        // The system is asked once per base and a refusal is remembered too. Port 0x37A, for
        // example, falls under base 0x378 and asks for 0x378 to 0x37F.
        int &answer = ports().granted[i];
        if (answer < 0)
            answer = ioperm(kPrinterBases[i], kPrinterRegisters, 1) == 0 ? 1 : 0;
        return answer == 1;
    }
#else
    (void)port;
#endif
    return false;
}

uint8_t DirectPortIn(uint16_t port) {
    const Ports &p = ports();
    if (p.hooked)
        return p.hook.in ? p.hook.in(p.hook.ctx, port) : 0xFF;
#if defined(OUT7090_SCOPE_PORT_IO)
    if (PortPermitted(port))
        return inb(port);
#endif
    return 0xFF;
}

void DirectPortOut(uint16_t port, uint8_t value) {
    const Ports &p = ports();
    if (p.hooked) {
        if (p.hook.out)
            p.hook.out(p.hook.ctx, port, value);
        return;
    }
#if defined(OUT7090_SCOPE_PORT_IO)
    if (PortPermitted(port))
        outb(value, port);
#else
    (void)value;
#endif
}

// Over USB a port write only queues the pair (code, value); a printer-port
// address becomes code 0xFF.
void UsbPortOut(uint16_t port, uint8_t value) {
    usb::UsbQueueWrite(port < 0x100 ? uint8_t(port) : kPrinterPortCode, value);
}

// Selects a slot status register (slot 0's for any other port), sends the
// queue and reads the byte with bits 7 and 6 inverted, so it reads like a
// printer-port status byte; a failed read gives 0x3F.
uint8_t UsbPortIn(uint16_t port) {
    usb::UsbQueueWrite(IsStatusCode(port) ? uint8_t(port) : StatusCode(0), 0);
    usb::UsbFlush();
    return uint8_t(usb::UsbReadByte()) ^ 0xC0;
}

} // namespace

uint8_t PortIn(uint16_t port) { return ports().in(port); }
void PortOut(uint16_t port, uint8_t value) { ports().out(port, value); }

void BindDirectPorts(bool inert) {
    ports().in = inert ? NullPortIn : DirectPortIn;
    ports().out = inert ? NullPortOut : DirectPortOut;
}

void BindUsbPorts() {
    ports().in = UsbPortIn;
    ports().out = UsbPortOut;
}

// The struct is copied, but its ctx pointer is handed to each hook call and must stay valid while
// the hook is set.
void SetPortIo(const out7090_port_io *io) {
    ports().hooked = io != nullptr;
    ports().hook = io ? *io : out7090_port_io{};
}

uint32_t Tick() {
    const out7090_tick &t = ports().tick;
    if (t.now)
        return t.now(t.ctx);
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint32_t(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}

void SetTick(const out7090_tick *tick) { ports().tick = tick ? *tick : out7090_tick{}; }

void DelayMs(uint32_t ms) {
    // The unsigned difference survives a wrap of the tick: from 0xFFFFFFF0 to 0x10 it is 32 ms.
    const uint32_t start = Tick();
    while (uint32_t(Tick() - start) < ms) {
    }
}

void UsbWriteControlByte(uint8_t value) { usb::UsbWriteRegisters(kRequestControlByte, 1, &value); }

int UsbReadStatusByte() {
    uint8_t value = 0;
    return usb::UsbReadRegisters(kRequestStatusByte, 1, &value) ? value : -1;
}

bool UsbPortReadBlock(uint8_t code, uint32_t length, uint8_t *buffer) {
    // Register writes still in the queue have to go out before the block is read.
    usb::UsbFlush();
    usb::UsbSelectReg(IsStatusCode(code) ? code : StatusCode(0));
    return usb::UsbBulkRead(buffer, length, 0);
}

void Scope::write(Reg r, int slot) {
    const uint8_t code = RegCode(r, slot);
    const uint8_t value = shadow(r, slot);
    if (usb()) {
        PortOut(code, value);
        return;
    }
    select(code);
    out(cw::DataPort, value);
    if (e(st::DirectSelect) == 1)
        return;
    control(6); // bit 1: data strobe
    control(4);
    control(4);
}

void Scope::select(uint8_t code) {
    if (usb()) {
        PortOut(code, 0);
    } else if (e(st::DirectSelect) == 1) {
        PortOut(1, code);
    } else {
        out(cw::DataPort, code);
        control(0x0C); // bit 3: address strobe
        control(0x04);
        control(0x04);
    }
}

void Scope::control(uint8_t value) {
    e(st::ControlShadow) = value;
    out(cw::ControlPort, value);
}

// The argument is the index of the config word that holds the port address, not the address
// itself.
uint8_t Scope::in(int word) { return PortIn(uint16_t(w(word))); }
void Scope::out(int word, uint8_t value) { PortOut(uint16_t(w(word)), value); }

void Scope::flush() {
    if (usb())
        usb::UsbFlush();
}

void Scope::shiftOut14(uint16_t value) {
    uint8_t &s = x8(0);
    // Bit 7 is raised for the shift and still set on return. Each bit then takes three writes:
    // data, clock low, clock high.
    s |= 0x80;
    for (int i = 0; i < 14; ++i) {
        s = uint8_t((s & ~0x40) | ((value & 1) << 6));
        writeX8(0);
        value >>= 1;
        s &= ~0x20;
        writeX8(0);
        s |= 0x20;
        writeX8(0);
    }
}

} // namespace scope
