#include "capture_status.h"

#include "capture_start.h"
#include "la7090dll.h"
#include "printer_port.h"
#include "registers.h"
#include "usb_transport.h"

namespace la7090 {
namespace {

constexpr uint8_t kStatusTriggerSeen = 0x10;
constexpr uint8_t kStatusFilling = 0x20;

uint8_t ReadTrigState(uint16_t port)
{
    SelectStatus(port);
    if (!(ReadStatus(port) & kStatusTriggerSeen))
        return 4;
    return (ReadStatus(port) & kStatusFilling) ? 1 : 3;
}

// The pre-trigger memory is full: load the trigger delay and release the
// capture towards the trigger.
void loadDelayCounter(uint16_t port)
{
    Driver &d = driver();
    uint8_t &dsel = RegDataShadow();
    dsel |= 0x40;
    WriteDataSel(port);
    ShiftCounter(port, d.delayCounter);
    d.delayLoaded = true;
    d.ctrlA &= 0xFD;
    WriteCtrlRegs(port);
    d.ctrlA |= 0x02;
    WriteCtrlRegs(port);
    d.ctrlB &= 0xFD;
    WriteCtrlRegs(port);
    d.ctrlA &= 0xFE;
    WriteCtrlRegs(port);
    dsel &= 0xBF;
    WriteDataSel(port);
}

} // namespace

uint8_t GetTrigStat(uint16_t port, uint8_t *laports)
{
    usb::Call call;
    Driver &d = driver();
    if (!d.triggerPhase) {
        SelectStatus(port);
        const uint8_t status = ReadStatus(port);
        // A failed read says nothing about the capture: the phase stays.
        if (DeviceNoAnswer())
            return LA7090_STATUS_NO_ANSWER;
        if (status & kStatusFilling) {
            d.lastResult = 0;
            return 0;
        }
        d.triggerPhase = true;
        d.delayLoaded = false;
        d.lastResult = 4;
        return 4;
    }
    LoadRegState(laports);
    if (!d.delayLoaded)
        loadDelayCounter(port);
    // Without a trigger condition every poll forces the trigger.
    if (d.immediate)
        ForcedTriggerStep(port);
    const uint8_t status = ReadTrigState(port);
    SaveRegState(laports);
    return DeviceNoAnswer() ? LA7090_STATUS_NO_ANSWER : status;
}

void ForceTrigger(uint16_t port)
{
    ForcedTriggerStep(port);
}

} // namespace la7090
