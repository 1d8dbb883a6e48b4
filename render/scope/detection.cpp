// Finding the instrument (USB first, then the printer ports), identifying
// its interface and model, and its power line.
#include "detection.h"

#include "usb_transport.h"

#include <initializer_list>

namespace scope {
namespace {

// The oscilloscopes' vendor/product pairs, tried in this order.
constexpr usb::VendorProduct kScopeProbeList[] = {
    {0x05E3, 0x013C}, {0x05E3, 0x0185}, {0x05E3, 0x0181}, {0x05E3, 0x0180}, {0x05E3, 0x0182},
    {0x05E3, 0x0183}, {0x05E3, 0x0184}, {0x05E3, 0x0186}, {0x05E3, 0x0187}, {0x05E3, 0x0188},
    {0x05E3, 0x0189}, {0x4B7E, 0x0060}, {0x0010, 0x0100},
};

// Probed in this order. kFoundAtPort is read with the same index, so both arrays must keep the
// same length and order: a board at 0x378 has index 1 and is recorded as 1.
constexpr uint16_t kPortBases[] = {0x3BC, 0x378, 0x278};
constexpr uint8_t kFoundAtPort[] = {3, 1, 2};
constexpr uint8_t kFoundAtUsb = 4;
constexpr uint8_t kStatusAnswer = 0x10;

void SetPortWords(Scope &sc, uint16_t base) {
    for (int i = 0; i < 8; ++i)
        sc.w(cw::DataPort + i) = base + i;
}

// The 0x88/0x86 handshake: the status byte's bit 4 follows the control byte.
bool IdentifyUsb() {
    // The first status read after each write is dropped and the second is judged. Both levels are
    // tested because a bit stuck high or low would pass one of them; a negative status counts as
    // failure.
    UsbWriteControlByte(0xFF);
    UsbReadStatusByte();
    int status = UsbReadStatusByte();
    if (status < 0 || !(status & kStatusAnswer))
        return false;
    UsbWriteControlByte(0);
    UsbReadStatusByte();
    status = UsbReadStatusByte();
    return status >= 0 && !(status & kStatusAnswer);
}

bool FindUsb(Scope &sc) {
    const int kind = sc.w(cw::Platform);
    bool opened = false;
    for (const usb::VendorProduct &pair : kScopeProbeList)
        if ((opened = usb::UsbOpenDevice(pair.vendor, pair.product, kind)))
            break;
    if (!opened)
        return false;
    sc.e(st::Interface) = 0;
    // The first pair that opens decides: if its handshake fails, the device is closed, no later
    // pair is tried and the caller moves on to the printer ports.
    if (!IdentifyUsb()) {
        usb::UsbCloseDevice();
        return false;
    }
    sc.e(st::FoundAt) = kFoundAtUsb;
    BindUsbPorts();
    sc.e(st::Interface) = 3;
    sc.e(st::DirectSelect) = 0;
    SetPortWords(sc, 0x3BC);
    usb::UsbWriteIndexed(0x10, 4);
    int speed = 0;
    usb::UsbGetLinkSpeed(speed);
    // The speed starts at 0, so a query that leaves it untouched gives 4, as does every value
    // other than 1.
    sc.e(st::LinkKind) = speed == 1 ? 3 : 4;
    sc.x8(0) = 0xFF;
    sc.writeX8(0);
    sc.x8(0) = 0;
    sc.writeX8(0);
    sc.in(cw::DataPort); // sends the queue
    return true;
}

bool FindPrinterPort(Scope &sc) {
    for (int i = 0; i < 3; ++i) {
        const uint16_t base = kPortBases[i];
        // The probe powers and strobes the board through this base's own
        // control port, so every port word is set before it runs.
        SetPortWords(sc, base);
        PortOut(base + 2, 0xC4);
        // The echo test guards the board probe, so PowerOn and its 50 ms wait are spent only on a
        // base whose data port echoes.
        if (FindPort(base) && ProbeBoard(sc)) {
            sc.e(st::FoundAt) = kFoundAtPort[i];
            return true;
        }
    }
    // The loop ends with the words at 0x278. FindHardware still runs DetectPortMode,
    // InitialisePort and IdentifyModel without a board, and they then work on 0x3BC.
    SetPortWords(sc, 0x3BC);
    return false;
}

void InitialisePort(Scope &sc) {
    for (uint8_t data : {uint8_t(0xB7), uint8_t(0xBC)}) {
        sc.out(cw::DataPort, data);
        sc.out(cw::DataPort, data);
        for (uint8_t c : {0x0C, 0x0C, 0x07, 0x07, 0x0C, 0x0C})
            sc.control(c);
    }
}

// The model code from the option bits and the answering slots.
uint8_t IdentifyModel(Scope &sc) {
    // The options must be read before the channels are counted: on interface 1 the byte comes from
    // HandshakeByte, which the handshakes of the count overwrite.
    uint8_t model = ReadOptionFlags(sc) == 1 ? 28 : 27;
    // One presence test serves every rule below.
    const int channels = DetectChannelCount(sc);
    if (channels == 4)
        model = 29;
    if (channels == 6)
        model = 30;
    if (channels == 8)
        model = 31;
    if (!sc.optionBit1())
        return model;
    const bool b3 = sc.e(st::OptionBit3) != 0, b2 = sc.e(st::OptionBit2) != 0,
               b0 = sc.e(st::OptionBit0) != 0;
    uint8_t pair = 0;
    if (!b3 && !b2)
        pair = b0 ? 28 : 42;
    else if (!b3 && b2)
        pair = b0 ? 28 : 38;
    else if (b3 && !b2)
        pair = b0 ? 28 : 0;
    else
        pair = b0 ? 34 : 0;
    // A non-zero pair is the two-channel code, and the next number is its four-channel form: with
    // bits 3 and 0 clear and bit 2 set it is 38, so four channels give 39. Zero keeps the model
    // chosen from the channel count.
    if (pair)
        model = channels == 4 ? uint8_t(pair + 1) : pair;
    return model;
}

} // namespace

uint8_t FindHardware(uint8_t *modelOut, Scope &sc, int32_t platform) {
    sc.e(st::CorrectionEnable) = 1;
    sc.e(st::LastClockCode) = 0xFF;
    for (int i = 0; i < 8; ++i) {
        sc.e(st::ChannelMap + i) = uint8_t(i);
        sc.e(st::SecondMap + i) = uint8_t(i);
    }
    sc.e(st::FoundAt) = 0;
    sc.e(st::LinkKind) = 0;
    sc.w(cw::Platform) = platform;
    sc.w(cw::RawStart) = 0;
    sc.w(cw::RecordStart) = kAssembledStart;

    // Direct access is bound first. FindUsb rebinds only after a successful handshake, so a failed
    // USB search leaves this binding in force for the printer ports.
    BindDirectPorts(platform == 2);
    // A USB instrument keeps its interface: the printer-port steps, which
    // would make it a bidirectional port again, are skipped.
    bool found = FindUsb(sc);
    if (!found) {
        found = FindPrinterPort(sc);
        DetectPortMode(sc);
        sc.e(st::PortKind) = 0;
        if (found) {
            sc.e(st::PortKind) = 1;
            sc.e(st::LinkKind) = 2;
        }
        if (sc.e(st::Interface) == 1) {
            sc.e(st::PortKind) = 2;
            sc.e(st::LinkKind) = 1;
        }
        InitialisePort(sc);
    }

    // Interface must be settled by now, since it selects how the option byte is read and how the
    // slots are tested.
    const uint8_t model = IdentifyModel(sc);
    sc.e(st::Model) = model;
    if (found)
        sc.e(st::DirectSelect) = 0;
    // The two results differ when nothing is found: modelOut, which may be null, receives 0, while
    // the return value is still the code from IdentifyModel.
    if (modelOut)
        *modelOut = found ? model : 0;
    for (int i = 0; i < cw::SumWords; ++i)
        sc.w(cw::Sums + i) = kMidScaleSum;
    return model;
}

// 0x55 and 0xAA are complements, so each data line must read back both as 0 and as 1. Control
// value 4 leaves bit 5 clear, which keeps the port driving its data lines instead of reading them.
uint8_t FindPort(uint16_t base) {
    PortOut(base + 2, 4);
    PortOut(base, 0x55);
    if (PortIn(base) != 0x55)
        return 0;
    PortOut(base, 0xAA);
    return PortIn(base) == 0xAA ? 1 : 0;
}

void PowerOn(Scope &sc) {
    sc.control(sc.e(st::ControlShadow) | 4);
    DelayMs(50);
}

void PowerOff(Scope &sc) {
    sc.control(sc.e(st::ControlShadow) & ~4);
    DelayMs(50);
}

bool ProbeBoard(Scope &sc) {
    PowerOn(sc);
    sc.control(4);
    sc.control(4);
    sc.x9(0) |= 1;
    // Slot 0's register value is copied over those of the other slots, so whatever they held
    // before the probe is lost.
    for (int s = 1; s < kSlots; ++s)
        sc.x9(s) = sc.x9(0);
    for (int s = 0; s < kSlots; ++s)
        sc.writeX9(s);
    bool answered = true;
    for (int round = 0; round < 4 && answered; ++round) {
        sc.out(cw::DataPort, 0xFF);
        sc.in(cw::StatusPort);
        answered = sc.in(cw::StatusPort) & kStatusAnswer;
        if (!answered)
            break;
        sc.out(cw::DataPort, 0);
        answered = !(sc.in(cw::StatusPort) & kStatusAnswer);
    }
    // Passing needs status bit 3 as well as the four rounds in which bit 4 followed the data byte.
    // Power stays on afterwards, whatever the result.
    return (sc.in(cw::StatusPort) & 0x08) && answered;
}

bool HandshakeAnswers(Scope &sc, int slot, int portWord, bool noDirection) {
    for (int round = 0; round < 10; ++round) {
        sc.xA(slot) |= 0x41;
        sc.writeXA(slot);
        sc.x9(slot) &= ~1;
        sc.writeX9(slot);
        sc.select(StatusCode(slot));
        if (!noDirection)
            sc.control(0x26); // bit 5: the data port reads in
        if (!(sc.in(portWord) & kStatusAnswer))
            return false;
        sc.control(4);
        sc.control(4);
        sc.xA(slot) &= ~0x40;
        sc.writeXA(slot);
        sc.select(StatusCode(slot));
        if (!noDirection) {
            sc.control(0x26);
            sc.control(0x26);
        }
        // The byte outlives the call: after DetectPortMode succeeds, ReadOptionFlags takes the
        // options of slot 0 from it.
        sc.e(st::HandshakeByte) = sc.in(portWord);
        sc.control(4);
        sc.control(4);
        if (sc.e(st::HandshakeByte) & kStatusAnswer)
            return false;
    }
    return true;
}

void DetectPortMode(Scope &sc) {
    sc.e(st::Interface) = 0;
    if (HandshakeAnswers(sc, 0, cw::EppDataPort, true))
        sc.e(st::Interface) = 1;
}

int ReadOptionFlags(Scope &sc) {
    sc.xA(0) |= 1;
    sc.writeXA(0);
    uint8_t a = 0;
    switch (sc.e(st::Interface)) {
    case 3:
        sc.x9(0) &= ~1;
        sc.writeX9(0);
        a = sc.in(cw::DataPort);
        break;
    case 0:
        sc.select(StatusCode(0));
        sc.control(0x26);
        sc.control(0x26);
        a = sc.in(cw::DataPort);
        break;
    case 1:
        a = sc.e(st::HandshakeByte);
        break;
    default:
        break;
    }
    // The elements keep the masked bit in place, so a set OptionBit3 holds 8, not 1. Test them
    // against zero.
    sc.e(st::OptionBit2) = a & 4;
    sc.e(st::OptionBit1) = a & 2;
    sc.e(st::OptionBit3) = a & 8;
    sc.e(st::OptionBit1Copy) = a & 2;
    sc.e(st::OptionBit0) = a & 1;
    return a & 1;
}

int DetectChannelCount(Scope &sc) {
    if (sc.usb()) {
        int count = 0;
        // Over USB each slot is tested by itself and gaps are allowed: answers from slots 0 and 2
        // alone give 4.
        for (int s = 0; s < kSlots; ++s) {
            sc.x9(s) &= ~1;
            sc.writeX9(s);
            sc.x9(s) |= 1;
            bool answers = true;
            for (int round = 0; round < 4 && answers; ++round) {
                sc.xA(s) |= 0x40;
                sc.writeXA(s);
                if (!(PortIn(StatusCode(s)) & 0x20)) {
                    answers = false;
                    break;
                }
                sc.xA(s) &= ~0x40;
                sc.writeXA(s);
                answers = !(PortIn(StatusCode(s)) & 0x20);
            }
            count += answers ? 2 : 0;
        }
        return count;
    }
    sc.control(6);
    sc.control(6);
    const bool epp = sc.e(st::Interface) == 1;
    const int word = epp ? cw::EppDataPort : cw::DataPort;
    // Here the highest answering slot decides and the lower ones are assumed present: an answer
    // from slot 2 gives 6 without testing slot 1.
    for (int slot = 3; slot >= 1; --slot)
        if (HandshakeAnswers(sc, slot, word, epp))
            return 2 * (slot + 1);
    return 2;
}

} // namespace scope
