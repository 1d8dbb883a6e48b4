// Printer-port form of the device access: EPP address and data cycles, the
// same cycles driven by hand on a bidirectional port, and the power lines.
// Every cycle goes through the installed write routine, so after a failed
// search nothing reaches a port.
#pragma once

#include <cstdint>

namespace la7090 {

void PortWrite(uint16_t port, uint8_t value);
int EppReadData(uint16_t base);
int BppReadData(uint16_t base);

void SelectRegister(uint16_t base, uint8_t reg);
void DataCycle(uint16_t base, uint8_t value);
// Selects the status register on a printer port; over USB the status read
// selects it itself.
void SelectStatus(uint16_t base);

void PowerLinesOn(uint16_t base);
void PowerLinesOff(uint16_t base);
// Power on (on = 1) or off, then 300 ms for the board to settle.
void SwitchPower(uint16_t base, uint8_t on);

// Echo test of the three data registers: bit 0 0x3BC, bit 1 0x378, bit 2 0x278.
uint8_t DetectPrinterPorts();

} // namespace la7090
