/*
 * Plays the instrument at the far end of the driver's USB backend and turns a recorded request log
 * back into what the driver programmed. Once attached, the static hooks recover the object from
 * their context pointer and pass each transfer to write, read or bulk, which share the registers,
 * the selected address, the announced length and the stream position. A bulk read therefore
 * depends on the select and announce writes before it. Register writes and status reads of the
 * first unit drive the capture phase. Separately, decode replays a log through a Decoder, which
 * follows register edges from a given starting state.
 */
#include "la7090_sim.h"

#include "la7090dll.h"

#include <algorithm>
#include <cstring>

namespace la7090sim {
namespace {

constexpr uint8_t kSelectOrPairs = 0x83;
constexpr uint8_t kReadByte = 0x84;
constexpr uint8_t kIndexedWrite = 0x8C;
constexpr uint8_t kLinkStatus = 0x8E;
constexpr uint8_t kBulkAnnounce = 0x82;

constexpr int kRegTriggerMemory = 0;
constexpr int kRegClockMode = 1;
constexpr int kRegCtrlB = 2;
constexpr int kRegCtrlA = 3;
constexpr int kRegDataSel = 4;
constexpr int kRegSerialIn = 5;
constexpr uint8_t kStatusFirstUnit = 6;
constexpr uint8_t kStatusSecondUnit = 14;

constexpr uint16_t kThresholdMask = 0x0FFF;

bool rose(uint8_t before, uint8_t after, uint8_t bit)
{
    return !(before & bit) && (after & bit);
}

// Follows the register writes the way the board's shift logic does.
class Decoder {
public:
    // The start must be the register contents from just before the first logged request, because
    // strobes are recognised by comparing old and new values.
    explicit Decoder(const Registers &start) : registers_(start) { }

    void consume(const Request &r)
    {
        switch (r.kind) {
        case Request::Kind::Write:
            write(r);
            break;
        case Request::Kind::Read:
            if (r.request == kReadByte &&
                (selected_ == kStatusFirstUnit || selected_ == kStatusSecondUnit))
                ++out_.statusReads;
            break;
        case Request::Kind::Bulk:
            break;
        }
    }

    // A counter still open when the log ends is closed here, otherwise its bits would be lost.
    Decoded finish()
    {
        closeCounter();
        return out_;
    }

private:
    void write(const Request &r)
    {
        if (r.request == kSelectOrPairs && r.length == 1) {
            selected_ = r.data[0];
        } else if (r.request == kSelectOrPairs) {
            // Any length other than 1 is a run of register and value pairs. An odd last byte is
            // ignored: length 5 gives two pairs.
            out_.pairPieces.push_back(r.length);
            for (uint32_t i = 0; i + 1 < r.length; i += 2)
                writeRegister(r.data[i], r.data[i + 1]);
        } else if (r.request == kBulkAnnounce && r.length == 8) {
            // The byte count sits in bytes 4 to 7, lowest first: 00 10 00 00 is 4096.
            uint32_t count = 0;
            for (int i = 0; i < 4; ++i)
                count |= uint32_t(r.data[4 + i]) << (8 * i);
            out_.bulkChunks.push_back(count);
        } else if (r.request == kIndexedWrite && r.length == 1) {
            out_.indexedWrites.push_back({r.index, r.data[0]});
        }
    }

    void writeRegister(uint8_t reg, uint8_t value)
    {
        out_.writes.push_back({reg, value});
        // Bit 3 of the address picks the unit and the low three bits the register, so address 11
        // is register 3 of unit 1.
        const int unit = (reg >> 3) & 1;
        const int r = reg & 7;
        const uint8_t before = registers_[unit][r];
        registers_[unit][r] = value;
        if (r == kRegSerialIn) {
            // Bits arrive highest first and only the last twelve are kept, so twelve writes fully
            // replace the previous value without a reset.
            serial_[unit] = uint16_t(((serial_[unit] << 1) | (value & 1)) & kThresholdMask);
            return;
        }
        // The second unit contributes only its serial value; its other writes are listed but start
        // nothing.
        if (unit != 0)
            return;
        switch (r) {
        case kRegTriggerMemory:
            pending_.push_back(value);
            break;
        case kRegClockMode:
            out_.clockCodes.push_back(value);
            break;
        case kRegCtrlA:
            if (rose(before, value, 0x80))
                out_.thresholds.push_back({serial_[0], serial_[1]});
            // The order matters: opening comes before the strobe and closing after it. A write
            // that raises bits 0 and 3 together puts its bit into the new counter, and one that
            // strobes while dropping bit 0 still counts that bit.
            if (rose(before, value, 0x01)) {
                closeCounter();
                counterOpen_ = true;
            }
            if (rose(before, value, 0x08))
                strobe();
            if (!(value & 0x01))
                closeCounter();
            break;
        default:
            break;
        }
    }

    // A shift strobe takes a trigger-memory entry when bytes are waiting, else
    // one counter bit from data/select bit 0.
    void strobe()
    {
        // Up to four waiting bytes form the entry and missing ones stay zero. The two marker bits
        // choose the pass; with both set the entry goes to none of them. Clearing the bytes lets
        // the next strobe serve the counter again.
        if (!pending_.empty()) {
            Entry entry{};
            std::copy_n(pending_.begin(), std::min<size_t>(pending_.size(), 4), entry.begin());
            pending_.clear();
            const bool passMarker = registers_[0][kRegDataSel] & 0x80;
            const bool controlMarker = registers_[0][kRegCtrlB] & 0x01;
            if (!passMarker && !controlMarker)
                out_.valuePass.push_back(entry);
            else if (passMarker && !controlMarker)
                out_.carePass.push_back(entry);
            else if (!passMarker && controlMarker)
                out_.controlPass.push_back(entry);
            return;
        }
        if (counterOpen_) {
            // The first bit shifted in ends up highest: 1, 1, 0 gives value 6 with 3 bits.
            counter_.value = (counter_.value << 1) | (registers_[0][kRegDataSel] & 1);
            ++counter_.bits;
        }
    }

    // Harmless when no counter is open, and a counter that received no bits is not reported.
    void closeCounter()
    {
        if (counterOpen_ && counter_.bits > 0)
            out_.counters.push_back(counter_);
        counter_ = {};
        counterOpen_ = false;
    }

    Registers registers_;
    Decoded out_;
    uint8_t selected_ = 0;
    uint16_t serial_[2] = {};
    std::vector<uint8_t> pending_;
    bool counterOpen_ = false;
    Counter counter_{};
};

} // namespace

Decoded decode(const std::vector<Request> &log, const Registers &start)
{
    Decoder decoder(start);
    for (const Request &r : log)
        decoder.consume(r);
    return decoder.finish();
}

Instrument::Instrument(const BoardConfig &config) : config_(config) { }

// The backend's context is this object, so the hooks must be withdrawn before it goes away.
Instrument::~Instrument()
{
    detach();
}

void Instrument::attach()
{
    const la7090_usb_backend backend{this,     openHook, idsHook,  writeHook,
                                     readHook, bulkHook, closeHook};
    la7090_set_usb_backend(&backend);
    attached_ = true;
}

void Instrument::detach()
{
    // An instrument that is not attached must not remove a backend that another one installed.
    if (!attached_)
        return;
    la7090_set_usb_backend(nullptr);
    attached_ = false;
    open_ = false;
}

void Instrument::setMemory(int unit, int group, std::vector<uint8_t> bytes)
{
    memory_[unit & 1][group & 3] = std::move(bytes);
}

// `after` is how many requests of the concerned kind still succeed; setting a fault also restarts
// the refusal count.
void Instrument::setFault(Fault fault, int after)
{
    fault_ = fault;
    faultAfter_ = after;
    struck_ = false;
    refused_ = 0;
}

bool Instrument::refuses(bool statusRead, bool bulkRead)
{
    bool concerned = true;
    switch (fault_) {
    case Fault::None:
        return false;
    case Fault::StatusReadFails:
        concerned = statusRead;
        break;
    case Fault::BulkReadFails:
    case Fault::ShortBulkRead:
        concerned = bulkRead;
        break;
    default:
        break;
    }
    if (!concerned)
        return false;
    // With a count of 2 the first two concerned requests pass and the third is refused. From then
    // on each concerned request is refused until a new fault is set.
    if (!struck_ && faultAfter_ > 0) {
        --faultAfter_;
        return false;
    }
    struck_ = true;
    ++refused_;
    // The simulated clock jumps by the timeout, so nothing really waits.
    if (fault_ == Fault::TimesOut)
        clockMs_ += LA7090_USB_TIMEOUT_MS;
    return true;
}

void Instrument::clearLog()
{
    // Log and register snapshot are renewed together, so the snapshot stays the right starting
    // state for decoding the new log.
    log_.clear();
    logStart_ = registers_;
}

int Instrument::openHook(void *ctx, int kind, int index)
{
    auto *self = static_cast<Instrument *>(ctx);
    self->opens_.push_back({kind, index});
    const BoardConfig &c = self->config_;
    const bool here = c.present && !self->unplugged() && index == c.deviceIndex &&
        (c.family == 0 || c.family == kind);
    // A failed probe of another kind or index leaves an already open device open.
    self->open_ = self->open_ || here;
    return here ? 1 : 0;
}

int Instrument::idsHook(void *ctx, uint16_t *vendor, uint16_t *product)
{
    auto *self = static_cast<Instrument *>(ctx);
    if (!self->open_ || self->unplugged())
        return 0;
    *vendor = self->config_.vendor;
    *product = self->config_.product;
    return 1;
}

int Instrument::writeHook(void *ctx, uint8_t request, uint8_t index, const uint8_t *data,
                          uint8_t length)
{
    return static_cast<Instrument *>(ctx)->write(request, index, data, length) ? 1 : 0;
}

int Instrument::readHook(void *ctx, uint8_t request, uint8_t, uint8_t *data, uint8_t length)
{
    return static_cast<Instrument *>(ctx)->read(request, data, length) ? 1 : 0;
}

int Instrument::bulkHook(void *ctx, uint8_t *data, uint32_t length)
{
    return static_cast<Instrument *>(ctx)->bulk(data, length) ? 1 : 0;
}

void Instrument::closeHook(void *ctx)
{
    static_cast<Instrument *>(ctx)->open_ = false;
}

void Instrument::record(Request request)
{
    if (logging_)
        log_.push_back(std::move(request));
}

bool Instrument::write(uint8_t request, uint8_t index, const uint8_t *data, uint8_t length)
{
    // The open check comes first so that requests to a closed device do not use up the fault's
    // count. Refused writes are neither logged nor acted on.
    if (!open_ || refuses(false, false))
        return false;
    record(
        {Request::Kind::Write, request, index, std::vector<uint8_t>(data, data + length), length});
    if (request == kSelectOrPairs && length == 1) {
        selected_ = data[0];
        // Selecting rewinds the memory stream; bulk reads without a new select continue where the
        // last one ended.
        streamPos_ = 0;
    } else if (request == kSelectOrPairs) {
        for (uint8_t i = 0; i + 1 < length; i += 2)
            writeRegister(data[i], data[i + 1]);
    } else if (request == kBulkAnnounce && length == 8) {
        announced_ = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
            uint32_t(data[7]) << 24;
    }
    return true;
}

bool Instrument::read(uint8_t request, uint8_t *data, uint8_t length)
{
    const bool statusRead =
        request == kReadByte && (selected_ == kStatusFirstUnit || selected_ == kStatusSecondUnit);
    if (!open_ || refuses(statusRead, false) || length != 1)
        return false;
    if (request == kLinkStatus)
        data[0] = config_.fullSpeed ? 0x08 : 0x00;
    else if (request == kReadByte && selected_ == kStatusFirstUnit)
        data[0] = readStatusOfFirstUnit();
    else if (request == kReadByte && selected_ == kStatusSecondUnit)
        data[0] = status(1);
    else if (request == kReadByte)
        data[0] = 0;
    else
        return false;
    record({Request::Kind::Read, request, 0, {data[0]}, 1});
    return true;
}

bool Instrument::bulk(uint8_t *data, uint32_t length)
{
    if (!open_)
        return false;
    // A short read is refused too, but only after it delivered its half.
    const bool refused = refuses(false, true);
    // The length must equal the announced one, and an accepted read uses the announcement up, so
    // each chunk needs its own.
    if ((refused && fault_ != Fault::ShortBulkRead) || length != announced_)
        return false;
    record({Request::Kind::Bulk, 0, 0, {}, length});
    announced_ = 0;
    const int unit = selected_ == kStatusSecondUnit ? 1 : 0;
    const uint8_t select = registers_[0][kRegDataSel];
    // Bit 6 counts 2 and bit 0 counts 1, so 0x41 selects group 3.
    const int group = ((select & 0x40) ? 2 : 0) | (select & 0x01);
    const std::vector<uint8_t> &source = memory_[unit][group];
    // The comparison keeps the unsigned subtraction from wrapping once the stream has passed the
    // end of the memory.
    const uint32_t available = streamPos_ < source.size()
        ? std::min<uint32_t>(length, uint32_t(source.size() - streamPos_))
        : 0;
    // A short read of 512 delivers 256: with 100 bytes left in memory, 100 are copied and 156
    // zeroed. The rest of the caller's buffer stays untouched, yet the stream advances by 512.
    const uint32_t delivered = refused ? length / 2 : length;
    const uint32_t copied = std::min(available, delivered);
    if (copied)
        std::memcpy(data, source.data() + streamPos_, copied);
    std::memset(data + copied, 0, delivered - copied);
    streamPos_ += length;
    return !refused;
}

void Instrument::writeRegister(uint8_t reg, uint8_t value)
{
    const int unit = (reg >> 3) & 1;
    const int r = reg & 7;
    const uint8_t before = registers_[unit][r];
    registers_[unit][r] = value;
    // Only the first unit controls the capture. Arming works from Idle alone, so after a finished
    // capture the clock register must be written before the next arm. Control B bit 1 rising
    // forces the trigger, but only during the wait.
    if (unit != 0)
        return;
    // Programming the clock stops a capture; the arm strobe (control A bit 1
    // rising with bit 6 clear) starts the next one.
    if (r == kRegClockMode)
        capture_.enter(Phase::Idle);
    else if (r == kRegCtrlA && rose(before, value, 0x02) && !(value & 0x40) &&
             capture_.phase() == Phase::Idle)
        capture_.enter(Phase::FillingPreTrigger);
    else if (r == kRegCtrlB && rose(before, value, 0x02) && capture_.phase() == Phase::Waiting)
        capture_.enter(Phase::FillingPostTrigger);
}

uint8_t Instrument::readStatusOfFirstUnit()
{
    // Counting comes before reporting: with one read per phase, the first read after arming shows
    // the pre-trigger filling and the second the wait. Reads of the second unit's status do not
    // move the phase.
    capture_.countRead();
    return status(0);
}

uint8_t Instrument::status(int unit)
{
    if (unit == 1 && !config_.twoUnits)
        return 0;
    uint8_t phaseBits = 0;
    switch (capture_.phase()) {
    case Phase::FillingPreTrigger:
        phaseBits = 0x20;
        break;
    case Phase::FillingPostTrigger:
        phaseBits = 0x30;
        break;
    case Phase::Done:
        phaseBits = 0x10;
        break;
    // Idle and waiting for the trigger both report no phase bits.
    default:
        break;
    }
    // Chained boards echo the identify bit of the first unit's control A.
    const uint8_t echo = (registers_[0][kRegCtrlA] & 0x80) ? 0x40 : 0;
    const uint8_t type = unit == 0 ? config_.typeCode : config_.secondTypeCode;
    // Two units, capture done, no echo, level class 2 and type 1 give 0x80 + 0x10 + 0x08 + 0x01 =
    // 0x99.
    return uint8_t((config_.twoUnits ? 0x80 : 0) | echo | phaseBits |
                   ((config_.levelClass & 3) << 2) | (type & 3));
}

} // namespace la7090sim
