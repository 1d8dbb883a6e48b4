// Detection of the oscilloscope, its printer-port echo test and power line.
#pragma once

#include "transport.h"

namespace scope {

uint8_t FindHardware(uint8_t *modelOut, Scope &sc, int32_t platform);
uint8_t FindPort(uint16_t base);
void PowerOn(Scope &sc);
void PowerOff(Scope &sc);

// An instrument answers on the current printer port.
bool ProbeBoard(Scope &sc);
// Slot `slot` answers ten handshake rounds: its status bit 4 follows bit 6
// of its xA register (read through config word `portWord`; `noDirection`:
// no direction writes, as on an EPP port).
bool HandshakeAnswers(Scope &sc, int slot, int portWord, bool noDirection);
void DetectPortMode(Scope &sc);
// Reads the option byte into the option elements; returns option bit 0.
int ReadOptionFlags(Scope &sc);
// Two channels per answering slot (0-8 over USB; 2-8 on a printer port,
// where slot 0 is taken as present).
int DetectChannelCount(Scope &sc);

} // namespace scope
