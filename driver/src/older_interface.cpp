// The older exported interface, power and version.
#include "la7090dll.h"

#include "board_search.h"
#include "printer_port.h"
#include "registers.h"
#include "usb_transport.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

constexpr double kDllVersion = 0.1;
constexpr int kPrinterPortsInTable = 3;

// Sample period in ns by rate code for board types 0 and 4.
double ratePeriodNs(uint8_t code)
{
    static constexpr double kPeriods[35] = {
        10,     2,    2.5,  4,    5,     10,    20,    50,    100,   200,   500,    1000,
        2000,   4000, 5000, 8000, 10000, 16000, 20000, 32000, 50000, 64000, 100000, 200000,
        500000, 1e6,  2e6,  5e6,  1e7,   2e7,   5e7,   1e8,   2e8,   5e8,   1e9,
    };
    return code < 35 ? kPeriods[code] : 10;
}

} // namespace

extern "C" {

void PowerOff1(int32_t port)
{
    la7090::PowerLinesOff(la7090::PortArgument(port));
}

uint8_t LAPower(int32_t port, uint8_t on)
{
    la7090::SwitchPower(la7090::PortArgument(port), on);
    return 1;
}

uint8_t SetupMemConfig(void)
{
    return 1;
}

int32_t GetBufLenFull(const int32_t *table, int32_t index)
{
    return table[index & 0xFF];
}

void SetBufLenFull(int32_t *table, int32_t index, int32_t value)
{
    table[index & 0xFF] = value;
}

int32_t GetBufLenDisp(int32_t index, const int32_t *table, int32_t reserve)
{
    const int64_t length = int64_t(table[index & 0xFF]) - std::min(reserve, 50) - 1;
    return length < 0 ? 0 : int32_t(length);
}

double GetRateNS(uint8_t board_type, uint8_t rate_code)
{
    switch (board_type) {
    case 0:
    case 4:
        return ratePeriodNs(rate_code);
    case 5:
        return 10;
    default:
        return 0;
    }
}

double GetDLLVersion(char *model, char *version)
{
    static constexpr char kModel[] = "LA7090";
    static constexpr char kPrefix[] = "DLL ver ";
    std::memcpy(model, kModel, sizeof kModel);
    // Six decimals, and always a decimal point whatever the process locale.
    char number[32];
    const auto end =
        std::to_chars(number, number + sizeof number, kDllVersion, std::chars_format::fixed, 6).ptr;
    std::memcpy(version, kPrefix, sizeof kPrefix - 1);
    std::memcpy(version + sizeof kPrefix - 1, number, size_t(end - number));
    version[sizeof kPrefix - 1 + size_t(end - number)] = '\0';
    return kDllVersion;
}

uint8_t SetClock(int32_t, int32_t, int32_t, int32_t, uint8_t *laports, int32_t, int32_t, int32_t,
                 int32_t)
{
    // The clock values are worked out at the capture start; this call only
    // carries the register image through.
    la7090::LoadRegState(laports);
    la7090::SaveRegState(laports);
    return 1;
}

void SetupIO(int16_t index, uint8_t type, int32_t *out_type, int16_t *out_port,
             const int16_t *port_table)
{
    using namespace la7090;
    *out_type = type;
    // Only the three listed printer ports exist; any other index stores nothing.
    const bool listed = index >= 0 && index < kPrinterPortsInTable;
    const bool epp = type == 4;
    if (!epp && type != 1 && type != 128)
        return;
    driver().ifMode = epp ? kIfEpp : kIfBpp;
    InstallPortRoutines(epp ? EppReadData : BppReadData);
    if (listed)
        *out_port = port_table[index];
    // A USB board (any pair but the first) is preferred to a bidirectional port.
    if (!epp && ProbeUsb(usb::kFamilyBridge, 1)) {
        driver().ifMode = kIfUsb11;
        InstallUsbRoutines();
        usb::UsbWriteIndexed(0x10, 8);
    }
}

uint8_t prt_dect(void)
{
    return la7090::DetectPrinterPorts();
}

} // extern "C"
