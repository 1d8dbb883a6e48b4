/*
 * Moves single bytes to and from printer-port registers, through a caller's replacement when one
 * is set and otherwise through x86 Linux port instructions. An address must first match one of the
 * three bases; outside them a read gives 0xFF and a write is dropped. The replacement and the
 * permission answers share one state object.
 */
#include "port_io.h"

#include "la7090dll.h"

#if defined(__linux__) && (defined(__i386__) || defined(__x86_64__))
#include <sys/io.h>
#define LA7090_HAVE_PORT_IO 1
#endif

namespace la7090 {
namespace {

constexpr uint16_t kPortRegisters = 5;

struct PortIoState {
    la7090_port_io hook{};
    bool hooked = false;
    // Per base: -1 not asked yet, 0 refused, 1 granted.
    int granted[3] = {-1, -1, -1};
};

PortIoState &ports()
{
    static PortIoState state;
    return state;
}

// Five registers belong to each base, so 0x37C gives index 1 and 0x37D gives -1.
int baseIndex(uint16_t port)
{
    for (int i = 0; i < 3; ++i)
        if (port >= kPrinterPortBases[i] && port < kPrinterPortBases[i] + kPortRegisters)
            return i;
    return -1;
}

bool granted(int base)
{
#if defined(LA7090_HAVE_PORT_IO)
    // A refusal is kept as well as a grant, so the system is asked once per base.
    int &answer = ports().granted[base];
    if (answer < 0)
        answer = ioperm(kPrinterPortBases[base], kPortRegisters, 1) == 0 ? 1 : 0;
    return answer == 1;
#else
    (void)base;
    return false;
#endif
}

} // namespace

bool IsPrinterPortAddress(uint16_t port)
{
    return baseIndex(port) >= 0;
}

uint8_t PortIn(uint16_t port)
{
    const int base = baseIndex(port);
    PortIoState &s = ports();
    if (base < 0)
        return 0xFF;
    if (s.hooked)
        return s.hook.in ? s.hook.in(s.hook.ctx, port) : 0xFF;
#if defined(LA7090_HAVE_PORT_IO)
    if (granted(base))
        return inb(port);
#endif
    return 0xFF;
}

void PortOut(uint16_t port, uint8_t value)
{
    const int base = baseIndex(port);
    PortIoState &s = ports();
    if (base < 0)
        return;
    // Returns even when the out callback is null, so an installed replacement keeps writes off the
    // hardware.
    if (s.hooked) {
        if (s.hook.out)
            s.hook.out(s.hook.ctx, port, value);
        return;
    }
#if defined(LA7090_HAVE_PORT_IO)
    if (granted(base))
        outb(value, port);
#endif
}

bool PortIoAvailable()
{
    if (ports().hooked)
        return true;
    bool any = false;
    // The call stands left of the || so that every base is asked; swapped, the first grant would
    // skip the rest.
    for (int base = 0; base < 3; ++base)
        any = granted(base) || any;
    return any;
}

void SetPortIo(const la7090_port_io *io)
{
    PortIoState &s = ports();
    s.hooked = io != nullptr;
    s.hook = io ? *io : la7090_port_io{};
}

} // namespace la7090
