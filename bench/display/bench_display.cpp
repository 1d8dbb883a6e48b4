// Timing-window drawing through display::Surface onto a 1900-pixel trace
// picture, at every zoom step, each beside its baseline in the same run.
// Every benchmark draws record 0 of the largest capture memory (board class
// 19, two boards: 16 planes of 1 Mega samples, planes 0-7 filled; a byte
// keeps its value for 600 to 1600 samples, so at 200 samples per pixel a
// channel changes about every ten columns):
//   BM_ChannelRow/mode:m   channel 3 in channel mode 0 (plane 0, samples from
//                          300000) or 2 (its group of 4 Mega samples through
//                          planes 0-3, samples from 3500000), into the
//                          surface or one that does nothing
//                          vs BM_Memchr_ChannelRow: memchr over the samples
//                          the row reads
//   BM_BusRow              bus 0 (16 bits, channels 0-15: planes 0 and 1) in
//                          channel mode 0, samples from 300000
//                          vs BM_Memchr_BusRowSpan: memchr over the samples
//                          it reads, one per step on each of the two planes
//   BM_Window70Rows        the whole window in channel mode 0 (buses 0-5,
//                          channels 0-63, three cursors), with and without
//                          its repaint, and into a surface that does nothing
//                          vs BM_Memchr_Window70Rows: memchr over every sample
//                          its rows read
//   the texts of a state listing   vs the picture's own Print
// Goal: the whole window under 16 ms at every zoom step. Whole windows of a
// started program are in bench_window.cpp.
#include "display/surface.h"
#include "forms/forms.h"
#include "out7090.h"

#include "common/qt_bench_main.h"
#include "common/zoom_steps.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr std::uint8_t kBoardClass = 19;
constexpr std::int64_t kStride = 1025 * 1024;
constexpr int kColumns = 1900;
constexpr std::uint8_t kAbsent = 0xAB;  // never in the samples
constexpr int kBusRows = 6;
constexpr int kRows = 70;
constexpr std::int8_t kHeightCode = 1;   // 22 pixels a row
constexpr int kRowPitch = 4 * (kHeightCode + 4) + 2;
constexpr int kBusPlanes = 2;            // a 16-bit bus reads two planes

// One record of the capture memory: each plane byte holds its value for 600
// to 1600 samples, then takes another, so a channel changes about every ten
// pixel columns.
struct Record {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(std::size_t(16 * kStride));
  std::array<std::uint8_t, 1101> laPorts{};
  std::uint8_t boardClass = kBoardClass;

  Record() {
    laPorts[22] = 4;  // two boards
    laPorts[23] = 128;
    std::uint32_t seed = 7090;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    for (int p = 0; p < 8; ++p) {
      std::uint8_t* plane = bytes.data() + p * kStride;
      for (std::int64_t s = 0; s < kStride;) {
        const std::int64_t run = std::min<std::int64_t>(600 + next() % 1000, kStride - s);
        std::uint8_t b = std::uint8_t(next() >> 24);
        std::memset(plane + s, b == kAbsent ? 0 : b, std::size_t(run));
        s += run;
      }
    }
  }
  const std::uint8_t* plane(int p) const { return bytes.data() + p * kStride; }
};

Record& record() {
  static Record r;
  return r;
}

// The group and mnemonic tables: bus g is 16 bits of channels 16g to 16g + 15
// (mod 64), shown in HEX.
struct Tables {
  std::array<std::int32_t, 51> adjaddr{};
  std::array<std::int32_t, 30> base{}, msb{};
  std::array<std::int32_t, 32 * 30> ch{};
  std::vector<std::uint8_t> userWordBits = std::vector<std::uint8_t>(24 * 256 * 4);
  std::vector<std::uint8_t> mnemonicText = std::vector<std::uint8_t>(8193, ' ');
  Tables() {
    for (int g = 0; g < 30; ++g) {
      msb[std::size_t(g)] = 15;
      for (int b = 0; b < 16; ++b) ch[std::size_t(b + 32 * g)] = (16 * g + b) % 64;
    }
  }
};

// A display row: its row code, plane and bit, as the window computes them.
struct RowDef {
  std::uint8_t code;
  int plane;
  std::uint8_t bit;
};

RowDef channelRow(int channel, int mode) {
  const int plane = mode == 0 ? channel / 8 : channel / 32 * 4;  // mode 2: D0-D7 and D32-D39
  return {std::uint8_t(30 + channel), plane, std::uint8_t(channel % 8)};
}

void drawRow(const out7090_surface* s, const Record& rec, const Tables& t, const RowDef& row, int zoom,
             std::int32_t first, int top, std::uint32_t colour) {
  DrawLa(s, rec.plane(row.plane), first, row.bit, std::uint8_t(zoom), t.adjaddr.data(), kHeightCode, colour, kColumns,
         std::int16_t(top), 0, &rec.boardClass, nullptr, nullptr, t.userWordBits.data(), nullptr, nullptr,
         t.base.data(), t.msb.data(), t.ch.data(), nullptr, nullptr, &row.code, t.mnemonicText.data(), rec.plane(0),
         rec.plane(1), rec.plane(2), &rec.boardClass, rec.laPorts.data());
}

// The trace picture of a timing window, shown.
struct Window {
  forms::Form form{"form1"};
  forms::PictureBox* picture = new forms::PictureBox(form, "Picture1");
  Window() {
    form.setScaleMode(forms::ScaleUnit::Pixels);
    form.Move(0, 0, 15 * (kColumns + 40), 15 * (kRows * kRowPitch + 80));
    form.Show();
    picture->Move(0, 0, kColumns + 2, kRows * kRowPitch + 20);
    picture->setBackColor(forms::RGB(0, 0, 0));
    QApplication::processEvents();
  }
};

// Made at first use, ended by main while the application object lives.
std::unique_ptr<Window>& windowSlot() {
  static std::unique_ptr<Window> w;
  return w;
}

Window& window() {
  if (!windowSlot()) windowSlot() = std::make_unique<Window>();
  return *windowSlot();
}

struct NullSurface {
  out7090_surface s{nullptr, [](void*, std::int32_t, std::int32_t) {}, [](void*, std::int32_t, std::int32_t) {},
                    [](void*, std::int32_t, std::int32_t, std::uint32_t) {},
                    [](void*, std::int32_t, std::int32_t, const char*, std::int32_t) {}};
};

// Counts the calls one drawing makes, and the texts among them.
struct CountingSurface {
  long calls = 0;
  long texts = 0;
  out7090_surface s{this, [](void* c, std::int32_t, std::int32_t) { ++static_cast<CountingSurface*>(c)->calls; },
                    [](void* c, std::int32_t, std::int32_t) { ++static_cast<CountingSurface*>(c)->calls; },
                    [](void* c, std::int32_t, std::int32_t, std::uint32_t) {
                      ++static_cast<CountingSurface*>(c)->calls;
                    },
                    [](void* c, std::int32_t, std::int32_t, const char*, std::int32_t) {
                      ++static_cast<CountingSurface*>(c)->calls;
                      ++static_cast<CountingSurface*>(c)->texts;
                    }};
};

// Mode 0 shows a span inside the first Mega samples; mode 2 one near the end
// of the 4 Mega samples of a channel.
std::int32_t firstShown(int mode) { return mode == 0 ? 300000 : 3500000; }

// ---- One row -----------------------------------------------------------------

enum Target { kSurface, kNull };

void row(benchmark::State& state, const RowDef& def, int mode, int zoom, Target target) {
  Record& rec = record();
  rec.laPorts[25] = std::uint8_t(mode);
  const Tables t;
  const std::int32_t first = firstShown(mode);
  std::unique_ptr<display::Surface> surface;
  NullSurface null;
  if (target == kSurface) {
    surface = std::make_unique<display::Surface>(*window().picture);
    surface->setColor(forms::RGB(0, 255, 0));
  }
  const out7090_surface* s = surface ? surface->native() : &null.s;
  for (auto _ : state) drawRow(s, rec, t, def, zoom, first, 100, 0x00FF00);
  CountingSurface counter;
  drawRow(&counter.s, rec, t, def, zoom, first, 100, 0x00FF00);
  state.counters["calls_per_row"] = double(counter.calls);
  state.counters["texts_per_row"] = double(counter.texts);
  surface.reset();
  QApplication::processEvents();
}

void BM_ChannelRow(benchmark::State& state) {
  const int mode = int(state.range(0)), zoom = int(state.range(1));
  row(state, channelRow(3, mode), mode, zoom, Target(state.range(2)));
  state.SetBytesProcessed(state.iterations() * zoom::channelRowSamples(zoom, kColumns));
}

void BM_BusRow(benchmark::State& state) {
  const int zoom = int(state.range(0));
  row(state, {0, 0, 0}, 0, zoom, Target(state.range(1)));
  state.SetBytesProcessed(state.iterations() * zoom::busRowSteps(zoom, kColumns) * kBusPlanes);
}

void scanChannelRow(const Record& rec, int plane, int zoom, std::int32_t first) {
  benchmark::DoNotOptimize(
      std::memchr(rec.plane(plane) + first - 1, kAbsent, std::size_t(zoom::channelRowSamples(zoom, kColumns))));
}

void scanBusRow(const Record& rec, int plane, int zoom, std::int32_t first) {
  benchmark::DoNotOptimize(zoom::stridedMemchr(rec.plane(plane) + first - 1, zoom::busRowStride(zoom),
                                               zoom::busRowSteps(zoom, kColumns), kAbsent));
}

void BM_Memchr_ChannelRow(benchmark::State& state) {
  const int mode = int(state.range(0)), zoom = int(state.range(1));
  const Record& rec = record();
  const int plane = channelRow(3, mode).plane;
  for (auto _ : state) scanChannelRow(rec, plane, zoom, firstShown(mode));
  state.SetBytesProcessed(state.iterations() * zoom::channelRowSamples(zoom, kColumns));
}

void BM_Memchr_BusRowSpan(benchmark::State& state) {
  const int zoom = int(state.range(0));
  const Record& rec = record();
  for (auto _ : state)
    for (int p = 0; p < kBusPlanes; ++p) scanBusRow(rec, p, zoom, firstShown(0));
  state.SetBytesProcessed(state.iterations() * zoom::busRowSteps(zoom, kColumns) * kBusPlanes);
}

// ---- The whole window --------------------------------------------------------

// Rows 0-5 the buses 0-5, rows 6-69 the channels 0-63, in channel mode 0.
std::array<RowDef, kRows> windowRows() {
  std::array<RowDef, kRows> rows{};
  for (int i = 0; i < kBusRows; ++i) rows[std::size_t(i)] = {std::uint8_t(i), 0, 0};
  for (int c = 0; c < kRows - kBusRows; ++c) rows[std::size_t(kBusRows + c)] = channelRow(c, 0);
  return rows;
}

forms::ColorRef rowColour(int i) { return forms::RGB(255, 64 + 2 * i, 255 - 3 * i); }

// One redraw: clear, every row in its colour, the three cursors dash-dot.
long drawWindow(const out7090_surface* s, display::Surface* surface, const Tables& t,
                const std::array<RowDef, kRows>& rows, int zoom) {
  const Record& rec = record();
  if (surface) surface->clear();
  int top = -5;
  for (int i = 0; i < kRows; ++i) {
    if (surface) surface->setColor(rowColour(i));
    drawRow(s, rec, t, rows[std::size_t(i)], zoom, firstShown(0), top, std::uint32_t(rowColour(i)));
    top += kRowPitch;
  }
  if (surface) {
    surface->setLineStyle(display::LineStyle::DashDot);
    for (int x : {100, 700, 1300}) {
      surface->setColor(forms::RGB(255, 255, 0));
      surface->moveTo(x, 0);
      surface->lineTo(x, top + 18);
    }
    surface->setLineStyle(display::LineStyle::Solid);
  }
  return top;
}

// Samples the window's rows read: bus g reads planes 2g and 2g + 1 (mod 8).
std::int64_t windowSamples(int zoom) {
  return zoom::channelRowSamples(zoom, kColumns) * (kRows - kBusRows) +
         zoom::busRowSteps(zoom, kColumns) * kBusRows * kBusPlanes;
}

void BM_Window70Rows(benchmark::State& state) {
  record().laPorts[25] = 0;
  const int zoom = int(state.range(0));
  const bool repaint = state.range(1) != 0;
  const Tables t;
  const auto rows = windowRows();
  forms::PictureBox& picture = *window().picture;
  for (auto _ : state) {
    {
      display::Surface surface(picture);
      drawWindow(surface.native(), &surface, t, rows, zoom);
    }
    if (repaint) QApplication::processEvents();
  }
  QApplication::processEvents();
  CountingSurface counter;
  drawWindow(&counter.s, nullptr, t, rows, zoom);
  state.counters["surface_calls"] = double(counter.calls);
  state.counters["texts"] = double(counter.texts);
  state.SetBytesProcessed(state.iterations() * windowSamples(zoom));
}

void BM_Window70Rows_NullSurface(benchmark::State& state) {
  record().laPorts[25] = 0;
  const int zoom = int(state.range(0));
  const Tables t;
  const auto rows = windowRows();
  NullSurface null;
  for (auto _ : state) drawWindow(&null.s, nullptr, t, rows, zoom);
  state.SetBytesProcessed(state.iterations() * windowSamples(zoom));
}

void BM_Memchr_Window70Rows(benchmark::State& state) {
  const int zoom = int(state.range(0));
  const Record& rec = record();
  const auto rows = windowRows();
  for (auto _ : state) {
    for (int i = 0; i < kBusRows; ++i)
      for (int p = 0; p < kBusPlanes; ++p) scanBusRow(rec, (2 * i + p) % 8, zoom, firstShown(0));
    for (int i = kBusRows; i < kRows; ++i) scanChannelRow(rec, rows[std::size_t(i)].plane, zoom, firstShown(0));
  }
  state.SetBytesProcessed(state.iterations() * windowSamples(zoom));
}

// ---- Texts -------------------------------------------------------------------

// A state listing's worth of texts: a header and 30 lines of the position and
// 21 columns, written through the surface and, as the baseline, with the
// picture's own Print at the same places.
constexpr int kListLines = 31;
constexpr int kListColumns = 22;

QByteArray listText(int line, int column) { return QByteArray::number(0x1000 * line + 37 * column, 16).toUpper(); }

void BM_StateListingTexts(benchmark::State& state) {
  forms::PictureBox& picture = *window().picture;
  for (auto _ : state) {
    display::Surface surface(picture);
    surface.setColor(forms::RGB(255, 255, 255));
    for (int n = 0; n < kListLines; ++n)
      for (int k = 0; k < kListColumns; ++k) {
        const QByteArray t = listText(n, k);
        surface.textOut(8 * 14 * k, 20 * n, std::string_view(t.constData(), std::size_t(t.size())));
      }
  }
  QApplication::processEvents();
  state.SetItemsProcessed(state.iterations() * kListLines * kListColumns);
}

void BM_StateListingTexts_PicturePrint(benchmark::State& state) {
  forms::PictureBox& picture = *window().picture;
  picture.setForeColor(forms::RGB(255, 255, 255));
  for (auto _ : state) {
    auto drawing = picture.draw();
    for (int n = 0; n < kListLines; ++n)
      for (int k = 0; k < kListColumns; ++k) {
        picture.setCurrentX(8 * 14 * k);
        picture.setCurrentY(20 * n);
        picture.Print(QString::fromLatin1(listText(n, k)), false);
      }
  }
  QApplication::processEvents();
  state.SetItemsProcessed(state.iterations() * kListLines * kListColumns);
}

BENCHMARK(BM_ChannelRow)
    ->ArgNames({"mode", "zoom", "null"})
    ->ArgsProduct({{0, 2}, zoom::everyStep(), {kSurface, kNull}});
BENCHMARK(BM_Memchr_ChannelRow)->ArgNames({"mode", "zoom"})->ArgsProduct({{0, 2}, zoom::everyStep()});
BENCHMARK(BM_BusRow)->ArgNames({"zoom", "null"})->ArgsProduct({zoom::everyStep(), {kSurface, kNull}});
BENCHMARK(BM_Memchr_BusRowSpan)->ArgName("zoom")->DenseRange(0, zoom::Steps - 1);
BENCHMARK(BM_Window70Rows)
    ->ArgNames({"zoom", "repaint"})
    ->ArgsProduct({zoom::everyStep(), {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Window70Rows_NullSurface)
    ->ArgName("zoom")
    ->DenseRange(0, zoom::Steps - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Memchr_Window70Rows)
    ->ArgName("zoom")
    ->DenseRange(0, zoom::Steps - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StateListingTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StateListingTexts_PicturePrint)->Unit(benchmark::kMicrosecond);

}  // namespace

void endWindowProgram();  // bench_window.cpp

int main(int argc, char** argv) {
  return RunQtBenchmarks(argc, argv, [] {
    windowSlot().reset();
    endWindowProgram();
  });
}
