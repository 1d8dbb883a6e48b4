// The cursor read-outs A-B, A-T and B-T in the form the View menu chooses.

#include "program.h"

#include "display/display.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: which of the three forms are ticked, cursors A and B in samples, and the
// A-B text expected for them.
struct ReadoutCase {
  bool time, samples, frequency;
  std::int32_t a, b;
  const char* text;
};

class Readout : public ::testing::TestWithParam<ReadoutCase> {};

// Label17 is filled beforehand, so a form that writes an empty text can be told from no form
// writing at all. CurWin is 2 while window 1 is read, and it must come back unchanged.
TEST_P(Readout, ShowsTheDifferenceInTheChosenFormTheLaterTickWinning) {
  const ReadoutCase& c = GetParam();
  display_test::Program p;
  ProgramState& s = p.s;
  s.RateCode = 0;  // 1 GHz
  s.TimeUnit = 1;
  s.SamplePs = 1000;
  Qvd83& main = p.main();
  main.displaytime->setChecked(c.time);
  main.displaysample->setChecked(c.samples);
  main.displayFrequency->setChecked(c.frequency);
  s.CursorPos(1, CursorKind::A) = c.a;
  s.CursorPos(1, CursorKind::B) = c.b;
  p.window(1).Label17->setCaption("unchanged");
  s.CurWin = 2;
  ShowCursorTimes();
  EXPECT_EQ(p.window(1).Label17->Caption(), c.text);  // every window, shown or not
  EXPECT_EQ(s.CurWin, 2);
}

// At 1000 ps a sample, 150 - 100 is 50 samples or 50 nS. The frequency is the inverse of that
// time: 2 samples give 500 MHz, 1000 samples 1 MHz. With several forms ticked, samples win over
// time and frequency wins over both.
INSTANTIATE_TEST_SUITE_P(Table, Readout,
                         ::testing::Values(ReadoutCase{true, false, false, 150, 100, "50.nS"},
                                           ReadoutCase{true, false, false, 100, 150, "-50.nS"},
                                           ReadoutCase{true, false, false, 100, 100, "-0.pS"},
                                           ReadoutCase{false, true, false, 100, 150, "-50"},
                                           ReadoutCase{false, false, true, 102, 100, "500.MHz"},
                                           ReadoutCase{false, false, true, 101, 100, ""},  // 1 GHz: no range
                                           ReadoutCase{false, false, true, 100, 100, "----"},
                                           ReadoutCase{true, true, false, 150, 100, "50"},
                                           ReadoutCase{true, true, true, 1100, 100, "1.MHz"},
                                           ReadoutCase{false, false, false, 150, 100, "unchanged"}));

// The trigger lies 256 samples plus the distance of the delay bar from its Max before the record.
// Window 0 has 256 + 1000 - 900 = 356, so A at 100 reads 456 and B at 40 reads 396; window 1, with
// its bar at Max, reads 100 + 256 = 356. A-B stays 100 - 40 = 60, as the trigger has no part in
// it.
TEST(Readouts, InTriggerDelayModeEachWindowMeasuresAgainstItsOwnDelayBar) {
  display_test::Program p;
  ProgramState& s = p.s;
  p.main().displaytime->setChecked(false);
  p.main().displaysample->setChecked(true);
  s.TrigDelayOn = 1;
  for (int w : {0, 1}) {
    p.window(w).HScroll7->setMax(1000);
    s.CursorPos(w, CursorKind::A) = 100;
    s.CursorPos(w, CursorKind::B) = 40;
  }
  s.CursorPos(0, CursorKind::TrigDelay) = 900;  // the trigger 356 samples before the record
  s.CursorPos(1, CursorKind::TrigDelay) = 1000;
  ShowCursorTimes();
  EXPECT_EQ(p.window(0).Label18->Caption(), "456");
  EXPECT_EQ(p.window(0).Label19->Caption(), "396");
  EXPECT_EQ(p.window(1).Label18->Caption(), "356");
  EXPECT_EQ(p.window(0).Label17->Caption(), "60");
}

}  // namespace
