// The sampling clock of each timebase code: synthesizer programs, prescaler
// values, counter commands and mode bits as the instrument receives them.
#include "scope_fixture.h"

using namespace scopetest;

namespace {

// The lowest bit comes first: LsbFirst(0x1E05, 14) gives 1,0,1, six 0s, four 1s and a closing 0.
// Keep `bits` at 32 or below, as a shift by the full width is undefined.
std::vector<uint8_t> LsbFirst(uint32_t value, int bits) {
    std::vector<uint8_t> v;
    for (int i = 0; i < bits; ++i)
        v.push_back(uint8_t((value >> i) & 1));
    return v;
}

// Characters other than 0 and 1 are skipped, so spaces can group the digits; the order of the text
// is the order on the wire.
std::vector<uint8_t> Bits(const char *text) {
    std::vector<uint8_t> v;
    for (const char *p = text; *p; ++p)
        if (*p == '0' || *p == '1')
            v.push_back(uint8_t(*p - '0'));
    return v;
}

TEST_F(ScopeTest, SynthesizerProgramIsStuffedAndSentOnlyWhenTheCodeChanges) {
    findUncalibrated();
    Capture c(r);
    c.timebase = 0;
    // Drops the traffic of the search, so that the exact comparison below sees the bits of start()
    // alone.
    sim->clearLog();
    c.start();
    // 0x1E05, the 22-bit word with a 0 after the run of three 1s at bits
    // 18-20, 0x1E04, 0x1E00: least significant bits first.
    std::vector<uint8_t> expected = LsbFirst(0x1E05, 14);
    // These are 23 bits for a 22-bit word. The simulator discards the extra 0 while decoding,
    // which is why synthWords below holds plain 0x3D0128.
    for (uint8_t b : Bits("0001 0100 1000 0000 1011 101"))
        expected.push_back(b);
    for (uint32_t word : {0x1E04u, 0x1E00u})
        for (uint8_t b : LsbFirst(word, 14))
            expected.push_back(b);
    EXPECT_EQ(sim->received().clockBits, expected);
    EXPECT_EQ(sim->received().synthWords, std::vector<uint32_t>{0x3D0128});

    sim->clearLog();
    c.start();
    EXPECT_TRUE(sim->received().clockBits.empty()) << "same code and interleave flag";

    sim->clearLog();
    // Codes 0 and 1 share one synthesizer word, yet it must be sent again: the change of code
    // decides, not a change of the word.
    c.timebase = 1;
    c.start();
    EXPECT_EQ(sim->received().synthWords, std::vector<uint32_t>{0x3D0128});

    // Leaving interleave reprograms the clock even for the same code.
    c.timebase = 10;
    r.e(st::Interleave) = 1;
    c.start();
    EXPECT_EQ(r.e(174), 1);
    r.e(st::Interleave) = 0;
    sim->clearLog();
    c.start();
    EXPECT_EQ(sim->received().synthWords, std::vector<uint32_t>{0x178088});
}

using Frames = std::vector<std::vector<uint8_t>>;

// Each inner list of `counters` is one framed run of bytes, in the order sent. With `prescaler` at
// -1 the test skips both the prescaler check and the check that no synthesizer word was sent.
struct ClockCase {
    const char *name;
    uint8_t options; // option bit 1 set: prescaler; with bits 0/2/3 the model
    uint8_t timebase;
    bool interleave;
    Frames counters;
    int prescaler;   // -1: a synthesizer
    uint8_t x9Bits;  // bits 5 and 6 of x9 of slot 0
    uint8_t xaBits;  // bits 2-4 of xA of slot 0
};

// Rows with nonzero xaBits have no 0x6C frame. Code 14 shows both forms: options 0x2 expect xA
// bits 0x1C and only the 0x6E frame, options 0x3 expect {0x6C, 64, 0} and clear bits.
const ClockCase kClocks[] = {
    {"synthesizer, counted code 16", 0x1, 16, false, {{0x6C, 80, 0}, {0x6E, 64, 0}}, -1, 0x40, 0},
    {"synthesizer, code 21", 0x1, 21, false, {{0x6C, 9, 128}, {0x6E, 64, 0}}, -1, 0x40, 0},
    {"synthesizer, code 30", 0x1, 30, false, {{0x6C, 2, 57}, {0x6E, 40, 0}}, -1, 0x40, 0},
    {"synthesizer, code 3 has no pair A", 0x1, 3, false, {{0x6E, 64, 0}}, -1, 0x00, 0},
    {"synthesizer, code 11 uses no counters", 0x1, 11, false, {}, -1, 0x20, 0},
    {"synthesizer, interleaved", 0x1, 20, true, {}, -1, 0x20, 0},
    {"double rate prescaler, code 20", 0x2, 20, false, {{0x6C, 38, 0}, {0x6E, 64, 0}}, 2, 0x60, 0},
    {"double rate prescaler, code 12", 0x2, 12, false, {{0x6E, 64, 0}}, 2, 0x60, 0x18},
    {"double rate prescaler, code 14", 0x2, 14, false, {{0x6E, 64, 0}}, 2, 0x60, 0x1C},
    {"double rate prescaler, code 33", 0x2, 33, false, {{0x6C, 2, 57}, {0x6E, 38, 0}}, 2, 0x60, 0},
    {"prescaler, code 13", 0x3, 13, false, {{0x6E, 64, 0}}, 1, 0x60, 0x1C},
    {"prescaler, code 14", 0x3, 14, false, {{0x6C, 64, 0}, {0x6E, 64, 0}}, 1, 0x60, 0},
    {"prescaler, code 15", 0x3, 15, false, {{0x6C, 32, 0}, {0x6E, 64, 0}}, 1, 0x60, 0},
};

TEST_F(ScopeTest, ClockCountersAndModeBitsByTimebase) {
    for (const ClockCase &k : kClocks) {
        SCOPED_TRACE(k.name);
        use({.options = k.options});
        // Fresh records keep a timebase code remembered from the previous row from suppressing the
        // clock programming.
        r = Records{};
        findUncalibrated();
        r.e(st::Interleave) = k.interleave;
        Capture c(r);
        c.model = r.e(st::Model);
        c.timebase = k.timebase;
        sim->clearLog();
        c.start();
        EXPECT_EQ(sim->received().timebaseCounters, k.counters);
        if (k.prescaler >= 0) {
            EXPECT_EQ(sim->prescaler(), k.prescaler);
            EXPECT_TRUE(sim->received().synthWords.empty());
        }
        // The masks leave the other bits of both registers unchecked, since they don't belong to
        // the clock setting.
        EXPECT_EQ(sim->reg(0, scopesim::X9) & 0x60, k.x9Bits);
        EXPECT_EQ(sim->reg(0, scopesim::XA) & 0x1C, k.xaBits);
    }
}

// Here the simulator takes counter bytes from the data latch when control bit 0 rises, not from x7
// writes as over USB; the frames must come out in the same form.
TEST_F(ScopeTest, CountersGoOutOverThePrinterPortToo) {
    use({.usb = false, .portBase = 0x378, .ports = {0x378}});
    findUncalibrated();
    Capture c(r);
    c.timebase = 17;
    sim->clearLog();
    c.start();
    EXPECT_EQ(sim->received().timebaseCounters, (Frames{{0x6C, 40, 0}, {0x6E, 64, 0}}));
    EXPECT_EQ(sim->received().synthWords, std::vector<uint32_t>{0x129080});
}

} // namespace
