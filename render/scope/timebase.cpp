// The sampling clock of each timebase code: clock synthesizer or prescaler,
// the two counter byte pairs and the mode bits of slot 0.
#include "timebase.h"

#include "sampling.h"

#include <array>

namespace scope {
namespace {

// The set flag tells a pair of two zero bytes from no pair at all; only a pair that has it is
// sent.
struct CounterPair {
    uint8_t high = 0, low = 0;
    bool set = false;
};

// One line of a timebase table. The defaults describe a row with no synthesizer word, mode 1
// without counters and the x9 bits unchanged. Codes 36 and up run with exactly that row unless
// interleave replaces it.
struct Row {
    uint32_t word = 0;
    bool hasWord = false;
    uint8_t prescaler = 1;
    uint8_t mode = 1;            // 0 and 2 use the counters
    int8_t bit5 = -1, bit6 = -1; // x9 of slot 0: -1 unchanged, 0 clear, 1 set
    CounterPair a, b;
};

constexpr CounterPair P(uint8_t high, uint8_t low) { return {high, low, true}; }
constexpr CounterPair kNotSet{};
constexpr CounterPair kPairB = P(64, 0);

constexpr Row Clocked(uint32_t word, uint8_t pre, int8_t b5, int8_t b6) {
    return {word, true, pre, 1, b5, b6, kNotSet, kNotSet};
}
// Pair B falls back to kPairB, so a row given kNotSet for pair A still sends one counter command.
constexpr Row Counted(uint32_t word, bool hasWord, uint8_t pre, uint8_t mode, int8_t b5, int8_t b6,
                      CounterPair a, CounterPair b = kPairB) {
    return {word, hasWord, pre, mode, b5, b6, a, b};
}

using Table = std::array<Row, 36>;

constexpr bool IsFast(int code) {
    return code == 0 || code == 1 || code == 2 || code == 4 || code == 5 || code == 7 || code == 9;
}
constexpr bool IsCountedFast(int code) { return code == 3 || code == 6 || code == 8; }

// Entry 0 belongs to code 16; the tables of eight start at code 28.
constexpr CounterPair kSlowA1[12] = {P(80, 0),  P(40, 0),   P(20, 0),   P(38, 0),
                                     P(19, 0),  P(9, 128),  P(23, 192), P(11, 224),
                                     P(5, 240), P(8, 228),  P(4, 114),  P(2, 57)};
constexpr CounterPair kSlowestB1[8] = {P(160, 0), P(80, 0), P(40, 0),   P(76, 0),
                                       P(38, 0),  P(19, 0), P(47, 128), P(23, 192)};
constexpr CounterPair kSlowA2[12] = {P(160, 0),  P(80, 0),   P(40, 0),   P(76, 0),
                                     P(38, 0),   P(19, 0),   P(47, 128), P(23, 192),
                                     P(11, 224), P(17, 200), P(8, 228),  P(4, 114)};
constexpr CounterPair kSlowestA2[8] = {P(4, 114), P(2, 57), P(2, 57), P(4, 114),
                                       P(2, 57),  P(2, 57), P(4, 114), P(2, 57)};
constexpr CounterPair kSlowestB2[8] = {P(160, 0), P(160, 0), P(80, 0),   P(76, 0),
                                       P(76, 0),  P(38, 0),  P(47, 128), P(47, 128)};

// Option bit 1 clear: the clock synthesizer.
constexpr Table MakeTable1() {
    Table t{};
    for (int c = 0; c < 36; ++c) {
        if (IsFast(c))
            t[c] = Clocked(0x3D0128, 4, 0, 0);
        else if (IsCountedFast(c))
            t[c] = Counted(0, false, 1, 0, -1, -1, kNotSet);
        else if (c >= 16 && c <= 27)
            t[c] = Counted(0x129080, true, 1, 0, 0, 1, kSlowA1[c - 16]);
        else if (c >= 28)
            t[c] = Counted(0x129080, true, 1, 2, 0, 1, P(2, 57), kSlowestB1[c - 28]);
    }
    // The loop leaves codes 10 to 15 at the default row, so they are filled in here.
    t[10] = Clocked(0x178088, 2, 0, 0);
    t[11] = Clocked(0x178888, 2, 1, 0);
    t[12] = Clocked(0x0B0880, 2, 1, 0);
    t[13] = Clocked(0x129880, 1, 1, 0);
    t[14] = Clocked(0x12A080, 1, 1, 0);
    t[15] = Clocked(0x12A880, 1, 1, 0);
    return t;
}

// Option bit 1 set, models 42 and 43 without interleave: the prescaler.
constexpr Table MakeTable2() {
    Table t{};
    for (int c = 0; c < 36; ++c) {
        // The order of this chain matters: c <= 27 means 16 to 27 only because earlier branches
        // have taken the lower codes, which keeps c - 16 inside its table.
        Row r{};
        if (IsFast(c) || c == 10 || c == 11)
            r = {0, false, 2, 1, 0, 0, kNotSet, kNotSet};
        else if (IsCountedFast(c))
            r = Counted(0, false, 2, 0, -1, -1, kNotSet);
        else if (c >= 12 && c <= 14)
            r = Counted(0, false, 2, 0, 1, 1, kNotSet);
        else if (c == 15)
            r = Counted(0, false, 2, 0, 1, 1, P(64, 0));
        else if (c <= 27)
            r = Counted(0, false, 2, 0, 1, 1, kSlowA2[c - 16]);
        else
            r = Counted(0, false, 2, 2, 1, 1, kSlowestA2[c - 28], kSlowestB2[c - 28]);
        t[c] = r;
    }
    return t;
}

// Option bit 1 set otherwise.
constexpr Table MakeTable3() {
    // Codes 3, 6, 8 and 16 to 35 keep their rows from table 1; the others are replaced below.
    Table t = MakeTable1();
    for (int c = 0; c < 16; ++c)
        if (IsFast(c))
            t[c] = Clocked(0x3D0268, 4, 0, 0);
    t[10] = Clocked(0x178128, 2, 0, 0);
    t[11] = Counted(0x178928, true, 2, 0, 1, 1, kNotSet);
    t[12] = Counted(0x0B0920, true, 2, 0, 1, 1, kNotSet);
    t[13] = Counted(0x129880, true, 1, 0, 1, 1, kNotSet);
    t[14] = Counted(0x12A080, true, 1, 0, 1, 1, P(64, 0));
    t[15] = Counted(0x12A880, true, 1, 0, 1, 1, P(32, 0));
    return t;
}

constexpr Table kTable1 = MakeTable1();
constexpr Table kTable2 = MakeTable2();
constexpr Table kTable3 = MakeTable3();

// Changes the shadow byte only; the caller must write the register afterwards.
void SetBit(uint8_t &reg, uint8_t bit, int8_t how) {
    if (how == 1)
        reg |= bit;
    else if (how == 0)
        reg &= ~bit;
}

// One bit on x8 of slot 0: bit 6 data, clocked by bit 5 rising.
void ClockBit(Scope &sc, int bit) {
    uint8_t &x8 = sc.x8(0);
    // The data bit goes out in the same write that lowers the clock, one write ahead of the rising
    // edge.
    x8 = uint8_t((x8 & ~0x40) | (bit ? 0x40 : 0));
    x8 &= ~0x20;
    sc.writeX8(0);
    x8 |= 0x20;
    sc.writeX8(0);
}

// The 22-bit word, least significant bit first, with a 0 after every run
// of three 1 bits, between the synthesizer's protocol words.
void ProgramSynthesizer(Scope &sc, uint32_t word) {
    sc.shiftOut14(0x1E05);
    int ones = 0;
    for (int i = 0; i < 22; ++i) {
        const int bit = (word >> i) & 1;
        ClockBit(sc, bit);
        // Word 0x3D0128 has 1s in bits 18 to 21, so a 0 is put in after bit 20, the count starts
        // again at bit 21, and 23 bits are clocked out in all.
        ones = bit ? ones + 1 : 0;
        if (ones == 3) {
            ClockBit(sc, 0);
            ones = 0;
        }
    }
    sc.shiftOut14(0x1E04);
    // The shadow does not change here: the same byte is repeated to put a gap between the two
    // protocol words.
    for (int i = 0; i < 60; ++i)
        sc.writeX8(0);
    sc.shiftOut14(0x1E00);
}

// Over USB the byte is queued under the code of x7 in slot 0 without touching that register's
// shadow. On a printer port it is strobed with control bit 0, unlike Scope::write, which uses bit
// 1.
void CounterByte(Scope &sc, uint8_t value) {
    if (sc.usb()) {
        PortOut(RegCode(Reg::X7, 0), value);
        return;
    }
    sc.out(cw::DataPort, value);
    sc.control(5);
    sc.control(4);
}

// A counter command and its byte pair, framed by x8 bits 2 and 6 of slot 0
// with bit 5 of its xA clear.
void CounterCommand(Scope &sc, uint8_t command, CounterPair pair, bool last) {
    sc.x8(0) |= 0x44;
    sc.writeX8(0);
    sc.xA(0) &= ~0x20;
    sc.writeXA(0);
    CounterByte(sc, command);
    CounterByte(sc, pair.high);
    CounterByte(sc, pair.low);
    // Bit 2 drops after either command. Bit 6 stays high after the last one but drops between two,
    // for the next command to raise again.
    if (last)
        sc.x8(0) = uint8_t((sc.x8(0) | 0x40) & ~0x04);
    else
        sc.x8(0) &= ~0x44;
    sc.writeX8(0);
}

void ModeBitsAndCounters(uint8_t model, Scope &sc, uint8_t t, const Row &row) {
    const bool dr = DoubleRate(model), il = sc.interleave();
    uint8_t &xA = sc.xA(0), &x7 = sc.x7(0);
    x7 &= ~2;
    xA &= ~0x1C;
    if (sc.optionBit1()) {
        if (t == 11 || t == 13)
            xA |= 0x1C;
        if (t == 12)
            xA |= 0x18;
        if (t == 14 && dr && !il) {
            xA |= 0x1C;
            x7 |= 2;
            sc.writeX7(0);
        }
        // Code 11 arrives with 0x1C set above and drops to 0x18; code 12 has 0x18 already and
        // gains only the x7 bit.
        if ((t == 11 || t == 12) && dr && il) {
            xA = uint8_t((xA & 0xFB) | 0x18);
            if (t == 12) {
                x7 |= 2;
                sc.writeX7(0);
            }
        }
        if (t == 13 && dr && il) {
            xA |= 0x1C;
            x7 |= 2;
            sc.writeX7(0);
        }
    }
    sc.writeXA(0);
    // A pair the row does not give is not sent.
    if (row.a.set)
        CounterCommand(sc, 0x6C, row.a, !row.b.set);
    if (row.b.set)
        CounterCommand(sc, 0x6E, row.b, true);
    // Each counter command leaves bit 5 of xA clear, so it is raised here once the last pair is
    // out.
    xA |= 0x20;
    sc.writeXA(0);
}

} // namespace

double TimebaseFactor(uint8_t selector, uint8_t code) {
    if (selector > 1)
        return 0.0;
    if (code <= 9)
        return 4;
    if (code == 10)
        return 5;
    if (code == 11)
        return 10;
    if (code <= 35) {
        static constexpr double kSteps[] = {20, 50, 100};
        // Three codes make a decade: code 16 gives index 1 and one factor of ten, 50 * 10 = 500
        // ns; code 35 gives 100 and seven factors, one second.
        double ns = kSteps[(code - 12) % 3];
        for (int i = 0; i < (code - 12) / 3; ++i)
            ns *= 10;
        return ns;
    }
    return code == 36 || code == 37 ? 10000 : 10;
}

// Picks a row, applies it to the shadows of slot 0, programs the clock where needed and sends the
// counters last. Bits 5 and 6 of x9 are held at 1 while the clock is programmed, and the row's own
// values follow afterwards.
void SetupTimebase(uint8_t model, Scope &sc, uint8_t t) {
    const bool il = sc.interleave();
    Row row{};
    if (t == 36 || t == 37) {
        sc.x9(0) |= 0x61;
        sc.xA(0) = t == 37 ? uint8_t((sc.xA(0) & 0xEB) | 0x08) : uint8_t((sc.xA(0) & 0xEF) | 0x0C);
    } else if (t <= 35) {
        row = !sc.optionBit1() ? kTable1[t] : DoubleRate(model) && !il ? kTable2[t] : kTable3[t];
    }
    // Interleave on the other models overrides whatever row was picked, codes 36 and 37 included;
    // with mode 1 no counters are sent.
    if (il && !DoubleRate(model)) {
        row.word = 0x178128;
        row.hasWord = true;
        row.prescaler = 2;
        row.mode = 1;
        row.bit5 = 1;
        row.bit6 = 0;
    }
    SetBit(sc.x9(0), 0x20, row.bit5);
    SetBit(sc.x9(0), 0x40, row.bit6);
    const bool counted = row.mode == 0 || row.mode == 2;

    sc.e(st::Prescaler) = row.prescaler;
    sc.writeX9(0);
    if (counted) {
        sc.xA(0) &= ~0x1C;
        sc.writeXA(0);
    }
    // The whole byte of slot 0 is kept, not just bits 5 and 6, so the loop below gives every slot
    // the same x9.
    const uint8_t remembered = sc.x9(0);
    sc.x9(0) |= 0x60;
    sc.writeX9(0);

    const uint8_t last = sc.e(st::LastClockCode);
    const uint8_t ilBefore = sc.e(st::InterleaveAtSetup);
    // A row without a synthesizer word leaves the clock as it is.
    if (!sc.optionBit1() && (t != last || (ilBefore == 1 && !il)) && row.hasWord)
        ProgramSynthesizer(sc, row.word);
    // The prescaler goes out as eight bits, most significant first, the opposite order to the
    // synthesizer word: 4 is sent as 0, 0, 0, 0, 0, 1, 0, 0.
    if (sc.optionBit1() && (t != last || (ilBefore == 0 && il) || (ilBefore == 1 && !il)))
        for (int i = 7; i >= 0; --i)
            ClockBit(sc, (row.prescaler >> i) & 1);
    sc.e(st::LastClockCode) = t;
    for (int s = 0; s < kSlots; ++s) {
        sc.x9(s) = remembered;
        sc.writeX9(s);
    }
    if (counted)
        ModeBitsAndCounters(model, sc, t, row);
}

} // namespace scope
