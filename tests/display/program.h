#pragma once
// A started program for the timing-window tests: demo mode on the 1 GHz
// model with two boards (64 channels, rows 0-69), windows 0 to 3, window 0
// shown. The memory depth is set here (RecLen and the bars' range), so a
// test starts from known positions.
//
//   display_test::Program p;
//   p.window(0).HScroll3->setValue(120);
//   p.showWindow(2);
//   display_test::DrawLaLog log;                  // records the row renderer's calls
//   RedrawTimings();
//   log.calls.size();

#include "display/form1.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"
#include "support/startup.h"

#include <QApplication>
#include <QMouseEvent>

#include <cstdint>
#include <vector>

namespace display_test {

inline o7090::test::StartupOptions programOptions(bool freeWindows) {
  o7090::test::StartupOptions options;
  options.model.model = 2;  // 1 GHz, 4 Mega
  options.model.boards = 1;  // two boards
  options.model.moreRecords = true;
  options.model.freeWindows = freeWindows;
  options.memory = {400u << 20, 0};  // four records
  return options;
}

class Program {
  o7090::test::Startup program_;

 public:
  explicit Program(bool freeWindows = false) : program_(programOptions(freeWindows)), s(program_.state()) {
    setRecordLength(100000);
    for (int w = 0; w <= s.MaxRec; ++w) {
      window(w).VScroll1->setMax(s.MaxCh + 6);  // as the Timing menu sets it
      window(w).Combo2->setListIndex(5);        // "Magnify 1", with Updating 0: the zoom applies
      // The start-up's zoom keeps cursor T 300 pixels into the screen; the
      // tests start with the screen at the record's first sample.
      screenAt(w, 0);
    }
    QApplication::processEvents();
  }

  ProgramState& s;
  Qvd83& main() const { return program_.main(); }
  form1& window(int w) const { return program_.timingWindow(w); }
  o7090::test::ScriptedDialogs& dialogs() { return program_.dialogs(); }

  // RecLen and the range of every window's screen and cursor bars, as the
  // memory depth sets them.
  void setRecordLength(std::int32_t length) {
    s.RecLen = length;
    s.MemSize = length + 32;
    for (int w = 0; w <= s.MaxRec; ++w) {
      for (forms::ScrollBar* bar : {window(w).HScroll1, window(w).HScroll3, window(w).HScroll5, window(w).HScroll6}) {
        bar->setMax(length - 1);
      }
    }
  }

  // The first sample window w shows, put there without its bar's handling.
  void screenAt(int w, std::int32_t start) {
    const std::uint8_t updating = s.Updating;
    s.Updating = 33;
    window(w).HScroll1->setValue(start);
    s.Updating = updating;
    s.CursorPos(w, CursorKind::FirstSample) = start;
  }

  // Cursors A, B and T of window w, put into the bars without their
  // handling and stored.
  void cursorsAt(int w, std::int32_t a, std::int32_t b, std::int32_t t) {
    const std::uint8_t updating = s.Updating;
    s.Updating = 33;
    window(w).HScroll3->setValue(a);
    window(w).HScroll5->setValue(b);
    window(w).HScroll6->setValue(t);
    s.Updating = updating;
    s.CursorPos(w, CursorKind::A) = a;
    s.CursorPos(w, CursorKind::B) = b;
    s.CursorPos(w, CursorKind::T) = t;
  }

  // Ticks Timing-menu item w and shows the window, as the menu does.
  void showWindow(int w) {
    main().munTiming(w).setChecked(true);
    window(w).setTag(QString::number(w));
    window(w).Show();
    QApplication::processEvents();
  }
};

// One call of the row renderer, as the test reads it.
struct DrawLaCall {
  std::int64_t plane;  // plane index within the record
  std::int32_t firstSample;
  std::uint8_t bit;
  std::uint8_t zoom;
  std::int8_t heightCode;
  std::uint32_t colour;
  std::int16_t columns;
  std::int16_t top;
  std::uint8_t rowCode;
};

// Records the calls of DrawLa (drawing nothing) while it lives.
class DrawLaLog {
 public:
  DrawLaLog() {
    active() = this;
    previous_ = out7090::DrawLa.replace(&record);
  }
  ~DrawLaLog() {
    out7090::DrawLa.replace(previous_);
    active() = nullptr;
  }
  DrawLaLog(const DrawLaLog&) = delete;
  DrawLaLog& operator=(const DrawLaLog&) = delete;

  std::vector<DrawLaCall> calls;

 private:
  static DrawLaLog*& active() {
    static DrawLaLog* log = nullptr;
    return log;
  }
  static void record(const out7090_surface*, const uint8_t* plane, int32_t first, uint8_t bit, uint8_t zoom,
                     const int32_t*, int8_t height, uint32_t colour, int16_t columns, int16_t top, uint8_t,
                     const uint8_t*, const int32_t*, const uint8_t*, const uint8_t*, const int32_t*, const int32_t*,
                     const int32_t*, const int32_t*, const int32_t*, const uint8_t*, const uint8_t*,
                     const uint8_t* rowCode, const uint8_t*, const uint8_t* plane0, const uint8_t*, const uint8_t*,
                     const uint8_t*, const uint8_t*) {
    const auto stride = std::int64_t(shared().CapBuf.planeStride());
    active()->calls.push_back({(plane - plane0) / stride, first, bit, zoom, height, colour, columns, top, *rowCode});
  }
  decltype(out7090::DrawLa)::Pointer previous_ = nullptr;
};

// Runs `change` with Updating at 33, so the handlers of the controls it
// sets return at once, as while a procedure of the program sets them.
template <class F>
void silently(F&& change) {
  shared().Updating = 33;
  change();
  shared().Updating = 0;
}

// A mouse event on a widget, at `pos` in its pixels.
inline void mouse(QWidget* widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace display_test
