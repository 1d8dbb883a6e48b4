// Whole timing windows of a started program (demo mode, 1 GHz, two boards,
// ten records) through the program's own procedures and the row renderer
// bound by name, as the program runs them. Every window is 1900 pixels of
// traces wide and shows 70 rows (6 buses, then the 16 channels of channel
// mode 2 over and over) of a 4-Mega-sample record at 200 samples per pixel:
//   RefreshTimingView of one window, with and without its repaint
//       vs BM_Window70Rows (bench_display.cpp): the same 70 rows drawn
//          through the surface alone; goal: under 16 ms
//   one move of a cursor dragged with the mouse        goal: under 4 ms
//   RedrawTimings with ten windows shown                goal: under 150 ms
//       vs ten RefreshTimingView calls
//   LayoutChannelLabels of one window (280 row controls), every control
//       moved, vs the same layout again, where nothing changes

#include "display/display.h"
#include "display/form1.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"
#include "support/startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int Windows = 10;
constexpr int TraceWidth = 1900;
constexpr int ZoomStep = 12;  // "Magnify 1/200"
constexpr std::int32_t MemSize = 4 << 20;
constexpr std::int32_t FirstShown = 3500000;
constexpr std::int32_t CursorA = FirstShown + 20000;  // 100 pixels into the screen
constexpr std::uint8_t HeightCode = 1;                // 22 pixels a row

template <class F>
void silently(F&& change) {
  shared().Updating = 33;
  change();
  shared().Updating = 0;
}

o7090::test::StartupOptions tenRecords() {
  o7090::test::StartupOptions options;
  options.model.model = 2;
  options.model.boards = 1;
  options.model.moreRecords = true;
  options.memory = {2048u << 20, 0};
  return options;
}

// Record 0 in channel mode 2: each channel of board 1 runs through planes 0
// to 3, each of board 2 through planes 4 to 7. A byte keeps its value for 600
// to 1600 samples, so a channel changes about every ten pixel columns.
void fillRecord(ProgramState& s) {
  std::uint32_t seed = 7090;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  const std::int64_t span = std::int64_t(s.CapBuf.planeStride()) * 8;
  std::uint8_t* bytes = s.CapBuf.plane(0, 0);
  for (std::int64_t i = 0; i < span;) {
    const std::int64_t run = std::min<std::int64_t>(600 + next() % 1000, span - i);
    std::memset(bytes + i, int(next() >> 24), std::size_t(run));
    i += run;
  }
}

class WindowProgram {
  o7090::test::Startup program_{tenRecords()};

 public:
  WindowProgram() : s(program_.state()) {
    s.LAPorts(LAPortsIndex::chmode) = 2;
    SetChannelEnable();
    s.MemSize = MemSize;
    s.RecLen = MemSize - 32;
    fillRecord(s);
    constexpr std::array<int, 16> channels{0, 1, 2, 3, 4, 5, 6, 7, 32, 33, 34, 35, 36, 37, 38, 39};
    for (int w = 0; w < Windows; ++w) {
      for (int r = 0; r < 70; ++r) {
        s.ChOrder(r, w) = std::uint8_t(r < 6 ? r : 30 + channels[std::size_t(r - 6) % channels.size()]);
        s.TrackHeight(w, r) = HeightCode;
        s.ChDisplay(w, r) = 0;
      }
    }
    program_.main().mainWindow()->resize(2200, 1800);
    for (int w = 0; w < Windows; ++w) prepare(w);
    show(1);
  }

  // Windows 0 to n - 1 shown, the others not.
  void show(int n) {
    for (int w = 0; w < Windows; ++w) program_.main().munTiming(w).setChecked(w < n);
    LayoutChannelLabels();
    QApplication::processEvents();
  }
  form1& window(int w) const { return program_.timingWindow(w); }

  ProgramState& s;

 private:
  void prepare(int w) {
    form1& window = program_.timingWindow(w);
    window.setTag(QString::number(w));
    window.Show();
    QApplication::processEvents();
    // The trace area: the inner width less the picture's left edge less 2.
    QWidget* frame = window.window();
    frame->resize(frame->width() + int(TraceWidth + 2 + window.Picture1->Left() - window.ScaleWidth()), 1800);
    QApplication::processEvents();
    window.Picture1->setHeight(70 * (4 * (HeightCode + 4) + 2) + 40);
    silently([&] {
      for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
        bar->setMax(s.RecLen - 1);
      }
      window.Combo2->setListIndex(ZoomStep);
      window.HScroll1->setValue(FirstShown);
      window.HScroll3->setValue(CursorA);
      window.HScroll5->setValue(FirstShown + 100000);
      window.HScroll6->setValue(FirstShown + 200000);
      window.VScroll1->setMax(69);
      window.VScroll1->setValue(0);
      window.VScroll2->setValue(69);
    });
    s.Zoom(w) = ZoomStep;
    s.ZoomFactor(w) = 0.005f;
    s.CursorPos(w, CursorKind::FirstSample) = FirstShown;
    s.CursorPos(w, CursorKind::A) = CursorA;
    s.CursorPos(w, CursorKind::B) = FirstShown + 100000;
    s.CursorPos(w, CursorKind::T) = FirstShown + 200000;
    s.CursorPos(w, CursorKind::FirstRow) = 0;
    s.CursorPos(w, CursorKind::RowsShown) = 69;
  }
};

std::unique_ptr<WindowProgram>& programSlot() {
  static std::unique_ptr<WindowProgram> p;
  return p;
}

WindowProgram& program() {
  if (!programSlot()) programSlot() = std::make_unique<WindowProgram>();
  return *programSlot();
}

// What the window shows: its trace width and the pixels inked in its six
// bus rows, so a run that drew nothing shows.
void reportWindow(benchmark::State& state, WindowProgram& p) {
  state.counters["draw_width"] = p.s.DrawWidth;
  const forms::PictureBox& picture = *p.window(0).Picture1;
  const forms::ColorRef background = p.s.Scolor(ScolorRole::TimingBackground);
  int inked = 0;
  for (int y = 0; y < 6 * 22; ++y)
    for (int x = 0; x < TraceWidth; ++x) inked += picture.Point(x, y) != background ? 1 : 0;
  state.counters["inked_pixels"] = inked;
}

void BM_RefreshTimingView(benchmark::State& state) {
  WindowProgram& p = program();
  p.show(1);
  const bool repaint = state.range(0) != 0;
  for (auto _ : state) {
    p.s.CurWin = 0;
    RefreshTimingView();
    if (repaint) QApplication::processEvents();
  }
  reportWindow(state, p);
}
BENCHMARK(BM_RefreshTimingView)->ArgName("repaint")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// One window's worth of mouse moves with cursor A held: the cursor alone is
// redrawn, the traces every 21st move.
void BM_CursorDragMove(benchmark::State& state) {
  WindowProgram& p = program();
  p.show(1);
  form1& window = p.window(0);
  QWidget* traces = window.Picture1->widget();
  const auto send = [traces](QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(x, 40), traces->mapToGlobal(QPointF(x, 40)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(traces, &event);
  };
  send(QEvent::MouseButtonPress, 100, Qt::LeftButton, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    send(QEvent::MouseMove, 100 + (++step % 2), Qt::NoButton, Qt::LeftButton);
    QApplication::processEvents();
  }
  send(QEvent::MouseButtonRelease, 100, Qt::LeftButton, Qt::NoButton);
  if (p.s.PicDrag != CursorKind::A) state.SkipWithError("cursor A was not grabbed");
  reportWindow(state, p);
}
BENCHMARK(BM_CursorDragMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawTimings_TenWindows(benchmark::State& state) {
  WindowProgram& p = program();
  p.show(Windows);
  for (auto _ : state) {
    RedrawTimings();
    QApplication::processEvents();
  }
  reportWindow(state, p);
  p.show(1);
}
BENCHMARK(BM_RedrawTimings_TenWindows)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: the ten windows refreshed one by one, without the road.
void BM_TenRefreshTimingView(benchmark::State& state) {
  WindowProgram& p = program();
  p.show(Windows);
  for (auto _ : state) {
    for (int w = 0; w < Windows; ++w) {
      p.s.CurWin = w;
      RefreshTimingView();
    }
    QApplication::processEvents();
  }
  p.s.CurWin = 0;
  p.show(1);
}
BENCHMARK(BM_TenRefreshTimingView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every row control moved and renamed: the first row alternates.
void BM_LayoutChannelLabels_AllMoved(benchmark::State& state) {
  WindowProgram& p = program();
  form1& window = p.window(0);
  int first = 0;
  for (auto _ : state) {
    silently([&] { window.VScroll1->setValue(first ^= 1); });
    LayoutChannelLabels();
    QApplication::processEvents();
  }
  silently([&] { window.VScroll1->setValue(0); });
  LayoutChannelLabels();
}
BENCHMARK(BM_LayoutChannelLabels_AllMoved)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Baseline: the same layout again, which changes no control.
void BM_LayoutChannelLabels_Unchanged(benchmark::State& state) {
  program();
  for (auto _ : state) {
    LayoutChannelLabels();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_LayoutChannelLabels_Unchanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

// Ends the program while the application object lives.
void endWindowProgram() { programSlot().reset(); }
