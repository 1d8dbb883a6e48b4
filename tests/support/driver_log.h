#pragma once
// The four capture calls of the driver as the acquisition run makes them.
// Each call is logged with the arguments that matter, then passed on to the
// driver library (and so to the simulated instrument plugged into it) or, for
// a scripted driver, answered by the test. Hooks let a test act at a chosen
// poll, the way a user acts while a capture waits; `soon` puts the action
// into the window system's next turn, inside the run's wait.
//
//   DriverLog driver;                                  // the real library
//   driver.afterPoll = [&](std::uint8_t status) {
//     if (driver.pass() == 1 && driver.pollsInPass() == 3) soon([&] { click(main, "stop"); });
//   };
//   click(main, "go");                                 // returns when the run has ended
//   driver.starts.size();
//
// Only one DriverLog at a time. A pass that polls for more than ten seconds
// fails the test and stops the run, so a broken run cannot hang the suite.

#include "support/printers.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

class Qvd83;

namespace o7090::test {

class DriverLog {
 public:
  struct Start {
    std::uint8_t* plane0;
    std::int32_t preTrigger;
    std::uint8_t full;
    std::uint8_t clockKind;
    std::uint8_t rate;
    std::uint8_t entering;
    std::int32_t requested;  // ReqLen element 0
    std::array<std::uint16_t, 2> thresholds;
    std::vector<std::uint8_t> patterns;  // TrigBytes2 rows 0 to 511, 71 bytes each
    std::vector<std::int32_t> edges;     // the 523 elements of the edge table
    std::uint8_t result = 0;             // what the call returned
  };
  struct End {
    int pass;  // the pass it read out for, from 1
    std::uint8_t* plane0;
    std::int32_t preTrigger;
    std::uint8_t rate;
    std::uint8_t entering;
    std::int32_t requested;
    std::int32_t result = 0;  // what the call returned
  };
  // The status byte of poll `poll` (from 1) of pass `pass` (from 1).
  using Script = std::function<std::uint8_t(int pass, int poll)>;

  // Passes every call on to the driver library.
  DriverLog();
  // Answers every call: statuses from `script`; a read-out writes
  // `alignment` into the result elements and nothing into the record.
  explicit DriverLog(Script script, std::int32_t alignment = 40);
  ~DriverLog();
  DriverLog(const DriverLog&) = delete;
  DriverLog& operator=(const DriverLog&) = delete;

  int pass() const { return static_cast<int>(starts.size()); }
  int pollsInPass() const { return pollsInPass_; }

  std::vector<Start> starts;
  std::vector<End> ends;
  int polls = 0;
  std::uint8_t lastStatus = 0;  // the answer of the last poll
  int forces = 0;

  std::function<void()> afterStart;
  std::function<void(std::uint8_t status)> afterPoll;
  std::function<void()> beforeForce;
  std::function<void()> afterReadOut;

 private:
  struct Calls;
  friend struct Calls;
  void install();

  Script script_;
  std::int32_t alignment_ = 0;
  int pollsInPass_ = 0;
  std::uint32_t passStarted_ = 0;
  bool hung_ = false;
  std::array<void*, 4> previous_{};
};

// Runs `action` at the window system's next turn.
void soon(std::function<void()> action);

// Clicks the toolbar button `key` of the main window as the user does.
void click(Qvd83& main, const QString& key);

}  // namespace o7090::test
