// USB transport of the instrument family: device search by vendor/product
// pair, vendor register requests, the register-pair write queue and chunked
// bulk reads. Self-contained on purpose: the oscilloscope component of the
// rendering library builds the same files.
#pragma once

#include <cstdint>

namespace usb {

// The device side of the transport. One device is open at a time; the
// transport calls the request functions only while a device is open.
class Backend {
public:
    virtual ~Backend() = default;
    // Opens device `index` (0..126) of driver `family`; true = opened.
    virtual bool open(int family, int index) = 0;
    virtual bool ids(uint16_t &vendor, uint16_t &product) = 0;
    virtual bool writeRegisters(uint8_t request, uint8_t index, const uint8_t *data,
                                uint8_t length) = 0;
    virtual bool readRegisters(uint8_t request, uint8_t index, uint8_t *data, uint8_t length) = 0;
    // True only when exactly `length` bytes arrived.
    virtual bool bulkRead(uint8_t *data, uint32_t length) = 0;
    virtual void close() = 0;
};

// libusb-1.0; when libusb cannot start, no device ever opens.
Backend &LibusbBackend();

// Replaces the backend (nullptr: libusb). A device open on the old backend is
// closed first.
void UsbSetBackend(Backend *backend);

// Driver families: the still-image driver serves driver kind 2, the bridge
// vendor's driver every other kind.
constexpr int kFamilyBridge = 1;
constexpr int kFamilyStillImage = 2;
constexpr int kDeviceNumbers = 127;

struct VendorProduct {
    uint16_t vendor;
    uint16_t product;
};

// Tried in this order; every device number is tried for one pair before the
// next pair.
inline constexpr VendorProduct kProbeList[] = {
    {0x05E3, 0x7090}, {0x05E3, 0x013C}, {0x05E3, 0x0185}, {0x05E3, 0x0181}, {0x05E3, 0x0180},
    {0x05E3, 0x0182}, {0x05E3, 0x0183}, {0x05E3, 0x0184}, {0x05E3, 0x0186}, {0x05E3, 0x0187},
    {0x05E3, 0x0188}, {0x05E3, 0x0189}, {0x0010, 0x0100}, {0x4B7E, 0x0070}, {0x4B7E, 0x0060},
};
constexpr int kProbePairs = sizeof(kProbeList) / sizeof(kProbeList[0]);

constexpr uint8_t kRequestBulkAnnounce = 0x82;
constexpr uint8_t kRequestWriteSelect = 0x83;
constexpr uint8_t kRequestReadByte = 0x84;
constexpr uint8_t kRequestIndexedWrite = 0x8C;
constexpr uint8_t kRequestLinkStatus = 0x8E;

// A transfer that gets no answer gives up after this long; over libusb every
// control request and every bulk chunk is bounded by it.
constexpr unsigned kTransferTimeoutMs = 1000;

constexpr uint32_t kMaxPairPiece = 64;
constexpr uint32_t kMaxBulkChunk = 61440;
constexpr uint32_t kPairQueueBytes = 100000;

// The request block shared by every register request. Only 0x8C requests set
// the index; every other request carries the index the last 0x8C left.
struct IoBlock {
    uint32_t request;
    uint32_t length;
    uint32_t index;
};

// The transfers of one driver call. Inside a call, the first transfer that
// fails means the device is gone or does not answer: no further transfer of
// the call is issued (each would only wait out its own time-out) and the
// call can tell its caller. Calls nest; the outermost one opens and ends the
// verdict; closing the device ends it too. Outside any call every transfer is
// tried, whatever came before.
class Call {
public:
    Call();
    ~Call();
    Call(const Call &) = delete;
    Call &operator=(const Call &) = delete;
};

// True once a transfer of the running call has failed; false outside a call.
bool UsbCallFailed();

// Probes device numbers 0..126 of the family that `driverKind` selects and
// keeps the first device with this pair open.
bool UsbOpenDevice(uint16_t vendor, uint16_t product, int driverKind);
// A device whose ids cannot be read does not answer, so it never matches.
bool UsbMatchDevice(uint16_t vendor, uint16_t product, int driverKind);
void UsbCloseDevice();

bool UsbReadRegisters(uint8_t request, uint8_t length, uint8_t *data);
bool UsbWriteRegisters(uint8_t request, uint8_t length, const uint8_t *data);
bool UsbWriteRegistersIndexed(uint8_t request, uint8_t index, uint8_t length, const uint8_t *data);

bool UsbSelectReg(uint8_t reg);
// 0..255, or -1 when the request fails.
int UsbReadByte();
// speed := 1 for a full-speed link, 2 for high speed; unchanged on failure.
bool UsbGetLinkSpeed(int &speed);
bool UsbWriteIndexed(uint8_t index, uint8_t value);
// One 0x83 request with at most 64 of the bytes.
bool UsbSendPairs(const uint8_t *data, uint32_t length);

// Announces and reads `length` bytes in chunks of at most 61,440 bytes.
bool UsbBulkRead(uint8_t *buffer, uint32_t length, uint8_t value);
bool UsbBulkReadChunks(uint8_t *buffer, uint32_t length, uint8_t announcement[8]);

// Queues one register write; nothing is sent until the next flush. A full
// queue flushes itself first, so no write is ever lost.
void UsbQueueWrite(uint8_t reg, uint8_t value);
// Sends the queue in pieces of at most 64 bytes and empties it.
void UsbFlush();

// Flushes, selects the status register of the first (6) or second (14) unit
// and reads it: 0..255 or -1.
int UsbReadStatus(bool secondUnit);
// Flushes, selects `reg` and bulk-reads `length` bytes.
bool UsbReadBlock(uint8_t reg, uint32_t length, uint8_t *buffer);

} // namespace usb
