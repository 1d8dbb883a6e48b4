// Raw printer-port access. Only the three printer-port bases and their five
// registers are ever addressed; everything else is refused.
#pragma once

#include <cstdint>

struct la7090_port_io;

namespace la7090 {

constexpr uint16_t kPrinterPortBases[] = {0x3BC, 0x378, 0x278};

bool IsPrinterPortAddress(uint16_t port);

// A refused or unavailable read gives 0xFF, what an empty bus reads.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// True when a replacement is installed or the system granted access to at
// least one printer port.
bool PortIoAvailable();

void SetPortIo(const la7090_port_io *io);

} // namespace la7090
