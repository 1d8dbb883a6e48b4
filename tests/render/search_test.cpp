// SearchVdata: scan order, wrap-around, forced don't-care bits and the
// record's bounds.
#include "fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

using fixture::CaptureRecord;

namespace {

// Bit c = channel c.
struct Pattern {
    // Wanted levels; a bit counts only where the mask bit is 0.
    uint64_t value = 0;
    // A 1 bit means don't care, so a default Pattern matches any sample inside the record.
    uint64_t mask = ~uint64_t(0);
};

// Starts from all don't care and clears the mask bit of each listed channel. {{0, 1}, {5, 0}}
// gives value 1 and a mask with bits 0 and 5 clear, so channel 5 must be low. The 64-bit shifts
// are needed for channels from 32 up.
Pattern want(std::initializer_list<std::pair<int, int>> channel_levels) {
    Pattern p;
    for (auto [c, level] : channel_levels) {
        p.mask &= ~(uint64_t(1) << c);
        if (level)
            p.value |= uint64_t(1) << c;
    }
    return p;
}

// Positions run from 0 to length - 1, and position x stands for sample offset + x. The element is
// the index in the position table from which the start is read.
struct Search {
    int32_t start = 0;
    bool forward = true;
    int32_t length = 100;
    int32_t offset = 0;
    int8_t element = 0;
};

// Packs a Pattern and a Search into the arguments of SearchVdata and returns the whole position
// table, so a test can also check the entries that should stay as they were.
std::array<int32_t, 11> run(CaptureRecord &rec, const Pattern &p, const Search &s, int32_t fill = 0) {
    int32_t data[11] = {};
    // Value goes to data[0..3] and mask to data[4..7], 16 channels per entry, low channels first:
    // channel 40 is bit 8 of data[2] and data[6].
    for (int q = 0; q < 4; ++q) {
        data[q] = int32_t((p.value >> (16 * q)) & 0xFFFF);
        data[4 + q] = int32_t((p.mask >> (16 * q)) & 0xFFFF);
    }
    std::array<int32_t, 11> positions;
    positions.fill(fill);
    // Keeps the helper itself inside the 11 entries when a test passes an element such as -1 or
    // 127.
    if (s.element >= 0 && s.element < 11)
        positions[size_t(s.element)] = s.start;
    const int32_t offset = s.offset;
    // The direction argument is 0 for forward and 1 for backward, the reverse of the bool.
    SearchVdata(rec.plane0(), rec.plane(2), rec.plane(2), rec.plane(3), data, s.element, s.forward ? 0 : 1, &offset,
                positions.data(), s.length, rec.board_class(), rec.la_ports.data());
    return positions;
}

// The result arrives in element 3 whichever element held the start. A search that finds nothing
// puts the start there, so "found at the start" and "not found" look the same.
int32_t found(CaptureRecord &rec, const Pattern &p, const Search &s) { return run(rec, p, s)[3]; }

Search from(int32_t start, bool forward = true, int32_t length = 100) {
    Search s;
    s.start = start;
    s.forward = forward;
    s.length = length;
    return s;
}

const Pattern kChannel0High = want({{0, 1}});
const Pattern kAnything;

// The scan steps first and tests after, making length - 1 tests. Forward, reaching length - 1
// wraps to 0, so from 10 with length 100 it tests 11 to 98 and then 0 to 10: 99 tests, the start
// last and position 99 not at all. Backward, going below 0 continues at 99, and the start itself
// is not tested.
TEST(SearchVdata, ScanOrderAndWrapAround) {
    struct Case {
        const char *name;
        std::vector<int> matches;   // samples with channel 0 high
        const Pattern *pattern;
        Search search;
        int32_t expected;
    };
    const Case cases[] = {
        {"forward finds the next position", {11, 50}, &kChannel0High, from(10), 11},
        {"forward wraps and finds the start with the last test", {10}, &kChannel0High, from(10), 10},
        {"forward skips the last position", {99}, &kChannel0High, from(50), 50},
        {"backward wraps from 0 to the last position", {}, &kAnything, from(0, false), 99},
        {"backward wraps to a match above the start", {90}, &kChannel0High, from(5, false), 90},
        {"backward reaches the last position", {99}, &kChannel0High, from(50, false), 99},
        {"all don't care moves one on", {}, &kAnything, from(40), 41},
        {"all don't care wraps from length - 2", {}, &kAnything, from(98), 0},
        {"all don't care reaches length - 2", {}, &kAnything, from(97), 98},
        {"all don't care backward", {}, &kAnything, from(40, false), 39},
        {"a negative start tests the last position first", {}, &kAnything, from(-5), 99},
        {"a start past the end forward begins at 0", {}, &kAnything, from(500), 0},
        {"a start past the end backward begins at 0", {}, &kAnything, from(500, false), 0},
        {"nothing found keeps the start", {}, &kChannel0High, from(33), 33},
        {"nothing found backward keeps the start", {}, &kChannel0High, from(33, false), 33},
        {"a record of one position is not searched", {0, 1}, &kChannel0High, from(0, true, 1), 0},
        {"a record of no positions is not searched", {0, 1}, &kChannel0High, from(7, true, 0), 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec;
        for (int s : c.matches)
            rec.set_words(s, 1);
        EXPECT_EQ(found(rec, *c.pattern, c.search), c.expected);
    }
}

TEST(SearchVdata, PositionsCountFromTheRecordsFirstValidSample) {
    CaptureRecord rec;
    rec.set_words(25, 1);
    Search s = from(0);
    s.offset = 5;
    // Sample 25 less the offset 5 is position 20; the result is a position, not a sample number.
    EXPECT_EQ(found(rec, kChannel0High, s), 20);
}

TEST(SearchVdata, StartElementSelectsTheCursor) {
    CaptureRecord rec;
    rec.set_words(61, 1);
    Search s = from(60);
    s.element = 2;
    // The fill of -7 differs from any position used here, so it shows which entries were written:
    // element 3 gets the result, while the start in element 2 keeps its 60.
    const auto positions = run(rec, kChannel0High, s, -7);
    EXPECT_EQ(positions[3], 61);
    EXPECT_EQ(positions[2], 60);
    EXPECT_EQ(positions[0], -7);
    // An element outside the caller's table of 11 reads and writes nothing.
    for (const int8_t element : {-1, 11, 127}) {
        s.element = element;
        const auto untouched = run(rec, kChannel0High, s, -7);
        for (int32_t v : untouched)
            EXPECT_EQ(v, -7);
    }
}

// The search starts at 10 and the one marked sample is 20, so 20 means a match and 10 means none.
// Mode 1 captures D0-D15 and D32-D47, mode 2 D0-D7 and D32-D39, and with one board D32-D63 always
// match. In an unknown mode a wanted 0 matches the first position tested, 11.
TEST(SearchVdata, ChannelsTheModeDoesNotCaptureAlwaysMatch) {
    struct Case {
        const char *name;
        int mode;
        bool two_boards;
        uint64_t words;   // at sample 20, every other sample 0
        Pattern pattern;
        int32_t expected;
    };
    const uint64_t ch0 = 1, ch8 = 1 << 8, ch32 = uint64_t(1) << 32, ch40 = uint64_t(1) << 40;
    const Case cases[] = {
        {"one board, mode 0: board 2 bits have no effect", 0, false, ch0, want({{0, 1}, {40, 1}}), 20},
        {"two boards, mode 0: board 2 bits count", 0, true, ch0, want({{0, 1}, {40, 1}}), 10},
        {"two boards, mode 0: board 2 bits match", 0, true, ch0 | ch40, want({{0, 1}, {40, 1}}), 20},
        {"mode 1: D16-D31 always match", 1, true, ch8, want({{8, 1}, {20, 1}, {31, 0}}), 20},
        {"mode 1 two boards: D40 counts", 1, true, ch8, want({{8, 1}, {40, 1}}), 10},
        {"mode 1 one board: D40 has no effect", 1, false, ch8, want({{8, 1}, {40, 1}}), 20},
        {"mode 1: D48-D63 always match", 1, true, ch8, want({{8, 1}, {50, 1}}), 20},
        {"mode 2: D8-D31 always match", 2, true, ch0, want({{0, 1}, {8, 1}, {31, 1}}), 20},
        {"mode 2 two boards: D32 counts", 2, true, ch0, want({{0, 1}, {32, 1}}), 10},
        {"mode 2 two boards: D32 matches", 2, true, ch0 | ch32, want({{0, 1}, {32, 1}}), 20},
        {"mode 2 one board: D32 has no effect", 2, false, ch0, want({{0, 1}, {32, 1}}), 20},
        {"mode 2: D40-D63 always match", 2, true, ch0, want({{0, 1}, {40, 1}}), 20},
        {"unknown mode: every channel reads 0", 3, true, ch0, want({{0, 0}}), 11},
        {"unknown mode: a 1 never matches", 3, true, ch0, want({{0, 1}}), 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CaptureRecord rec(18, c.mode, c.two_boards);
        rec.set_words(20, c.words);
        EXPECT_EQ(found(rec, c.pattern, from(10)), c.expected);
    }
}

// Positions whose sample lies outside the record never match, even where a
// sample of 0 would; the guard pages make any read outside the record fault.
TEST(SearchVdata, PositionsOutsideTheRecordNeverMatch) {
    for (const int mode : {0, 2}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        CaptureRecord rec(15, mode);
        const int64_t end = rec.group_samples();
        // With every captured channel high inside the record, a search for a low channel 0 could
        // succeed only on a sample outside it.
        rec.set_words(0, end, ~uint64_t(0));
        const Pattern low = want({{0, 0}});
        for (const int32_t offset : {int32_t(end - 50), -50, INT32_MIN, INT32_MAX}) {
            Search s = from(60);
            s.offset = offset;
            EXPECT_EQ(found(rec, low, s), 60) << "offset " << offset;
            s.forward = false;
            EXPECT_EQ(found(rec, low, s), 60) << "offset " << offset;
        }
        Search s = from(60);
        s.offset = int32_t(end - 50);
        // Positions 0 to 49 lie inside the record. The scan passes 61 to 98 outside it, wraps and
        // matches at 0, so outside positions are skipped and do not end the search.
        EXPECT_EQ(found(rec, kChannel0High, s), 0);
        s = from(10, false);
        s.offset = -50;
        // Backward from 10, positions 9 to 0 are samples before the record; after the wrap,
        // position 99 is sample 49 and matches.
        EXPECT_EQ(found(rec, kChannel0High, s), 99);
        // With this length, offset plus position goes past the int32 range, so a 32-bit sum could
        // wrap to a wrong sample.
        s = from(10, true, INT32_MAX);
        s.offset = int32_t(end - 5);
        EXPECT_EQ(found(rec, low, s), 10);
    }
}

// The scan as the search is defined, one position at a time.
int32_t reference(CaptureRecord &rec, const Pattern &p, const Search &s) {
    // Collects the channels that must match whatever is asked: D16-D31 and D48-D63 in mode 1,
    // D8-D31 and D40-D63 in mode 2, and the upper 32 when la_ports[22] says there is no second
    // board.
    uint64_t forced = 0;
    if (rec.mode() == 1)
        forced = 0xFFFF0000FFFF0000ULL;
    if (rec.mode() == 2)
        forced = 0xFFFFFF00FFFFFF00ULL;
    if (rec.la_ports[22] == 0)
        forced |= 0xFFFFFFFF00000000ULL;
    const uint64_t mask = p.mask | forced, value = p.value | forced;
    auto matches = [&](int64_t x) {
        const int64_t sample = s.offset + x;
        if (sample < 0 || sample >= rec.group_samples())
            return false;
        uint64_t words = 0;
        for (int k = 0; k < 8; ++k)
            if (const int plane = fixture::word_plane(rec.mode(), k); plane >= 0)
                words |= uint64_t(rec.plane(plane)[sample]) << (8 * k);
        // A mask bit sets both sides to 1, so its channel cannot differ; the remaining channels
        // must equal the wanted level.
        return (words | mask) == (value | mask);
    };
    // last is both the highest position and the number of tests, so a length of 1 or 0 tests
    // nothing and returns the start.
    const int64_t step = s.forward ? 1 : -1, last = int64_t(s.length) - 1;
    int64_t x = int64_t(s.start) + step;
    for (int64_t t = 0; t < last; ++t, x += step) {
        // Wrapping comes before the test, which also brings a start outside the range back in: 500
        // with length 100 goes to 0 in either direction, and -5 goes to 99.
        if (x >= last)
            x = 0;
        else if (x < 0)
            x = last;
        if (matches(x))
            return int32_t(x);
    }
    return s.start;
}

TEST(SearchVdata, AgreesWithAPositionByPositionScan) {
    std::mt19937 rng(7090);
    for (const int mode : {0, 1, 2}) {
        for (const bool two : {false, true}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " two boards " << two);
            CaptureRecord rec(17, mode, two);
            const int64_t end = rec.group_samples();
            // Channel 0 high and 33 high match; background words keep channel
            // 0 low, near misses fail only on board 2.
            const Pattern p = want({{0, 1}, {5, 0}, {33, 1}});
            // Fills the first and the last 6000 samples, the stretches that the offsets below
            // reach, including the one 3000 before the end.
            for (int64_t base : {int64_t(0), end - 6000})
                for (int64_t sample = base; sample < base + 6000; ++sample) {
                    const uint64_t noise = (uint64_t(rng()) << 32 | rng()) & ~uint64_t(1) & ~uint64_t(1 << 5);
                    // About one sample in 400 is a full match and one in 400 a near miss with
                    // channel 33 low. With one board channel 33 is ignored, so the near misses
                    // match too.
                    const unsigned kind = rng() % 400;
                    rec.set_words(sample, kind == 0 ? noise | 1 | uint64_t(1) << 33
                                          : kind == 1 ? (noise | 1) & ~(uint64_t(1) << 33)
                                                      : noise);
                }
            for (int i = 0; i < 200; ++i) {
                Search s;
                s.length = int32_t(1 + rng() % 5000);
                const int32_t offsets[] = {0, 37, -100, int32_t(end - 3000)};
                s.offset = offsets[rng() % 4];
                // Covers both ends, positions outside the range and a random one inside it. For
                // length 1 the entry length - 2 is -1, a negative start.
                const int32_t starts[] = {0, s.length - 1, s.length - 2, -3, s.length + 10,
                                          int32_t(rng() % uint32_t(s.length)), 63, 64, 65};
                s.start = starts[rng() % 9];
                s.forward = rng() % 2;
                EXPECT_EQ(found(rec, p, s), reference(rec, p, s))
                    << "length " << s.length << " offset " << s.offset << " start " << s.start << " forward "
                    << s.forward;
            }
        }
    }
}

} // namespace
