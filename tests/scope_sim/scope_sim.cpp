/*
 * Plays the instrument behind the USB, port and tick hooks, so that the component under test can
 * run without hardware. Writes from both transports meet in code() and writeRegister(), which
 * compare old and new register values to decode the serial lines and log the results in rx_. Reads
 * are answered from the registers, the capture phase and the configured signals through
 * slotStatus(), statusLines() and streamAt(). Both transports share the selected code and the
 * stream position, so a select has to precede the reads that depend on it and restarts the stream.
 * Clock separately supplies ticks that a test can set, step or freeze.
 */
#include "scope_sim.h"

#include <algorithm>
#include <cmath>

namespace scopesim {
namespace {

constexpr uint8_t kPairs = 0x83;
constexpr uint8_t kReadByte = 0x84;
constexpr uint8_t kStatusByte = 0x86;
constexpr uint8_t kControlByte = 0x88;
constexpr uint8_t kIndexedWrite = 0x8C;
constexpr uint8_t kLinkStatus = 0x8E;
constexpr uint8_t kBulkAnnounce = 0x82;
// Not a request but the first byte of a pair: over USB it marks the second byte as a printer
// control byte.
constexpr uint8_t kPrinterCode = 0xFF;

// Serial bits are clocked by edges, so writing the same level twice must not shift a second bit.
bool rose(uint8_t before, uint8_t after, uint8_t bit) { return !(before & bit) && (after & bit); }
bool fell(uint8_t before, uint8_t after, uint8_t bit) { return (before & bit) && !(after & bit); }

// Slot of a register code 0xA6-0xDA, or -1.
int slotOf(uint8_t code) {
    // 0xB9 gives 1. The low digit is not checked here; callers that need a particular register
    // test it themselves.
    const int high = code >> 4;
    return high >= 0xA && high <= 0xD ? high - 0xA : -1;
}

} // namespace

Scope::Scope(const Config &config) : config_(config) {}

// The installed hooks hold a pointer to this object, so they must be gone before it is.
Scope::~Scope() { detach(); }

void Scope::attach() {
    const la7090_usb_backend usb{this, openHook, idsHook, writeHook, readHook, bulkHook, closeHook};
    out7090_set_usb_backend(&usb);
    const out7090_port_io io{this, portInHook, portOutHook};
    out7090_set_port_io(&io);
    attached_ = true;
}

// Does nothing unless this object is attached, so a second call, or the destructor of an
// unattached one, leaves the installed hooks alone.
void Scope::detach() {
    if (!attached_)
        return;
    out7090_set_usb_backend(nullptr);
    out7090_set_port_io(nullptr);
    attached_ = false;
    // openDevice_ is -2 with nothing open, -1 for the instrument and otherwise an index into
    // config_.others.
    openDevice_ = -2;
}

void Scope::setStream(int slot, int half, int phase, std::vector<uint8_t> bytes) {
    streams_[slot & 3][half & 1][phase & 1] = std::move(bytes);
}

// Even samples go to phase 0 and odd ones to phase 1, so sample 5 becomes byte 2 of phase 1. An
// empty vector brings back the computed level in streamAt().
void Scope::setSignal(int slot, int half, const std::vector<uint8_t> &samples) {
    std::vector<uint8_t> phases[2];
    for (size_t i = 0; i < samples.size(); ++i)
        phases[i & 1].push_back(samples[i]);
    setStream(slot, half, 0, std::move(phases[0]));
    setStream(slot, half, 1, std::move(phases[1]));
}

void Scope::setLogic(int slot, int phase, std::vector<uint8_t> bytes) {
    logic_[slot & 3][phase & 1] = std::move(bytes);
}

// ---- USB ------------------------------------------------------------------

int Scope::openHook(void *ctx, int kind, int index) {
    auto *self = static_cast<Scope *>(ctx);
    const Config &c = self->config_;
    // Family 0 accepts any kind. The other devices below are matched by index alone, and the
    // instrument wins if an index occurs twice.
    if (c.usb && index == c.deviceIndex && (c.family == 0 || c.family == kind)) {
        self->openDevice_ = -1;
        return 1;
    }
    for (size_t i = 0; i < c.others.size(); ++i)
        if (c.others[i].index == index) {
            self->openDevice_ = int(i);
            return 1;
        }
    return 0;
}

int Scope::idsHook(void *ctx, uint16_t *vendor, uint16_t *product) {
    auto *self = static_cast<Scope *>(ctx);
    // Without this check -2 would be used as an index into the other devices.
    if (self->openDevice_ == -2)
        return 0;
    const bool scope = self->openDevice_ == -1;
    *vendor = scope ? self->config_.vendor : self->config_.others[self->openDevice_].vendor;
    *product = scope ? self->config_.product : self->config_.others[self->openDevice_].product;
    return 1;
}

int Scope::writeHook(void *ctx, uint8_t request, uint8_t index, const uint8_t *data, uint8_t length) {
    return static_cast<Scope *>(ctx)->usbWrite(request, index, data, length) ? 1 : 0;
}

int Scope::readHook(void *ctx, uint8_t request, uint8_t, uint8_t *data, uint8_t length) {
    return static_cast<Scope *>(ctx)->usbRead(request, data, length) ? 1 : 0;
}

int Scope::bulkHook(void *ctx, uint8_t *data, uint32_t length) {
    return static_cast<Scope *>(ctx)->usbBulk(data, length) ? 1 : 0;
}

void Scope::closeHook(void *ctx) { static_cast<Scope *>(ctx)->openDevice_ = -2; }

bool Scope::usbWrite(uint8_t request, uint8_t index, const uint8_t *data, uint8_t length) {
    if (openDevice_ != -1)
        return false;
    rx_.requests.push_back({UsbRequest::Kind::Write, request, {data, data + length}, length});
    // The length tells two uses of the request apart: one byte is a select, more bytes are code
    // and value pairs.
    if (request == kPairs && length == 1) {
        selected_ = data[0];
        streamPos_ = 0;
    } else if (request == kPairs) {
        rx_.pairPieces.push_back(length);
        // A trailing odd byte is ignored: five bytes make two pairs.
        for (uint8_t i = 0; i + 1 < length; i += 2) {
            rx_.pairs.push_back({data[i], data[i + 1]});
            code(data[i], data[i + 1], true);
        }
    } else if (request == kControlByte && length == 1) {
        handshake_ = data[0];
    } else if (request == kIndexedWrite && length == 1) {
        rx_.indexedWrites.push_back({index, data[0]});
    } else if (request == kBulkAnnounce && length == 8) {
        // The size is in bytes 4 to 7, lowest first: 00 F0 00 00 announces 61,440 bytes.
        announced_ = uint32_t(data[4]) | uint32_t(data[5]) << 8 | uint32_t(data[6]) << 16 |
            uint32_t(data[7]) << 24;
        rx_.bulkChunks.push_back(announced_);
    }
    return true;
}

bool Scope::usbRead(uint8_t request, uint8_t *data, uint8_t length) {
    if (openDevice_ == -1 && failReads_)
        ++rx_.failedReads;
    if (openDevice_ != -1 || failReads_ || length != 1)
        return false;
    if (request == kLinkStatus) {
        data[0] = config_.fullSpeed ? 0x08 : 0x00;
    } else if (request == kStatusByte) {
        // One read late: the byte shows the control byte of the read before.
        data[0] = statusPipe_;
        // An instrument that identifies echoes bit 4 of the control byte, so after writing 0x10
        // the second read shows it. Otherwise the bit is stuck at 1 from the second read on.
        statusPipe_ = config_.identifies ? (handshake_ & 0x10) : 0x10;
    } else if (request == kReadByte) {
        const int slot = (selected_ & 0x0F) == 6 ? slotOf(selected_) : -1;
        // Reads of the other slots are not counted, so a poll that visits several slots counts
        // once for its slot 0 read.
        if (slot == 0)
            countStatusRead();
        // Bits 6 and 7 are inverted over USB: an empty slot reads 0xC0, and a status of 0x40 reads
        // 0x80.
        data[0] = uint8_t((slot >= 0 ? slotStatus(slot) : 0) ^ 0xC0);
    } else {
        return false;
    }
    rx_.requests.push_back({UsbRequest::Kind::Read, request, {data[0]}, 1});
    return true;
}

bool Scope::usbBulk(uint8_t *data, uint32_t length) {
    // A transfer must match the announced length exactly, and the announcement is used up below.
    // The stream position runs on across chunks, so after 61,440 bytes the next chunk continues at
    // byte 61,440.
    if (openDevice_ != -1 || failBulk_ || length != announced_)
        return false;
    rx_.requests.push_back({UsbRequest::Kind::Bulk, 0, {}, length});
    announced_ = 0;
    for (uint32_t i = 0; i < length; ++i)
        data[i] = streamAt(streamPos_++);
    rx_.bulkBytes += int(length);
    return true;
}

// ---- Printer port ---------------------------------------------------------

uint8_t Scope::portInHook(void *ctx, uint16_t port) { return static_cast<Scope *>(ctx)->portIn(port); }

void Scope::portOutHook(void *ctx, uint16_t port, uint8_t value) {
    static_cast<Scope *>(ctx)->portOut(port, value);
}

uint8_t Scope::portIn(uint16_t port) {
    uint8_t value = 0xFF;
    const int base = config_.portBase;
    if (base && port >= base && port < base + 8) {
        switch (port - base) {
        case 0:
            // Control bit 5 turns the data port round: while it is clear, a read returns the
            // latch.
            if (!(control_ & 0x20))
                value = latch_;
            else if (readMode())
                value = streamAt(streamPos_); // clocked on by control bit 0
            else
                value = selectedSlot() >= 0 ? slotStatus(selectedSlot()) : 0xFF;
            break;
        case 1:
            countStatusRead();
            value = statusLines();
            break;
        case 4:
            // Reads at this address advance the stream themselves, without a toggle of control bit
            // 0.
            if (config_.epp)
                value = readMode()              ? streamAt(streamPos_++)
                    : selectedSlot() >= 0 ? slotStatus(selectedSlot())
                                          : 0xFF;
            break;
        default:
            break;
        }
    } else {
        for (const auto &[at, latch] : portLatches_)
            if (at == port)
                value = latch;
    }
    rx_.ports.push_back({false, port, value});
    return value;
}

void Scope::portOut(uint16_t port, uint8_t value) {
    rx_.ports.push_back({true, port, value});
    const int base = config_.portBase;
    if (base && port == base) {
        // A data write only fills the latch; the strobes in controlWrite() decide whether it is an
        // address, a register value or a counter byte.
        latch_ = value;
    } else if (base && port == base + 2) {
        controlWrite(value);
    } else if (std::find(config_.ports.begin(), config_.ports.end(), port) != config_.ports.end()) {
        // A port without the instrument: its data register keeps what was written.
        auto it = std::find_if(portLatches_.begin(), portLatches_.end(),
                               [port](const auto &l) { return l.first == port; });
        if (it == portLatches_.end())
            portLatches_.push_back({port, value});
        else
            it->second = value;
    }
}

void Scope::controlWrite(uint8_t value) {
    const uint8_t before = control_;
    control_ = value;
    // The strobes act on rising edges and in this order. With 0xA9 in the latch, control 0x04 to
    // 0x0C selects x9 of slot 0; with the value in the latch, 0x04 to 0x06 writes it.
    if (rose(before, value, 0x08)) {
        selected_ = latch_;
        streamPos_ = 0;
    }
    if (rose(before, value, 0x02) && slotOf(selected_) >= 0)
        code(selected_, latch_, false);
    // In read mode both edges of bit 0 step the stream, one byte per toggle. Counter bytes are
    // taken on the rising edge only.
    if ((before ^ value) & 0x01) {
        if (readMode())
            ++streamPos_;
        else if (rose(before, value, 0x01) && counterFraming() && !rx_.timebaseCounters.empty())
            rx_.timebaseCounters.back().push_back(latch_);
    }
}

// ---- Registers --------------------------------------------------------------

void Scope::code(uint8_t c, uint8_t value, bool overUsb) {
    if (overUsb && c == kPrinterCode) {
        rx_.controlBytes.push_back(value);
        return;
    }
    const int slot = slotOf(c);
    if (slot < 0)
        return;
    switch (c & 0x0F) {
    case 0x6:
        selected_ = c;
        streamPos_ = 0;
        break;
    case 0x7: writeRegister(slot, X7, value, overUsb); break;
    case 0x8: writeRegister(slot, X8, value, overUsb); break;
    case 0x9: writeRegister(slot, X9, value, overUsb); break;
    case 0xA: writeRegister(slot, XA, value, overUsb); break;
    default: break;
    }
}

void Scope::writeRegister(int s, Reg r, uint8_t v, bool overUsb) {
    // During counter framing, x7 of slot 0 carries counter bytes over USB. They go to the open
    // frame and leave the register unchanged.
    if (overUsb && s == 0 && r == X7 && counterFraming()) {
        if (!rx_.timebaseCounters.empty())
            rx_.timebaseCounters.back().push_back(v);
        return;
    }
    const uint8_t old = regs_[s][r];
    // Stored before decoding, because updateFraming() and the loop over the slots below read the
    // new value from regs_.
    regs_[s][r] = v;
    // Bit 6 of x8 is a data line shared by the front end, the DAC and the clock; which clock bit
    // rises decides who takes it.
    const int data = (v >> 6) & 1;
    switch (r) {
    case X8:
        if (rose(old, v, 0x10)) {
            frontEnd_[s] = uint16_t(frontEnd_[s] << 1 | data);
            ++rx_.frontEndBits[s];
        }
        if (!(v & 0x80) && rose(old, v, 0x01))
            dacBits_[s].push_back(uint8_t(data));
        // Bit 7 low keeps a DAC frame open and its rise closes it. The frame holds three 12-bit
        // words, highest bit first, so bit 12 starts the second word. Frames of another length are
        // logged with their bit count but do not change the loaded values.
        if (rose(old, v, 0x80) && !dacBits_[s].empty()) {
            DacFrame f;
            f.bits = int(dacBits_[s].size());
            uint16_t words[3] = {};
            for (int i = 0; i < f.bits && i < 36; ++i)
                words[i / 12] = uint16_t(words[i / 12] << 1 | dacBits_[s][size_t(i)]);
            f.level = words[0];
            f.offset0 = words[1];
            f.offset1 = words[2];
            if (f.bits == 36) {
                dacLoaded_[s] = true;
                level_[s] = f.level;
                dac_[s][0] = f.offset0;
                dac_[s][1] = f.offset1;
            }
            rx_.dacFrames[s].push_back(f);
            dacBits_[s].clear();
        }
        if (s == 0 && rose(old, v, 0x20))
            clockBit(data);
        if (s == 0)
            updateFraming();
        break;
    case X9:
        if (s == 0 && rose(old, v, 0x01)) {
            // One clock, bit 0 of slot 0's x9, serves all slots. A slot with bit 1 set and bit 7
            // clear takes bit 0 of its own xA, so several trigger words can load at once. With bit
            // 7 set, slot 0 feeds the sample counter instead.
            for (int u = 0; u < 4; ++u)
                if ((regs_[u][X9] & 0x02) && !(regs_[u][X9] & 0x80)) {
                    trigger_[u].value = ((trigger_[u].value << 1) | (regs_[u][XA] & 1)) & 0x1FFFF;
                    ++trigger_[u].bits;
                }
            if ((v & 0x02) && (v & 0x80)) {
                counter_.value = ((counter_.value << 1) | (regs_[0][XA] & 1)) & 0x7FFF;
                ++counter_.bits;
            }
        }
        // The rise of bit 7 ends a trigger word, while the counter ends when bit 1 falls with bit
        // 7 still set. The masks keep the last 17 and 15 bits, but `bits` counts them all, so a
        // wrong length shows up in the log.
        if (rose(old, v, 0x80) && (v & 0x02) && trigger_[s].bits) {
            rx_.triggerWords[s].push_back(trigger_[s]);
            trigger_[s] = {};
        }
        if (s == 0 && fell(old, v, 0x02) && (v & 0x80) && counter_.bits) {
            rx_.sampleCounters.push_back(counter_);
            counter_ = {};
        }
        // This is how a forced trigger arrives: bit 7 falls while the capture is pending.
        if (s == 0 && fell(old, v, 0x80) && pending())
            capture_.enter(Phase::PostTrigger);
        break;
    case XA:
        if (s == 0 && rose(old, v, 0x02))
            capture_.enter(Phase::PreTrigger);
        if (s == 0)
            updateFraming();
        break;
    case X7:
        break;
    }
}

void Scope::clockBit(int bit) {
    rx_.clockBits.push_back(uint8_t(bit));
    if (config_.options & 0x02) { // a prescaler instead of the synthesizer
        // The last eight bits remain, highest first: 1 then 0 after zeros gives 2.
        prescaler_ = uint8_t(prescaler_ << 1 | bit);
        return;
    }
    // New bits enter at bit 13 and move down, so after 14 bits the first one received is bit 0.
    window_ = uint16_t(((window_ >> 1) | (bit << 13)) & 0x3FFF);
    ++windowBits_;
    if (collecting_) {
        // The bit after three 1s is stuffing and is dropped. It neither enters the word nor counts
        // towards the next run.
        if (skipNext_) {
            skipNext_ = false;
        } else {
            word_ |= uint32_t(bit) << wordBits_;
            ones_ = bit ? ones_ + 1 : 0;
            if (ones_ == 3) {
                skipNext_ = true;
                ones_ = 0;
            }
            collecting_ = ++wordBits_ < 22;
        }
        return;
    }
    if (windowBits_ >= 14 && window_ == 0x1E05) {
        collecting_ = true;
        word_ = 0;
        wordBits_ = ones_ = 0;
        skipNext_ = false;
        windowBits_ = 0;
    } else if (windowBits_ >= 14 && window_ == 0x1E00 && wordBits_ == 22) {
        rx_.synthWords.push_back(word_);
        wordBits_ = 0;
    }
}

bool Scope::counterFraming() const { return (regs_[0][X8] & 0x44) == 0x44 && !(regs_[0][XA] & 0x20); }

// A frame opens only when the condition becomes true, so rewriting x8 or xA within a frame doesn't
// split it. Call this after each change to either register of slot 0.
void Scope::updateFraming() {
    const bool now = counterFraming();
    if (now && !framing_)
        rx_.timebaseCounters.emplace_back();
    framing_ = now;
}

// Only status selects count: 0xB6 gives 1, 0xB9 gives -1.
int Scope::selectedSlot() const {
    const int s = slotOf(selected_);
    return s >= 0 && (selected_ & 0x0F) == 6 ? s : -1;
}

// Needs bit 4 of slot 0's xA as well as bit 2 of the selected slot's own x8.
bool Scope::readMode() const {
    const int s = selectedSlot();
    return s >= 0 && (regs_[0][XA] & 0x10) && (regs_[s][X8] & 0x04);
}

uint8_t Scope::slotStatus(int s) const {
    if (!config_.slots[size_t(s)])
        return 0;
    uint8_t b = s == 0 ? (config_.options & 0x0F) : 0;
    // While x9 bit 0 is set, only the option bits of slot 0 show. With options 0x3, that bit
    // clear, xA bit 6 set and nothing pending or done, the result is 0x33 unless deaf_ is set.
    if (!(regs_[s][X9] & 0x01)) {
        if (!deaf_ && (regs_[s][XA] & 0x40))
            b |= 0x30;
        if (pending())
            b |= 0x40;
        if (capture_.phase() == Phase::Done)
            b |= 0x80;
    }
    return b;
}

uint8_t Scope::statusLines() const {
    uint8_t b = powered() ? 0x08 : 0;
    const int s = selectedSlot() >= 0 ? selectedSlot() : slotOf(selected_);
    // With no slot selected, or with its x9 bit 0 set, bit 4 echoes the data latch instead of the
    // slot's status.
    if (s < 0 || (regs_[s][X9] & 0x01))
        b |= latch_ & 0x10;
    else
        b |= slotStatus(s) & 0x10;
    const uint8_t x9 = regs_[0][X9], xA = regs_[0][XA];
    bool bit7;
    // Bit 7 has three meanings, chosen by slot 0: x9 bit 0 clear shows completion; otherwise xA
    // bit 0 picks the pending trigger, and with that clear too the line is low only if xA bit 6 is
    // set and deaf_ is not.
    if (!(x9 & 0x01))
        bit7 = capture_.phase() == Phase::Done;
    else if (xA & 0x01)
        bit7 = pending();
    else
        bit7 = deaf_ || !(xA & 0x40);
    return uint8_t(b | (bit7 ? 0x80 : 0));
}

void Scope::countStatusRead() {
    ++rx_.statusReads;
    capture_.countRead();
}

uint8_t Scope::streamAt(uint32_t pos) const {
    const int s = selectedSlot() >= 0 ? selectedSlot() : 0;
    const int phase = (regs_[s][X8] & 0x08) ? 0 : 1;
    // Bit 7 of xA switches to the logic lines, which have no halves. Reads past the end of a
    // stream give 0.
    if (regs_[s][XA] & 0x80) {
        const std::vector<uint8_t> &v = logic_[s][phase];
        return pos < v.size() ? v[pos] : 0;
    }
    const int half = (regs_[s][XA] & 0x40) ? 1 : 0;
    const std::vector<uint8_t> &v = streams_[s][half][phase];
    if (!v.empty())
        return pos < v.size() ? v[pos] : 0;
    // With no stream set, the level follows the DAC offset, or its midpoint until a full frame has
    // been loaded. The noise changes sign with each position and cancels over an even count: with
    // no error or shift and noise 1, the bytes run 127, 129, 127.
    const int dac = dacLoaded_[s] ? dac_[s][half] : adc_.dacAtMid;
    const double shift = (dac - adc_.dacAtMid) / adc_.dacPerStep;
    const int noise = (pos & 1) ? adc_.noise : -adc_.noise;
    const long value = std::lround(128 + adc_.error[s][half][phase] + shift) + noise;
    return uint8_t(std::clamp<long>(value, 0, 255));
}

// ---- Clock -------------------------------------------------------------------

void Clock::attach() {
    const out7090_tick tick{this, hook};
    out7090_set_tick(&tick);
    attached_ = true;
}

void Clock::detach() {
    if (attached_)
        out7090_set_tick(nullptr);
    attached_ = false;
}

uint32_t Clock::hook(void *ctx) {
    auto *self = static_cast<Clock *>(ctx);
    ++self->reads_;
    // Returns the time from before the step, so a clock set to t with step 1 reads t, then t + 1.
    const uint32_t t = self->now_;
    if (self->step_) {
        self->now_ += self->step_;
        // A frozen clock still moves one tick after 100,000 reads, so a busy wait on it ends
        // eventually.
        self->frozen_ = 0;
    } else if (++self->frozen_ >= 100000) {
        self->now_ += 1;
        self->frozen_ = 0;
    }
    return t;
}

} // namespace scopesim
