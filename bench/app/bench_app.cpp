// The start-up to the shown main window, with two, four and ten capture
// records, next to what filling the capture memory of ten records would cost
// (the baseline the start-up avoids: its capture memory stays untouched until
// a capture or the demonstration pattern writes it). Reported beside the
// times: the growth of the resident memory during one start-up, and the size
// of the capture memory it dimensioned and how much of it is in memory.

#include "display/form1.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/startup.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

// The pages of [data, data + size) that are in memory, in kilobytes.
double residentKilobytes(const void* data, std::size_t size) {
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const std::size_t length = reinterpret_cast<std::uintptr_t>(data) + size - start;
  std::vector<unsigned char> pages((length + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(start), length, pages.data()) != 0) return -1;
  const auto resident = std::count_if(pages.begin(), pages.end(), [](unsigned char p) { return p & 1; });
  return resident * static_cast<double>(page) / 1024;
}

o7090::test::StartupOptions optionsFor(int records) {
  o7090::test::StartupOptions options;
  options.model.moreRecords = records > 2;
  options.memory = {records == 10 ? 2048u << 20 : 400u << 20, 0};
  return options;
}

void BM_StartupToShownMainWindow(benchmark::State& state) {
  const int records = static_cast<int>(state.range(0));
  double growth = 0;
  double captureMemory = 0;
  double captureResident = 0;
  for (auto _ : state) {
    const double before = residentMegabytes();
    auto program = std::make_unique<o7090::test::Startup>(optionsFor(records));
    QApplication::processEvents();  // lays out and paints the shown windows
    state.PauseTiming();
    growth = std::max(growth, residentMegabytes() - before);
    const CaptureMemory& buf = program->state().CapBuf;
    captureMemory = buf.size() / double(1 << 20);
    captureResident = std::max(captureResident, residentKilobytes(buf.data(), buf.size()));
    if (program->state().MaxRec + 1 != records) state.SkipWithError("unexpected record count");
    program.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["rss_growth_MB"] = growth;
  state.counters["capbuf_MB"] = captureMemory;
  // The demonstration pattern writes the first two pages of record 0's planes.
  state.counters["capbuf_resident_KB"] = captureResident;
}
BENCHMARK(BM_StartupToShownMainWindow)->Arg(2)->Arg(4)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(10);

// Baseline: the same capture memory written through once.
void BM_TouchEveryPageOfTenRecords_Baseline(benchmark::State& state) {
  double growth = 0;
  for (auto _ : state) {
    CaptureMemory buf;
    const double before = residentMegabytes();
    buf.dimension(BoardClass::Ghz1, 9);
    std::memset(buf.data(), 1, buf.size());
    benchmark::DoNotOptimize(buf.data());
    growth = std::max(growth, residentMegabytes() - before);
  }
  state.counters["rss_growth_MB"] = growth;
}
BENCHMARK(BM_TouchEveryPageOfTenRecords_Baseline)->Unit(benchmark::kMillisecond)->Iterations(10);

// Ten timing windows, as a start-up with ten records makes them.
void BM_CreateTenTimingWindows(benchmark::State& state) {
  StateScope scope;
  for (auto _ : state) {
    std::vector<std::unique_ptr<form1>> windows;
    for (int w = 0; w < 10; ++w) windows.push_back(std::make_unique<form1>());
    benchmark::DoNotOptimize(windows.data());
  }
}
BENCHMARK(BM_CreateTenTimingWindows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
