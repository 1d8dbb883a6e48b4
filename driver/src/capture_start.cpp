/*
 * Programs one acquisition into the board and leaves it armed for status polling. StartCapture
 * restores the register shadows, sets clock and thresholds, expands the trigger table, then takes
 * a conditional or an immediate path and stores the shadows again. The steps communicate through
 * the control A, control B and data-select shadows: each changes a few bits and writes the whole
 * register, so their order is part of the hardware protocol. The delay counter is only computed
 * here; GetTrigStat shifts it in later, guided by the flags the start paths leave in the driver
 * state.
 */
#include "capture_start.h"

#include "registers.h"
#include "trigger_table.h"
#include "usb_transport.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

namespace la7090 {
namespace {

// The lowest setting that reaches full scale: 160 * 256 / 10 is 4096, which is cut to 4095, while
// 159 gives 4070.
constexpr uint16_t kMaxThreshold = 160;
constexpr uint32_t kMaxThresholdCode = 4095;
constexpr int kThresholdBits = 12;
// All ones at either counter length, since ShiftCounter sends only the low 21 or 14 bits.
constexpr uint32_t kImmediateCounter = 0x3FFFFF;
// Counters are worked out in a span of 2^22 and halved before shifting. With no pre-trigger the
// half is 0x200000, whose low 21 bits are all zero.
constexpr int64_t kCounterSpan = 0x400000;
constexpr int kClockWordBits = 22;
constexpr int kShortWordBits = 14;

constexpr uint32_t MHz = 1000000;

uint32_t rateOfIndex(uint8_t index)
{
    // Indexes 13, 15, 17, 19 and 21 have no rate of their own.
    static constexpr uint32_t kRates[35] = {
        1000 * MHz, 500 * MHz, 400 * MHz, 250 * MHz, 200 * MHz, 100 * MHz, 50 * MHz,
        20 * MHz,   10 * MHz,  5 * MHz,   2 * MHz,   1 * MHz,   500000,    100 * MHz,
        200000,     100 * MHz, 100000,    100 * MHz, 50000,     100 * MHz, 20000,
        100 * MHz,  10000,     5000,      2000,      1000,      500,       200,
        100,        50,        20,        10,        5,         2,         1,
    };
    // An index past the table is accepted and runs at 100 MHz, like the unassigned indexes inside
    // it.
    return index < 35 ? kRates[index] : 100 * MHz;
}

bool oneOf(uint32_t rate, std::initializer_list<uint32_t> rates)
{
    return std::find(rates.begin(), rates.end(), rate) != rates.end();
}

// Control A bit 3 is the shift strobe of counters and trigger-memory entries.
void strobe(uint16_t port)
{
    Driver &d = driver();
    d.ctrlA |= 0x08;
    WriteCtrlRegs(port);
    d.ctrlA &= 0xF7;
    WriteCtrlRegs(port);
}

// ---- Clock of the USB boards ---------------------------------------------

std::optional<uint8_t> usbRateCode(uint32_t rate)
{
    // Codes are not unique: 1000 MHz and 250 MHz share code 0. The bits from modeBits tell them
    // apart, 0x20 for 1000 MHz in channel mode 2 against 0xE0 for 250 MHz in channel mode 0, both
    // on the internal clock.
    struct Code {
        uint32_t hz;
        uint8_t code;
    };
    static constexpr Code kCodes[] = {
        {1000 * MHz, 0}, {500 * MHz, 1}, {400 * MHz, 2}, {250 * MHz, 0}, {200 * MHz, 3},
        {100 * MHz, 4},  {50 * MHz, 5},  {20 * MHz, 6},  {10 * MHz, 7},  {5 * MHz, 8},
        {2 * MHz, 9},    {1 * MHz, 10},  {500000, 11},   {200000, 12},   {100000, 13},
        {50000, 14},     {20000, 15},    {10000, 16},    {5000, 17},     {2000, 18},
        {1000, 19},      {500, 20},      {200, 21},      {100, 22},      {50, 23},
        {20, 24},        {10, 25},       {5, 26},        {2, 27},        {1, 28},
    };
    for (const Code &c : kCodes)
        if (c.hz == rate)
            return c.code;
    return std::nullopt;
}

// Bits 7-5 of the clock/mode code: bits 7-6 name the channel mode, bit 5
// marks the rates at which the internal clock runs the interleaved path.
uint8_t modeBits(uint32_t rate, char source)
{
    // A second board changes which rates count as fast. 100 MHz in channel mode 0 gives 0xC0 with
    // one board, but 0xE0 with two on the internal clock.
    const bool two = Board2Present() != 0;
    uint8_t high = 0;
    bool fast = false;
    switch (chmode()) {
    case 0:
        high = 0xC0;
        fast = two ? oneOf(rate, {250 * MHz, 200 * MHz, 100 * MHz})
                   : oneOf(rate, {250 * MHz, 200 * MHz});
        break;
    case 1:
        high = 0x80;
        fast = two ? oneOf(rate, {500 * MHz, 200 * MHz}) : rate == 500 * MHz;
        break;
    case 2:
        // The one case in channel mode 2 that leaves bits 7-6 clear; with another source the same
        // rate falls through to 0x40.
        if (rate == 1000 * MHz && source == 'I')
            return 0x20;
        high = 0x40;
        fast = two ? oneOf(rate, {400 * MHz, 250 * MHz, 100 * MHz}) : rate == 400 * MHz;
        break;
    default:
        break;
    }
    return uint8_t(high | (fast && source == 'I' ? 0x20 : 0));
}

void setupUsbClock(uint16_t port, const ClockSetting &clock)
{
    Driver &d = driver();
    d.ctrlA = uint8_t((d.ctrlA & 0xBF) | 0x10);
    d.ctrlB &= 0xF8;
    WriteCtrlRegs(port);
    // A rate outside the list keeps the rate code of the previous start.
    uint8_t code = usbRateCode(clock.rateHz).value_or(d.clockCode & 0x1F);
    // External clocks clear the shadows only; the next control write sends them.
    switch (clock.source) {
    // An external source replaces the rate code with a fixed one, so the rate then matters only to
    // modeBits, which sets bit 5 for the internal source alone.
    case 'E':
        d.ctrlB &= 0xF8;
        d.ctrlA &= 0xAF;
        code = clock.edge == 'F' ? 30 : 29;
        break;
    case 'B':
        d.ctrlA &= 0xAF;
        code = 31;
        break;
    case 'P':
        d.ctrlA &= 0xAF;
        code = 2;
        break;
    default:
        break;
    }
    // Internal 200 MHz in channel mode 0 combines code 3 with 0xE0 to give 0xE3. The value is kept
    // because ProgramTrigger overrides the register for a while and must put it back.
    d.clockCode = uint8_t(code | modeBits(clock.rateHz, clock.source));
    WriteRegister(port, kRegClockMode, d.clockCode);
}

// ---- Clock of the printer-port boards -------------------------------------

struct ClockWord {
    // One row holds everything a rate needs: the synthesiser word and the control bits that go
    // with it. Several low rates share a word and differ only in the low bits of control B, so
    // neither part identifies the rate alone.
    uint32_t rate;
    uint32_t word;
    bool ctrlABit4;
    uint8_t ctrlBLow;
};

ClockWord clockWordOf(uint32_t rate)
{
    static constexpr ClockWord kWords[] = {
        {100 * MHz, 0x178088, true, 0}, {50 * MHz, 0x178888, true, 0},
        {25 * MHz, 0x0B0880, true, 0},  {20 * MHz, 0x129080, true, 0},
        {10 * MHz, 0x129880, true, 0},  {5 * MHz, 0x12A080, true, 0},
        {2 * MHz, 0x0EA880, true, 0},   {1 * MHz, 0x0EB080, true, 0},
        {500000, 0x0EB880, true, 0},    {200000, 0x183920, false, 0},
        {100000, 0x183920, false, 1},   {50000, 0x183920, false, 2},
        {20000, 0x182920, false, 4},    {10000, 0x183120, false, 4},
        {5000, 0x183920, false, 4},
    };
    for (const ClockWord &w : kWords)
        if (w.rate == rate)
            return w;
    // A rate without a row, such as 1000 Hz, gets the word of the 5000 Hz row but with control A
    // bit 4 set and the low bits of control B zero.
    return {rate, 0x183920, true, 0};
}

void ShiftWord14(uint16_t port, uint32_t word)
{
    // Clears control A bit 4 and leaves it clear, so the caller has to restore it. The word goes
    // out lowest bit first, unlike thresholds and counters.
    driver().ctrlA &= 0xEF;
    WriteCtrlRegs(port);
    for (int bit = 0; bit < kShortWordBits; ++bit)
        WriteSerialBit(port, (word >> bit) & 1);
}

// The clock synthesiser reads three 1 bits in a row as a command, so a 0 is
// stuffed after every run of three.
void shiftStuffedClockWord(uint16_t port, uint32_t word)
{
    int ones = 0;
    for (int bit = 0; bit < kClockWordBits; ++bit) {
        const bool one = (word >> bit) & 1;
        WriteSerialBit(port, one);
        // The count restarts after a stuffed 0, so a longer run is split. In 0x178088 bits 15 to
        // 18 are ones: a 0 follows bit 17, bit 18 starts a new run, and 23 bits are sent in all.
        ones = one ? ones + 1 : 0;
        if (ones == 3) {
            WriteSerialBit(port, false);
            ones = 0;
        }
    }
}

void setupPortBoardClock(uint16_t port, const ClockSetting &clock)
{
    Driver &d = driver();
    d.ctrlB &= 0xF8;
    const ClockWord w = clockWordOf(clock.rateHz);
    d.ctrlA = uint8_t((d.ctrlA & 0xAF) | (w.ctrlABit4 ? 0x10 : 0));
    d.ctrlB = uint8_t(d.ctrlB | w.ctrlBLow);
    if (clock.source == 'E') {
        d.ctrlB = uint8_t((d.ctrlB & 0xF8) | (clock.edge == 'F' ? 0x06 : 0x05));
        d.ctrlA &= 0xAF;
    }
    // ShiftWord14 clears bit 4, which has just been chosen for this rate, so control A is saved
    // here and written back once the whole sequence is out.
    const uint8_t savedA = d.ctrlA;
    ShiftWord14(port, 0x1E05);
    shiftStuffedClockWord(port, w.word);
    ShiftWord14(port, 0x1E04);
    ShiftWord14(port, 0x1E00);
    d.ctrlA = savedA;
    WriteCtrlRegs(port);
}

void SetupClock(uint16_t port, const ClockSetting &clock)
{
    // ShiftCounter makes the same distinction for its length, so the board type must be known
    // before a start.
    if (IsUsbBoardType(BoardType()))
        setupUsbClock(port, clock);
    else
        setupPortBoardClock(port, clock);
}

// ---- Thresholds -------------------------------------------------------------

void shiftThreshold(uint16_t port, uint16_t threshold)
{
    // 25.6 codes per step, truncated.
    const uint32_t code = std::min<uint32_t>(uint32_t(threshold) * 256 / 10, kMaxThresholdCode);
    // Highest bit first, the reverse of ShiftWord14.
    for (int bit = kThresholdBits - 1; bit >= 0; --bit)
        WriteSerialBit(port, (code >> bit) & 1);
}

void SetThresholds(uint16_t port, const uint16_t *thresholds)
{
    Driver &d = driver();
    // Bit 7 has to be low during the shifting, otherwise the final write would make no rising edge
    // and the new values would not be loaded.
    d.ctrlA &= 0x7F;
    WriteCtrlRegs(port);
    shiftThreshold(port, thresholds[0]);
    // The second value is addressed through this shared driver flag. It is reset before the load
    // strobe so that later accesses do not inherit it.
    d.secondUnit = true;
    shiftThreshold(port, thresholds[1]);
    d.ctrlA &= 0x7F;
    d.secondUnit = false;
    WriteCtrlRegs(port);
    // The rising edge of control A bit 7 loads both values.
    d.ctrlA |= 0x80;
    WriteCtrlRegs(port);
}

// ---- Trigger memory -----------------------------------------------------------

struct LevelBytes {
    // One bit per channel, eight channels to a byte. A '1' on channel 9 sets bit 1 of value[1] and
    // care[1]; a '0' there sets only the care bit, and other characters leave the channel out of
    // the comparison.
    uint8_t value[4];
    uint8_t care[4];
};

LevelBytes levelBytes(const TriggerTable &table, int level)
{
    LevelBytes bytes{};
    for (int channel = 0; channel < 32; ++channel) {
        const uint8_t bit = uint8_t(1 << (channel % 8));
        switch (table.cell[level][channel]) {
        case '1':
            bytes.value[channel / 8] |= bit;
            bytes.care[channel / 8] |= bit;
            break;
        case '0':
            bytes.care[channel / 8] |= bit;
            break;
        default:
            break;
        }
    }
    // Only the channels that exist in the channel mode may take part.
    const uint8_t mode = chmode();
    // Mode 1 keeps channels 0 to 15 and mode 2 keeps channels 0 to 7. Only the care bits are
    // cleared, which is enough to exclude a channel and also lets a level count as unused.
    if (mode == 1)
        bytes.care[2] = bytes.care[3] = 0;
    else if (mode == 2)
        bytes.care[1] = bytes.care[2] = bytes.care[3] = 0;
    return bytes;
}

void writeEntry(uint16_t port, const uint8_t bytes[4])
{
    // The byte with index 3 is queued first, and one strobe then moves the whole entry, so all
    // four bytes must be queued before it.
    for (int i = 3; i >= 0; --i)
        QueueTriggerByte(bytes[i]);
    strobe(port);
}

struct LevelTables {
    // Borrowed arrays indexed by trigger level. The mode is read for all kTriggerLevels levels,
    // the others only for levels in use.
    const int32_t *mode;
    const int32_t *number;
    const int32_t *rate;
    const int32_t *ifElse;
    const int32_t *edge;
};

void ProgramTrigger(uint16_t port, const TriggerTable &table, const LevelTables &levels)
{
    // Writes three passes over the used levels: compare values, care masks, then counts and
    // control bytes. The same levels are skipped in each pass, which keeps entry k of all three
    // passes on the same level.
    Driver &d = driver();
    uint8_t &dsel = RegDataShadow();
    const uint8_t savedCode = d.clockCode;
    // Forces bits 7-6 on and bit 5 off while the memory is written, keeping the rate code. The
    // saved code is written back at the end.
    WriteRegister(port, kRegClockMode, uint8_t((savedCode & 0x1F) | 0xC0));
    const uint8_t savedA = d.ctrlA;

    LevelBytes bytes[kTriggerLevels];
    bool used[kTriggerLevels];
    for (int n = 0; n < kTriggerLevels; ++n) {
        bytes[n] = levelBytes(table, n);
        const LevelBytes &b = bytes[n];
        // Mode 1 makes a level used even if it compares no channel.
        used[n] = levels.mode[n] == 1 || (b.care[0] | b.care[1] | b.care[2] | b.care[3]) != 0;
    }

    // Each change below is written on its own because the board sees the intermediate states, such
    // as the pulse on control A bit 5. Merging writes would remove those edges.
    dsel |= 0x40;
    WriteDataSel(port);
    dsel &= 0x50;
    WriteDataSel(port);
    d.ctrlA = uint8_t((d.ctrlA & 0xEF) | 0x41);
    WriteCtrlRegs(port);
    d.ctrlA |= 0x20;
    WriteCtrlRegs(port);
    d.ctrlA &= 0xDF;
    WriteCtrlRegs(port);
    dsel &= 0xDF;
    WriteDataSel(port);
    d.ctrlB |= 0x04;
    d.ctrlA = uint8_t((d.ctrlA & 0xBF) | 0x20);
    WriteCtrlRegs(port);
    d.ctrlB &= 0xFE;
    WriteCtrlRegs(port);
    dsel &= 0x7F;
    WriteDataSel(port);
    d.ctrlA &= 0xDF;
    WriteCtrlRegs(port);
    // The strobe line must start low, or the first entry would have no rising edge.
    d.ctrlA &= 0xF7;
    WriteCtrlRegs(port);

    // Unused levels get no entry, so used levels occupy consecutive entries.
    for (int n = 0; n < kTriggerLevels; ++n)
        if (used[n])
            writeEntry(port, bytes[n].value);

    // Data-select bit 7 is low for the values and high for the care masks. For the last pass it
    // goes low again with control B bit 0 set.
    dsel |= 0x80;
    WriteDataSel(port);
    d.ctrlB &= 0xFB;
    WriteCtrlRegs(port);
    d.ctrlB &= 0xFE;
    WriteCtrlRegs(port);

    for (int n = 0; n < kTriggerLevels; ++n)
        if (used[n])
            writeEntry(port, bytes[n].care);

    d.ctrlB |= 0x01;
    WriteCtrlRegs(port);
    dsel &= 0x7F;
    WriteDataSel(port);

    // Bit 5 of the running byte alternates from one written level to the next.
    uint8_t running = 0x20;
    for (int n = 0; n < kTriggerLevels; ++n) {
        if (!used[n])
            continue;
        // The count is stored negated and cut to 20 bits: 3 becomes 0xFFFFD, sent as bytes 0xFD
        // and 0xFF with 0x0F in the low half of the running byte.
        const uint32_t count = uint32_t(0) - uint32_t(levels.number[n]);
        // The rate is offset by 4 and wraps in five bits, so 28 becomes 0. A level with a nonzero
        // mode ignores its if/else and edge settings.
        uint8_t control = uint8_t((levels.rate[n] + 4) & 0x1F);
        if (levels.mode[n] != 0)
            control |= 0x80;
        else
            control = uint8_t(control | (levels.ifElse[n] == 1 ? 0x40 : 0) |
                              (levels.edge[n] == 1 ? 0x20 : 0));
        // With counts of 1 on levels 0, 1 and 2 the running byte is 0x6F, 0x0F, 0x2F. Bit 6 is set
        // for level 0 only, and the previous byte must be carried over for bit 5 to alternate.
        running = uint8_t((((count >> 16) & 0x0F) | (running & 0xF0)) ^ 0x20);
        running &= 0xBF;
        if (n == 0)
            running |= 0x60;
        const uint8_t entry[4] = {uint8_t(count), uint8_t(count >> 8), running, control};
        writeEntry(port, entry);
    }

    WriteRegister(port, kRegAux, 0);
    WriteRegister(port, kRegAux, 0);
    d.ctrlB &= 0xFE;
    WriteCtrlRegs(port);
    // Undoes the bits raised for memory access, so that arming starts from the control A state the
    // clock and threshold steps left.
    d.ctrlA = savedA;
    WriteCtrlRegs(port);
    d.clockCode = savedCode;
    WriteRegister(port, kRegClockMode, savedCode);
}

// ---- Arming -------------------------------------------------------------------

void ArmCapture(uint16_t port, bool fullMemory)
{
    Driver &d = driver();
    d.ctrlB &= 0xFB;
    d.ctrlA = uint8_t((d.ctrlA & 0xFB) | (fullMemory ? 0x04 : 0));
    // Bit 1 is taken low and then high in separate writes, since the arm needs the edge.
    // loadDelayCounter repeats the same pulse when it loads the delay.
    d.ctrlA &= 0xBD;
    WriteCtrlRegs(port);
    d.ctrlA |= 0x02;
    WriteCtrlRegs(port);
}

void ClearDataSel6(uint16_t port)
{
    RegDataShadow() &= 0xBF;
    WriteDataSel(port);
}

// The full memory of each USB board type ends its counters elsewhere.
int64_t byBoardType(int64_t type4, int64_t type2, int64_t type3)
{
    // Types other than 2, 3 and 4 yield 0.
    switch (BoardType()) {
    case 4:
        return type4;
    case 2:
        return type2;
    case 3:
        return type3;
    default:
        return 0;
    }
}

void startImmediate(uint16_t port, bool fullMemory)
{
    Driver &d = driver();
    d.immediate = true;
    // These are the conditional path's values with no pre-trigger, already halved and without the
    // extra delay: 0x3C0000 / 2 is 0x1E0000 and 0x3FE000 / 2 is 0x1FF000.
    d.delayCounter = fullMemory ? uint32_t(byBoardType(0x1E0000, 0x1C0000, 0x180000)) : 0x1FF000;
    ShiftCounter(port, kImmediateCounter);
    // ShiftCounter leaves control A bit 0 set, so it is cleared here before arming; the
    // conditional path clears it after arming.
    d.ctrlA &= 0xFE;
    WriteCtrlRegs(port);
    ArmCapture(port, fullMemory);
    ClearDataSel6(port);
    ForcedTriggerStep(port);
    d.triggerPhase = false;
}

void startOnCondition(uint16_t port, const StartRequest &r, const TriggerTable &table)
{
    Driver &d = driver();
    d.immediate = false;
    ProgramTrigger(port, table, {r.trigMode, r.trigNumber, r.trigRate, r.trigIf, r.trigEdge});
    const uint8_t mode = chmode();
    // Scales the pre-trigger by the channel mode. For 8192 in mode 1, p is 0x1000, the first
    // counter is 0x3FF000 / 2 = 0x1FF800, and without full memory the delay is 0x1FF800 + 22 =
    // 0x1FF816.
    const int64_t p = r.preTrigger / (mode == 1 ? 2 : mode == 2 ? 4 : 1);
    const int64_t a = kCounterSpan - p;
    const int64_t b = p + (r.fullMemory ? byBoardType(0x3C0000, 0x380000, 0x300000) : 0x3FE000);
    const int64_t delayExtra = mode == 2 ? (r.rateIndex <= 1 ? 12 : 9) : 22;
    const uint32_t postTrigger = uint32_t(a / 2);
    d.delayCounter = uint32_t(b / 2 + delayExtra);
    ShiftCounter(port, postTrigger);
    ArmCapture(port, r.fullMemory);
    ForcedTriggerStep(port);
    d.ctrlA &= 0xFE;
    WriteCtrlRegs(port);
    // Makes the next GetTrigStat wait for the pre-trigger memory to fill before it shifts in the
    // delay counter.
    d.triggerPhase = false;
    d.delayLoaded = false;
}

} // namespace

ClockSetting RateToClock(uint8_t rateIndex, uint8_t clockKind, uint8_t edgeFlag)
{
    const uint32_t rate = rateOfIndex(rateIndex);
    const char flagged = edgeFlag == 1 ? 'F' : 'R';
    // Kinds 1 and 2 fix the edge and ignore the flag, while 0 and 3 follow it. Unknown kinds fall
    // back to the internal clock.
    switch (clockKind) {
    case 0:
        return {rate, 'I', flagged};
    case 1:
        return {rate, 'E', 'R'};
    case 2:
        return {rate, 'E', 'F'};
    case 3:
        return {rate, 'E', flagged};
    case 6:
        return {rate, 'B', 'B'};
    case 8:
        return {rate, 'P', 'P'};
    default:
        return {rate, 'I', 'R'};
    }
}

void ShiftCounter(uint16_t port, uint32_t value)
{
    Driver &d = driver();
    // Bit 3 starts low so that each strobe has a rising edge. Bit 0 stays set on return and the
    // callers clear it.
    d.ctrlA = uint8_t((d.ctrlA & 0xF7) | 0x01);
    WriteCtrlRegs(port);
    uint8_t &dsel = RegDataShadow();
    const int bits = IsUsbBoardType(BoardType()) ? 21 : 14;
    for (int bit = bits - 1; bit >= 0; --bit) {
        // The data bit is on the line before the strobe clocks it in. Value bits above the counter
        // length are dropped.
        dsel = uint8_t((dsel & 0xFE) | ((value >> bit) & 1));
        WriteDataSel(port);
        strobe(port);
    }
}

void ForcedTriggerStep(uint16_t port)
{
    // The bit stays set until loadDelayCounter clears it.
    driver().ctrlB |= 0x02;
    WriteCtrlRegs(port);
}

uint8_t StartCapture(const StartRequest &r)
{
    usb::Call call;
    // Must come before any shadow is changed, and the matching save at the end hands the new state
    // to the next call.
    LoadRegState(r.laports);
    uint8_t &dsel = RegDataShadow();
    dsel = uint8_t((dsel & 0xEF) | (LvdsInput() == 1 ? 0x10 : 0) | 0x40);
    WriteDataSel(r.port);

    SetupClock(r.port, RateToClock(r.rateIndex, r.clockKind, r.clockEdge));

    for (int i = 0; i < 2; ++i)
        r.thresholds[i] = std::min(r.thresholds[i], kMaxThreshold);
    SetThresholds(r.port, r.thresholds);

    // Static, so the table is shared by all calls and two starts must not run at once.
    static TriggerTable table;
    ExpandTriggerTable(r.trigseq, r.trigbytes, table);
    const int columns = ConditionColumns(chmode());
    bool condition = false;
    // Only columns present in the current channel mode count. The level modes are not consulted,
    // so a start without conditions in those columns is immediate whatever the modes say.
    for (int level = 0; level < kTriggerLevels && !condition; ++level)
        condition = RowHasCondition(table, level, columns);

    if (condition)
        startOnCondition(r.port, r, table);
    else
        startImmediate(r.port, r.fullMemory);

    // Flushed before the answer check so that writes still waiting are covered by the result. The
    // shadows are saved even when the start fails.
    usb::UsbFlush();
    SaveRegState(r.laports);
    // The instrument did not take the start: it is gone or does not answer.
    return DeviceNoAnswer() ? 0 : 1;
}

} // namespace la7090
