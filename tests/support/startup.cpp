/*
 * Runs the program's start-up inside a test with its surroundings replaced. The constructor
 * installs the host functions and the fake driver calls, queues the answers through expect, and
 * only then creates the main window, whose loading needs them all. The fakes are static functions,
 * so they reach the object's boards and logs through the active pointer. The destructor deletes
 * the windows first, while the fakes still stand, and clears the pointer last.
 */
#include "support/startup.h"

#include "display/form1.h"
#include "shell/binding.h"
#include "shell/mdi_sdi.h"
#include "shell/qvd83.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace o7090::test {
namespace {

Startup* active = nullptr;

constexpr int UsbDriverKind = 1009;  // the element of DevPara the search writes the platform into

template <class F>
void* swap(F& function, typename F::Pointer replacement) {
  return reinterpret_cast<void*>(function.replace(replacement));
}

template <class F>
void restore(F& function, void* previous) {
  function.replace(reinterpret_cast<typename F::Pointer>(previous));
}

}  // namespace

Startup::Startup() : Startup(StartupOptions()) {}

Startup::Startup(const StartupOptions& options) : previousFolder_(QDir::currentPath()) {
  if (active) throw std::logic_error("one Startup at a time");
  active = this;
  // The functions read folder_ and memory_ at each call, so a memory size set by a later reset is
  // seen without a new host.
  host_ = std::make_unique<HostScope>(
      Host{[this] { return folder_.path(); }, [this] { return memory_; }, [](int code) { throw ProgramEnded{code}; }});
  fakeSearch_ = !options.realDriver;
  if (fakeSearch_) previousFindBoard1_ = swap(la7090dll::FindBoard1, &fakeFindBoard1);
  previousPowerOff1_ = swap(la7090dll::PowerOff1, &fakePowerOff1);
  expect(options);
  forms::Instance<Qvd83>::get();
}

Startup::~Startup() {
  forms::unloadAll();
  if (fakeSearch_) restore(la7090dll::FindBoard1, previousFindBoard1_);
  restore(la7090dll::PowerOff1, previousPowerOff1_);
  host_.reset();
  // Leaves the temporary folder before folder_ deletes it with the other members.
  QDir::setCurrent(previousFolder_);
  active = nullptr;
}

void Startup::expect(const StartupOptions& options) {
  memory_ = options.memory;
  boards_ = options.boards;
  for (int answer : options.detectionAnswers) dialogs_.answerMsgBox(answer);
  // The model is copied into the callback because options may be gone when the dialog shows. OK or
  // the frame comes last, since it ends the dialog the options are set in.
  dialogs_.onShow("MDI_SDI", [answer = options.model](forms::Form& form) {
    auto& dialog = static_cast<MDI_SDI&>(form);
    if (answer.whileOpen) answer.whileOpen(dialog);
    if (answer.model >= 0) dialog.Option1(answer.model).setValue(true);
    if (answer.triggerLevels >= 0) dialog.Option2(answer.triggerLevels).setValue(true);
    if (answer.boards >= 0) dialog.Option4(answer.boards).setValue(true);
    dialog.Option3(answer.freeWindows ? 1 : 0).setValue(true);
    dialog.Check2->setValue(answer.moreRecords ? 1 : 0);
    if (answer.closeByFrame)
      forms::Unload(dialog, forms::vbFormControlMenu);
    else
      dialog.Command1->setValue(true);
  });
}

void Startup::reset(const StartupOptions& next) {
  expect(next);
  main().menureset_Click();
}

Qvd83& Startup::main() const { return forms::Instance<Qvd83>::get(); }

form1& Startup::timingWindow(int w) const {
  form1* window = shared().TimingWin(w);
  if (!window) throw std::out_of_range("no timing window " + std::to_string(w));
  return *window;
}

std::uint8_t Startup::fakeFindBoard1(std::uint16_t, std::int16_t* devpara, std::uint8_t* laports, std::int32_t,
                                     const std::uint8_t*, std::int32_t, std::int32_t platform) {
  Startup& self = *active;
  // With two boards, searches 0, 1 and 2 read entries 0, 1 and 1. An empty list makes at() throw.
  const std::size_t n = static_cast<std::size_t>(self.searches_++);
  const FakeBoard& board = self.boards_.at(std::min(n, self.boards_.size() - 1));
  devpara[UsbDriverKind] = static_cast<std::int16_t>(platform);
  laports[LAPortsIndex::UsbBoard] = 0;
  laports[LAPortsIndex::PortFound] = board.portFound;
  // Without a board these three elements keep what they held before the search.
  if (board.result != 0) {
    laports[LAPortsIndex::TrigLevelOpt] = board.levels;
    laports[LAPortsIndex::Board2Present] = board.board2Present;
    laports[LAPortsIndex::Board2Type] = board.board2Type;
  }
  return board.result;
}

void Startup::fakePowerOff1(std::int32_t port) { active->powerOffs_.push_back(port); }

}  // namespace o7090::test
