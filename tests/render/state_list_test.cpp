// statedraw (state-list values, bit texts, mnemonics) and GetVbarData
// (channel levels at one sample).
#include "fixture.h"

#include <gtest/gtest.h>

#include <climits>

using fixture::CaptureRecord;
using fixture::Tables;

namespace {

// Runs statedraw from sample first and leaves the results in t, where the tests read them with
// value, bits and sym. The work arrays are new and zeroed on each call, so they carry nothing over
// between two calls in one test.
void state(CaptureRecord &rec, Tables &t, int32_t first) {
    int32_t work_words[2049] = {};
    uint8_t work_bytes[64] = {};
    int32_t col_display[300] = {};
    const uint8_t mem_code = *rec.board_class();
    statedraw(&mem_code, first, work_words, work_bytes, t.user_word_bits.data(), t.state_sym.data(), col_display,
              t.state_base.data(), t.state_msb.data(), t.state_ch.data(), t.state_val.data(), t.state_bits.data(),
              rec.plane0(), rec.plane(1), rec.plane(2), rec.board_class(), rec.la_ports.data());
}

struct ValueCase {
    const char *name;
    int mode;
    std::vector<std::pair<int, uint8_t>> planes;   // byte at sample 500 of these planes
    // Index of the group's highest bit, so the group has msb + 1 bits; -1 gives it none.
    int32_t msb;
    std::vector<int32_t> channels;                  // bit 0 first
    uint32_t value;
    const char *bits;
};

// Several cases fill a plane that must not be read with 0xFF, so a wrong mapping shows as a 1. In
// the second case channel 31 is bit 7 of plane 3 (1), channel 32 is bit 0 of plane 4 (1) and
// channel 30 is bit 6 of plane 3 (0); with bit 0 last that reads 011, the value 3.
const ValueCase kValueCases[] = {
    {"8 bits from channels 7..0 are plane 0's byte", 0, {{0, 0xA5}, {1, 0xFF}}, 7, {0, 1, 2, 3, 4, 5, 6, 7}, 0xA5,
     "10100101"},
    {"bits cross from word A to word B", 0, {{3, 0x80}, {4, 0x01}}, 2, {31, 32, 30}, 3, "011"},
    {"channel 63 is the top bit of plane 7", 0, {{7, 0x80}}, 0, {63}, 1, "1"},
    {"32 bits of board 2", 0, {{4, 0x78}, {5, 0x56}, {6, 0x34}, {7, 0x12}}, 31, {}, 0x12345678,
     "00010010001101000101011001111000"},
    {"mode 1: channel 8 sits in plane 2", 1, {{2, 0x01}, {1, 0xFF}}, 1, {8, 9}, 1, "01"},
    {"mode 1: channel 47 sits in plane 6", 1, {{6, 0x80}}, 0, {47}, 1, "1"},
    {"mode 1: D16-D31 are not captured", 1, {{1, 0xFF}, {3, 0xFF}}, 1, {16, 24}, 0, "00"},
    {"mode 2: channel 33 sits in plane 4", 2, {{4, 0x02}, {1, 0xFF}}, 1, {33, 8}, 1, "01"},
    {"unknown mode: the words are 0", 3, {{0, 0xFF}}, 0, {0}, 0, "0"},
    {"channels outside 0-63 read 0", 0, {{0, 0xFF}, {7, 0xFF}}, 2, {64, -1, 1000}, 0, "000"},
    {"a group without bits is 0", 0, {{0, 0xFF}}, -1, {0}, 0, ""},
};

TEST(Statedraw, ValueAndBitsOfAGroup) {
    for (const ValueCase &c : kValueCases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec(17, c.mode);
        Tables t;
        for (auto [p, byte] : c.planes)
            rec.plane(p)[500] = byte;
        // The last argument is the group's first channel. The case without a channel list starts
        // at 32, so it reads planes 4 to 7 with plane 7 as the top byte.
        t.group(4, 0, c.msb, c.channels.empty() ? 32 : 0);
        int b = 0;
        // The table has 32 entries per group, so group 4 begins at 128. The listed channels
        // replace the consecutive ones t.group assigns, hence the order.
        for (int32_t ch : c.channels)
            t.state_ch[b++ + 32 * 4] = ch;
        state(rec, t, 500);
        EXPECT_EQ(t.value(4, 0), c.value);
        EXPECT_EQ(t.bits(4, 0), c.bits);
    }
}

TEST(Statedraw, ThirtyPositionsFromTheFirstSample) {
    CaptureRecord rec;
    Tables t;
    // Each position gets its own bytes: sample 1000 holds 1 in plane 1 and 0x80 in plane 7, sample
    // 1029 holds 30 and 0x9D. A list shifted by one sample therefore fails.
    for (int i = 0; i < 30; ++i)
        rec.set_words(1000 + i, uint64_t(i + 1) << 8 | uint64_t(0x80 + i) << 56);
    t.group(0, 0, 7, 8);     // plane 1
    t.group(29, 0, 7, 56);   // plane 7
    state(rec, t, 1000);
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(t.value(0, i), uint32_t(i + 1));
        EXPECT_EQ(t.value(29, i), uint32_t(0x80 + i));
    }
    // The 31st position of the output tables is not part of the list.
    EXPECT_EQ(t.state_val[4 * 30 * 30], 0xEE);
}

TEST(Statedraw, PositionsOutsideTheRecordReadZero) {
    for (const uint8_t board_class : {17, 15}) {
        CaptureRecord rec(board_class, 2);
        Tables t;
        const int64_t end = rec.group_samples();
        for (int64_t s = end - 10; s < end; ++s)
            rec.set_words(s, 0xFF);
        t.group(0, 0, 7);
        // The record ends inside the list: positions 0-9 read the last ten samples, 10-29 lie past
        // the end.
        state(rec, t, int32_t(end - 10));
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(t.value(0, i), i < 10 ? 0xFFu : 0u) << "position " << i;
        // Position 29 is sample INT32_MIN + 29, still negative and so before the record.
        state(rec, t, INT32_MIN);
        EXPECT_EQ(t.value(0, 29), 0u);
    }
}

TEST(Statedraw, GroupWiderThan32BitsStopsAtBit31) {
    CaptureRecord rec;
    Tables t;
    rec.set_words(0, ~uint64_t(0));
    t.group(0, 0, 40);
    // Without bits, group 1 writes no text of its own, so its first element could only change if
    // group 0, with 41 bits asked for, ran past its 32.
    t.group(1, 0, -1);
    state(rec, t, 0);
    EXPECT_EQ(t.value(0, 0), 0xFFFFFFFFu);
    // Group 1's bit texts follow group 0's 32 and are left alone.
    EXPECT_EQ(t.state_bits[32 * 1], '?');
}

struct MnemonicCase {
    const char *name;
    int32_t msb;
    uint32_t value;
    std::vector<std::pair<int, std::string>> codes;   // code, pattern (bit 0 last)
    int32_t expected;
};

// The lowest matching code wins. For 0101 the pattern x1x1 asks for 1 in bits 0 and 2, so codes 3
// and 7 both match and 3 is returned. Pattern 1xxxxx has its only fixed place at bit 5, above msb
// 3, and so counts as all don't care. In the 24-bit case bit 24 of 0x01000001 is set but not
// compared.
const MnemonicCase kMnemonicCases[] = {
    {"first of two matching codes", 3, 0b0101, {{3, "x1x1"}, {7, "0101"}}, 3},
    {"no code matches", 3, 0b0101, {{3, "1xxx"}, {7, "xx00"}}, 1000},
    {"an all don't-care code never matches", 3, 0b0101, {{0, "xxxx"}, {9, "xxx1"}}, 9},
    {"all don't care over the compared bits", 3, 0b0101, {{0, "1xxxxx"}, {9, "xxx1"}}, 9},
    {"255 never matches", 3, 0b0101, {{2, "?1x1"}, {9, "x1x1"}}, 9},
    {"only the group's bits are compared", 1, 0b01, {{4, "1101"}}, 4},
    {"at most 24 bits are compared", 31, 0x01000001, {{5, "000000000000000000000001"}}, 5},
    {"a group without bits matches nothing", -1, 0, {{5, "0"}}, 1000},
    {"code 255 is the last one tried", 7, 0xFF, {{255, "11111111"}}, 255},
};

TEST(Statedraw, MnemonicOfUserGroups) {
    for (const MnemonicCase &c : kMnemonicCases) {
        SCOPED_TRACE(c.name);
        for (const int table : {0, 3}) {
            CaptureRecord rec;
            Tables t;
            rec.set_words(0, c.value);
            // Formats 4 to 7 select user tables 0 to 3, so this loop covers the first and the
            // last.
            t.group(6, 4 + table, c.msb);
            for (const auto &[code, pattern] : c.codes)
                t.mnemonic(table, code, pattern, "");
            state(rec, t, 0);
            EXPECT_EQ(t.sym(6, 0), c.expected) << "table " << table;
        }
    }
}

TEST(Statedraw, OtherFormatsKeepTheirMnemonicElement) {
    CaptureRecord rec;
    Tables t;
    for (int g = 0; g < 30; ++g)
        t.group(g, g % 4, 7);     // HEX, DEC, ASC, BIN
    // Format 9 lies beyond the user formats and must leave the element alone like the fixed ones.
    t.group(5, 9, 7);
    t.group(7, 7, 7);             // USER3, no codes
    // No group here uses table 0. Its pattern matches an even value, so a lookup done for a fixed
    // format by mistake would replace 777 with 0.
    t.mnemonic(0, 0, "xxxxxxx0", "ANY");
    state(rec, t, 0);
    for (int i = 0; i < 30; ++i)
        for (int g = 0; g < 30; ++g)
            EXPECT_EQ(t.sym(g, i), g == 7 ? 1000 : 777) << "group " << g;
}

// GetVbarData ------------------------------------------------------------

std::array<uint8_t, 70> levels(CaptureRecord &rec, const std::array<uint8_t, 70> &codes, int32_t sample,
                               uint8_t fill = 0xEE, int32_t *result = nullptr) {
    std::array<uint8_t, 70> out;
    // The fill values used are neither 0 nor 1, so a row GetVbarData leaves alone can be told from
    // one it sets.
    out.fill(fill);
    uint8_t spare[70] = {};
    const int32_t r = GetVbarData(codes.data(), rec.board_class(), rec.la_ports.data(), rec.plane0(), rec.plane(1),
                                  rec.plane(2), rec.plane(3), sample, out.data(), spare);
    if (result)
        *result = r;
    return out;
}

struct LevelCase {
    const char *name;
    uint8_t board_class;
    int mode;
    int plane;
    uint8_t byte;
    int channel;
    uint8_t expected;
};

// In mode 0 channel c is bit c % 8 of plane c / 8: channel 33 is bit 1 of plane 4, which 0x02 sets
// and 0xFD clears. In mode 1 channel 40 is bit 0 of plane 6, so channel 44 is bit 4, 0x10.
const LevelCase kLevelCases[] = {
    {"mode 0 channel 33 is bit 1 of plane 4", 17, 0, 4, 0x02, 33, 1},
    {"mode 0 other bit of the same plane", 17, 0, 4, 0xFD, 33, 0},
    {"mode 0 channel 63", 18, 0, 7, 0x80, 63, 1},
    {"mode 0 class 19", 19, 0, 2, 0x01, 16, 1},
    {"mode 0 class without a plane size", 15, 0, 3, 0x10, 28, 1},
    {"mode 1 channel 9 is plane 2", 17, 1, 2, 0x02, 9, 1},
    {"mode 1 channel 44 is plane 6", 18, 1, 6, 0x10, 44, 1},
    {"mode 1 channel 40 is plane 6, not 5", 17, 1, 5, 0x01, 40, 0},
    {"mode 1 does not capture D16-D31", 17, 1, 2, 0xFF, 20, 0},
    {"mode 1 does not capture D48-D63", 17, 1, 6, 0xFF, 50, 0},
    {"mode 2 channel 32 is plane 4", 19, 2, 4, 0x01, 32, 1},
    {"mode 2 does not capture D8-D31", 19, 2, 1, 0xFF, 8, 0},
    {"mode 2 does not capture D40-D63", 19, 2, 5, 0xFF, 40, 0},
};

TEST(GetVbarData, LevelOfEachRowsChannel) {
    for (const LevelCase &c : kLevelCases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec(c.board_class, c.mode);
        rec.plane(c.plane)[700] = c.byte;
        std::array<uint8_t, 70> codes{};
        // Codes below 30 are groups, so a channel's code is its number plus 30. Row 69 is the last
        // one.
        codes[10] = uint8_t(30 + c.channel);
        codes[69] = uint8_t(30 + c.channel);
        int32_t result = -1;
        const auto out = levels(rec, codes, 700, 0xEE, &result);
        EXPECT_EQ(result, 0);
        EXPECT_EQ(out[10], c.expected);
        EXPECT_EQ(out[69], c.expected);
        EXPECT_EQ(out[0], 0);   // a group row
    }
}

TEST(GetVbarData, GroupRowsAndMissingChannelsGiveZero) {
    CaptureRecord rec;
    // With these bits set, a channel above 63 used as a plane index would give 1: channel 100
    // would be bit 4 of plane 12.
    for (int p = 0; p < 16; ++p)
        rec.plane(p)[5] = 0xFF;
    std::array<uint8_t, 70> codes{};
    for (int r = 0; r < 70; ++r)
        codes[r] = uint8_t(r < 30 ? r : r + 100);   // groups, then channels 100 and up
    const auto out = levels(rec, codes, 5);
    for (int r = 0; r < 70; ++r)
        EXPECT_EQ(out[r], 0) << "row " << r;
}

TEST(GetVbarData, SampleOutsideTheRecordGivesZero) {
    CaptureRecord rec(15, 1);
    std::array<uint8_t, 70> codes;
    codes.fill(30);
    // This 1 would show up if an outside sample were clamped to the start; the last check proves
    // that the row does read it.
    rec.plane(0)[0] = 1;
    for (const int32_t sample : {-1, int32_t(rec.group_samples()), INT32_MAX, INT32_MIN})
        EXPECT_EQ(levels(rec, codes, sample)[0], 0) << "sample " << sample;
    EXPECT_EQ(levels(rec, codes, 0)[0], 1);
}

// In mode 3 statedraw gives 0, but GetVbarData writes no row and still returns 0, so the caller's
// earlier levels stay.
TEST(GetVbarData, UnknownChannelModeLeavesTheLevels) {
    CaptureRecord rec(17, 3);
    std::array<uint8_t, 70> codes;
    codes.fill(30);
    rec.plane(0)[0] = 1;
    int32_t result = -1;
    const auto out = levels(rec, codes, 0, 0x5A, &result);
    EXPECT_EQ(result, 0);
    for (uint8_t v : out)
        EXPECT_EQ(v, 0x5A);
}

} // namespace
