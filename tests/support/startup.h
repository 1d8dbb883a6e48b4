#pragma once
// A running program for tests: a fresh shared state, the test's own program
// folder and memory size, scripted dialogs, a fake board search, and the
// whole start-up (MDIForm_Load) run through loading the main window. Later
// suites build on it to test windows and procedures on a started program.
//
//   o7090::test::Startup program;                 // demo mode, 1 GHz board, two records
//   program.main().munTiming(0).Checked();        // the running main window
//   program.state().MaxRec;                       // its shared state
//   program.timingWindow(0).HScroll3->Value();    // TimingWin(0)
//
//   o7090::test::StartupOptions options;
//   options.model.model = 0;                      // "LA-7050K (250Mhz,256K Memory)"
//   options.model.boards = 1;                     // "LA-7090 =Two piece LA-7050"
//   options.model.moreRecords = true;             // tick the record offer
//   options.memory = {1024u << 20, 10};           // 1 GB at 10 % load: ten records
//   program.reset(options);                       // "&Reset" with these answers
//   // or, in another test: o7090::test::Startup big(options);
//
// What it answers:
// - every "Reset Hardware" box with the next of `detectionAnswers` (Cancel
//   for demo mode, OK for a found board, Retry to search again);
// - the model dialog with `model` (options clicked, then OK or its close
//   box);
// - the board search with `boards` (one entry per search; the last repeats),
//   unless `realDriver` lets the binding call the driver library itself
//   (plug a simulated instrument into it for that).
// PowerOff1 is recorded, never sent. The program's end (E&xit, closing the
// main window, a missing library) throws ProgramEnded instead of ending the
// test run; call such a handler directly (program.main().fileexit_Click()),
// since an event's road turns whatever escapes a handler into a message box.
// Only one Startup may exist at a time; it ends by deleting every window,
// then puts the state, dialogs, host, bindings and current folder back.

#include "shell/host.h"
#include "support/printers.h"
#include "support/scripted_dialogs.h"

#include "state/program_state.h"

#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MDI_SDI;
class Qvd83;
class form1;

namespace o7090::test {

// What the program's end throws in a test.
struct ProgramEnded {
  int code;
};

// The user's answer to the model dialog.
struct ModelAnswer {
  int model = -1;             // Option1: 0 250 MHz, 1 500 MHz, 2 1 GHz; -1 clicks none
  int triggerLevels = -1;     // Option2: 0 512, 1 8, 2 2 levels; -1 clicks none
  int boards = -1;            // Option4: 0 one board (LVDS), 1 two boards; -1 clicks none
  bool freeWindows = false;   // "More than one monitor (SDI form)"
  bool moreRecords = false;   // ticks Check2
  bool closeByFrame = false;  // closes the dialog by its frame instead of OK
  // Runs while the dialog is open, before the answer (the start-up waits).
  std::function<void(MDI_SDI&)> whileOpen;
};

// What the fake board search reports, as FindBoard1 writes it.
struct FakeBoard {
  std::uint8_t result = 0;         // 0 nothing found, 1 to 4 a board
  std::uint8_t portFound = 0;      // LAPorts(1008)
  std::uint8_t board2Present = 0;  // LAPorts(23)
  std::uint8_t board2Type = 0;     // LAPorts(22)
  std::uint8_t levels = 0;         // LAPorts(21)
};

struct StartupOptions {
  ModelAnswer model;
  MemoryStatus memory{1024u << 20, 50};
  std::vector<int> detectionAnswers{2 /* vbCancel */};
  std::vector<FakeBoard> boards{FakeBoard{}};
  bool realDriver = false;
};

class Startup {
 public:
  Startup();
  explicit Startup(const StartupOptions& options);
  ~Startup();
  Startup(const Startup&) = delete;
  Startup& operator=(const Startup&) = delete;

  Qvd83& main() const;
  ProgramState& state() { return scope_.get(); }
  ScriptedDialogs& dialogs() { return dialogs_; }
  // TimingWin(w), which must exist.
  form1& timingWindow(int w) const;
  QString programFolder() const { return folder_.path(); }

  // "&Reset" answered by `next`.
  void reset(const StartupOptions& next);

  // Board searches made, and the ports PowerOff1 was called with.
  int searches() const { return searches_; }
  const std::vector<std::int32_t>& powerOffs() const { return powerOffs_; }

 private:
  void expect(const StartupOptions& options);
  static std::uint8_t fakeFindBoard1(std::uint16_t, std::int16_t*, std::uint8_t*, std::int32_t, const std::uint8_t*,
                                     std::int32_t, std::int32_t);
  static void fakePowerOff1(std::int32_t port);

  QTemporaryDir folder_;
  QString previousFolder_;
  StateScope scope_;
  ScriptedDialogs dialogs_;
  MemoryStatus memory_;
  std::unique_ptr<HostScope> host_;
  std::vector<FakeBoard> boards_;
  int searches_ = 0;
  std::vector<std::int32_t> powerOffs_;
  bool fakeSearch_ = false;
  void* previousFindBoard1_ = nullptr;
  void* previousPowerOff1_ = nullptr;
};

}  // namespace o7090::test
