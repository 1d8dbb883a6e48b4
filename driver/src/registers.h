// The driver's picture of the instrument: the register image that travels in
// LAPorts between calls, the library-wide shadows and flags, the device
// routines every access goes through, and the register writers.
#pragma once

#include <cstdint>

namespace la7090 {

// Elements of the caller's board block LAPorts.
namespace lap {
constexpr int RegDataShadow = 0;
constexpr int LptCtrlShadow = 2;
constexpr int BoardType = 20;
constexpr int TrigLevelOpt = 21;
constexpr int Board2Type = 22;
constexpr int Board2Present = 23;
constexpr int chmode = 25;
constexpr int LvdsInput = 26;
constexpr int IfMode = 35;
constexpr int CtrlAShadow = 40;
constexpr int CtrlBShadow = 44;
constexpr int UsbBoard = 1007;
constexpr int PortFound = 1008;
} // namespace lap

// Element of the caller's device record DevPara.
constexpr int kUsbDriverKind = 1009;

enum IfModeValue : uint8_t { kIfEpp = 0, kIfBpp = 1, kIfUsb11 = 3, kIfUsb20 = 4 };

// Device registers of one unit; the second unit answers at register + 8.
enum Register : uint8_t {
    kRegTriggerMemory = 0,
    kRegClockMode = 1,
    kRegCtrlB = 2,
    kRegCtrlA = 3,
    kRegDataSel = 4,
    kRegSerialIn = 5,
    kRegStatus = 6,
    kRegAux = 7,
};

constexpr uint8_t kSecondUnitOffset = 8;
constexpr int kImageBytes = 32;

using WriteRoutine = void (*)(uint16_t address, uint8_t value);
using ReadRoutine = int (*)(uint16_t base);

struct Driver {
    uint8_t image[kImageBytes] = {};
    uint8_t ctrlA = 0;
    uint8_t ctrlB = 0;
    uint8_t ifMode = kIfEpp;
    // Set only around single operations that address the second unit.
    bool secondUnit = false;
    WriteRoutine write = nullptr;
    ReadRoutine read = nullptr;
    bool usbBoard = false;
    uint8_t clockCode = 0;
    // Kept by the older USB search and the first capture phase.
    uint8_t lastResult = 0;
    // Capture phase, shared by the capture start and the status calls.
    uint32_t delayCounter = 0;
    bool immediate = false;
    bool triggerPhase = false;
    bool delayLoaded = false;
};

// The one instance; before any search it holds the no-device routines.
Driver &driver();

inline uint8_t &RegDataShadow()
{
    return driver().image[lap::RegDataShadow];
}
inline uint8_t &LptCtrlShadow()
{
    return driver().image[lap::LptCtrlShadow];
}
inline uint8_t &BoardType()
{
    return driver().image[lap::BoardType];
}
inline uint8_t &TrigLevelOpt()
{
    return driver().image[lap::TrigLevelOpt];
}
inline uint8_t &Board2Type()
{
    return driver().image[lap::Board2Type];
}
inline uint8_t &Board2Present()
{
    return driver().image[lap::Board2Present];
}
inline uint8_t chmode()
{
    return driver().image[lap::chmode];
}
inline uint8_t LvdsInput()
{
    return driver().image[lap::LvdsInput];
}

inline bool UsbMode()
{
    const uint8_t mode = driver().ifMode;
    return mode == kIfUsb11 || mode == kIfUsb20;
}

// A port argument outside 16 bits addresses no port at all.
inline uint16_t PortArgument(int32_t port)
{
    return port >= 0 && port <= 0xFFFF ? uint16_t(port) : 0;
}

// Board types 2, 3 and 4 are the USB boards.
inline bool IsUsbBoardType(uint8_t type)
{
    return type >= 2 && type <= 4;
}

void InstallPortRoutines(ReadRoutine read);
void InstallUsbRoutines();
void InstallNoDeviceRoutines();

void LoadRegState(const uint8_t *laports);
void SaveRegState(uint8_t *laports);

// Writes one register of the current unit: over USB the pair is queued, on a
// printer port an address cycle and a data cycle are driven.
void WriteRegister(uint16_t base, uint8_t reg, uint8_t value);
void WriteCtrlRegs(uint16_t base);
void WriteDataSel(uint16_t base);
// Data/select bit 0 := bit, then the shadow goes to the serial-in register.
void WriteSerialBit(uint16_t base, bool bit);
// Trigger-memory bytes travel only through the USB queue of a found board.
void QueueTriggerByte(uint8_t value);
// The status byte through the read routine; a failed read gives 0xFF.
uint8_t ReadStatus(uint16_t base);
// True when, in the running driver call, the USB board has stopped answering
// (a transfer failed; the transport then issues no more).
bool DeviceNoAnswer();

} // namespace la7090
