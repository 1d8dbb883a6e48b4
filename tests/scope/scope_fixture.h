// The caller's side of the oscilloscope component: its two records, the 34
// capture arguments, and a test fixture with the simulated instrument and
// a driven tick.
#pragma once

#include "scope_sim.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace scopetest {

// ScopeState elements and ScopeConfig words the tests look at.
namespace st {
constexpr int Interface = 34, CalFlag = 65, CalMarker = 66, CalInhibit = 82, Passes = 101,
              DataRead = 104, RecordComplete = 105, DirectSelect = 106, ShadowX8 = 115,
              ShadowX9 = 119, PortKind = 32, ChannelMap = 157, Model = 176,
              CorrectionEnable = 1000, Interleave = 1001, TestMode = 1006, FoundAt = 1007,
              LinkKind = 1008, CalRequest = 1009, FixedCount = 1011, Tables = 1024,
              PassCounters = 5120, Crossings = 9216, CrossingCount = 9472;
constexpr uint32_t Buffers = 10240;
} // namespace st
namespace cw {
constexpr int DataPort = 28, PollDeadline = 36, LastCalibration = 37, Correction = 93,
              RecordStart = 111, OffsetDac0 = 113, OffsetDac1 = 117, LevelDac = 121, Sums = 127,
              Gain = 199, CrossingPositions = 209;
} // namespace cw

struct Records {
    std::vector<int32_t> config = std::vector<int32_t>(OUT7090_SCOPE_CONFIG_WORDS);
    std::vector<uint8_t> state = std::vector<uint8_t>(OUT7090_SCOPE_STATE_BYTES);

    int32_t &w(int word) { return config[size_t(word)]; }
    uint8_t &e(int element) { return state[size_t(element)]; }
    uint8_t *internal(int k) { return state.data() + st::Buffers + size_t(k) * OUT7090_SCOPE_BUFFER_BYTES; }
    uint8_t *table(int slot, int half, int phase) {
        return state.data() + st::Tables + 256 * (4 * slot + 2 * half + phase);
    }
    // Without a calibration the correction tables are whatever the records
    // hold; these map every byte to itself.
    void identityTables() {
        for (int t = 0; t < 16; ++t)
            for (int i = 0; i < 256; ++i)
                table(t / 4, (t / 2) % 2, t % 2)[i] = uint8_t(i);
    }
};

// The 34 arguments of capture, GetTrigStat and EndCapture, with settings
// that need no calibration tables to make sense.
struct Capture {
    explicit Capture(Records &records) : r(records) {
        for (auto &c : channel)
            c.assign(OUT7090_SCOPE_BUFFER_BYTES, 0);
        for (auto &l : logic)
            l.assign(OUT7090_SCOPE_BUFFER_BYTES, 0);
        volts.fill(3);
        vertical.fill(128);
        enables.fill(1);
    }

    Records &r;
    std::vector<uint8_t> channel[4];
    std::vector<uint8_t> logic[2];
    int32_t length = 1000;
    uint8_t counterMode = 0;
    uint8_t model = 28;
    std::array<uint8_t, 8> volts{};
    uint8_t timebase = 20;
    uint8_t source = 0;
    std::array<uint8_t, OUT7090_SCOPE_SOURCE_ENTRIES> slope{};
    uint8_t pattern[4] = {128, 0, 0, 0};
    uint8_t mask[4] = {};
    uint8_t dac[4] = {40, 40, 40, 40};
    std::array<uint8_t, 8> coupling{};
    std::array<uint8_t, 8> decade{};
    int32_t trigger = 100;
    std::array<int32_t, 8> vertical{};
    uint8_t deadline = 2;
    std::array<uint8_t, OUT7090_SCOPE_SOURCE_ENTRIES> enables{};
    std::array<int32_t, OUT7090_SCOPE_SOURCE_ENTRIES> offsets{};

    template <class F>
    auto call(F f) {
        return f(channel[0].data(), channel[1].data(), channel[2].data(), channel[3].data(),
                 logic[0].data(), logic[1].data(), length, counterMode, model, r.config.data(),
                 r.state.data(), volts.data(), timebase, source, slope.data(), pattern[0], mask[0],
                 pattern[1], mask[1], pattern[2], mask[2], pattern[3], mask[3], dac[0], dac[1],
                 dac[2], dac[3], coupling.data(), decade.data(), trigger, vertical.data(),
                 deadline, enables.data(), offsets.data());
    }
    void start() { call(::capture); }
    uint8_t poll() { return call(::GetTrigStat); }
    void end() { call(::EndCapture); }
    // Polls until the capture is complete (6), or an equivalent-time pass
    // was merged (8), or `limit` polls passed.
    uint8_t settle(int limit = 50) {
        uint8_t s = 0;
        for (int i = 0; i < limit && (s = poll()) != 6 && s != 8; ++i) {
        }
        return s;
    }
};

class ScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock.attach();
        use({});
    }

    // Replaces the instrument by one with `config`.
    void use(const scopesim::Config &config) {
        sim.reset();
        sim = std::make_unique<scopesim::Scope>(config);
        sim->attach();
    }

    // Finds the instrument; `platform` 2 = the NT family.
    uint8_t find(int32_t platform = 1) {
        uint8_t model = 0xEE;
        FindHardware(&model, r.config.data(), r.state.data(), platform);
        return model;
    }
    // Finds the instrument and leaves the calibration switched off, so that
    // a start programs only what the test looks at.
    uint8_t findUncalibrated(int32_t platform = 1) {
        const uint8_t model = find(platform);
        r.e(st::CalInhibit) = 1;
        return model;
    }
    // Fresh records, found and uncalibrated, with the caller's flags.
    void fresh(bool interleave = false, bool fixedCount = false) {
        r = Records{};
        findUncalibrated();
        r.e(st::Interleave) = interleave;
        r.e(st::FixedCount) = fixedCount;
    }
    scopesim::Clock clock;
    std::unique_ptr<scopesim::Scope> sim;
    Records r;
};

} // namespace scopetest
