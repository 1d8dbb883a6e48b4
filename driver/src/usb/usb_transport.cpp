#include "usb_transport.h"

#include <algorithm>

namespace usb {
namespace {

struct TransportState {
    Backend *backend = nullptr;
    bool deviceOpen = false;
    IoBlock block{};
    uint8_t queue[kPairQueueBytes] = {};
    // 32 bits wide: the queue holds up to 100,000 bytes.
    uint32_t queued = 0;
    int callDepth = 0;
    bool callFailed = false;
};

TransportState &transport()
{
    static TransportState state;
    return state;
}

Backend &backend()
{
    TransportState &t = transport();
    return t.backend ? *t.backend : LibusbBackend();
}

// Every transfer goes through here: none without an open device, none after
// a failure in the same call, and a failure inside a call is remembered.
template <typename Transfer> bool transfer(Transfer run)
{
    TransportState &t = transport();
    const bool done = t.deviceOpen && !t.callFailed && run();
    if (!done && t.callDepth > 0)
        t.callFailed = true;
    return done;
}

bool issueWrite(const uint8_t *data)
{
    const IoBlock &b = transport().block;
    return transfer([&] {
        return backend().writeRegisters(uint8_t(b.request), uint8_t(b.index), data,
                                        uint8_t(b.length));
    });
}

bool issueRead(uint8_t *data)
{
    const IoBlock &b = transport().block;
    return transfer([&] {
        return backend().readRegisters(uint8_t(b.request), uint8_t(b.index), data,
                                       uint8_t(b.length));
    });
}

void fillBlock(uint8_t request, uint8_t length)
{
    IoBlock &block = transport().block;
    block.request = request;
    block.length = length;
}

int familyOf(int driverKind)
{
    return driverKind == kFamilyStillImage ? kFamilyStillImage : kFamilyBridge;
}

} // namespace

Call::Call()
{
    TransportState &t = transport();
    if (t.callDepth++ == 0)
        t.callFailed = false;
}

Call::~Call()
{
    TransportState &t = transport();
    if (--t.callDepth == 0)
        t.callFailed = false;
}

bool UsbCallFailed()
{
    return transport().callFailed;
}

void UsbSetBackend(Backend *replacement)
{
    UsbCloseDevice();
    transport().backend = replacement;
}

bool UsbOpenDevice(uint16_t vendor, uint16_t product, int driverKind)
{
    // A second search must not leave the first search's device open.
    UsbCloseDevice();
    TransportState &t = transport();
    for (int index = 0; index < kDeviceNumbers; ++index) {
        if (!backend().open(familyOf(driverKind), index))
            continue;
        t.deviceOpen = true;
        if (UsbMatchDevice(vendor, product, driverKind))
            return true;
        UsbCloseDevice();
    }
    return false;
}

bool UsbMatchDevice(uint16_t vendor, uint16_t product, int driverKind)
{
    if (!transport().deviceOpen)
        return false;
    if (familyOf(driverKind) == kFamilyStillImage && vendor == 0 && product == 0)
        return true;
    // Whatever a failed descriptor request left in the ids is not an answer.
    uint16_t foundVendor = 0;
    uint16_t foundProduct = 0;
    return backend().ids(foundVendor, foundProduct) && foundVendor == vendor &&
        foundProduct == product;
}

void UsbCloseDevice()
{
    TransportState &t = transport();
    if (t.deviceOpen)
        backend().close();
    t.deviceOpen = false;
    // The verdict was about that device; the next one opened gets its own.
    t.callFailed = false;
}

bool UsbReadRegisters(uint8_t request, uint8_t length, uint8_t *data)
{
    fillBlock(request, length);
    return issueRead(data);
}

bool UsbWriteRegisters(uint8_t request, uint8_t length, const uint8_t *data)
{
    fillBlock(request, length);
    return issueWrite(data);
}

bool UsbWriteRegistersIndexed(uint8_t request, uint8_t index, uint8_t length, const uint8_t *data)
{
    transport().block.index = index;
    return UsbWriteRegisters(request, length, data);
}

bool UsbSelectReg(uint8_t reg)
{
    return UsbWriteRegisters(kRequestWriteSelect, 1, &reg);
}

int UsbReadByte()
{
    uint8_t value = 0;
    if (!UsbReadRegisters(kRequestReadByte, 1, &value))
        return -1;
    return value;
}

bool UsbGetLinkSpeed(int &speed)
{
    uint8_t status = 0;
    if (!UsbReadRegisters(kRequestLinkStatus, 1, &status))
        return false;
    speed = (status & 0x08) ? 1 : 2;
    return true;
}

bool UsbWriteIndexed(uint8_t index, uint8_t value)
{
    return UsbWriteRegistersIndexed(kRequestIndexedWrite, index, 1, &value);
}

bool UsbSendPairs(const uint8_t *data, uint32_t length)
{
    return UsbWriteRegisters(kRequestWriteSelect, uint8_t(std::min(length, kMaxPairPiece)), data);
}

bool UsbBulkRead(uint8_t *buffer, uint32_t length, uint8_t value)
{
    uint8_t announcement[8] = {0, 0, value, 0, 0, 0, 0, 0};
    return UsbBulkReadChunks(buffer, length, announcement);
}

bool UsbBulkReadChunks(uint8_t *buffer, uint32_t length, uint8_t announcement[8])
{
    // Every chunk is announced with its own byte count; a length that is a
    // multiple of the chunk size ends without a zero-length read.
    for (;;) {
        const uint32_t chunk = std::min(length, kMaxBulkChunk);
        for (int i = 0; i < 4; ++i)
            announcement[4 + i] = uint8_t(chunk >> (8 * i));
        if (!UsbWriteRegisters(kRequestBulkAnnounce, 8, announcement))
            return false;
        const bool read = transfer([&] { return backend().bulkRead(buffer, chunk); });
        if (!read || length == chunk)
            return read;
        buffer += chunk;
        length -= chunk;
    }
}

void UsbQueueWrite(uint8_t reg, uint8_t value)
{
    TransportState &t = transport();
    if (t.queued + 2 > kPairQueueBytes)
        UsbFlush();
    t.queue[t.queued++] = reg;
    t.queue[t.queued++] = value;
}

void UsbFlush()
{
    // A piece that fails does not stop the rest: the writes keep their order.
    TransportState &t = transport();
    for (uint32_t sent = 0; sent < t.queued; sent += kMaxPairPiece)
        UsbSendPairs(t.queue + sent, t.queued - sent);
    t.queued = 0;
}

int UsbReadStatus(bool secondUnit)
{
    UsbFlush();
    UsbSelectReg(secondUnit ? 14 : 6);
    return UsbReadByte();
}

bool UsbReadBlock(uint8_t reg, uint32_t length, uint8_t *buffer)
{
    UsbFlush();
    UsbSelectReg(reg);
    return UsbBulkRead(buffer, length, 0);
}

} // namespace usb
