// "Autoset": the presets it leaves for the trigger input, the rate entry it
// shows, the "stop" it ends with, and nothing at all in demo mode.

#include "setup/form2.h"
#include "shell/qvd83.h"
#include "support/startup.h"

#include "support/driver_log.h"

#include <gtest/gtest.h>

namespace {

using o7090::test::click;
using o7090::test::FakeBoard;
using o7090::test::Startup;
using o7090::test::StartupOptions;

struct AutosetCase {
  const char* name;
  FakeBoard board;
  int trigCh;
  int input;            // the trigger input Autoset presets
  int rateList;         // Combo1 index of the list the parameter window shows
  const char* rateEntry;
};

class Autoset : public ::testing::TestWithParam<AutosetCase> {};

TEST_P(Autoset, PresetsTheTriggerInputAndEndsWithStop) {
  const AutosetCase& c = GetParam();
  StartupOptions options;
  options.boards = {c.board};
  options.detectionAnswers = {forms::vbOK};
  Startup program(options);
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  Form2& form2 = forms::Instance<Form2>::get();
  ASSERT_EQ(s.BoardFound, 1);
  s.TrigCh = static_cast<std::uint8_t>(c.trigCh);
  // TrigDelayOn, Capture, Zoom, TrigSlop and StopReq get values other than those expected after
  // the click, so a preset that is not written shows up.
  s.TrigDelayOn = 1;
  s.Capture = 0;
  s.Zoom(s.CurWin) = 2;
  // Set for the input Autoset should choose, not for TrigCh: in the first case TrigCh is 5 but
  // input 0 is checked.
  s.TrigSlop(c.input) = 7;
  s.StopReq = 0;
  // Entry 1 is selected so that the check after the click can show that the memory selection ends
  // up unchanged.
  form2.Combo3(0).setListIndex(1);
  click(main, "Autoset");

  EXPECT_EQ(s.TrigCh, c.input);
  EXPECT_EQ(s.ZeroOffset(c.input), 3);
  EXPECT_EQ(s.ScaleCode(c.input), 3);
  EXPECT_EQ(s.TrigSlop(c.input), 0);
  for (std::uint8_t a : {s.TrigWd1A, s.TrigWd2A, s.TrigWd3A, s.TrigWd4A}) EXPECT_EQ(a, 128);
  EXPECT_EQ(s.TrigDelayOn, 0);
  EXPECT_EQ(form2.Combo6->ListIndex(), 0);
  EXPECT_EQ(s.Capture, 2);
  EXPECT_EQ(s.Zoom(s.CurWin), 5);
  forms::ComboBox& rates = form2.Combo1(c.rateList);
  EXPECT_EQ(rates.List(rates.ListIndex()), c.rateEntry);
  EXPECT_EQ(form2.Combo3(0).ListIndex(), 1);  // the memory entry it began with
  EXPECT_EQ(s.StopReq, 1);
  EXPECT_EQ(main.Text21->Text(), "");
  EXPECT_EQ(main.Toolbar1->Buttons("stop").Value(), 1);
}

// Trigger channel 5 falls back to input 0, while 2 is kept. A rate entry pairs the rate with its
// sample interval: 200 samples a second are 5 ms apart, 5K are 200 us apart. The rate and its list
// differ between the boards.
INSTANTIATE_TEST_SUITE_P(
    Boards, Autoset,
    ::testing::Values(AutosetCase{"TriggerChannelBeyondTheInputs", {4, 3, 128, 4, 0}, 5, 0, 2, "200Sa(5ms)"},
                      AutosetCase{"TriggerChannelTwo", {3, 4, 0, 0, 0}, 2, 2, 2, "200Sa(5ms)"},
                      AutosetCase{"OlderBoardsSlowestRate", {1, 1, 0, 0, 0}, 0, 0, 0, "5KSa(200us)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AutosetRate, IsTwoHundredSamplesPerSecondOnAUsbBoard) {
  StartupOptions options;
  // The same board as in the TriggerChannelTwo case, where the list shows 200Sa(5ms); here the
  // code stored for that rate is checked.
  options.boards = {FakeBoard{3, 4, 0, 0, 0}};
  options.detectionAnswers = {forms::vbOK};
  Startup program(options);
  click(program.main(), "Autoset");
  EXPECT_EQ(program.state().RateCode, 27);
}

TEST(AutosetInDemoMode, ChangesNothing) {
  Startup program;
  ProgramState& s = program.state();
  ASSERT_EQ(s.BoardFound, 0);
  // Capture, RateCode, TrigDelayOn and StopReq differ from the 2, 27, 0 and 1 that Autoset leaves
  // on the USB board, so a preset written in demo mode would be noticed.
  s.TrigCh = 5;
  s.Capture = 1;
  s.RateCode = 5;
  s.TrigDelayOn = 1;
  s.StopReq = 0;
  const std::int32_t zero = s.ZeroOffset(0);
  click(program.main(), "Autoset");

  EXPECT_EQ(s.TrigCh, 5);
  EXPECT_EQ(s.Capture, 1);
  EXPECT_EQ(s.RateCode, 5);
  EXPECT_EQ(s.TrigDelayOn, 1);
  EXPECT_EQ(s.ZeroOffset(0), zero);
  EXPECT_EQ(s.StopReq, 0);
  EXPECT_EQ(program.main().Toolbar1->Buttons("stop").Value(), 0);
}

}  // namespace
