/*
 * Keeps the driver state and routes register access to the installed device routines. A call loads
 * the caller's block into the shared state, changes shadows and writes registers from them, then
 * saves the state back. Register writes choose their path by ifMode, while trigger bytes go by the
 * usbBoard flag set at installation.
 */
#include "registers.h"

#include "printer_port.h"
#include "usb_transport.h"

#include <cstring>

namespace la7090 {
namespace {

void NullWrite(uint16_t, uint8_t) { }

// Answers 1 without any I/O, like SetupMemConfig.
int NoDeviceRead(uint16_t)
{
    return 1;
}

// Here the address is a register number, not a port, so it fits in eight bits.
void UsbWriteRoutine(uint16_t reg, uint8_t value)
{
    usb::UsbQueueWrite(uint8_t(reg), value);
}

int UsbStatusRoutine(uint16_t)
{
    return usb::UsbReadStatus(driver().secondUnit);
}

// Sets both routines and the board flag together so they agree; ifMode is left to the caller, who
// must set it to match.
void install(WriteRoutine write, ReadRoutine read, bool usbBoard)
{
    Driver &d = driver();
    d.write = write;
    d.read = read;
    d.usbBoard = usbBoard;
}

} // namespace

Driver &driver()
{
    // Starts with the no-device pair, so an access before any search never calls a null pointer.
    static Driver instance = [] {
        Driver d;
        d.write = NullWrite;
        d.read = NoDeviceRead;
        return d;
    }();
    return instance;
}

void InstallPortRoutines(ReadRoutine read)
{
    install(PortWrite, read, false);
}

void InstallUsbRoutines()
{
    install(UsbWriteRoutine, UsbStatusRoutine, true);
}

void InstallNoDeviceRoutines()
{
    install(NullWrite, NoDeviceRead, false);
}

void LoadRegState(const uint8_t *laports)
{
    Driver &d = driver();
    // The image covers elements 0 to 31. The two control shadows sit at 40 and 44, beyond it, and
    // are copied separately, so the block needs at least 45 bytes.
    std::memcpy(d.image, laports, kImageBytes);
    d.ctrlA = laports[lap::CtrlAShadow];
    d.ctrlB = laports[lap::CtrlBShadow];
}

void SaveRegState(uint8_t *laports)
{
    const Driver &d = driver();
    std::memcpy(laports, d.image, kImageBytes);
    laports[lap::CtrlAShadow] = d.ctrlA;
    laports[lap::CtrlBShadow] = d.ctrlB;
}

void WriteRegister(uint16_t base, uint8_t reg, uint8_t value)
{
    Driver &d = driver();
    if (UsbMode()) {
        // With secondUnit set, register 3 is queued as 11. The printer-port path ignores that
        // flag.
        d.write(uint16_t(reg + (d.secondUnit ? kSecondUnitOffset : 0)), value);
        return;
    }
    SelectRegister(base, reg);
    // The auxiliary register is strobed by its address cycle alone.
    if (reg != kRegAux)
        DataCycle(base, value);
}

void WriteCtrlRegs(uint16_t base)
{
    WriteRegister(base, kRegCtrlA, driver().ctrlA);
    WriteRegister(base, kRegCtrlB, driver().ctrlB);
}

void WriteDataSel(uint16_t base)
{
    WriteRegister(base, kRegDataSel, RegDataShadow());
}

void WriteSerialBit(uint16_t base, bool bit)
{
    uint8_t &dsel = RegDataShadow();
    // Replaces bit 0 and keeps the other select bits: 0x41 with a false bit becomes 0x40. The
    // result stays in the image for later writes.
    dsel = uint8_t((dsel & ~0x01) | (bit ? 0x01 : 0));
    WriteRegister(base, kRegSerialIn, dsel);
}

void QueueTriggerByte(uint8_t value)
{
    if (driver().usbBoard)
        usb::UsbQueueWrite(kRegTriggerMemory, value);
}

uint8_t ReadStatus(uint16_t base)
{
    // The narrowing turns a routine result of -1 into 0xFF.
    return uint8_t(driver().read(base));
}

bool DeviceNoAnswer()
{
    return UsbMode() && usb::UsbCallFailed();
}

} // namespace la7090
