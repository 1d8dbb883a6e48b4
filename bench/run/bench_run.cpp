// Complete captures per second through the program's own road: "go" in
// "Normal" mode against the simulated 250 MHz instrument with the short
// memory (8192 samples per group), timing window 1 shown. Each capture arms
// the instrument, polls it, reads the memory out into the record, redraws the
// shown windows and lets the window system run. Beside it, the baseline: the
// same captures made straight through the driver, with nothing of the
// program around them. Goal: at least 20 captures per second.

#include "la7090_sim.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/startup.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>

#include <array>
#include <cstdint>

namespace {

constexpr int CapturesPerRun = 10;

o7090::test::StartupOptions withSimulator() {
  o7090::test::StartupOptions options;
  options.realDriver = true;
  options.detectionAnswers = {forms::vbOK};
  return options;
}

// Passes the read-out on to the driver and stops the run after
// CapturesPerRun of them (the stop lands at the end of that pass).
template <class F>
struct CountedReadOut;
template <class R, class... A>
struct CountedReadOut<R (*)(A...)> {
  static inline R (*real)(A...) = nullptr;
  static inline int left = 0;
  static R call(A... args) {
    const R result = real(args...);
    if (--left == 0) shared().StopReq = 1;
    return result;
  }
};
using ReadOut = CountedReadOut<decltype(&::EndCapture1)>;

void BM_NormalModeCaptures(benchmark::State& state) {
  la7090sim::Instrument sim({.typeCode = la7090sim::kType250MHz256K});
  sim.attach();
  o7090::test::Startup program(withSimulator());
  sim.setLogging(false);
  ProgramState& s = program.state();
  s.Capture = 1;
  ReadOut::real = la7090dll::EndCapture1.pointer();
  la7090dll::EndCapture1.replace(&ReadOut::call);
  QAction* go = program.main().Toolbar1->Buttons("go").action();
  for (auto _ : state) {
    ReadOut::left = CapturesPerRun;
    go->trigger();
  }
  la7090dll::EndCapture1.replace(ReadOut::real);
  if (s.MemSize != 8192 || s.MemCode != BoardClass::Mhz250) state.SkipWithError("not the short memory of a 250 MHz board");
  state.counters["captures_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * CapturesPerRun), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NormalModeCaptures)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: arm, poll until complete and read out with the driver alone.
void BM_DriverCaptures_Baseline(benchmark::State& state) {
  la7090sim::Instrument sim({.typeCode = la7090sim::kType250MHz256K});
  sim.attach();
  o7090::test::Startup program(withSimulator());
  sim.setLogging(false);
  ProgramState& s = program.state();
  for (int i = 0; i < 4; ++i) {
    s.ReqLen(i) = s.MemSize;
    s.GroupDone(i) = 1;
  }
  std::array<std::int32_t, 523> edges{};
  const std::uint8_t zero = 0;
  std::uint8_t* planes[4] = {s.CapBuf.plane(0, 0), s.CapBuf.plane(1, 0), s.CapBuf.plane(2, 0), s.CapBuf.plane(3, 0)};
  auto* thresholds = reinterpret_cast<std::uint16_t*>(s.ThreshWords.data());
  for (auto _ : state) {
    for (int n = 0; n < CapturesPerRun; ++n) {
      StartCapture1(planes[0], planes[1], planes[2], planes[3], 0, 0, s.DevPara.data(), s.LAPorts.data(), 1, 0, 0,
                    &zero, 4, &zero, &zero, 320, 0, 0, s.RateCode, 0, 4, s.ReqLen.data(), s.TrigBytes2.data(), 0,
                    s.trigseq.data(), 0, 0, &zero, 1, thresholds, 0, s.TrigMode.data(), s.TrigNumber.data(),
                    s.TrigRate.data(), s.TrigIf.data(), edges.data());
      while (GetTrigStat1(0, s.DevPara.data(), s.LAPorts.data()) != 3) {
      }
      EndCapture1(planes[0], planes[1], planes[2], planes[3], 0, 0, 0, s.DevPara.data(), s.LAPorts.data(), 0,
                  s.GroupDone.data(), 4, 1, 0, s.RateCode, 4, 0, s.ReqLen.data(), s.trigseq.data(),
                  s.TrigBytes2.data(), 320, 0, 0, 1, s.EndOut.data(), 0);
    }
  }
  state.counters["captures_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations() * CapturesPerRun), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DriverCaptures_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
