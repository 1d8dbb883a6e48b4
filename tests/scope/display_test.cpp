// The oscilloscope's display and measurement exports against a recording
// surface (lines take the current pen; the surface applies the GDI rule
// that a line's end pixel is not drawn).
#include "fixture.h"
#include "scope_fixture.h"

#include <algorithm>
#include <numeric>

using fixture::RecordingSurface;
using Calls = std::vector<std::string>;

namespace {

// Px spells this same value as the text "#123456", so the colour and that string must change
// together or every expected pixel stops matching.
constexpr uint32_t kColour = 0x123456;

// Px, Mv and Ln build the exact text that RecordingSurface is expected to log, so comparing call
// lists checks coordinates, colour and drawing order at once.
std::string Px(int x, int y) { return "pixel " + std::to_string(x) + "," + std::to_string(y) + " #123456"; }
std::string Mv(int x, int y) { return "move " + std::to_string(x) + "," + std::to_string(y); }
std::string Ln(int x, int y) { return "line " + std::to_string(x) + "," + std::to_string(y); }

// rfind with position 0 can match only at the start of a call, so a prefix found later in the text
// is not counted.
size_t Count(const Calls &calls, const std::string &prefix) {
    return size_t(std::count_if(calls.begin(), calls.end(),
                                [&](const std::string &c) { return c.rfind(prefix, 0) == 0; }));
}

// At width 850 the expected total is 85 * 11 = 935 dots in horizontal rows plus 18 * 49 = 882 in
// vertical columns, 1817 in all. At width 0 the rows vanish and a single column of 49 dots at x 0
// remains.
TEST(ScopeDisplay, GridDots) {
    struct Case {
        int16_t width;
        size_t dots;
        std::string last;
    };
    for (const Case &k : {Case{0, 49, Px(0, 248)}, Case{850, 85 * 11 + 18 * 49, Px(850, 248)}}) {
        RecordingSurface rs;
        const out7090_surface s = rs.surface();
        Grid(&s, kColour, k.width);
        EXPECT_EQ(rs.calls.size(), k.dots) << "width " << k.width;
        EXPECT_EQ(Count(rs.calls, "pixel"), k.dots);
        EXPECT_EQ(rs.calls.back(), k.last);
    }
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    Grid(&s, kColour, 850);
    // The rows are drawn before the columns and run left to right: 85 dots from x 10 to x 850 at y
    // 3, after which dot 85 starts the next row at y 28.
    EXPECT_EQ(rs.calls[0], Px(10, 3));
    EXPECT_EQ(rs.calls[84], Px(850, 3));
    EXPECT_EQ(rs.calls[85], Px(10, 28));
}

// The work area is prefilled with 0xEE so that a test can tell bytes Drawzoom wrote from bytes it
// left alone.
struct ZoomResult {
    Calls calls;
    std::vector<uint8_t> work = std::vector<uint8_t>(OUT7090_SCOPE_WORK_BYTES, 0xEE);
};

ZoomResult Zoom(uint8_t channel, uint8_t zoom, const std::vector<uint8_t> &samples, int32_t shift, bool connect,
                int16_t width) {
    ZoomResult z;
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    // Entries 0 to 2 hold first-sample positions, and the tests below use zooms 3, 5 and 8 with
    // entries 0, 1 and 2 respectively. Entry 3 carries the sub-sample shift in pixels.
    const int32_t starts[4] = {1, 1, 1, shift};
    Drawzoom(channel, &s, samples.data(), z.work.data(), zoom, starts, 0, kColour, connect, width);
    z.calls = rs.calls;
    return z;
}

TEST(ScopeDisplay, DrawzoomOneToOne) {
    std::vector<uint8_t> samples(64);
    std::iota(samples.begin(), samples.end(), uint8_t(10));
    const ZoomResult z = Zoom(2, 5, samples, 0, true, 4);
    // Samples from starts[1] = 1: 11, 12, 13, 14 and one more for the joins.
    const Calls expected = {Px(0, 11), Px(1, 12), Px(2, 13), Px(3, 14), Mv(1, 11), Ln(1, 12),
                            Mv(2, 12), Ln(2, 13), Mv(3, 13), Ln(3, 14), Mv(4, 14), Ln(4, 15)};
    EXPECT_EQ(z.calls, expected);
    // Each channel's row takes 2000 bytes of the work area, so channel 2 starts at 4000. Width 4
    // fills five bytes, 4000 to 4004, because the last join needs the sample after the last
    // column.
    EXPECT_EQ(z.work[4000], 11) << "channel 2's work row";
    EXPECT_EQ(z.work[4004], 15);
    EXPECT_EQ(z.work[4005], 0xEE);
    EXPECT_EQ(Count(Zoom(2, 5, samples, 0, false, 4).calls, "line"), 0u);
}

TEST(ScopeDisplay, DrawzoomInInterpolatesBetweenSamples) {
    // Five pixels per sample; samples from starts[0] = 1, the one before too.
    const std::vector<uint8_t> samples = {0, 10, 20, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40};
    // With samples[1] = 10 and samples[2] = 20, five pixels per sample give steps of 2. The row
    // begins with the sample before the start, 0 2 4 6 8, which puts the value 10 at row[5].
    const ZoomResult z = Zoom(0, 3, samples, 0, false, 6);
    // Column x shows row[x + 5]: the sample and its interpolations.
    EXPECT_EQ(z.calls, (Calls{Px(0, 10), Px(1, 12), Px(2, 14), Px(3, 16), Px(4, 18), Px(5, 20)}));
    // A sub-sample shift of 2 pixels moves the trace right.
    const ZoomResult shifted = Zoom(0, 3, samples, 2, true, 3);
    // Shifted by 2, column x shows row[x + 3], so the trace starts with the interpolated 6 and 8
    // before reaching the sample 10. The third join reads one value further, 12.
    EXPECT_EQ(shifted.calls, (Calls{Px(0, 6), Px(1, 8), Px(2, 10), Mv(1, 6), Ln(1, 8), Mv(2, 8), Ln(2, 10),
                                    Mv(3, 10), Ln(3, 12)}));
}

TEST(ScopeDisplay, DrawzoomOutDrawsEachColumnsRange) {
    // Ten samples per pixel from starts[2] = 1.
    std::vector<uint8_t> samples(1 + 40, 100);
    samples[1 + 3] = 90;   // column 0: 90..100
    samples[1 + 15] = 104; // column 1: 100..104
    // Column 0 covers samples 1 to 10 and column 1 samples 11 to 20. The second join also needs
    // the range of column 2, samples 21 to 30, so the input must extend past the visible width.
    const ZoomResult z = Zoom(3, 8, samples, 0, true, 2);
    Calls expected;
    for (int y = 90; y <= 100; ++y)
        expected.push_back(Px(0, y));
    for (int y = 100; y <= 104; ++y)
        expected.push_back(Px(1, y));
    // Where the previous column's minimum is not below the current one, the
    // join runs from the previous maximum to the current minimum.
    for (const auto &c : {Mv(1, 100), Ln(1, 100), Mv(2, 104), Ln(2, 100)})
        expected.push_back(c);
    EXPECT_EQ(z.calls, expected);
    // Channel 3's minima start at 3 * 2000 = 6000. The maxima have a separate row from 8000, where
    // byte 8001 belongs to column 1.
    EXPECT_EQ(z.work[6000], 90);
    EXPECT_EQ(z.work[8001], 104) << "maxima row";
}

TEST(ScopeDisplay, DrawzoomAndDrawXYRejectChannelsAndZoomsWithoutRows) {
    const std::vector<uint8_t> samples(4096, 7);
    EXPECT_TRUE(Zoom(4, 5, samples, 0, true, 10).calls.empty());
    EXPECT_TRUE(Zoom(0, 13, samples, 0, true, 10).calls.empty());
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    const std::vector<uint8_t> work(OUT7090_SCOPE_WORK_BYTES);
    const int32_t positions[4] = {};
    // The first channel of the pair is valid and the second is not. One bad channel must suppress
    // the whole plot, including the initial move.
    const uint8_t pair[2] = {1, 4};
    DrawXY(&s, pair, work.data(), positions, kColour);
    EXPECT_TRUE(rs.calls.empty());
}

TEST(ScopeDisplay, DrawXYPlotsAndJoinsPoints) {
    std::vector<uint8_t> work(OUT7090_SCOPE_WORK_BYTES);
    for (int i = 0; i < 512; ++i) {
        work[size_t(2000 * 1 + i)] = uint8_t(i % 200); // x channel 1
        work[size_t(2000 * 3 + i)] = uint8_t(50);       // y channel 3
    }
    // The set bit above the low 16 must be dropped, leaving a position of 10. Otherwise every x
    // would be displaced by 65536.
    const int32_t positions[4] = {0, 0x10000 | 10, 0, 20}; // low 16 bits used
    const uint8_t pair[2] = {1, 3};
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    DrawXY(&s, pair, work.data(), positions, kColour);
    // One initial move is followed by a pixel and a line for each of the 512 points. For point 0,
    // x is 10 - 0 + 128 = 138 and y is 50 - 20 + 128 = 158; point 1 has X = 1 and lands at 137.
    ASSERT_EQ(rs.calls.size(), 1u + 2 * 512);
    // Point i at (10 - X[i] + 128, Y[i] - 20 + 128); point 0 joins itself.
    EXPECT_EQ(rs.calls[0], Mv(138, 158));
    EXPECT_EQ(rs.calls[1], Px(138, 158));
    EXPECT_EQ(rs.calls[2], Ln(138, 158));
    EXPECT_EQ(rs.calls[3], Px(137, 158));
    EXPECT_EQ(rs.calls[4], Ln(137, 158));
}

TEST(ScopeDisplay, FilterRunsOverItsOwnOutput) {
    std::vector<uint8_t> a = {0, 0, 4, 0, 0, 0}, b(6, 9), c = a, d = a;
    Filter(a.data(), b.data(), c.data(), d.data(), 4, 28);
    // The numbers fit weights 1, 2, 1 divided by 4 with truncation: (0 + 0 + 4) / 4 = 1, then (1 +
    // 8 + 0) / 4 = 2, then (2 + 0 + 0) / 4 = 0. Index 3 shows the in-place order, since the
    // unfiltered 4 as left neighbour would give 1 there.
    EXPECT_EQ(a, (std::vector<uint8_t>{0, 1, 2, 0, 0, 0}));
    EXPECT_EQ(b, std::vector<uint8_t>(6, 9));
    EXPECT_EQ(c, (std::vector<uint8_t>{0, 0, 4, 0, 0, 0})) << "two-channel model";
    Filter(a.data(), b.data(), c.data(), d.data(), 4, 29);
    EXPECT_EQ(c, (std::vector<uint8_t>{0, 1, 2, 0, 0, 0})) << "four-channel model";
    std::vector<uint8_t> e = {0, 0, 4, 0};
    // With a count of 0 the samples stay as they are and the null rows must not be accessed.
    Filter(e.data(), nullptr, nullptr, nullptr, 0, 28);
    EXPECT_EQ(e, (std::vector<uint8_t>{0, 0, 4, 0}));
}

TEST(ScopeDisplay, LinedrawJoinsOnlyRealGaps) {
    std::vector<uint8_t> row(900, 100);
    row[11] = 101;           // a step of 1: no line
    row[20] = 120;           // 100 -> 120 at x 19, 120 -> 100 at x 20
    row[30] = 2;             // 2 draws nothing; 100 -> 2 at x 29 does
    row[40] = 254;           // 254 draws nothing
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    // The values 2 and 254 suppress a join only when they are its starting value; as an end value
    // they are still drawn to. A join towards a larger y starts one pixel on, so 100 to 120 moves
    // to 101, while 120 to 100 starts at 120 itself. Each join lies at x + 1.
    linedraw(&s, row.data() + 5, 5);
    // Row offset 5 from row + 5: column x compares row[10 + x] and row[11 + x].
    EXPECT_EQ(rs.calls, (Calls{Mv(10, 101), Ln(10, 120), Mv(11, 120), Ln(11, 100), Mv(20, 100), Ln(20, 2),
                               Mv(30, 101), Ln(30, 254)}));
}

TEST(ScopeDisplay, LinedrawlogicStepTrace) {
    std::vector<uint8_t> row(900, 12);
    RecordingSurface flat;
    const out7090_surface s1 = flat.surface();
    // The first argument is added to every row value, 100 + 12 = 112, and an unchanged level is
    // drawn as one long line.
    linedrawlogic(100, &s1, row.data(), 0);
    EXPECT_EQ(flat.calls, (Calls{Mv(1, 112), Ln(851, 112)}));

    // The level changes between row[9] and row[10], so the trace runs flat to x 10, drops
    // vertically from 112 to 100 there and continues flat to 851.
    std::fill(row.begin() + 10, row.end(), 0);
    RecordingSurface step;
    const out7090_surface s2 = step.surface();
    linedrawlogic(100, &s2, row.data(), 0);
    EXPECT_EQ(step.calls, (Calls{Mv(1, 112), Ln(10, 112), Ln(10, 100), Ln(851, 100)}));
}

TEST(ScopeDisplay, SetPixeltestOneDotPerColumn) {
    std::vector<uint8_t> row(900);
    std::iota(row.begin(), row.end(), uint8_t(0));
    RecordingSurface rs;
    const out7090_surface s = rs.surface();
    SetPixeltest(&s, row.data(), 3, kColour);
    ASSERT_EQ(rs.calls.size(), 851u);
    EXPECT_EQ(rs.calls[0], Px(0, 3));
    // The byte row wraps at 256, so column 850 with offset 3 reads 853 - 768 = 85.
    EXPECT_EQ(rs.calls[850], Px(850, uint8_t(853)));
}

TEST(ScopeDisplay, Buffer2displayCopiesChannelsAndLogicLines) {
    std::vector<uint8_t> rows[4], l1(2000, 0x01), l2(2000, 0x80);
    for (int i = 0; i < 4; ++i)
        rows[i].assign(2000, uint8_t(10 + i));
    const int32_t start = 100;
    // Model 28 must leave channels 2 and 3 and the second logic group untouched, while model 43
    // fills them. The 0xEE prefill makes the difference visible.
    for (const uint8_t model : {uint8_t(28), uint8_t(43)}) {
        std::vector<uint8_t> display(OUT7090_SCOPE_DISPLAY_BYTES, 0xEE);
        buffer2display(5, model, rows[0].data(), rows[1].data(), rows[2].data(), rows[3].data(), l1.data(),
                       l2.data(), display.data(), &start);
        const bool four = model == 43;
        EXPECT_EQ(display[0], 10);
        EXPECT_EQ(display[1024 + 850], 11);
        // Channel rows are 1024 bytes apart but only columns 0 to 850 are written, so byte 851
        // keeps its prefill.
        EXPECT_EQ(display[851], 0xEE);
        EXPECT_EQ(display[2048], four ? 12 : 0xEE);
        EXPECT_EQ(display[3072 + 850], four ? 13 : 0xEE);
        EXPECT_EQ(display[8192], 0) << "line 0 of logic 1 is high";
        EXPECT_EQ(display[8192 + 1024], 12) << "line 1 is low";
        EXPECT_EQ(display[16384 + 7 * 1024], four ? 0 : 0xEE);
        EXPECT_EQ(display[16384], four ? 12 : 0xEE);
    }
}

// One period is 10 + 3 + 6 + 3 = 22 samples, so the row holds 66. Levels are reported as 255 minus
// the sample value, which turns the minimum 50 into 205 and the maximum 200 into 55.
TEST(ScopeDisplay, TestAdMeasuresLevelsPhasesAndTransitions) {
    // Three periods: 200 for 10, falling 160 120 80, 50 for 6, rising 90 130 170.
    std::vector<uint8_t> row;
    for (int p = 0; p < 3; ++p) {
        row.insert(row.end(), 10, 200);
        row.insert(row.end(), {160, 120, 80});
        row.insert(row.end(), 6, 50);
        row.insert(row.end(), {90, 130, 170});
    }
    int16_t rec[13];
    // The value -99 marks fields that TestAd does not write.
    std::fill(std::begin(rec), std::end(rec), int16_t(-99));
    TestAd(row.data(), 0, 100, 128, rec, int32_t(row.size()));
    const int sum = std::accumulate(row.begin(), row.end(), 0);
    EXPECT_EQ(rec[0], 255 - 50);
    EXPECT_EQ(rec[1], 255 - 200);
    EXPECT_EQ(rec[2], 255 - sum / 66);
    EXPECT_EQ(rec[3], 150);
    // This is the midpoint of the extremes, (200 + 50) / 2 = 125, and unlike the first three
    // fields it is not subtracted from 255.
    EXPECT_EQ(rec[12], 125);
    int deviation = 0;
    for (uint8_t v : row)
        deviation += std::abs(v - 100);
    EXPECT_EQ(rec[4], deviation / 66);
    // The row starts inside a high phase, which is skipped. Counting begins at index 11 with the
    // first low sample, 120, and the low and high phases add up to the period, 9 + 13 = 22.
    EXPECT_EQ(rec[8], 9) << "low phase: 120 80 50x6 90";
    EXPECT_EQ(rec[9], 13) << "high phase: 130 170 200x10 160";
    EXPECT_EQ(rec[10], 22);
    int period = 0;
    // The same 22 samples, indexes 11 to 32, supply the deviation over one period: 1510 / 22
    // truncates to 68.
    for (int i = 11; i < 33; ++i)
        period += std::abs(row[size_t(i)] - 100);
    EXPECT_EQ(rec[5], period / 22);
    // The limits lie a tenth of the peak-to-peak value inside the extremes: 50 + 15 = 65 and 200 -
    // 15 = 185. The samples 160, 120 and 80 fall between them, which makes 3.
    EXPECT_EQ(rec[6], 3) << "fall from below 185 to below 65";
    EXPECT_EQ(rec[7], 3) << "rise from above 65 to above 185";
    EXPECT_EQ(rec[11], -99);
}

TEST(ScopeDisplay, TestAdEdgeCases) {
    int16_t rec[13];
    // Equal samples: peak-to-peak 0, the phase and transition fields stay.
    std::fill(std::begin(rec), std::end(rec), int16_t(-99));
    const std::vector<uint8_t> flat(50, 77);
    TestAd(flat.data(), 0, 0, 128, rec, 50);
    EXPECT_EQ(rec[3], 0);
    for (int i = 5; i <= 11; ++i)
        EXPECT_EQ(rec[i], -99) << i;
    // A phase that runs to the end counts 0; a transition that does is -1.
    std::vector<uint8_t> once(20, 200);
    // The signal drops once and never rises again, so no phase completes and the period is 0. With
    // no period to average over, rec[5] becomes -1. The fall has no samples between the levels and
    // counts 0, while the missing rise gives -1.
    std::fill(once.begin() + 10, once.end(), 50);
    TestAd(once.data(), 0, 0, 128, rec, 20);
    EXPECT_EQ(rec[8], 0);
    EXPECT_EQ(rec[9], 0);
    EXPECT_EQ(rec[10], 0);
    EXPECT_EQ(rec[5], -1);
    EXPECT_EQ(rec[6], 0);
    EXPECT_EQ(rec[7], -1);
    // No samples: nothing is measured or written.
    std::fill(std::begin(rec), std::end(rec), int16_t(-99));
    for (const int32_t n : {0, -5})
        TestAd(flat.data(), 0, 0, 128, rec, n);
    for (int16_t v : rec)
        EXPECT_EQ(v, -99);
}

} // namespace
