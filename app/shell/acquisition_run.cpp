// The toolbar's acquisition buttons: "go" runs the acquisition loop, "stop"
// ends it, "Autoset" presets the acquisition, "Forcetrig" forces a trigger.
//
// The loop is the only code that arms and reads the instrument. It lets the
// window system run only inside its three status waits and once at the end of
// each pass; the other windows reach it there through StopReq, ParamChanged
// and AutoTrigDue, and "go" may even start a second run inside the first
// one's wait, so everything of one run lives in its AcquisitionRun.
//
// A pass takes its record and pre-trigger count once, just before it arms the
// instrument, and reads out into that record with that count: a trigger or
// delay bar moved while the pass waits restarts the pass (ParamChanged)
// instead of aligning a capture with a count it was not armed with. Plane
// addresses are taken at each driver call, windows are reached through
// TimingWin at each use, and a Reset or the program's end during a wait ends
// the run (EndAcquisitionRuns), so no pass goes on with a record of capture
// memory that has been dimensioned anew.
//
// An instrument that stops answering (unplugged, or its transfers fail or
// time out) is reported by the driver call that found it. The run then ends
// at once: the pass captured nothing, so its record keeps its previous
// capture, nothing is redrawn or saved, and one message tells the user. A run
// started inside that run's wait ends with it.

#include "display/display.h"
#include "display/form1.h"
#include "forms/forms.h"
#include "shell/binding.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <array>
#include <cstring>

namespace {

// Status bytes of GetTrigStat1; any other status means triggered and filling.
constexpr std::uint8_t PreTriggerFilling = 0;
constexpr std::uint8_t CaptureComplete = 3;
constexpr std::uint8_t WaitingForTrigger = 4;

// Capture modes.
constexpr std::uint8_t CaptureSingle = 0;
constexpr std::uint8_t CaptureAuto = 2;

constexpr int AutoTriggerTimeout = 500;  // ms after the pre-trigger memory has filled
constexpr int TriggerLevels = 512;
constexpr int PatternColumns = 71;
constexpr std::uint8_t PatternOne = 49;
constexpr std::uint8_t PatternZero = 48;
constexpr int ReadOutGroups = 4;
constexpr std::int8_t ResultElements = 4;  // elements of EndOut the read-out fills

// The match sense of every level as the driver receives it (TrigEdge with the
// OR levels inverted); one per element of the level tables.
using DriverEdges = std::array<std::int32_t, decltype(ProgramState::TrigEdge)::count>;

// Bumped by EndAcquisitionRuns; a run ends once it differs from its start.
std::uint64_t runsEnded = 0;
// Bumped when a run finds that the instrument does not answer; every run in
// progress then ends, and only the one that found it says so.
std::uint64_t instrumentLosses = 0;

constexpr char NoAnswerMessage[] = "The instrument does not answer. Check its USB connection, then press Reset.";

// ---- Driver calls -------------------------------------------------------------

// The clock kind of the capture start; a stored 3 is the both-edges clock.
std::uint8_t clockKind(const ProgramState& s) { return s.ClockSource == 3 ? 6 : s.ClockSource; }

std::uint8_t captureStatus(ProgramState& s) {
  return la7090dll::GetTrigStat1(s.PortBase(0), s.DevPara.data(), s.LAPorts.data());
}

void forceTrigger(ProgramState& s) { la7090dll::ForceTrigger1(s.PortBase(0), s.DevPara.data(), s.LAPorts.data()); }

// What one pass arms the instrument with and reads out with.
struct Pass {
  std::int32_t record = 0;
  std::int32_t preTrigger = 0;
  std::uint8_t entering = 0;
};

// False when the instrument did not take the start.
bool startCapture(ProgramState& s, const Pass& pass, const DriverEdges& edges) {
  const std::int32_t r = pass.record;
  const std::uint8_t depth = s.Depth;
  const std::array<std::uint8_t, 3> zeros{};
  const std::uint8_t armed = la7090dll::StartCapture1(
      s.CapBuf.plane(0, r), s.CapBuf.plane(1, r), s.CapBuf.plane(2, r), s.CapBuf.plane(3, r), 0, s.PortBase(0),
      s.DevPara.data(), s.LAPorts.data(), 1, s.Depth, 0, &depth, 4, &zeros[0], &zeros[1], pass.preTrigger, 0,
      clockKind(s), s.RateCode, 0, 4, s.ReqLen.data(), s.TrigBytes2.data(), 0, s.trigseq.data(), 0, s.ClockEdge,
      &zeros[2], pass.entering, reinterpret_cast<std::uint16_t*>(s.ThreshWords.data()), 0, s.TrigMode.data(),
      s.TrigNumber.data(), s.TrigRate.data(), s.TrigIf.data(), edges.data());
  return armed != 0;
}

// False when the read-out failed; the record is then untouched.
bool endCapture(ProgramState& s, const Pass& pass) {
  const std::int32_t r = pass.record;
  const std::int32_t result = la7090dll::EndCapture1(
      s.CapBuf.plane(0, r), s.CapBuf.plane(1, r), s.CapBuf.plane(2, r), s.CapBuf.plane(3, r), 0, s.Depth,
      s.PortBase(0), s.DevPara.data(), s.LAPorts.data(), 0, s.GroupDone.data(), ResultElements, 1, clockKind(s),
      s.RateCode, 4, 0, s.ReqLen.data(), s.trigseq.data(), s.TrigBytes2.data(), pass.preTrigger, 0, 0,
      pass.entering, s.EndOut.data(), 0);
  return result != LA7090_READOUT_FAILED;
}

// ---- What a pass arms ------------------------------------------------------------

// The entering flag: the highest event level that uses a word decides, 1 when
// it enters (matches) its condition and 0 when it exits; without such a level
// the flag keeps its value.
std::uint8_t enteringFlag(const ProgramState& s, std::uint8_t entering) {
  for (int n = 0; n < TriggerLevels; ++n) {
    if (s.trigseq(n) == 0 || s.TrigMode(n) != 0) continue;
    if (s.TrigEdge(n) == 0) entering = 1;
    if (s.TrigEdge(n) == 1) entering = 0;
  }
  return entering;
}

// TrigBytes2 and the edge table from the word masks and TrigEdge: an OR level
// triggers when any of its channels matches, which the instrument sees as
// leaving the inverted pattern, so its row has "1" and "0" swapped and its
// edge inverted. TrigEdge itself stays, so every pass arms the same.
void buildDriverPatterns(ProgramState& s, DriverEdges& edges) {
  for (int k = 0; k < TriggerLevels; ++k) {
    std::uint8_t* row = s.TrigBytes2.ptr(0, k);
    std::memcpy(row, s.TrigWordMask.ptr(0, k), PatternColumns);
    edges[k] = s.TrigEdge(k);
    if (s.TrigAndOr(k) != 1) continue;
    for (int c = 0; c < PatternColumns; ++c) {
      if (row[c] == PatternOne)
        row[c] = PatternZero;
      else if (row[c] == PatternZero)
        row[c] = PatternOne;
    }
    edges[k] ^= 1;
  }
  for (std::size_t k = TriggerLevels; k < edges.size(); ++k) edges[k] = s.TrigEdge(static_cast<int>(k));
}

// The pre-trigger count a record takes from timing window w: the trigger
// cursor's position, or in trigger-delay mode the count of the delay bar's
// distance from its maximum in delay blocks (halves to even).
std::int32_t preTriggerCount(const ProgramState& s, int w) {
  if (s.TrigDelayOn != 1) return s.CursorPos(w, CursorKind::T);
  const double fromMax = s.TimingWin(w)->HScroll7->Max() - s.CursorPos(w, CursorKind::TrigDelay);
  return forms::CLng(32767.0 - fromMax / s.DelayBlock - s.DelayMinBlocks);
}

// The record of the automatic assignment. A rotation position beyond the
// records in use (kept from a start-up with more records) starts again at 0.
std::int32_t rotationRecord(ProgramState& s) {
  if (s.NextRec < 0 || s.NextRec > s.MaxRec) s.NextRec = 0;
  return s.NextRec;
}

// The record the next capture goes to, with the pre-trigger counts set: the
// current window's record, or under automatic assignment the next record in
// rotation, all records then taking their count from window 0.
std::int32_t chooseRecord(const Qvd83& main, ProgramState& s) {
  s.TrigDelayPos(s.WinRec(s.CurWin)) = preTriggerCount(s, s.CurWin);
  if (!main.data2timingbyauto->Checked()) return s.WinRec(s.CurWin);
  AssignAutoData();
  const std::int32_t r = rotationRecord(s);
  for (int q = 0; q <= s.MaxRec; ++q) s.TrigDelayPos(q) = preTriggerCount(s, 0);
  return r;
}

// ---- After a read-out -----------------------------------------------------------

// ---- The run ----------------------------------------------------------------------

class AcquisitionRun {
 public:
  AcquisitionRun(Qvd83& main, forms::ToolbarButton& go) : main_(main), go_(go) {}
  AcquisitionRun(const AcquisitionRun&) = delete;
  AcquisitionRun& operator=(const AcquisitionRun&) = delete;

  // "go" shows pressed from the first pass until the run has ended, also
  // when an error ends it.
  ~AcquisitionRun() { go_.setValue(0); }

  void run();

 private:
  bool ended() const { return runsEnded != startedAt_ || lost(); }
  bool lost() const { return instrumentLosses != lossesAtStart_; }
  // The waits go on while nothing stopped the run or changed its settings.
  bool waiting() const { return s_.StopReq == 0 && s_.ParamChanged == 0 && !ended(); }
  // One turn of a wait: the phase shown, then the window system runs.
  void showAndYield(const char* phase);
  // Polls the capture status; false when the instrument did not answer.
  bool poll();
  // This run found the instrument not answering.
  void lose();
  void runPass();
  void waitForCapture();
  void readOut(const Pass& pass);
  void endPass();
  void endLostPass();

  Qvd83& main_;
  forms::ToolbarButton& go_;
  ProgramState& s_ = shared();
  const std::uint64_t startedAt_ = runsEnded;
  const std::uint64_t lossesAtStart_ = instrumentLosses;
  bool reportLoss_ = false;
  std::uint8_t status_ = 0;
  std::uint8_t entering_ = 0;
  DriverEdges edges_{};
};

void AcquisitionRun::run() {
  s_.StopReq = 0;
  s_.CapCount = 1;
  while (s_.StopReq == 0 && s_.CapCount > 0 && !ended()) runPass();
  if (!reportLoss_) return;
  go_.setValue(0);
  forms::MsgBox(NoAnswerMessage, forms::vbExclamation | forms::vbOKOnly);
}

void AcquisitionRun::showAndYield(const char* phase) {
  main_.Text21->setText(QString::fromLatin1(phase));
  forms::DoEvents();
}

bool AcquisitionRun::poll() {
  status_ = captureStatus(s_);
  if (status_ == LA7090_STATUS_NO_ANSWER) lose();
  return !lost();
}

void AcquisitionRun::lose() {
  ++instrumentLosses;
  reportLoss_ = true;
}

void AcquisitionRun::runPass() {
  for (int i = 0; i < ReadOutGroups; ++i) s_.ReqLen(i) = s_.MemSize;
  entering_ = enteringFlag(s_, entering_);
  buildDriverPatterns(s_, edges_);
  s_.ThreshWords(0) = s_.v_tshd(0);
  s_.ThreshWords(1) = s_.v_tshd(1);
  Pass pass;
  pass.record = chooseRecord(main_, s_);
  pass.preTrigger = s_.TrigDelayPos(pass.record);
  pass.entering = entering_;

  if (startCapture(s_, pass, edges_))
    poll();
  else
    lose();
  s_.ParamChanged = 0;
  s_.StopReq = 0;
  go_.setValue(1);

  if (!lost()) waitForCapture();
  if (status_ == CaptureComplete && waiting()) readOut(pass);
  if (lost())
    endLostPass();
  else
    endPass();
}

// A wait ends at once when the instrument does not answer: the window system
// does not run again before the run has ended.
void AcquisitionRun::waitForCapture() {
  while (status_ == PreTriggerFilling && waiting()) {
    if (!poll()) return;
    showAndYield("Filling pre_Trigger");
  }
  s_.AutoTrigDue = 0;
  main_.Timer3->setInterval(AutoTriggerTimeout);
  const auto autoTriggerDue = [this] { return s_.Capture == CaptureAuto && s_.AutoTrigDue == 1; };
  while (status_ == WaitingForTrigger && waiting()) {
    if (autoTriggerDue()) forceTrigger(s_);
    if (!poll()) return;
    showAndYield("Waiting for  Trigger");
  }
  while (status_ != CaptureComplete && waiting()) {
    if (!poll()) return;
    if (status_ == WaitingForTrigger && autoTriggerDue()) forceTrigger(s_);
    showAndYield("Trigger Filling Buffer");
  }
}

// Read-out, redraw and auto-save run back to back, without yielding.
void AcquisitionRun::readOut(const Pass& pass) {
  const bool assigned = main_.data2timing->Checked() || main_.data2timingbyauto->Checked();
  const auto capturedAt = static_cast<std::int32_t>(forms::GetTickCount());
  for (int i = 0; i < ReadOutGroups; ++i) {
    s_.GroupDone(i) = 1;
    s_.ReqLen(i) = s_.MemSize;
  }
  if (!endCapture(s_, pass)) {
    lose();
    return;
  }
  // The time of the capture is the time its read-out began.
  s_.CapTime(assigned ? pass.record : 0) = capturedAt;
  // The record keeps the alignment of its own capture.
  s_.Adjaddr(0, pass.record) = s_.EndOut(0);
  RedrawTimings();
  AutoSaveCapture(pass.record);
}

// Also after a pass that a stop, a settings change or a Reset ended.
void AcquisitionRun::endPass() {
  const bool rotating = main_.data2timingbyauto->Checked();
  if (s_.ParamChanged == 0 && rotating) {
    ++s_.NextRec;
    if (s_.NextRec > s_.MaxRec) s_.NextRec = 0;
  }
  if (s_.Capture != CaptureSingle && rotating) AssignAutoData();
  main_.Text22->setText(QString::number(s_.CapCount));
  main_.Text21->setText(QStringLiteral("Completed"));
  if (s_.ParamChanged == 0) ++s_.CapCount;
  if (s_.Capture == CaptureSingle) s_.CapCount = 0;
  forms::DoEvents();
}

// A pass the instrument failed captured nothing: the records, their rotation
// and the windows stay as they were, the phase box is emptied (no
// "Completed"), and the run ends.
void AcquisitionRun::endLostPass() {
  main_.Text22->setText(QString::number(s_.CapCount));
  main_.Text21->setText(QString());
  s_.CapCount = 0;
}

void requestStop(Qvd83& main) {
  ProgramState& s = shared();
  if (main.data2timingbyauto->Checked()) s.NextRec = 0;
  s.AutoTrigDue = 0;
  main.Text21->setText(QString());
  s.StopReq = 1;
}

}  // namespace

void EndAcquisitionRuns() { ++runsEnded; }

void Qvd83::Toolbar1_ButtonClick(forms::ToolbarButton& button) {
  if (startupRunning_) return;  // the windows and records are being rebuilt
  ProgramState& s = shared();
  const QString& key = button.Key();
  if (key == QLatin1String("go")) {
    AcquisitionRun(*this, button).run();
  } else if (key == QLatin1String("stop")) {
    requestStop(*this);
  } else if (key == QLatin1String("Autoset")) {
    if (s.BoardFound == 0) return;  // demo mode
    Autoset0();
    Toolbar1->Buttons(2).setValue(1);
  } else if (key == QLatin1String("Forcetrig")) {
    forceTrigger(s);
  }
}
