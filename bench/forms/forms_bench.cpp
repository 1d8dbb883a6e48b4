// Costs of the form runtime next to the plain Qt widgets it wraps: building
// a window the size of a timing window (about 300 controls; up to ten exist
// at once), property sets to the current and to a new value, and a redraw of
// a picture through the runtime's primitives against a QPainter on a QImage.

#include "forms/forms.h"

#include "common/qt_bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <memory>

namespace {

constexpr int Rows = 70;

// The controls of a timing window, through the runtime.
class TimingLike : public forms::Form {
 public:
  TimingLike() : Form("form1") {
    setScaleMode(forms::ScaleUnit::Pixels);
    auto* picture = new forms::PictureBox(*this, "Picture1");
    picture->Move(90, 0, 800, 600);
    for (const char* name : {"HScroll1", "HScroll3", "HScroll5", "HScroll6", "HScroll7", "ScrollBar1"}) {
      new forms::ScrollBar(*this, name, Qt::Horizontal);
    }
    new forms::ScrollBar(*this, "VScroll1", Qt::Vertical);
    new forms::ScrollBar(*this, "VScroll2", Qt::Vertical);
    for (const char* name : {"Combo1", "Combo2"}) {
      auto* combo = new forms::ComboBox(*this, name, forms::ComboBox::DropDownList);
      for (int i = 0; i < 13; ++i) combo->AddItem(QStringLiteral("Magnify %1").arg(i));
    }
    for (int i = 0; i < 19; ++i) new forms::Label(*this, forms::Key(QStringLiteral("Label%1").arg(i + 1)), "100");
    for (int i = 0; i < 4; ++i) new forms::LineShape(*this, forms::Key(QStringLiteral("Line%1").arg(i + 1)));
    for (int i = 0; i < Rows; ++i) {
      Text1.Load(*this, i).setToolTipText("Edit channel name");
      LabelV1.Load(*this, i, "0");
      LabelV2.Load(*this, i, "0");
      LabelTrig.Load(*this, i, "0");
    }
  }
  forms::ControlArray<forms::TextBox> Text1{"Text1"};
  forms::ControlArray<forms::Label> LabelV1{"LabelV1"}, LabelV2{"LabelV2"}, LabelTrig{"LabelTrig"};
};

// The same widgets made directly.
std::unique_ptr<QWidget> timingLikeQt() {
  auto window = std::make_unique<QWidget>();
  auto* picture = new QWidget(window.get());
  picture->setGeometry(90, 0, 800, 600);
  for (int i = 0; i < 6; ++i) new QScrollBar(Qt::Horizontal, window.get());
  for (int i = 0; i < 2; ++i) new QScrollBar(Qt::Vertical, window.get());
  for (int c = 0; c < 2; ++c) {
    auto* combo = new QComboBox(window.get());
    for (int i = 0; i < 13; ++i) combo->addItem(QStringLiteral("Magnify %1").arg(i));
  }
  for (int i = 0; i < 19 + 3 * Rows; ++i) new QLabel(QStringLiteral("0"), window.get());
  for (int i = 0; i < Rows; ++i) (new QLineEdit(window.get()))->setToolTip("Edit channel name");
  return window;
}

void BM_CreateTimingWindow_Runtime(benchmark::State& state) {
  for (auto _ : state) {
    TimingLike form;
    benchmark::DoNotOptimize(form.components().size());
  }
}
BENCHMARK(BM_CreateTimingWindow_Runtime)->Unit(benchmark::kMillisecond);

void BM_CreateTimingWindow_QtBaseline(benchmark::State& state) {
  for (auto _ : state) {
    auto window = timingLikeQt();
    benchmark::DoNotOptimize(window.get());
  }
}
BENCHMARK(BM_CreateTimingWindow_QtBaseline)->Unit(benchmark::kMillisecond);

// A caption set to the text it has, as every redraw writes the read-outs.
void BM_LabelCaption_Unchanged(benchmark::State& state) {
  forms::Form form("Form1");
  auto* label = new forms::Label(form, "Label17", "500.0000NS");
  for (auto _ : state) label->setCaption(QStringLiteral("500.0000NS"));
}
BENCHMARK(BM_LabelCaption_Unchanged);

void BM_LabelCaption_Changed(benchmark::State& state) {
  forms::Form form("Form1");
  auto* label = new forms::Label(form, "Label17");
  const QString texts[2] = {QStringLiteral("500.0000NS"), QStringLiteral("250.0000NS")};
  int i = 0;
  for (auto _ : state) label->setCaption(texts[i++ & 1]);
}
BENCHMARK(BM_LabelCaption_Changed);

void BM_QLabelSetText_QtBaseline(benchmark::State& state) {
  QLabel label;
  const QString texts[2] = {QStringLiteral("500.0000NS"), QStringLiteral("250.0000NS")};
  int i = 0;
  for (auto _ : state) label.setText(texts[i++ & 1]);
}
BENCHMARK(BM_QLabelSetText_QtBaseline);

// A scroll bar written with a new value each time, its Change handler run.
void BM_ScrollBarSetValue_Runtime(benchmark::State& state) {
  forms::Form form("Form1");
  auto* bar = new forms::ScrollBar(form, "HScroll3", Qt::Horizontal);
  bar->setMax(1 << 20);
  int changes = 0;
  bar->Change = [&] { ++changes; };
  int v = 0;
  for (auto _ : state) bar->setValue((v++) & 0xFFFF);
  benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_ScrollBarSetValue_Runtime);

void BM_ScrollBarSetValue_QtBaseline(benchmark::State& state) {
  QScrollBar bar(Qt::Horizontal);
  bar.setMaximum(1 << 20);
  int changes = 0;
  QObject::connect(&bar, &QScrollBar::valueChanged, [&] { ++changes; });
  int v = 0;
  for (auto _ : state) bar.setValue((v++) & 0xFFFF);
  benchmark::DoNotOptimize(changes);
}
BENCHMARK(BM_ScrollBarSetValue_QtBaseline);

// One redraw of an 800 x 600 trace area: a vertical step line every 4
// pixels on each of 30 rows, through the picture's primitives inside one
// drawing session, against the same lines on a QPainter of a QImage.
void BM_PictureRedraw_Runtime(benchmark::State& state) {
  forms::Form form("Form1");
  form.setScaleMode(forms::ScaleUnit::Pixels);
  auto* picture = new forms::PictureBox(form, "Picture1");
  picture->Move(0, 0, 800, 600);
  for (auto _ : state) {
    auto drawing = picture->draw();
    picture->Cls();
    for (int row = 0; row < 30; ++row) {
      const int y = row * 20;
      for (int x = 0; x < 800; x += 4) picture->Line(x, y + 2 + (x & 4) * 3, x, y + 18, forms::RGB(0, 255, 0));
    }
  }
}
BENCHMARK(BM_PictureRedraw_Runtime)->Unit(benchmark::kMicrosecond);

void BM_PictureRedraw_QtBaseline(benchmark::State& state) {
  QImage image(800, 600, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    QPen pen(QColor(0, 255, 0), 0);
    pen.setCapStyle(Qt::FlatCap);
    for (int row = 0; row < 30; ++row) {
      const int y = row * 20;
      for (int x = 0; x < 800; x += 4) {
        p.setPen(pen);
        p.drawLine(QPointF(x, y + 2 + (x & 4) * 3), QPointF(x, y + 18));
      }
    }
  }
}
BENCHMARK(BM_PictureRedraw_QtBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunQtBenchmarks(argc, argv); }
