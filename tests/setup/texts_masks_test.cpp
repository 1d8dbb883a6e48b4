// The threshold and capture-mode texts, and the trigger word masks by
// channel mode.

#include "fixture.h"

#include "setup/setup.h"
#include "shell/shell.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using namespace o7090::test;

TEST(ThresholdText, VoltageOfEveryKindOfPosition) {
  static const struct {
    int position;
    const char* text;
  } cases[] = {{76, "0.mV"}, {75, "025.mV"}, {77, "-025.mV"}, {72, "0100.mV"},  {37, "0975.mV"}, {36, "01.V"},
               {0, "01.9V"}, {116, "-01.V"}, {120, "-01.1V"}, {158, "-02.05V"}, {159, "-02.08V"}};
  Startup program(modelOptions(2, true));
  Form2& form2 = parameterWindow();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.position);
    quietly([&] { form2.VScroll2(0).setValue(c.position); });
    ShowThresholdVolts(0);
    EXPECT_EQ(form2.Label1(0).Caption(), c.text);
    EXPECT_EQ(program.main().Text1->Text(), c.text);
  }
  // The second board's threshold has its own label only.
  quietly([&] { form2.VScroll2(1).setValue(77); });
  ShowThresholdVolts(1);
  EXPECT_EQ(form2.Label1(1).Caption(), "-025.mV");
  EXPECT_EQ(program.main().Text1->Text(), "-02.08V");
}

TEST(ThresholdText, SlidersTakeTheStoredThresholdsWithinTheirRange) {
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  s.v_tshd(0) = 40;
  s.v_tshd(1) = 200;  // beyond the slider: what the driver gets is what it shows
  quietly(ShowThresholdSliders);
  EXPECT_EQ(parameterWindow().VScroll2(0).Value(), 40);
  EXPECT_EQ(parameterWindow().VScroll2(1).Value(), 159);
  EXPECT_EQ(s.v_tshd(1), 159);
}

// The voltage a threshold text names, in volts: "01.45V", "-025.mV".
double voltsOf(QString text) {
  const bool milli = text.endsWith("mV");
  text.chop(milli ? 2 : 1);
  return text.toDouble() / (milli ? 1000 : 1);
}

// A click on the upper arrow of a vertical stepper, where the user makes it.
void clickUpperArrow(forms::ScrollBar& stepper) {
  QWidget* bar = stepper.widget();
  const QPoint arrow(bar->width() / 2, 3);
  QTest::mousePress(bar, Qt::LeftButton, {}, arrow);
  QTest::mouseRelease(bar, Qt::LeftButton, {}, arrow);
}

// The upper arrow of every threshold stepper raises the voltage by one step
// of 25 mV, whichever window it is in.
TEST(ThresholdText, TheUpperArrowRaisesTheVoltage) {
  Startup program(modelOptions(2, true));
  Qvd83& main = program.main();
  Form2& form2 = parameterWindow();
  const struct {
    const char* name;
    forms::ScrollBar* stepper;
    forms::Label* shown;
  } steppers[] = {{"VScroll2(0)", &form2.VScroll2(0), &form2.Label1(0)},
                  {"VScroll2(1)", &form2.VScroll2(1), &form2.Label1(1)},
                  {"toolbar VScroll1", main.VScroll1, &form2.Label1(0)}};
  for (const auto& c : steppers) {
    SCOPED_TRACE(c.name);
    c.stepper->setValue(30);
    ASSERT_EQ(c.shown->Caption(), "01.15V");
    clickUpperArrow(*c.stepper);
    EXPECT_EQ(c.stepper->Value(), 29);
    EXPECT_NEAR(voltsOf(c.shown->Caption()) - 1.15, 0.025, 0.006) << c.shown->Caption().toStdString();
  }
  EXPECT_EQ(main.Text1->Text(), form2.Label1(0).Caption());
}

TEST(CaptureModeText, NamesTheModeAndIgnoresOthers) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  for (const auto& [capture, text] : {std::pair{0, "Single"}, {1, "Normal"}, {2, "Auto"}}) {
    s.Capture = static_cast<std::uint8_t>(capture);
    ShowTriggerMode();
    EXPECT_EQ(program.main().Text3->Text(), text);
  }
  s.Capture = 3;
  ShowTriggerMode();
  EXPECT_EQ(program.main().Text3->Text(), "Auto");
}

// ---- Trigger word masks ---------------------------------------------------------

constexpr int Columns = 71;

// The column of channel c.
int columnOf(int c) { return 70 - c - c / 8; }

std::uint8_t patternOf(QChar c) { return c == '1' ? 49 : c == '0' ? 48 : 120; }

struct MaskCase {
  std::uint8_t memCode;
  int mode;
  std::set<int> bytes;  // the bytes that follow their texts
};

// The test's name, also its printed form (never the bytes, whose padding is
// uninitialised).
void PrintTo(const MaskCase& c, std::ostream* os) { *os << "Class" << int{c.memCode} << "Mode" << c.mode; }

class TriggerMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(TriggerMask, BytesOfChannelsTheModeHasFollowTheirTexts) {
  const MaskCase& c = GetParam();
  StateScope scope;
  ProgramState& s = scope.get();
  FillFixedTables(s);
  s.MemCode = c.memCode;
  s.LAPorts(LAPortsIndex::chmode) = static_cast<std::uint8_t>(c.mode);
  SetChannelEnable();
  static const QString texts[8] = {"10X0x1 0", "01010101", "11110000", "00001111",
                                   "1XXXXXX0", "X1X1X1X1", "0000000X", "1-1-1-1-"};
  for (int j = 0; j < 8; ++j) s.TrigWord(8 * 7 + j) = texts[j];

  BuildTrigWordMasks();

  for (int ch = 0; ch < 64; ++ch) {
    const int byte = ch / 8;
    const std::uint8_t expected = c.bytes.count(byte) ? patternOf(texts[byte][7 - ch % 8]) : 120;
    EXPECT_EQ(s.TrigWordMask(columnOf(ch), 7), expected) << "channel " << ch;
  }
  for (int separator : {8, 17, 26, 35, 44, 53, 62}) EXPECT_EQ(s.TrigWordMask(separator, 7), 120);
  // Every other word still holds "XXXXXXXX" everywhere.
  for (int w : {0, 6, 8, 511}) {
    for (int col = 0; col < Columns; ++col) ASSERT_EQ(s.TrigWordMask(col, w), 120) << w << " " << col;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerMask,
    ::testing::Values(MaskCase{BoardClass::Ghz1, 0, {0, 1, 2, 3, 4, 5, 6, 7}},
                      MaskCase{BoardClass::Ghz1, 1, {0, 1, 4, 5}}, MaskCase{BoardClass::Ghz1, 2, {0, 4}},
                      MaskCase{BoardClass::Mhz500, 1, {0, 1, 4, 5}},
                      MaskCase{BoardClass::Mhz250, 0, {0, 1, 2, 3, 4, 5, 6, 7}}, MaskCase{BoardClass::Older, 0, {}}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return ::testing::PrintToString(info.param); });

// A byte text stands for exactly its own eight channels.
TEST(TriggerMask, ShortTextsAreFilledAndLongTextsCutToTheirByte) {
  StateScope scope;
  ProgramState& s = scope.get();
  FillFixedTables(s);
  s.MemCode = BoardClass::Ghz1;
  SetChannelEnable();
  s.TrigWord(0) = "1X0";         // channels 7, 6, 5
  s.TrigWord(1) = "0101010111";  // channels 15 to 8, and two characters too many
  s.TrigWord(2) = "";
  BuildTrigWordMasks();
  EXPECT_EQ(s.TrigWordMask(63, 0), 49);  // channel 7
  EXPECT_EQ(s.TrigWordMask(65, 0), 48);  // channel 5
  for (int col = 66; col <= 70; ++col) EXPECT_EQ(s.TrigWordMask(col, 0), 120) << col;
  for (int i = 0; i < 8; ++i) EXPECT_EQ(s.TrigWordMask(54 + i, 0), i % 2 == 0 ? 48 : 49) << i;
  EXPECT_EQ(s.TrigWordMask(62, 0), 120);
  for (int col = 45; col <= 52; ++col) EXPECT_EQ(s.TrigWordMask(col, 0), 120) << col;
}

}  // namespace
