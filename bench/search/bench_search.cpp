// The pattern search over the largest record (8 MB of samples) of a started
// program (demo mode, 1 GHz, two boards), timing window 0 shown 1900 pixels
// wide with its 70 rows at "Magnify 1/200". Two layouts of the 8 MB:
// channel mode 0 (1 Mega samples of 64 channels) and channel mode 2 (4 Mega
// samples of 16 channels). The record holds no match but two neighbouring
// samples, so every search tests the whole record before it finds one:
//   BM_SearchClick: "Forward" / "Backward" clicked in the search dialog,
//       from the click to cursor A moved to the match, the window scrolled
//       to it and redrawn                                goal: under 100 ms
//   BM_SearchVdata: the library's scan alone, the same start and pattern
//   BM_PlainScan: the baseline, one pass reading the bytes the pattern
//       tests (every byte of the 8 planes in mode 0, of planes 0 and 4 in
//       mode 2), an OR of them all; it is built for the baseline
//       instruction set, where the library's scan runs AVX2 when it can, so
//       the two are about even: the scan reads at the speed of the memory

#include "common/qt_bench_main.h"
#include "display/display.h"
#include "display/form1.h"
#include "display/search_dialog.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"
#include "support/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int TraceWidth = 1900;
constexpr int ZoomStep = 12;  // "Magnify 1/200"
// The only matches: forward from the second the search wraps round the
// whole record to the first, backward from the first to the second.
constexpr std::int32_t FirstMatch = 999;
constexpr std::int32_t SecondMatch = 1000;

// Every byte of the record has bit 7 clear; the pattern asks for bit 7 of
// every byte it tests (D7, D15, ... D63, as the mode has them) set, with the
// low bits of the matches.
constexpr std::uint8_t Match = 0xA5;

o7090::test::StartupOptions twoBoards() {
  o7090::test::StartupOptions options;
  options.model.model = 2;
  options.model.boards = 1;
  return options;
}

class SearchProgram {
  o7090::test::Startup program_{twoBoards()};

 public:
  SearchProgram() : s(program_.state()) {
    program_.main().mainWindow()->resize(2200, 1800);
    form1& window = program_.timingWindow(0);
    window.setTag("0");
    window.Show();
    QApplication::processEvents();
    QWidget* frame = window.window();
    frame->resize(frame->width() + int(TraceWidth + 2 + window.Picture1->Left() - window.ScaleWidth()), 1800);
    window.Picture1->setHeight(70 * 22 + 40);
    QApplication::processEvents();
    program_.main().mnuSearch_Click();
  }

  // The record in channel mode `mode`, the window and the pattern for it.
  void prepare(int mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    s.LAPorts(LAPortsIndex::chmode) = std::uint8_t(mode);
    SetChannelEnable();
    s.MemSize = mode == 0 ? 1 << 20 : 4 << 20;
    s.RecLen = s.MemSize - 32;
    s.Adjaddr(0, 0) = 0;
    std::uint32_t seed = 7090;
    std::uint8_t* bytes = s.CapBuf.plane(0, 0);
    for (std::size_t i = 0; i < 8 * s.CapBuf.planeStride(); ++i) {
      seed = seed * 1664525u + 1013904223u;
      bytes[i] = std::uint8_t(seed >> 24) & 0x7F;
    }
    for (std::int32_t x : {FirstMatch, SecondMatch}) {
      for (int plane : planes()) s.CapBuf.plane(plane, 0)[x] = Match;
    }
    for (int r = 0; r < 70; ++r) {
      s.ChOrder(r, 0) = std::uint8_t(r < 6 ? r : 30 + (r - 6));
      s.ChDisplay(0, r) = 0;
      s.TrackHeight(0, r) = 1;
    }
    form1& window = program_.timingWindow(0);
    const std::uint8_t updating = s.Updating;
    s.Updating = 33;
    for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
      bar->setMax(s.RecLen - 1);
    }
    window.Combo2->setListIndex(ZoomStep);
    window.VScroll1->setValue(0);
    window.VScroll2->setValue(69);
    s.Updating = updating;
    s.Zoom(0) = ZoomStep;
    s.ZoomFactor(0) = 0.005f;
    LayoutChannelLabels();

    // D31 first: bit 7 of each byte and the match's low bits; in mode 2
    // only D7-D0 of each board count.
    const QString byte = QString::number(Match, 2).rightJustified(8, QLatin1Char('0'));
    const QString word = mode == 0 ? byte.repeated(4) : QString(24, QLatin1Char('x')) + byte;
    dialog().TextSearch(0).setText(word);
    dialog().TextSearch(1).setText(word);
    dialog().optVbar(CursorKind::A).setValue(true);
    dialog().Text2Searchdata();
    at(SecondMatch);
  }

  // Cursor A at `position` (the search's start).
  void at(std::int32_t position) {
    const std::uint8_t updating = s.Updating;
    s.Updating = 33;
    program_.timingWindow(0).HScroll3->setValue(position);
    s.Updating = updating;
    s.CursorPos(0, CursorKind::A) = position;
  }

  std::vector<int> planes() const { return mode_ == 0 ? std::vector{0, 1, 2, 3, 4, 5, 6, 7} : std::vector{0, 4}; }
  frmSearch& dialog() { return forms::Instance<frmSearch>::get(); }

  ProgramState& s;

 private:
  int mode_ = -1;
};

std::unique_ptr<SearchProgram>& programSlot() {
  static std::unique_ptr<SearchProgram> p;
  return p;
}

SearchProgram& program(int mode) {
  if (!programSlot()) programSlot() = std::make_unique<SearchProgram>();
  programSlot()->prepare(mode);
  return *programSlot();
}

void BM_SearchClick(benchmark::State& state) {
  SearchProgram& p = program(int(state.range(0)));
  p.at(SecondMatch);
  bool forward = true;
  const std::uint64_t redraws = RedrawBatch::redrawsRun();
  for (auto _ : state) {
    p.dialog().cmdSearch(forward ? 0 : 1).setValue(true);
    QApplication::processEvents();
    if (p.s.CursorPos(0, CursorKind::A) != (forward ? FirstMatch : SecondMatch)) {
      state.SkipWithError("the search did not find the match");
      break;
    }
    forward = !forward;
  }
  state.counters["positions"] = p.s.RecLen;
  state.counters["redraws_per_search"] =
      double(RedrawBatch::redrawsRun() - redraws) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["draw_width"] = p.s.DrawWidth;
}
BENCHMARK(BM_SearchClick)->ArgName("mode")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchVdata(benchmark::State& state) {
  SearchProgram& p = program(int(state.range(0)));
  ProgramState& s = p.s;
  for (auto _ : state) {
    std::array<std::int32_t, 11> positions{};
    positions[0] = SecondMatch;
    out7090::SearchVdata(s.CapBuf.plane(0, 0), s.CapBuf.plane(2, 0), s.CapBuf.plane(2, 0), s.CapBuf.plane(3, 0),
                         s.SearchData.data(), 0, 0, s.Adjaddr.ptr(0, 0), positions.data(), s.RecLen,
                         s.MemCodeArr.data(), s.LAPorts.data());
    if (positions[3] != FirstMatch) state.SkipWithError("the scan did not find the match");
    benchmark::DoNotOptimize(positions);
  }
}
BENCHMARK(BM_SearchVdata)->ArgName("mode")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainScan(benchmark::State& state) {
  SearchProgram& p = program(int(state.range(0)));
  ProgramState& s = p.s;
  const std::vector<int> planes = p.planes();
  // In mode 2 a channel runs on through four planes: planes 0 and 4 hold
  // 4 Mega positions each.
  const std::size_t bytes = std::size_t(s.RecLen);
  for (auto _ : state) {
    std::uint8_t seen = 0;
    for (int plane : planes) {
      const std::uint8_t* first = s.CapBuf.plane(plane, 0);
      for (std::size_t i = 0; i < bytes; ++i) seen |= first[i];
    }
    benchmark::DoNotOptimize(seen);
  }
  state.counters["bytes"] = double(bytes) * double(planes.size());
}
BENCHMARK(BM_PlainScan)->ArgName("mode")->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] { programSlot().reset(); });
}
