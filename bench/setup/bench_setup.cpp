// A memory-depth change and a channel-mode change on the started program
// with ten timing windows shown, each of whose screen and cursor bars ends
// its change in a redraw of every shown window (the timing window's own bar
// handling). Before each change the cursors of every window are put
// beyond the record the change leaves, so that every window's bars move.
// Side by side, the baseline: the same change followed by one redraw of
// every shown window per bar write that asked for one, which is what the
// change would cost if each write redrew the windows itself. Reported beside
// the times: redraw requests per change and redraws run per change.

#include "display/display.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/startup.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

// The started program with ten records and every window shown; every bar
// write of a timing window that reaches its handler is counted as a request
// for a redraw, which the handler makes.
class TenWindows {
 public:
  TenWindows() {
    o7090::test::StartupOptions options;
    options.model.model = 2;
    options.model.moreRecords = true;
    options.memory = {2048u << 20, 0};
    program_ = std::make_unique<o7090::test::Startup>(options);
    Qvd83& main = program_->main();
    ProgramState& s = program_->state();
    for (int w = 1; w <= s.MaxRec; ++w) main.munTiming_Click(w);
    for (int w = 0; w <= s.MaxRec; ++w) {
      form1& window = program_->timingWindow(w);
      for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
        auto previous = bar->Change;
        bar->Change = [this, previous] {
          previous();
          ++requests_;
        };
      }
    }
    QApplication::processEvents();
  }

  Form2& form2() const { return forms::Instance<Form2>::get(); }
  std::uint64_t requests() const { return requests_; }

  // Full memory in channel mode `mode`, and every window's cursors and
  // screen start beyond sample `beyond`, without any handler acting.
  void prepare(int mode, std::int32_t beyond) {
    ProgramState& s = program_->state();
    s.Updating = 33;
    form2().Combo7->setListIndex(mode);
    s.Updating = 0;
    form2().Combo7_Change();
    form2().Combo3(0).setListIndex(1);
    s.Updating = 33;
    for (int w = 0; w <= s.MaxRec; ++w) {
      form1& window = program_->timingWindow(w);
      const std::int32_t positions[] = {beyond + 100, beyond + 200, beyond + 300, beyond};
      forms::ScrollBar* bars[] = {window.HScroll3, window.HScroll5, window.HScroll6, window.HScroll1};
      for (int kind = 0; kind < 4; ++kind) {
        s.CursorPos(w, kind) = positions[kind];
        bars[kind]->setValue(positions[kind]);
      }
    }
    s.Updating = 0;
  }

 private:
  std::unique_ptr<o7090::test::Startup> program_;
  std::uint64_t requests_ = 0;
};

// Each iteration prepares the windows untimed, then times `change`;
// `baseline` adds one unbatched redraw per redraw the change asked for.
template <class Prepare, class Change>
void measure(benchmark::State& state, Prepare prepare, Change change, bool baseline) {
  TenWindows program;
  std::uint64_t requests = 0;
  std::uint64_t runs = 0;
  std::int64_t changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(program);
    QApplication::processEvents();
    const std::uint64_t asked = program.requests();
    const std::uint64_t ran = RedrawBatch::redrawsRun();
    state.ResumeTiming();
    change(program);
    if (baseline) {
      for (std::uint64_t k = asked; k < program.requests(); ++k) RedrawTimings();
    }
    QApplication::processEvents();
    state.PauseTiming();
    requests += program.requests() - asked;
    runs += RedrawBatch::redrawsRun() - ran;
    ++changes;
    state.ResumeTiming();
  }
  state.counters["redraw_requests_per_change"] = static_cast<double>(requests) / changes;
  state.counters["redraws_run_per_change"] = static_cast<double>(runs) / changes;
}

// Full memory with the cursors beyond 8K, then short memory.
void fullMemory(TenWindows& program) { program.prepare(0, 9000); }
void shortMemory(TenWindows& program) { program.form2().Combo3(0).setListIndex(0); }
// Mode 2 (4 Mega) with the cursors beyond 1 Mega, then mode 0.
void modeTwo(TenWindows& program) { program.prepare(2, 1100000); }
void modeZero(TenWindows& program) { program.form2().Combo7->setListIndex(0); }

void BM_MemoryDepthChange_TenWindows(benchmark::State& state) { measure(state, fullMemory, shortMemory, false); }
void BM_MemoryDepthChange_TenWindows_Baseline(benchmark::State& state) {
  measure(state, fullMemory, shortMemory, true);
}
void BM_ChannelModeChange_TenWindows(benchmark::State& state) { measure(state, modeTwo, modeZero, false); }
void BM_ChannelModeChange_TenWindows_Baseline(benchmark::State& state) { measure(state, modeTwo, modeZero, true); }

BENCHMARK(BM_MemoryDepthChange_TenWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryDepthChange_TenWindows_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelModeChange_TenWindows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChannelModeChange_TenWindows_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
