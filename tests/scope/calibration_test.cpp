// Calibration through capture: when it runs, the offset trim converging on
// the simulated ADC, the correction tables, the summing reads and what a
// failed calibration leaves behind.
#include "scope_fixture.h"

#include <algorithm>
#include <cstring>

using namespace scopetest;
using scopesim::Config;

namespace {

// D of a correction table: (center - mid) / 502, rounded half away from 0.
int Shift(Records &r, int slot, int half, int phase) {
    const int e = cw::Sums + 6 * slot + 3 * half + phase, c = cw::Sums + 6 * slot + 3 * half + 2;
    const int64_t mid = (int64_t(r.w(e)) + r.w(e + 24) + r.w(e + 48)) / 3;
    const int64_t center = (int64_t(r.w(c)) + r.w(c + 24) + r.w(c + 48)) / 3;
    const int64_t diff = center - mid;
    int64_t d = diff / 502;
    if ((diff < 0 ? -diff : diff) % 502 > 251)
        d += diff < 0 ? -1 : 1;
    return int(d);
}

TEST_F(ScopeTest, FirstCaptureCalibratesAndTheTrimConverges) {
    use({.options = 0x1});
    find();
    // Mid-scale errors of slot 0: half 0 reads 6 and 4 high, half 1 3 and 5 low.
    int(&error)[4][2][2] = sim->adc().error;
    error[0][0][0] = 6;
    error[0][0][1] = 4;
    error[0][1][0] = -3;
    error[0][1][1] = -5;
    Capture c(r);
    c.start();
    EXPECT_EQ(r.e(st::CalMarker), 0x55);
    EXPECT_EQ(r.e(st::CalFlag), 0);
    // Each unit of correction moves a half by half an ADC step.
    EXPECT_EQ(r.w(cw::Correction), 10);
    EXPECT_EQ(r.w(cw::Correction + 8), -8);
    EXPECT_EQ(r.w(cw::Correction + 4), 10) << "copy after the trim";
    EXPECT_EQ(r.w(cw::Correction + 12), -8);
    for (int h = 0; h < 2; ++h) {
        const int mean = r.w(151 + 3 * h + 2) / 502; // averaged mid sums
        EXPECT_GE(mean, 126);
        EXPECT_LE(mean, 130);
    }
    for (int t = 0; t < 4; ++t) {
        const uint8_t *table = r.table(0, t / 2, t % 2);
        EXPECT_TRUE(std::is_sorted(table, table + 256));
        EXPECT_GE(*std::min_element(table, table + 256), 3);
        EXPECT_LE(*std::max_element(table, table + 256), 253);
        EXPECT_EQ(table[128], 128 + Shift(r, 0, t / 2, t % 2));
    }
    EXPECT_NE(Shift(r, 0, 0, 0), Shift(r, 0, 0, 1)) << "each phase has its own shift";
    // The calibration restored the front end the start asked for.
    EXPECT_EQ(sim->frontEnd(0), 0x412A);
}

TEST_F(ScopeTest, WithoutCorrectionTheTableIsTheIdentityClipped) {
    use({.options = 0x1});
    find();
    r.e(st::CorrectionEnable) = 0;
    Capture c(r);
    c.start();
    ASSERT_EQ(r.e(st::CalMarker), 0x55);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(r.table(0, 0, 0)[i], std::clamp(i, 3, 253)) << i;
    // A ramp 0..255 reads back through it.
    std::vector<uint8_t> ramp(2048, 255);
    for (int i = 0; i < 256; ++i)
        ramp[size_t(i)] = uint8_t(i);
    sim->setSignal(0, 0, ramp);
    ASSERT_EQ(c.settle(), 6);
    c.end();
    EXPECT_EQ(c.channel[0][0], 3);
    EXPECT_EQ(c.channel[0][1], 3);
    EXPECT_EQ(c.channel[0][100], 100);
    EXPECT_EQ(c.channel[0][600], 253);
}

struct WhenCase {
    const char *name;
    void (*change)(Capture &c, Records &r, scopesim::Clock &clock);
    bool calibrates;
};

const WhenCase kWhen[] = {
    {"nothing changed", [](Capture &, Records &, scopesim::Clock &) {}, false},
    {"fast timebase to fast timebase", [](Capture &c, Records &, scopesim::Clock &) { c.timebase = 5; }, false},
    {"timebase out of the fast range", [](Capture &c, Records &, scopesim::Clock &) { c.timebase = 8; }, true},
    {"volts/div", [](Capture &c, Records &, scopesim::Clock &) { c.volts[1] = 4; }, true},
    {"interleave", [](Capture &, Records &r, scopesim::Clock &) { r.e(st::Interleave) = 1; }, true},
    {"ten minutes", [](Capture &, Records &, scopesim::Clock &k) { k.advance(600000); }, true},
    {"request", [](Capture &, Records &r, scopesim::Clock &) { r.e(st::CalRequest) = 1; }, true},
};

TEST_F(ScopeTest, CalibrationRunsOnlyWhenDue) {
    for (const WhenCase &k : kWhen) {
        SCOPED_TRACE(k.name);
        r = Records{};
        find();
        Capture c(r);
        c.timebase = 0;
        c.start();
        ASSERT_EQ(r.e(st::CalMarker), 0x55);
        const int32_t last = r.w(cw::LastCalibration);
        k.change(c, r, clock);
        clock.advance(5);
        c.start();
        EXPECT_EQ(r.w(cw::LastCalibration) != last, k.calibrates);
        EXPECT_EQ(r.e(st::CalRequest), 0);
    }
    // With the inhibit set nothing calibrates, not even the first start.
    r = Records{};
    find();
    r.e(st::CalInhibit) = 1;
    sim->clearLog();
    Capture c(r);
    c.start();
    EXPECT_EQ(r.e(st::CalMarker), 0);
    EXPECT_EQ(sim->received().bulkBytes, 0) << "no calibration capture was read";
}

struct FailureCase {
    const char *name;
    void (*fault)(scopesim::Scope &sim);
};

TEST_F(ScopeTest, FailedCalibrationCaptureRestoresTheCorrections) {
    const FailureCase cases[] = {
        {"the instrument does not answer", [](scopesim::Scope &s) { s.setDeaf(true); }},
        {"the capture never completes", [](scopesim::Scope &s) { s.setSteering({1, 1, 1 << 30}); }},
    };
    for (const FailureCase &k : cases) {
        SCOPED_TRACE(k.name);
        use({.options = 0x1});
        r = Records{};
        find();
        sim->adc().error[0][0][0] = 6;
        Capture c(r);
        c.start();
        ASSERT_EQ(r.e(st::CalMarker), 0x55);
        const std::vector<int32_t> corrections(r.config.begin() + cw::Correction,
                                               r.config.begin() + cw::Correction + 16);
        const std::vector<uint8_t> tables(r.state.begin() + st::Tables, r.state.begin() + st::Tables + 4096);
        k.fault(*sim);
        r.e(st::CalRequest) = 1;
        c.start();
        EXPECT_NE(r.e(st::CalMarker), 0x55) << "the calibration is not done";
        EXPECT_EQ(r.e(st::CalFlag), 0);
        EXPECT_EQ(std::vector<int32_t>(r.config.begin() + cw::Correction, r.config.begin() + cw::Correction + 16),
                  corrections);
        EXPECT_EQ(std::vector<uint8_t>(r.state.begin() + st::Tables, r.state.begin() + st::Tables + 4096), tables);
    }
}

struct SumCase {
    const char *name;
    Config config;
    int first, end; // the bytes of the phase's 512 that are summed
};

TEST_F(ScopeTest, CalibrationReadsSumWithoutTheirFirstOrLastSamples) {
    const SumCase cases[] = {
        // Over USB the last 20 / 2 bytes are dropped, on a printer port the
        // first 20 positions (10 samples of the phase).
        {"USB", {.options = 0x1}, 0, 502},
        {"bidirectional port", {.usb = false, .portBase = 0x378, .ports = {0x378}, .options = 0x1}, 10, 512},
    };
    for (const SumCase &k : cases) {
        SCOPED_TRACE(k.name);
        use(k.config);
        r = Records{};
        find();
        std::vector<uint8_t> ramp(512);
        for (int j = 0; j < 512; ++j)
            ramp[size_t(j)] = uint8_t(j / 2);
        sim->setStream(0, 0, 0, ramp);
        Capture c(r);
        c.start();
        // The sums of the last calibration capture stay.
        int32_t expected = 0;
        for (int j = k.first; j < k.end; ++j)
            expected += ramp[size_t(j)];
        EXPECT_EQ(r.w(cw::Sums), expected);
    }
}

} // namespace
