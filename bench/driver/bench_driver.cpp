// Read-out of the largest record (8 MB of samples) from the simulated
// instrument into the capture memory, timed side by side with a plain memcpy
// of the same bytes in every iteration.
#include "la7090_sim.h"
#include "la7090dll.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kGroupBytes = 1048575; // full depth of a 1 GHz board, less sample 0
constexpr size_t kSampleBytes = size_t(8) * kGroupBytes;
constexpr size_t kPlaneStride = 1049600;
constexpr int kPlanesPerRecord = 16;

using Clock = std::chrono::steady_clock;

double secondsOf(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// Two 1 GHz boards in channel mode `mode`: mode 0 stores 1 Mega samples of
// 64 channels, mode 2 4 Mega samples of 16 channels; both move 8 MB.
void ReadOutLargestRecordVersusMemcpy(benchmark::State &state)
{
    const uint8_t mode = uint8_t(state.range(0));
    la7090sim::Instrument sim({.typeCode = la7090sim::kType1GHz4M, .twoUnits = true});
    sim.attach();
    sim.setLogging(false);
    std::array<int16_t, 1101> devpara{};
    std::array<uint8_t, 1101> laports{};
    if (FindBoard1(0x3BC, devpara.data(), laports.data(), 0, nullptr, 0, 2) != 3) {
        state.SkipWithError("simulated board not found");
        return;
    }
    laports[25] = mode;
    for (int unit = 0; unit < 2; ++unit)
        for (int group = 0; group < 4; ++group)
            sim.setMemory(unit, group,
                          std::vector<uint8_t>(kGroupBytes, uint8_t(unit * 4 + group)));

    std::vector<uint8_t> record(kPlanesPerRecord * kPlaneStride, 0);
    std::vector<uint8_t> source(kSampleBytes, 0x5A);
    std::vector<uint8_t> copy(kSampleBytes, 0);
    std::vector<uint8_t> patterns(523 * 71, 'X');
    std::array<int32_t, 523> trigseq{};
    const int32_t reqlen[4] = {4194304, 4194304, 4194304, 4194304};
    int32_t endout[4] = {};

    double readoutSeconds = 0;
    double memcpySeconds = 0;
    for (auto _ : state) {
        auto started = Clock::now();
        std::memcpy(copy.data(), source.data(), kSampleBytes);
        benchmark::ClobberMemory();
        memcpySeconds += secondsOf(started);

        started = Clock::now();
        EndCapture1(record.data(), nullptr, nullptr, nullptr, 0, 1, 0, devpara.data(),
                    laports.data(), 0, nullptr, 4, 1, 0, 3, 4, 0, reqlen, trigseq.data(),
                    patterns.data(), 1000, 0, 0, 1, endout, 0);
        benchmark::ClobberMemory();
        const double elapsed = secondsOf(started);
        readoutSeconds += elapsed;
        state.SetIterationTime(elapsed);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kSampleBytes));
    state.counters["memcpy_ms"] = 1000 * memcpySeconds / double(state.iterations());
    state.counters["x_memcpy"] = readoutSeconds / memcpySeconds;
    benchmark::DoNotOptimize(copy.data());
    benchmark::DoNotOptimize(record.data());
}

BENCHMARK(ReadOutLargestRecordVersusMemcpy)
    ->ArgName("chmode")
    ->Arg(0)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
