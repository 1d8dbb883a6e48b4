/*
 * Builds address, data and power cycles from single port writes. In EPP mode one write to base + 3
 * or base + 4 makes a whole cycle; otherwise the strobes are driven by hand through the control
 * register at base + 2. The control shadow carries the line states from one step to the next, so
 * every change has to pass through it.
 */
#include "printer_port.h"

#include "port_io.h"
#include "registers.h"

#include <chrono>
#include <thread>

namespace la7090 {
namespace {

constexpr int kPowerWrites = 120;
constexpr auto kPowerSettle = std::chrono::milliseconds(300);

// Every control-register value is computed from the shadow and stored back
// into it before it is written.
void writeControl(uint16_t base, uint8_t value)
{
    LptCtrlShadow() = value;
    driver().write(uint16_t(base + 2), value);
}

void writePowerLines(uint16_t base)
{
    for (int i = 0; i < kPowerWrites; ++i)
        driver().write(uint16_t(base + 2), LptCtrlShadow());
}

// Calls the port directly, so it works whatever routines are installed, and leaves the test value
// in the data register.
bool echoes(uint16_t base, uint8_t value)
{
    PortOut(base, value);
    return PortIn(base) == value;
}

} // namespace

void PortWrite(uint16_t port, uint8_t value)
{
    PortOut(port, value);
}

int EppReadData(uint16_t base)
{
    return PortIn(uint16_t(base + 4));
}

int BppReadData(uint16_t base)
{
    const uint16_t control = uint16_t(base + 2);
    // Bit 5 turns the data lines to input for the read, and clearing bits 1 and 5 afterwards ends
    // it. From 0xC4 the shadow goes to 0xE6 and back to 0xC4; bit 2 stays set.
    LptCtrlShadow() |= 0x26;
    PortOut(control, LptCtrlShadow());
    const uint8_t value = PortIn(base);
    LptCtrlShadow() &= 0xDD;
    PortOut(control, LptCtrlShadow());
    return value;
}

void SelectRegister(uint16_t base, uint8_t reg)
{
    Driver &d = driver();
    if (d.ifMode == kIfEpp) {
        d.write(uint16_t(base + 3), reg);
        return;
    }
    d.write(base, reg);
    // Pulses bit 3 while the register number is on the data lines: a shadow of 0xC4 gives 0xCC,
    // then 0xC4.
    writeControl(base, LptCtrlShadow() | 0xCC);
    writeControl(base, uint8_t((LptCtrlShadow() & 0xF7) | 0xC4));
    d.write(uint16_t(base + 2), LptCtrlShadow());
}

void DataCycle(uint16_t base, uint8_t value)
{
    Driver &d = driver();
    if (d.ifMode == kIfEpp) {
        d.write(uint16_t(base + 4), value);
        return;
    }
    d.write(base, value);
    // The same pulse on bit 1 marks a data byte: 0xC4 gives 0xC6, then 0xC4.
    writeControl(base, LptCtrlShadow() | 0xC6);
    writeControl(base, LptCtrlShadow() & 0xFD);
    d.write(uint16_t(base + 2), LptCtrlShadow());
}

void SelectStatus(uint16_t base)
{
    if (!UsbMode())
        SelectRegister(base, kRegStatus);
}

void PowerLinesOn(uint16_t base)
{
    // Keeps bits 0, 1, 3 and 4, clears bit 5 and sets 2, 6 and 7. Power off clears bit 2 alone,
    // and later hand-driven cycles set it again.
    LptCtrlShadow() = uint8_t((LptCtrlShadow() & 0x1B) | 0xC4);
    writePowerLines(base);
}

void PowerLinesOff(uint16_t base)
{
    LptCtrlShadow() &= 0xFB;
    writePowerLines(base);
}

void SwitchPower(uint16_t base, uint8_t on)
{
    if (on == 1)
        PowerLinesOn(base);
    else
        PowerLinesOff(base);
    std::this_thread::sleep_for(kPowerSettle);
}

uint8_t DetectPrinterPorts()
{
    uint8_t found = 0;
    // The two patterns are complements, so each data line must echo both levels; a bus reading
    // 0xFF fails.
    for (int i = 0; i < 3; ++i)
        if (echoes(kPrinterPortBases[i], 0xAA) && echoes(kPrinterPortBases[i], 0x55))
            found |= uint8_t(1 << i);
    return found;
}

} // namespace la7090
