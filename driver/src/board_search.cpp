#include "board_search.h"

#include "port_io.h"
#include "printer_port.h"
#include "registers.h"
#include "usb_transport.h"

namespace la7090 {
namespace {

constexpr int32_t kPlatformNt = 2;
constexpr int kQvdToggles = 200;

// Status bits 0-1 give the board type.
constexpr uint8_t kTypeOfCode[4] = {3, 2, 4, 5};

uint8_t readStatusOf(uint16_t port, uint8_t unit)
{
    SelectStatus(port);
    driver().secondUnit = unit != 0;
    const uint8_t status = ReadStatus(port);
    driver().secondUnit = false;
    return status;
}

struct PortStep {
    IfModeValue mode;
    uint16_t base;
    uint8_t portFound;
    uint8_t result;
};

// EPP is not tried at 0x3BC; the result names the port, not a board type.
constexpr PortStep kPortSearch[] = {
    {kIfEpp, 0x278, 1, 2}, {kIfEpp, 0x378, 1, 1}, {kIfBpp, 0x278, 2, 2},
    {kIfBpp, 0x378, 2, 1}, {kIfBpp, 0x3BC, 2, 3},
};

uint8_t searchPrinterPorts(uint8_t *laports)
{
    if (PortIoAvailable()) {
        for (const PortStep &step : kPortSearch) {
            driver().ifMode = step.mode;
            InstallPortRoutines(step.mode == kIfEpp ? EppReadData : BppReadData);
            SwitchPower(step.base, 1);
            if (IdentifyBoard(step.base, 0)) {
                laports[lap::PortFound] = step.portFound;
                return step.result;
            }
        }
    }
    // Nothing answered: later calls (with port 0 from the main program) must
    // not drive any port.
    InstallNoDeviceRoutines();
    return 0;
}

} // namespace

uint8_t IdentifyBoard(uint16_t port, uint8_t unit)
{
    Driver &d = driver();
    usb::UsbFlush();
    // The control writes go to the first unit; only the status reads follow
    // the unit asked for.
    d.ctrlA &= 0x2F;
    WriteCtrlRegs(port);
    uint8_t status = readStatusOf(port, unit);
    // A device that does not answer is no board and shows no second one.
    if (DeviceNoAnswer()) {
        Board2Present() = 0;
        return 0;
    }
    Board2Present() = status & 0x80;
    if (status & 0x40)
        return 0;
    d.ctrlA |= 0x80;
    WriteCtrlRegs(port);
    status = readStatusOf(port, unit);
    usb::UsbFlush();
    if (DeviceNoAnswer() || !(status & 0x40))
        return 0;
    TrigLevelOpt() = (status >> 2) & 3;
    return kTypeOfCode[status & 3];
}

bool ProbeUsb(int driverKind, int firstPair)
{
    for (int pair = firstPair; pair < usb::kProbePairs; ++pair)
        if (usb::UsbOpenDevice(usb::kProbeList[pair].vendor, usb::kProbeList[pair].product,
                               driverKind))
            return true;
    return false;
}

uint8_t FindBoard1(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t platform)
{
    usb::Call call;
    Driver &d = driver();
    InstallPortRoutines(BppReadData);
    devpara[kUsbDriverKind] = int16_t(platform);
    laports[lap::UsbBoard] = 0;
    laports[lap::PortFound] = 0;
    // Only what this search identifies may stand in the board block: a board
    // found by an earlier search and gone now leaves no type behind.
    BoardType() = Board2Type() = 0;
    laports[lap::BoardType] = laports[lap::Board2Type] = 0;

    if (ProbeUsb(devpara[kUsbDriverKind], 0)) {
        InstallUsbRoutines();
        d.ifMode = kIfUsb11;
        laports[lap::IfMode] = kIfUsb11;
        const uint8_t second = IdentifyBoard(port, 1);
        Board2Type() = second;
        const uint8_t type = IdentifyBoard(port, 0);
        BoardType() = type;
        laports[lap::BoardType] = type;
        laports[lap::TrigLevelOpt] = TrigLevelOpt();
        laports[lap::Board2Present] = Board2Present();
        laports[lap::Board2Type] = Board2Type();
        if (IsUsbBoardType(type)) {
            laports[lap::UsbBoard] = 4;
            usb::UsbWriteIndexed(0x10, 4);
            int speed = 2;
            usb::UsbGetLinkSpeed(speed);
            const uint8_t mode = speed == 1 ? kIfUsb11 : kIfUsb20;
            laports[lap::PortFound] = mode;
            d.ifMode = mode;
            laports[lap::IfMode] = mode;
            return type;
        }
        // No identification, or a type the USB path does not serve.
        usb::UsbCloseDevice();
    }
    if (platform == kPlatformNt) {
        InstallNoDeviceRoutines();
        return 0;
    }
    return searchPrinterPorts(laports);
}

uint8_t QVD7050FINDING(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t platform)
{
    usb::Call call;
    Driver &d = driver();
    devpara[kUsbDriverKind] = int16_t(platform);
    if (!ProbeUsb(devpara[kUsbDriverKind], 0))
        return d.lastResult;
    InstallUsbRoutines();
    d.secondUnit = false;
    d.ifMode = kIfUsb11;
    laports[lap::IfMode] = kIfUsb11;
    for (int i = 0; i < kQvdToggles; ++i) {
        d.ctrlA &= 0xBF;
        WriteCtrlRegs(port);
        d.ctrlA |= 0x40;
        WriteCtrlRegs(port);
    }
    laports[lap::UsbBoard] = 0;
    laports[lap::PortFound] = 0;
    d.lastResult = IdentifyBoard(port, 1);
    return d.lastResult;
}

uint8_t FindBoard(uint16_t port, uint8_t *laports)
{
    usb::Call call;
    laports[lap::chmode] = 0;
    LoadRegState(laports);
    SwitchPower(port, 1);
    const uint8_t type = IdentifyBoard(port, 0);
    BoardType() = type;
    laports[lap::BoardType] = type;
    laports[lap::TrigLevelOpt] = TrigLevelOpt();
    laports[lap::Board2Type] = Board2Type();
    SaveRegState(laports);
    return type == 1 || type == 2 ? 17 : 0;
}

} // namespace la7090
