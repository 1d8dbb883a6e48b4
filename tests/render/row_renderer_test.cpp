// DrawLa against a recording surface: exact drawing calls of channel and bus
// rows.
#include "fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>

using fixture::CaptureRecord;
using fixture::RecordingSurface;
using fixture::Tables;
using Calls = std::vector<std::string>;

namespace {

// Samples per screen column, indexed by zoom - 6: zoom 8 reads entry 2, so 10 samples share a
// column.
constexpr int kZoomedOut[7] = {2, 5, 10, 20, 50, 100, 200};   // zoom 6-12

// The DrawLa arguments that differ between tests. The defaults describe a channel row at one pixel
// per sample from sample 0, so a test sets just the fields it is about.
struct Row {
    int row_code = 30;      // 0-29 bus, 30 + n channel
    int plane = 0;          // plane of a channel row
    int32_t first = 0;
    uint8_t bit = 0;
    // 5 is one pixel per sample. Smaller codes stretch a sample (4 is two pixels, 3 is five, 0 is
    // fifty), larger ones put several samples in a column.
    uint8_t zoom = 5;
    // A code, not pixels: H = height + 6, with level 1 drawn at top + H and level 0 at top + 3H.
    int8_t height = 0;
    int16_t columns = 100;
    int16_t top = 10;
    int32_t column_offset = 0;
};

// Calls DrawLa once with its own surface and zeroed work buffers, so a record can be drawn
// repeatedly and each result holds that call's output alone. Passing the tables by reference lets
// a test set up groups and mnemonics first.
Calls draw(CaptureRecord &rec, Tables &t, const Row &row) {
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    int32_t adjaddr[51] = {};
    // Entry 3 is the one that shifts the trace. At zoom 3 with first 10, a rise at sample 13 lands
    // on pixel (13 - 10) * 5 = 15, and an offset of 2 moves it to 17 while the left and right ends
    // stay put.
    adjaddr[3] = row.column_offset;
    int32_t work_words[2049] = {};
    uint8_t work_bytes[64] = {};
    // DrawLa takes the row code and the board class by address, so both need a local that lives
    // through the call.
    const uint8_t code = uint8_t(row.row_code);
    const uint8_t mem_code = *rec.board_class();
    DrawLa(&s, rec.plane(row.plane), row.first, row.bit, row.zoom, adjaddr, row.height, 0x123456, row.columns,
           row.top, 0, &mem_code, work_words, work_bytes, t.user_word_bits.data(), t.state_sym.data(), nullptr,
           t.state_base.data(), t.state_msb.data(), t.state_ch.data(), t.state_val.data(), t.state_bits.data(), &code,
           t.mnemonic_text.data(), rec.plane0(), rec.plane(1), rec.plane(2), rec.board_class(), rec.la_ports.data());
    return rs.calls;
}

// Channel 2 of plane 0 high on the samples [from, to).
void high(CaptureRecord &rec, int64_t from, int64_t to) {
    // ORs the bit in, so ranges can be combined and the other channels of the plane keep their
    // levels.
    for (int64_t s = from; s < to; ++s)
        rec.plane(0)[s] |= 0x04;
}

struct ChannelCase {
    const char *name;
    uint8_t zoom;
    int8_t height;
    int32_t first;
    int32_t column_offset;
    int16_t columns;
    // Half-open sample ranges with the channel high; it is low elsewhere. At 200 samples per pixel
    // with first 1, column 1 reads samples 200 to 400 inclusive, so a rise at 400 is drawn in
    // column 1, and column 2 is a plain high pixel.
    std::vector<std::pair<int64_t, int64_t>> highs;
    Calls expected;
};

// Top 10: height code 0 puts level 1 at y 16 and level 0 at 28, code 5 at
// 21 and 43.
const ChannelCase kChannelCases[] = {
    {"one pixel per sample, high throughout", 5, 0, 0, 0, 100, {{0, 200}},
     {"pixel 0,16 #123456", "move 0,16", "line 100,16"}},
    {"five pixels per sample, rise at sample 13", 3, 0, 10, 0, 40, {{13, 100}},
     {"pixel 0,28 #123456", "move 0,28", "line 15,28", "line 15,16", "line 40,16"}},
    {"column offset moves the trace right", 3, 0, 10, 2, 40, {{13, 100}},
     {"pixel 0,28 #123456", "move 0,28", "line 17,28", "line 17,16", "line 40,16"}},
    {"fifty pixels per sample, height code 5", 0, 5, 0, 0, 120, {{0, 1}},
     {"pixel 0,21 #123456", "move 0,21", "line 50,21", "line 50,43", "line 120,43"}},
    {"two pixels per sample, a one-sample pulse", 4, 0, 5, 0, 10, {{5, 6}},
     {"pixel 0,16 #123456", "move 0,16", "line 2,16", "line 2,28", "line 10,28"}},
    {"200 per pixel, change inside column 2", 12, 0, 1, 0, 4, {{450, 2000}},
     {"pixel 0,28 #123456", "pixel 1,28 #123456", "move 2,16", "line 2,29", "pixel 3,16 #123456"}},
    {"200 per pixel, change on the shared last sample", 12, 0, 1, 0, 4, {{400, 2000}},
     {"pixel 0,28 #123456", "move 1,16", "line 1,29", "pixel 2,16 #123456", "pixel 3,16 #123456"}},
    {"200 per pixel, one-sample glitch", 12, 0, 1, 0, 3, {{250, 251}},
     {"pixel 0,28 #123456", "move 1,16", "line 1,29", "pixel 2,28 #123456"}},
    {"10 per pixel, height code 5", 8, 5, 1, 0, 3, {{25, 2000}},
     {"pixel 0,43 #123456", "pixel 1,43 #123456", "move 2,21", "line 2,44"}},
    {"left edge at sample 0 shows no edge", 12, 0, 0, 0, 2, {{0, 2000}},
     {"pixel 0,16 #123456", "pixel 1,16 #123456"}},
};

// Compares the full call list, so an extra, missing or reordered drawing call fails as well as a
// wrong coordinate. Each case gets a fresh record, because high() can set samples but not clear
// them.
TEST(DrawLaChannel, DrawsTheExactTrace) {
    for (const ChannelCase &c : kChannelCases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec;
        Tables t;
        for (auto [from, to] : c.highs)
            high(rec, from, to);
        Row row;
        // Row code 32 and bit 2 both name channel 2, the one high() writes as 0x04; the plane
        // stays at its default 0.
        row.row_code = 30 + 2;
        row.bit = 2;
        row.zoom = c.zoom;
        row.height = c.height;
        row.first = c.first;
        row.column_offset = c.column_offset;
        row.columns = c.columns;
        EXPECT_EQ(draw(rec, t, row), c.expected);
    }
}

// Channel 47 is plane 5, bit 7, since 5 * 8 + 7 = 47. Its single high sample gives a pulse one
// pixel wide that falls at x 1.
TEST(DrawLaChannel, ReadsTheChannelsOwnPlaneAndBit) {
    CaptureRecord rec;
    Tables t;
    rec.plane(5)[0] = 0x80;   // channel 47, every other bit and plane low
    Row row;
    row.row_code = 30 + 47;
    row.plane = 5;
    row.bit = 7;
    row.columns = 3;
    EXPECT_EQ(draw(rec, t, row), (Calls{"pixel 0,16 #123456", "move 0,16", "line 1,16", "line 1,28", "line 3,28"}));
    // The same byte read through bit 6 is low throughout, so the trace must turn flat. The row
    // code is left at 77, which shows that the level follows the bit argument.
    row.bit = 6;
    EXPECT_EQ(draw(rec, t, row), (Calls{"pixel 0,28 #123456", "move 0,28", "line 3,28"}));
}

// A zoomed-out channel row read column by column: column x covers the
// z + 1 samples from first - 1 + x * z, each clamped into the record; a
// change among them draws a vertical line, else one pixel at the level.
Calls zoomed_out_reference(CaptureRecord &rec, const Row &row, int z) {
    const int64_t samples = rec.group_samples();
    const uint8_t *plane = rec.plane(row.plane);
    // For top 10 and height code 5, h is 11, which gives high = 21 and low = 43.
    const int h = row.height + 6, high = row.top + h, low = row.top + 3 * h;
    // Clamping makes positions before the record read its first sample and positions after it read
    // its last. Bit 8 shifts the whole byte out and so reads as low.
    auto level = [&](int64_t s) { return (plane[std::clamp<int64_t>(s, 0, samples - 1)] >> row.bit) & 1; };
    Calls calls;
    for (int x = 0; x < std::clamp<int>(row.columns, 0, 2850); ++x) {
        // Starts one sample before the column so that an edge on its left border is seen. With
        // first 0, column 0 starts at -1, which clamps to sample 0 and therefore shows no edge.
        // The 64-bit product keeps large columns times steps in range.
        const int64_t from = row.first - 1 + int64_t(x) * z;
        bool changes = false;
        // Runs up to and including from + z, which is also the next column's start. A change right
        // on that border is counted here alone, as the next column compares against the new level.
        for (int k = 1; k <= z; ++k)
            changes = changes || level(from + k) != level(from);
        // The vertical line is the same for a rise, a fall or a glitch and ends one past the low
        // level: 16 to 29 for top 10 and height code 0.
        if (changes) {
            calls.push_back("move " + std::to_string(x) + "," + std::to_string(high));
            calls.push_back("line " + std::to_string(x) + "," + std::to_string(low + 1));
        } else {
            calls.push_back("pixel " + std::to_string(x) + "," + std::to_string(level(from) ? high : low) +
                            " #123456");
        }
    }
    return calls;
}

// Every zoomed-out step over random levels: runs of 1 to 40 samples, so
// columns of every width hold none, one or many changes, at the record's
// start, inside it, across its end and wholly outside it.
TEST(DrawLaChannel, ZoomedOutAgreesWithAColumnByColumnReading) {
    // The fixed seed makes mt19937 produce the same levels and rows on each run, so a failure can
    // be repeated.
    std::mt19937 rng(7090);
    for (const int mode : {0, 2}) {
        CaptureRecord rec(15, mode);
        const int64_t samples = rec.group_samples();
        for (int p = 0; p < 8; ++p)
            for (int64_t s = 0; s < rec.stride();) {
                // The cut to the remaining stride keeps the last run from writing past the plane.
                const int64_t run = std::min<int64_t>(1 + rng() % 40, rec.stride() - s);
                // One random byte fills the run, so the eight channels of a plane get their levels
                // together and change at the same samples.
                std::memset(rec.plane(p) + s, int(rng() & 0xFF), size_t(run));
                s += run;
            }
        Tables t;
        for (uint8_t zoom = 6; zoom <= 12; ++zoom) {
            const int z = kZoomedOut[zoom - 6];
            // samples - 2850 * z makes the last of 2850 columns end exactly on the record's last
            // sample: its start is samples - 1 - z and it reads z further. The later entries cross
            // the end or start past it, and the negative ones begin before sample 0.
            const int32_t firsts[] = {0, 1, 2, 777, int32_t(samples / 2), int32_t(samples - 2850 * z),
                                      int32_t(samples - 1000), int32_t(samples), int32_t(samples + 5), -3 * z, -1};
            for (const int32_t first : firsts) {
                Row row;
                row.row_code = 30 + 5;
                row.plane = int(rng() % 4);
                row.bit = uint8_t(rng() % 9);   // 8: no channel of the plane, always low
                row.zoom = zoom;
                row.first = first;
                row.height = int8_t(rng() % 6);
                // The 777 rows are 1 to 9 columns wide to cover very short rows; the others take
                // 2551 to 2850, close to the limit.
                row.columns = int16_t(first == 777 ? 1 + rng() % 9 : 2850 - rng() % 300);
                SCOPED_TRACE(testing::Message() << "mode " << mode << " zoom " << int(zoom) << " first " << first
                                                << " columns " << row.columns);
                // ASSERT leaves the test at the first difference, since one wrong rule would
                // otherwise print thousands of calls for row after row.
                ASSERT_EQ(draw(rec, t, row), zoomed_out_reference(rec, row, z));
            }
        }
    }
}

// Bus on group 0, one pixel per sample from sample 0: screen column x shows
// sample x.
struct Bus {
    int32_t base;
    int32_t msb;
};

// Row code 0 selects bus 0. Bus lines run 150 columns past the requested width, so the default of
// 400 ends at 550.
Row bus_row(int16_t columns = 400) {
    Row row;
    row.row_code = 0;
    row.columns = columns;
    return row;
}

// Group value v (channels 0..31 as bits 0..31) on the samples [from, to).
void bus_value(CaptureRecord &rec, int64_t from, int64_t to, uint32_t v) {
    rec.set_words(from, to, v);
}

// DrawLa makes two passes over the row, the second mirroring the first so the lines cross at the
// change. The label comes in the middle of the first pass, once the change at 300 closes its
// segment. The stretch from 300 to 550 has no closing change and stays unlabelled.
TEST(DrawLaBus, DrawsCrossingLinesAndTheLabelOfAClosedSegment) {
    struct Case {
        int8_t height;
        Calls expected;
    };
    // Top 10.  The upper line starts at 3H (the value differs from 0), the
    // label sits at top + 2H - 6; both lines run to column W + 150.
    const Case cases[] = {
        {0,
         {"pixel 0,28 #123456", "move 0,28", "line 300,28", "line 300,16", "text 2,16 0A", "line 550,16",
          "pixel 0,16 #123456", "move 0,16", "line 300,16", "line 300,28", "line 550,28"}},
        {5,
         {"pixel 0,43 #123456", "move 0,43", "line 300,43", "line 300,21", "text 2,26 0A", "line 550,21",
          "pixel 0,21 #123456", "move 0,21", "line 300,21", "line 300,43", "line 550,43"}},
    };
    // The label's y follows from H: height code 0 gives 10 + 12 - 6 = 16, and code 5 gives 10 + 22
    // - 6 = 26.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "height code " << int(c.height));
        CaptureRecord rec;
        Tables t;
        t.group(0, 0, 7);
        bus_value(rec, 0, 300, 0x0A);
        Row row = bus_row();
        row.height = c.height;
        EXPECT_EQ(draw(rec, t, row), c.expected);
    }
}

struct LabelCase {
    const char *name;
    // Number format of the group: 0 HEX, 1 DEC, 2 ASC, 3 BIN, 4 and 5 the mnemonic tables USER0
    // and USER1.
    int32_t base;
    // Index of the group's top bit, so the width is msb + 1: 7 means 8 bits and two hex digits, 2
    // means 3 bits and one digit.
    int32_t msb;
    uint32_t value;
    const char *label;   // nullptr: no label
};

const LabelCase kLabelCases[] = {
    {"HEX 8 bits zero-padded", 0, 7, 10, "0A"},
    {"HEX 3 bits", 0, 2, 5, "5"},
    {"HEX 32 bits top bit set", 0, 31, 0xFFFFFFFF, "FFFFFFFF"},
    {"HEX 32 bits", 0, 31, 0x80000001, "80000001"},
    {"HEX wider than 32 bits counts as 32", 0, 40, 0x1234, "00001234"},
    {"DEC 32 bits all set is signed", 1, 31, 0xFFFFFFFF, "-1"},
    {"DEC 16 bits", 1, 15, 1234, "1234"},
    {"ASC 16 bits, high byte first", 2, 15, 0x4142, "AB"},
    {"ASC 8 bits", 2, 7, 0x7A, "z"},
    {"BIN 4 bits", 3, 3, 5, "0101"},
    {"BIN 12 bits", 3, 11, 0x801, "100000000001"},
    {"USER0 first matching code wins", 4, 3, 1, "CODE3   "},
    {"USER1 without a matching code", 5, 3, 1, nullptr},
    {"unknown format", 8, 7, 1, nullptr},
};

TEST(DrawLaBus, LabelTextByFormat) {
    for (const LabelCase &c : kLabelCases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec;
        Tables t;
        t.group(0, c.base, c.msb);
        // Value 1 is 0001 and fits both xxx1 at code 3 and xx01 at code 7, so the lower code must
        // win. Table 1 holds just xxx0, which 1 does not fit, hence no label for USER1.
        t.mnemonic(0, 3, "xxx1", "CODE3");
        t.mnemonic(0, 7, "xx01", "CODE7");
        t.mnemonic(1, 0, "xxx0", "ZERO");
        bus_value(rec, 0, 300, c.value);
        // Wrapping the returned calls in a new RecordingSurface gives access to texts(), which
        // keeps the label calls.
        const Calls texts = RecordingSurface{draw(rec, t, bus_row())}.texts();
        if (c.label)
            EXPECT_EQ(texts, Calls{std::string("text 2,16 ") + c.label});
        else
            EXPECT_TRUE(texts.empty());
    }
}

// A label needs 7 pixels per character and the segment must be strictly longer. The width is that
// of the format, not of the value: 8-bit DEC reserves three digits, 21 pixels, although the value
// is 1, and a mnemonic counts as 8 characters, 56 pixels, although the name is ONE.
TEST(DrawLaBus, LabelOnlyOnSegmentsLongerThanTheLabel) {
    struct Case {
        int32_t base, msb, width;   // width: the label's pixels
    };
    for (const Case c : {Case{0, 7, 14}, Case{1, 7, 21}, Case{2, 15, 14}, Case{3, 3, 28}, Case{4, 3, 56}}) {
        for (const int length : {c.width, c.width + 1}) {
            SCOPED_TRACE(testing::Message() << "format " << c.base << " segment " << length);
            CaptureRecord rec;
            Tables t;
            t.group(0, c.base, c.msb);
            t.mnemonic(0, 0, "xxx1", "ONE");
            bus_value(rec, 0, length, 1);
            EXPECT_EQ(RecordingSurface{draw(rec, t, bus_row())}.texts().size(), length > c.width ? 1u : 0u);
        }
    }
}

// Labels start 2 pixels into their segment, at 2 and 102. Two hex digits need more than 14 pixels,
// which the third segment lacks, and no change closes the zeros after 140.
TEST(DrawLaBus, EverySegmentClosedByAChangeIsLabelled) {
    CaptureRecord rec;
    Tables t;
    t.group(0, 0, 7);
    bus_value(rec, 0, 100, 0x11);
    bus_value(rec, 100, 130, 0x22);
    bus_value(rec, 130, 140, 0x33);   // 10 pixels: too narrow
    EXPECT_EQ(RecordingSurface{draw(rec, t, bus_row())}.texts(), (Calls{"text 2,16 11", "text 102,16 22"}));
}

TEST(DrawLaBus, ValueChangingEverySampleHasNoLabels) {
    CaptureRecord rec;
    Tables t;
    t.group(0, 0, 7);
    // 600 samples exceed the 550 columns drawn, so the value changes at each column border up to
    // the right end.
    for (int s = 0; s < 600; ++s)
        bus_value(rec, s, s + 1, s % 2 ? 1 : 2);
    const Calls calls = draw(rec, t, bus_row());
    EXPECT_TRUE(RecordingSurface{calls}.texts().empty());
    // Each pass has a pixel, a move and a closing line plus two lines for each of 549 changes: 2 *
    // (3 + 1098) = 2202 calls.
    EXPECT_EQ(calls.size(), 2 * (3 + 2 * 549u));   // a crossing at every column but the first
}

// Column 4 shows sample 200 * 5 = 1000, the first with value 5, so the lines cross at x 4. The row
// starts with value 0, so the first pass begins at the high level, and 10 columns plus 150 end at
// 160.
TEST(DrawLaBus, ZoomedOutTakesOneSamplePerColumn) {
    CaptureRecord rec;
    Tables t;
    t.group(0, 0, 7);
    bus_value(rec, 1000, 100000, 5);
    Row row = bus_row(10);
    row.zoom = 12;
    row.first = 1;   // column x shows sample 200 (x + 1)
    EXPECT_EQ(draw(rec, t, row), (Calls{"pixel 0,16 #123456", "move 0,16", "line 4,16", "line 4,28", "line 160,28",
                                        "pixel 0,28 #123456", "move 0,28", "line 4,28", "line 4,16", "line 160,16"}));
}

// The plane that holds a channel depends on the mode: channel 8 sits in plane 2 in mode 1, and
// channel 33 in plane 4 in mode 2. The label 1 appears only if the group bit is taken from the
// right plane and bit.
TEST(DrawLaBus, GroupBitsComeFromTheirChannelsInEachMode) {
    struct Case {
        int mode;
        int plane;
        uint8_t byte;
        int32_t channel;
    };
    // One bit on a channel each mode captures, set through its plane.
    for (const Case c : {Case{0, 7, 0x80, 63}, Case{1, 2, 0x01, 8}, Case{1, 6, 0x80, 47}, Case{2, 4, 0x02, 33}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " channel " << c.channel);
        CaptureRecord rec(17, c.mode);
        Tables t;
        t.group(0, 0, 0);
        t.channels(0, {c.channel});
        for (int s = 0; s < 50; ++s)
            rec.plane(c.plane)[s] = c.byte;
        EXPECT_EQ(RecordingSurface{draw(rec, t, bus_row())}.texts(), Calls{"text 2,16 1"});
    }
}

// The count is limited to 0 to 2850 before drawing. A bus row then adds its 150 columns, so 5000
// becomes 3000, and -3 still draws the starting point.
TEST(DrawLa, ColumnsAreLimitedToTheRowBuffers) {
    CaptureRecord rec;
    Tables t;
    high(rec, 0, 10000);
    Row row;
    row.bit = 2;
    row.columns = 5000;
    EXPECT_EQ(draw(rec, t, row).back(), "line 2850,16");
    row.columns = -3;
    EXPECT_EQ(draw(rec, t, row), (Calls{"pixel 0,16 #123456", "move 0,16", "line 0,16"}));
    Row bus = bus_row(5000);
    EXPECT_EQ(draw(rec, t, bus).back(), "line 3000,16");
}

// Samples past either end of the record repeat its first or last sample; in
// a record of a board class without its own plane size (129 blocks) nothing
// outside the 16 planes is read (the guard pages would fault).
TEST(DrawLa, StaysInsideTheRecord) {
    for (const int mode : {0, 1, 2, 7}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        CaptureRecord rec(15, mode);
        Tables t;
        t.group(0, 0, 40);
        // Channel numbers outside 0 to 63 are mixed with valid ones, and the group is declared
        // wider than 32 bits, so table contents cannot lead to a read outside the planes.
        t.channels(0, {99, -5, 64, 63, 0});
        const int64_t end = rec.group_samples();
        // The two int32 limits catch sums of first and column that would overflow in 32 bits.
        for (const int32_t first : {INT32_MIN, -1000, 0, int32_t(end - 5), int32_t(end + 5), INT32_MAX}) {
            for (const uint8_t zoom : {0, 5, 12, 200}) {
                Row channel;
                channel.plane = 7;
                channel.first = first;
                channel.zoom = zoom;
                channel.columns = 2850;
                // The content is not compared; the row must be drawn without a fault, and an empty
                // list would mean it was skipped.
                EXPECT_FALSE(draw(rec, t, channel).empty());
                Row bus = bus_row(2850);
                bus.first = first;
                bus.zoom = zoom;
                EXPECT_FALSE(draw(rec, t, bus).empty());
            }
        }
    }
}

TEST(DrawLa, UnknownBoardClassUsesPlanesOf129Blocks) {
    CaptureRecord rec(15, 0);
    Tables t;
    t.group(0, 0, 0);
    t.channels(0, {24});   // plane 3, bit 0
    // 40 samples make a 40-pixel segment, wide enough for the one-digit label that proves plane 3
    // was found.
    for (int s = 0; s < 40; ++s)
        rec.plane(3)[s] = 1;
    EXPECT_EQ(RecordingSurface{draw(rec, t, bus_row())}.texts(), Calls{"text 2,16 1"});
}

} // namespace
