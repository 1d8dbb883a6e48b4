/*
 * Places recording functions between the program and the four driver calls of a capture: start,
 * status poll, forced trigger and read-out. While a DriverLog lives, the bindings lead to Calls,
 * which notes the call, passes it on to the library or answers it itself in scripted mode, and
 * runs the test's callbacks around it. The active pointer links these plain functions to the log,
 * so a second log is refused. Destroying the log puts the earlier bindings back.
 */
#include "support/driver_log.h"

#include "forms/forms.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <QAction>
#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace o7090::test {
namespace {

// The driver's function signatures have no context argument, so Calls finds its log here; it must
// be set whenever the bindings lead to Calls.
DriverLog* active = nullptr;

// These sizes fix how much each start copies: 512 * 71 = 36352 bytes of trigbytes and 523 elements
// of trigedge. The caller's arrays must be at least that long.
constexpr int Levels = 512;
constexpr int PatternColumns = 71;
constexpr int EdgeElements = 523;
// Counted from the latest start; a wait of exactly 10000 ms still passes.
constexpr std::uint32_t HungAfterMs = 10000;

// The library's own functions, bound before the log takes their place.
decltype(&::StartCapture1) realStart = nullptr;
decltype(&::GetTrigStat1) realStatus = nullptr;
decltype(&::ForceTrigger1) realForce = nullptr;
decltype(&::EndCapture1) realEnd = nullptr;

}  // namespace

struct DriverLog::Calls {
  static std::uint8_t start(std::uint8_t* plane0, std::uint8_t* plane1, std::uint8_t* plane2, std::uint8_t* plane3,
                            std::int32_t a5, std::int32_t port, const std::int16_t* devpara, std::uint8_t* laports,
                            std::int32_t a9, std::uint8_t full, std::uint8_t a11, const std::uint8_t* a12,
                            std::uint8_t a13, const std::uint8_t* a14, const std::uint8_t* a15,
                            std::int32_t pretrigger, std::uint8_t a17, std::uint8_t clockKind, std::uint8_t rate,
                            std::uint8_t a20, std::int32_t a21, const std::int32_t* reqlen,
                            const std::uint8_t* trigbytes, std::uint8_t a24, const std::int32_t* trigseq,
                            std::uint8_t a26, std::uint8_t clockEdge, const std::uint8_t* a28, std::uint8_t entering,
                            std::uint16_t* thresholds, std::int32_t a31, const std::int32_t* trigmode,
                            const std::int32_t* trignumber, const std::int32_t* trigrate, const std::int32_t* trigif,
                            const std::int32_t* trigedge) {
    DriverLog& log = *active;
    // The tables are copied, since the caller may refill its arrays before a test looks at the
    // record. The entry exists before the driver runs and gets its result afterwards.
    log.starts.push_back({plane0, pretrigger, full, clockKind, rate, entering, reqlen[0],
                          {thresholds[0], thresholds[1]},
                          std::vector<std::uint8_t>(trigbytes, trigbytes + Levels * PatternColumns),
                          std::vector<std::int32_t>(trigedge, trigedge + EdgeElements)});
    log.pollsInPass_ = 0;
    log.passStarted_ = forms::GetTickCount();
    // A scripted start reports success without touching the planes.
    std::uint8_t result = 1;
    if (!log.script_) {
      result = realStart(plane0, plane1, plane2, plane3, a5, port, devpara, laports, a9, full, a11, a12, a13, a14,
                         a15, pretrigger, a17, clockKind, rate, a20, a21, reqlen, trigbytes, a24, trigseq, a26,
                         clockEdge, a28, entering, thresholds, a31, trigmode, trignumber, trigrate, trigif, trigedge);
    }
    log.starts.back().result = result;
    if (log.afterStart) log.afterStart();
    return result;
  }

  static std::uint8_t status(std::int32_t port, const std::int16_t* devpara, std::uint8_t* laports) {
    DriverLog& log = *active;
    ++log.polls;
    ++log.pollsInPass_;
    // Both counters are raised first, so the script sees 1 for the first poll of a pass.
    const std::uint8_t result =
        log.script_ ? log.script_(log.pass(), log.pollsInPass_) : realStatus(port, devpara, laports);
    log.lastStatus = result;
    // The limit is tested only when the program polls. hung_ is not cleared by a new start, so one
    // log reports a hang once; the failure is non-fatal, and setting StopReq asks the program to
    // give up.
    if (!log.hung_ && forms::GetTickCount() - log.passStarted_ > HungAfterMs) {
      log.hung_ = true;
      ADD_FAILURE() << "pass " << log.pass() << " still waits after " << log.pollsInPass_ << " polls";
      shared().StopReq = 1;
    }
    if (log.afterPoll) log.afterPoll(result);
    return result;
  }

  static void force(std::int32_t port, const std::int16_t* devpara, std::uint8_t* laports) {
    DriverLog& log = *active;
    ++log.forces;
    // Runs before the driver is told, so the callback still sees the state that led to the force.
    // In scripted mode nothing else happens, and the script has to supply the following status
    // itself.
    if (log.beforeForce) log.beforeForce();
    if (!log.script_) realForce(port, devpara, laports);
  }

  static std::int32_t end(std::uint8_t* plane0, std::uint8_t* plane1, std::uint8_t* plane2, std::uint8_t* plane3,
                          std::int32_t a5, std::uint8_t a6, std::int32_t port, const std::int16_t* devpara,
                          std::uint8_t* laports, std::uint8_t a10, const std::uint8_t* a11, std::int8_t results,
                          std::int32_t a13, std::uint8_t a14, std::uint8_t rate, std::int32_t a16, std::uint8_t a17,
                          const std::int32_t* reqlen, const std::int32_t* trigseq, const std::uint8_t* trigbytes,
                          std::int32_t pretrigger, std::uint8_t a22, std::uint8_t a23, std::uint8_t entering,
                          std::int32_t* endout, std::uint8_t a26) {
    DriverLog& log = *active;
    log.ends.push_back({log.pass(), plane0, pretrigger, rate, entering, reqlen[0]});
    std::int32_t result = 0;
    if (log.script_) {
      // Fills one alignment per requested result: 3 sets endout[0] to endout[2]. A negative count
      // becomes 0, since a reversed range would be undefined. The planes stay as they were.
      std::fill(endout, endout + std::max<int>(results, 0), log.alignment_);
    } else {
      result = realEnd(plane0, plane1, plane2, plane3, a5, a6, port, devpara, laports, a10, a11, results, a13, a14,
                       rate, a16, a17, reqlen, trigseq, trigbytes, pretrigger, a22, a23, entering, endout, a26);
    }
    log.ends.back().result = result;
    if (log.afterReadOut) log.afterReadOut();
    return result;
  }
};

// The pointers must be fetched before install(), because afterwards the bindings lead to Calls and
// a forwarded call would call itself.
DriverLog::DriverLog() {
  realStart = la7090dll::StartCapture1.pointer();
  realStatus = la7090dll::GetTrigStat1.pointer();
  realForce = la7090dll::ForceTrigger1.pointer();
  realEnd = la7090dll::EndCapture1.pointer();
  install();
}

// A non-empty script is what selects scripted mode in Calls; the library pointers are not fetched
// here.
DriverLog::DriverLog(Script script, std::int32_t alignment) : script_(std::move(script)), alignment_(alignment) {
  install();
}

void DriverLog::install() {
  // Checked before any binding is replaced, so a refused log leaves them as they are.
  if (active) throw std::logic_error("one DriverLog at a time");
  active = this;
  // replace() hands back the previous target. The order in previous_ has to match the indices the
  // destructor uses.
  previous_ = {reinterpret_cast<void*>(la7090dll::StartCapture1.replace(&Calls::start)),
               reinterpret_cast<void*>(la7090dll::GetTrigStat1.replace(&Calls::status)),
               reinterpret_cast<void*>(la7090dll::ForceTrigger1.replace(&Calls::force)),
               reinterpret_cast<void*>(la7090dll::EndCapture1.replace(&Calls::end))};
}

DriverLog::~DriverLog() {
  la7090dll::StartCapture1.replace(reinterpret_cast<decltype(&::StartCapture1)>(previous_[0]));
  la7090dll::GetTrigStat1.replace(reinterpret_cast<decltype(&::GetTrigStat1)>(previous_[1]));
  la7090dll::ForceTrigger1.replace(reinterpret_cast<decltype(&::ForceTrigger1)>(previous_[2]));
  la7090dll::EndCapture1.replace(reinterpret_cast<decltype(&::EndCapture1)>(previous_[3]));
  // Cleared last, since a call reaching Calls with no active log would dereference null.
  active = nullptr;
}

// Runs the action when control next returns to the event loop, even a nested one inside a waiting
// capture. The application object must exist.
void soon(std::function<void()> action) { QTimer::singleShot(0, QCoreApplication::instance(), std::move(action)); }

// Directly connected handlers finish before this returns, so whatever must happen during a capture
// has to be queued with soon() or set as a callback first.
void click(Qvd83& main, const QString& key) { main.Toolbar1->Buttons(key).action()->trigger(); }

}  // namespace o7090::test
