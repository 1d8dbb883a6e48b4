// out7090 speeds, each entry point beside its baseline in the same run:
//   DrawLa channel and bus rows at every zoom step
//                                             vs memchr over the samples the row reads
//                                                (a bus row's are strided)
//   SearchVdata over the largest record       vs one memchr pass over the same bytes
//   vc_savedata / vc_loaddata, largest record vs plain write / read of the same bytes
//   statedraw with 30 USER groups             (goal: under 1 ms)
// Goal: a channel row at any zoom step within 1.5 x the row at 200 samples
// per pixel.
#include "out7090.h"

#include "common/zoom_steps.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr uint8_t kBoardClass = 19;             // 1 GHz, planes of 1025 blocks
constexpr int64_t kStride = 1025 * 1024;
constexpr int kColumns = 1900;
constexpr int kSamplesPerPixel = 200;          // the widest zoom step
constexpr uint8_t kAbsent = 0xAB;              // never in the sample data

// One record of the largest capture memory, filled with real bytes (not
// the zero page) that never hold kAbsent.
struct Record {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(16 * kStride));
    std::array<uint8_t, 1101> la_ports{};
    uint8_t board_class = kBoardClass;

    Record(int mode = 0) {
        la_ports[25] = uint8_t(mode);
        la_ports[22] = 4;
        la_ports[23] = 128;
        // Planes 0-7 hold every channel of every mode: each plane byte keeps
        // a value for a run of 600 to 1600 samples, then takes another.
        uint32_t seed = 7090;
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        for (int p = 0; p < 8; ++p) {
            uint8_t *plane = bytes.data() + p * kStride;
            for (int64_t s = 0; s < kStride;) {
                const int64_t run = std::min<int64_t>(600 + next() % 1000, kStride - s);
                uint8_t b = uint8_t(next() >> 24);
                if (b == kAbsent)
                    b = 0;
                std::memset(plane + s, b, size_t(run));
                s += run;
            }
        }
    }
    const uint8_t *plane(int p) const { return bytes.data() + p * kStride; }
};

Record &record(int mode = 0) {
    static Record r0(0), r1(1), r2(2);
    return mode == 0 ? r0 : mode == 1 ? r1 : r2;
}

struct Tables {
    std::array<int32_t, 30> base{}, msb{};
    std::array<int32_t, 32 * 30> ch{};
    std::vector<uint8_t> user_word_bits = std::vector<uint8_t>(24 * 256 * 4, 255);
    std::vector<uint8_t> mnemonic_text = std::vector<uint8_t>(8193, ' ');
    std::vector<uint8_t> state_val = std::vector<uint8_t>(4 * 30 * 31);
    std::vector<uint8_t> state_bits = std::vector<uint8_t>(32 * 30 * 31);
    std::vector<int32_t> state_sym = std::vector<int32_t>(30 * 30);

    Tables() {
        for (int g = 0; g < 30; ++g) {
            msb[size_t(g)] = 31;
            for (int b = 0; b < 32; ++b)
                ch[size_t(b + 32 * g)] = (b + 7 * g) % 64;
        }
    }
};

// Surfaces that do nothing, so the row's own work is what is timed, and one
// that counts the calls of a row.
struct NullSurface {
    static void move_to(void *, int32_t, int32_t) {}
    static void line_to(void *, int32_t, int32_t) {}
    static void set_pixel(void *, int32_t, int32_t, uint32_t) {}
    static void text_out(void *, int32_t, int32_t, const char *, int32_t) {}
    out7090_surface surface() { return {this, move_to, line_to, set_pixel, text_out}; }
};

struct CountingSurface {
    long calls = 0;
    static void move_to(void *c, int32_t, int32_t) { ++static_cast<CountingSurface *>(c)->calls; }
    static void line_to(void *c, int32_t, int32_t) { ++static_cast<CountingSurface *>(c)->calls; }
    static void set_pixel(void *c, int32_t, int32_t, uint32_t) { ++static_cast<CountingSurface *>(c)->calls; }
    static void text_out(void *c, int32_t, int32_t, const char *, int32_t) {
        ++static_cast<CountingSurface *>(c)->calls;
    }
    out7090_surface surface() { return {this, move_to, line_to, set_pixel, text_out}; }
};

constexpr int32_t kFirst = 100000;

// Rows are drawn from record 0 in channel mode 0 (planes of 1 Mega samples)
// and timed twice: "stream 0" draws the same row again and again, so its
// samples stay in the core's cache; "stream 1" moves through 16 rows (eight
// planes, two spans each) of the 8 MB record, as a redraw of many rows does,
// so the samples come from the shared cache.
struct RowPlace {
    int plane;
    int32_t first;
};

RowPlace row_place(int64_t stream, int64_t i, int plane) {
    if (stream == 0)
        return {plane, kFirst};
    return {int(i % 8), int32_t(kFirst + (i / 8 % 2) * (kColumns * kSamplesPerPixel + 4096))};
}

void draw_row(benchmark::State &state, uint8_t row_code, int plane, int zoom, int64_t stream) {
    const Record &rec = record();
    Tables t;
    int32_t adjaddr[51] = {};
    auto draw = [&](const out7090_surface &s, RowPlace at) {
        DrawLa(&s, rec.plane(at.plane), at.first, 3, uint8_t(zoom), adjaddr, 2, 0xFFFFFF, kColumns, 0, 0,
               &rec.board_class, nullptr, nullptr, t.user_word_bits.data(), nullptr, nullptr, t.base.data(),
               t.msb.data(), t.ch.data(), nullptr, nullptr, &row_code, t.mnemonic_text.data(), rec.plane(0),
               rec.plane(1), rec.plane(2), &rec.board_class, rec.la_ports.data());
    };
    NullSurface null;
    const out7090_surface quiet = null.surface();
    int64_t i = 0;
    for (auto _ : state)
        draw(quiet, row_place(stream, i++, plane));
    CountingSurface counter;
    draw(counter.surface(), row_place(stream, 0, plane));
    state.counters["calls_per_row"] = double(counter.calls);
}

// Channel 21 (plane 2, bit 5).
void BM_DrawLa_ChannelRow(benchmark::State &state) {
    const int zoom = int(state.range(0));
    draw_row(state, 30 + 21, 2, zoom, state.range(1));
    state.SetBytesProcessed(state.iterations() * zoom::channelRowSamples(zoom, kColumns));
}

void BM_Memchr_ChannelRowBytes(benchmark::State &state) {
    const Record &rec = record();
    const int64_t bytes = zoom::channelRowSamples(int(state.range(0)), kColumns);
    int64_t i = 0;
    for (auto _ : state) {
        const RowPlace at = row_place(state.range(1), i++, 2);
        benchmark::DoNotOptimize(std::memchr(rec.plane(at.plane) + at.first - 1, kAbsent, size_t(bytes)));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

// Bus 0: 32 bits on channels 0-31, so four planes of samples.
constexpr int kBusPlanes = 4;

void BM_DrawLa_BusRow(benchmark::State &state) {
    const int zoom = int(state.range(0));
    draw_row(state, 0, 0, zoom, 0);
    state.SetBytesProcessed(state.iterations() * zoom::busRowSteps(zoom, kColumns) * kBusPlanes);
}

// The samples the bus row reads: one per step on each of its four planes,
// 1 to 200 bytes apart.
void BM_Memchr_BusRowSpan(benchmark::State &state) {
    const Record &rec = record();
    const int zoom = int(state.range(0));
    const int64_t steps = zoom::busRowSteps(zoom, kColumns), stride = zoom::busRowStride(zoom);
    for (auto _ : state)
        for (int p = 0; p < kBusPlanes; ++p)
            benchmark::DoNotOptimize(zoom::stridedMemchr(rec.plane(p) + kFirst - 1, stride, steps, kAbsent));
    state.SetBytesProcessed(state.iterations() * steps * kBusPlanes);
}

// Largest record of each channel mode with two boards: 1, 2 or 4 Mega
// samples on 8, 4 or 2 planes; the pattern matches nowhere and every plane
// takes part.
int32_t record_length(int mode) { return int32_t((int64_t(1024) * 1024 << mode) - 32); }
int planes_of(int mode) { return 8 >> mode; }

void BM_SearchVdata(benchmark::State &state) {
    const int mode = int(state.range(0));
    const Record &rec = record(mode);
    int32_t data[11] = {};
    data[0] = 0xAB;                     // channels 0-7 = 0xAB: never in the data
    data[4] = 0;
    for (int q = 1; q < 4; ++q)
        data[4 + q] = 0;                // every other channel compared as 0
    const int32_t length = record_length(mode);
    const int32_t offset = 16;
    for (auto _ : state) {
        int32_t positions[11] = {};
        SearchVdata(rec.plane(0), nullptr, nullptr, nullptr, data, 0, 0, &offset, positions, length,
                    &rec.board_class, rec.la_ports.data());
        benchmark::DoNotOptimize(positions[3]);
        if (positions[3] != 0)
            state.SkipWithError("unexpected match");
    }
    state.SetBytesProcessed(state.iterations() * int64_t(length) * planes_of(mode));
}

void BM_Memchr_SearchBytes(benchmark::State &state) {
    const int mode = int(state.range(0));
    const Record &rec = record(mode);
    const int32_t length = record_length(mode);
    const int step = 1 << mode;
    for (auto _ : state)
        for (int p = 0; p < 8; p += step)
            benchmark::DoNotOptimize(std::memchr(rec.plane(p) + 16, kAbsent, size_t(length)));
    state.SetBytesProcessed(state.iterations() * int64_t(length) * planes_of(mode));
}

std::string temp_file(const char *name) {
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/" + name + "-" + std::to_string(getpid()) + ".qvd";
}

// Mode 0 with two boards: eight blocks of 1 Mega - 32 samples.
constexpr int kFileBlocks = 8;
const int32_t kFileLength = record_length(0);

void BM_vc_savedata(benchmark::State &state) {
    const Record &rec = record();
    const std::string file = temp_file("bench-save");
    for (auto _ : state)
        vc_savedata(rec.plane(0), kFileLength, file.c_str(), &rec.board_class, rec.la_ports.data(), 1);
    unlink(file.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(kFileLength) * kFileBlocks);
}

void BM_PlainWrite(benchmark::State &state) {
    const std::vector<uint8_t> bytes(size_t(kFileLength) * kFileBlocks, 0x5A);
    const std::string file = temp_file("bench-write");
    for (auto _ : state) {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    unlink(file.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

void BM_vc_loaddata(benchmark::State &state) {
    const Record &rec = record();
    const std::string file = temp_file("bench-load");
    vc_savedata(rec.plane(0), kFileLength, file.c_str(), &rec.board_class, rec.la_ports.data(), 1);
    std::vector<uint8_t> dest(size_t(16 * kStride));
    for (auto _ : state)
        for (int k = 0; k < kFileBlocks; ++k)   // one call per block, as the program loads
            vc_loaddata(dest.data() + k * kStride, kFileLength, file.c_str(), k);
    benchmark::DoNotOptimize(dest.data());
    unlink(file.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(kFileLength) * kFileBlocks);
}

void BM_PlainRead(benchmark::State &state) {
    std::vector<uint8_t> bytes(size_t(kFileLength) * kFileBlocks, 0x5A);
    const std::string file = temp_file("bench-read");
    {
        const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    for (auto _ : state) {
        const int fd = open(file.c_str(), O_RDONLY);
        benchmark::DoNotOptimize(read(fd, bytes.data(), bytes.size()));
        close(fd);
    }
    unlink(file.c_str());
    state.SetBytesProcessed(state.iterations() * int64_t(bytes.size()));
}

// Every group in USER format; every code of every table cares about all 24
// bits and differs from the data only in bit 23, so each of the 900 values
// tries all 256 codes.
void BM_statedraw_30UserGroups(benchmark::State &state) {
    const Record &rec = record();
    Tables t;
    for (int g = 0; g < 30; ++g)
        t.base[size_t(g)] = 4 + g % 4;
    for (size_t i = 0; i < t.user_word_bits.size(); ++i)
        t.user_word_bits[i] = i % 24 == 23 ? 49 : 48;
    // The listed positions hold 0 on every channel.
    for (int p = 0; p < 8; ++p)
        std::memset(record().bytes.data() + p * kStride + 5000, 0, 64);
    for (auto _ : state) {
        statedraw(&rec.board_class, 5000, nullptr, nullptr, t.user_word_bits.data(), t.state_sym.data(), nullptr,
                  t.base.data(), t.msb.data(), t.ch.data(), t.state_val.data(), t.state_bits.data(), rec.plane(0),
                  rec.plane(1), rec.plane(2), &rec.board_class, rec.la_ports.data());
        benchmark::DoNotOptimize(t.state_sym.data());
    }
    if (t.state_sym[0] != 1000)
        state.SkipWithError("a code matched");
}

BENCHMARK(BM_DrawLa_ChannelRow)->ArgNames({"zoom", "stream"})->ArgsProduct({zoom::everyStep(), {0, 1}});
BENCHMARK(BM_Memchr_ChannelRowBytes)->ArgNames({"zoom", "stream"})->ArgsProduct({zoom::everyStep(), {0, 1}});
BENCHMARK(BM_DrawLa_BusRow)->ArgName("zoom")->DenseRange(0, zoom::Steps - 1);
BENCHMARK(BM_Memchr_BusRowSpan)->ArgName("zoom")->DenseRange(0, zoom::Steps - 1);
BENCHMARK(BM_SearchVdata)->ArgName("mode")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memchr_SearchBytes)->ArgName("mode")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_vc_savedata)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_vc_loaddata)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_statedraw_30UserGroups)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
