// The sample rate and the memory depth: every list entry to its code, text,
// period and band; every memory entry by board class and mode to its depth,
// text and bar steps; the limits of the fastest rates; and a memory change
// that pulls the cursors into the shorter record.

#include "fixture.h"

#include "setup/setup.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace o7090::test;

struct RateCase {
  int mode;
  int entry;
  const char* listText;
  int code;
  const char* rateText;
  double periodPs;
  double timeUnit;
};

// Selects `entry` of `list` without the rate row's handling, then applies it.
void applyEntry(forms::ComboBox& list, int entry) {
  quietly([&] { list.setListIndex(entry); });
  ApplySampleRate();
}

void expectRate(const ProgramState& s, const RateCase& c) {
  EXPECT_EQ(s.RateIdx, c.entry);
  EXPECT_EQ(s.RateCode, c.code);
  EXPECT_EQ(forms::Instance<Qvd83>::get().Text5->Text(), c.rateText);
  EXPECT_DOUBLE_EQ(s.SamplePs, c.periodPs);
  EXPECT_DOUBLE_EQ(s.TimeUnit, c.timeUnit);
}

TEST(SampleRate, EveryFullListEntryByChannelMode) {
  static const RateCase cases[] = {
      {0, 2, "250MSa(4ns)", 3, "250Mhz", 4e3, 4},     {0, 3, "100MSa(10ns)", 5, "100Mhz", 1e4, 10},
      {0, 4, "50MSa(20ns)", 6, "50Mhz", 2e4, 20},     {0, 5, "20MSa(50ns)", 7, "20Mhz", 5e4, 50},
      {0, 6, "10MSa(100ns)", 8, "10Mhz", 1e5, 100},   {0, 7, "5MSa(200ns)", 9, "5Mhz", 2e5, 200},
      {0, 8, "2MSa(500ns)", 10, "2Mhz", 5e5, 500},    {0, 9, "1MSa(1us)", 11, "1Mhz", 1e6, 1000},
      {0, 10, "500KSa(2us)", 12, "500khz", 2e6, 2},   {0, 11, "200KSa(5us)", 14, "200khz", 5e6, 5},
      {0, 12, "100KSa(10us)", 16, "100khz", 1e7, 10}, {0, 13, "50KSa(20us)", 18, "50khz", 2e7, 20},
      {0, 14, "20KSa(50us)", 20, "20khz", 5e7, 50},   {0, 15, "10KSa(100us)", 22, "10khz", 1e8, 100},
      {0, 16, "5KSa(200us)", 23, "5khz", 2e8, 200},   {0, 17, "2KSa(500us)", 24, "2khz", 5e8, 500},
      {0, 18, "1KSa(1ms)", 25, "1khz", 1e9, 1000},    {0, 19, "500Sa(2ms)", 26, "500hz", 2e9, 2},
      {0, 20, "200Sa(5ms)", 27, "200hz", 5e9, 5},     {0, 21, "100Sa(10ms)", 28, "100hz", 1e10, 10},
      {0, 22, "50Sa(20ms)", 29, "50hz", 2e10, 20},    {0, 23, "20Sa(50ms)", 30, "20hz", 5e10, 50},
      {0, 24, "10Sa(100ms)", 31, "10hz", 1e11, 100},  {0, 25, "5Sa(200ms)", 32, "5hz", 2e11, 200},
      {0, 26, "2Sa(500ms)", 33, "2hz", 5e11, 500},    {0, 27, "1Sa(1s)", 34, "1hz", 1e12, 1000},
      {1, 1, "500MSa(2ns)", 1, "500Mhz", 2e3, 2},     {1, 2, "200MSa(5ns)", 4, "200Mhz", 5e3, 5},
      {2, 0, "1GSa(1ns)", 0, "1ghz", 1e3, 1},         {2, 1, "400MSa(2.5ns)", 2, "400Mhz", 2.5e3, 2.5},
      {2, 2, "250MSa(4ns)", 3, "250Mhz", 4e3, 4},
  };
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  forms::ComboBox& fullList = parameterWindow().Combo1(2);
  ASSERT_EQ(fullList.ListCount(), 28);
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.listText);
    s.LAPorts(LAPortsIndex::chmode) = static_cast<std::uint8_t>(c.mode);
    SetModeRateEntries();
    applyEntry(fullList, c.entry);
    EXPECT_EQ(fullList.List(c.entry), c.listText);
    expectRate(s, c);
  }
}

TEST(SampleRate, TheOlderBoardNamesItsRatesInTheShortList) {
  static const RateCase cases[] = {
      {0, 0, "100MSa(10ns)", 5, "100Mhz", 1e4, 10},   {0, 6, "1MSa(1us)", 11, "1Mhz", 1e6, 1000},
      {0, 7, "500KSa(2us)", 12, "500khz", 2e6, 2},    {0, 8, "200KSa(5us)", 14, "200khz", 5e6, 5},
      {0, 12, "10KSa(100us)", 22, "10khz", 1e8, 100}, {0, 13, "5KSa(200us)", 23, "5khz", 2e8, 200},
  };
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  s.MemCode = s.MemCodeArr(0) = BoardClass::Older;
  forms::ComboBox& shortList = parameterWindow().Combo1(0);
  ASSERT_EQ(shortList.ListCount(), 14);
  for (const RateCase& c : cases) {
    SCOPED_TRACE(c.listText);
    applyEntry(shortList, c.entry);
    EXPECT_EQ(shortList.List(c.entry), c.listText);
    expectRate(s, c);
  }
}

TEST(SampleRate, NoEntrySelectedCountsAsTheFirst) {
  Startup program(modelOptions(2));
  program.state().LAPorts(LAPortsIndex::chmode) = 2;
  applyEntry(parameterWindow().Combo1(2), -1);
  expectRate(program.state(), {2, 0, "", 0, "1ghz", 1e3, 1});
}

// A rate chosen past the rate row (a settings file of a faster board or
// mode) is not applied beyond what the mode samples at.
TEST(SampleRate, SelectionsMadePastTheRateRowAreLimitedToo) {
  Startup program(modelOptions(0));
  forms::ComboBox& fullList = parameterWindow().Combo1(2);
  applyEntry(fullList, 0);
  EXPECT_EQ(fullList.ListIndex(), 2);
  EXPECT_EQ(program.main().VScroll5->Value(), 2);
  expectRate(program.state(), {0, 2, "", 3, "250Mhz", 4e3, 4});
}

// The fastest entries a mode cannot sample are out of reach from the rate
// row and from the toolbar's rate bar alike.
struct LimitCase {
  int model;
  bool twoBoards;
  int mode;
  int picked;
  int kept;
  int code;
};

// The test's name, also its printed form (never the bytes, whose padding is
// uninitialised).
void PrintTo(const LimitCase& c, std::ostream* os) {
  *os << "Model" << c.model << (c.twoBoards ? "TwoBoards" : "") << "Mode" << c.mode << "Picks" << c.picked;
}

class RateLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(RateLimit, FromTheRateRowAndTheToolbar) {
  const LimitCase& c = GetParam();
  Startup program(modelOptions(c.model, c.twoBoards));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  form2.Combo7->setListIndex(c.mode);
  ASSERT_EQ(s.LAPorts(LAPortsIndex::chmode), c.mode);
  forms::ComboBox& fullList = form2.Combo1(2);
  quietly([&] { fullList.setListIndex(c.picked == 9 ? 10 : 9); });

  fullList.setListIndex(c.picked);
  EXPECT_EQ(fullList.ListIndex(), c.kept);
  EXPECT_EQ(program.main().VScroll5->Value(), c.kept);
  EXPECT_EQ(s.RateCode, c.code);
  EXPECT_EQ(s.ParamChanged, 1);
  EXPECT_EQ(s.Updating, 0);

  quietly([&] {
    fullList.setListIndex(c.picked == 9 ? 10 : 9);
    program.main().VScroll5->setValue(c.picked == 0 ? 1 : 0);
  });
  program.main().VScroll5->setValue(c.picked);
  EXPECT_EQ(program.main().VScroll5->Value(), c.kept);
  EXPECT_EQ(fullList.ListIndex(), c.kept);
  EXPECT_EQ(s.RateCode, c.code);
}

INSTANTIATE_TEST_SUITE_P(Table, RateLimit,
                         ::testing::Values(LimitCase{2, false, 0, 0, 2, 3},  // 250 MHz at most with every channel
                                           LimitCase{2, false, 0, 1, 2, 3}, LimitCase{0, false, 0, 1, 2, 3},
                                           LimitCase{2, false, 1, 0, 1, 1},  // 500 MHz at most in mode 1
                                           LimitCase{2, false, 1, 2, 2, 4},
                                           LimitCase{2, false, 2, 0, 0, 0},  // 1 GHz on eight channels
                                           LimitCase{2, false, 2, 9, 9, 11}, LimitCase{2, true, 2, 0, 0, 0},
                                           LimitCase{2, true, 2, 1, 1, 2}),
                         [](const ::testing::TestParamInfo<LimitCase>& info) {
                           return ::testing::PrintToString(info.param);
                         });

// With two boards in mode 2 the full list stops after its second entry.
TEST(SampleRate, TwoBoardsInModeTwoKeepTheTwoFastestEntries) {
  Startup program(modelOptions(2, true));
  Form2& form2 = parameterWindow();
  form2.Combo7->setListIndex(2);
  EXPECT_EQ(program.main().VScroll5->Max(), 1);
  form2.Combo1(2).setListIndex(9);
  EXPECT_EQ(form2.Combo1(2).ListIndex(), 1);
  EXPECT_EQ(program.state().RateCode, 2);
}

struct DepthCase {
  std::uint8_t memCode;
  int mode;
  int entry;
  std::int32_t memSize;
  int sizeCode;
  const char* text;
  std::int32_t pageStep;
};

TEST(MemoryDepth, EveryEntryByBoardClassAndMode) {
  static const DepthCase cases[] = {
      {BoardClass::Ghz1, 0, 0, 8192, 6, "8k", 32},
      {BoardClass::Ghz1, 1, 0, 16384, 7, "16k", 64},
      {BoardClass::Ghz1, 2, 0, 32768, 8, "32k", 128},
      {BoardClass::Mhz250, 0, 0, 8192, 6, "8k", 32},
      {BoardClass::Mhz250, 0, 1, 262144, 11, "256k", 4},
      {BoardClass::Mhz500, 0, 1, 524288, 13, "512k", 256},
      {BoardClass::Mhz500, 1, 1, 1048576, 14, "1Mega", 256},
      {BoardClass::Mhz500, 2, 1, 2097152, 15, "2Mega", 256},
      {BoardClass::Ghz1, 0, 1, 1048576, 14, "1Mega", 1024},
      {BoardClass::Ghz1, 1, 1, 2097152, 15, "2Mega", 2048},
      {BoardClass::Ghz1, 2, 1, 4194304, 16, "4Mega", 4096},
      // The older board's full memory is what its capture memory holds.
      {BoardClass::Older, 0, 1, 131072, 10, "128k", 512},
  };
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.memCode) << " mode " << c.mode << " entry " << c.entry);
    s.MemCode = s.MemCodeArr(0) = c.memCode;
    s.LAPorts(LAPortsIndex::chmode) = static_cast<std::uint8_t>(c.mode);
    quietly([&] { parameterWindow().Combo3(0).setListIndex(c.entry); });
    ApplyMemoryDepth();
    EXPECT_EQ(s.Depth, c.entry);
    EXPECT_EQ(s.MemSize, c.memSize);
    EXPECT_EQ(s.RecLen, c.memSize - 32);
    EXPECT_EQ(s.MemSizeCode, c.sizeCode);
    EXPECT_EQ(s.MemBlock, 1024);
    EXPECT_EQ(s.DelayMinBlocks, c.entry == 0 ? 2 : 512);
    EXPECT_EQ(program.main().Text4->Text(), c.text);
    for (int w = 0; w <= s.MaxRec; ++w) {
      form1& window = program.timingWindow(w);
      for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
        EXPECT_EQ(bar->Max(), c.memSize - 33) << bar->Name().toStdString();
        EXPECT_EQ(bar->LargeChange(), c.pageStep) << bar->Name().toStdString();
      }
      EXPECT_EQ(window.HScroll7->LargeChange(), 10240);
      EXPECT_EQ(window.HScroll7->Min(), (c.entry == 0 ? 102 : 612) * 512);
      // The delay bar runs up from that minimum: its maximum, the delay of 284, lies above it.
      EXPECT_LT(window.HScroll7->Min(), window.HScroll7->Max());
    }
  }
}

TEST(MemoryDepth, NoEntrySelectedChangesNothing) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  const std::int32_t before = s.MemSize;
  quietly([&] { parameterWindow().Combo3(0).setListIndex(-1); });
  s.MemSize = 12345;
  ApplyMemoryDepth();
  EXPECT_EQ(s.MemSize, 12345);
  EXPECT_NE(before, 12345);
}

// From full to short memory with every window shown: the positions beyond
// the shorter record go back to their start-up places before any bar's range
// changes, so no bar ever reports the end it was cut to; and the many bar
// writes, each ending in a redraw, redraw the windows once.
TEST(MemoryDepth, ShorterRecordPullsTheCursorsInWithoutLeakingThroughTheBars) {
  Startup program(modelOptions(2, false, true));
  ProgramState& s = program.state();
  showEveryWindow(program.main());
  Form2& form2 = parameterWindow();
  form2.Combo3(0).setListIndex(1);
  ASSERT_EQ(s.RecLen, 1048576 - 32);

  const std::int32_t shortEnd = 8192 - 32 - 1;
  ChangeLog log;
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1& window = program.timingWindow(w);
    quietly([&] {
      window.HScroll3->setValue(100000);
      window.HScroll5->setValue(shortEnd);  // exactly the last sample: stays
      window.HScroll6->setValue(shortEnd + 1);
      window.HScroll1->setValue(w == 0 ? 5000 : 9000);
    });
    s.CursorPos(w, CursorKind::A) = 100000;
    s.CursorPos(w, CursorKind::B) = shortEnd;
    s.CursorPos(w, CursorKind::T) = shortEnd + 1;
    s.CursorPos(w, CursorKind::FirstSample) = w == 0 ? 5000 : 9000;
    for (forms::ScrollBar* bar : {window.HScroll1, window.HScroll3, window.HScroll5, window.HScroll6}) {
      log.watch(*bar, true);
    }
  }
  s.ParamChanged = 0;
  const std::uint64_t redraws = RedrawBatch::redrawsRun();

  form2.Combo3(0).setListIndex(0);

  EXPECT_EQ(RedrawBatch::redrawsRun() - redraws, 1u);
  EXPECT_EQ(s.RecLen, 8192 - 32);
  EXPECT_EQ(program.main().VScroll4->Value(), 0);
  EXPECT_EQ(program.main().Text4->Text(), "8k");
  EXPECT_EQ(s.ParamChanged, 1);
  for (std::int32_t value : log.values) EXPECT_TRUE(value == 30 || value == 60 || value == 0) << value;
  for (int w = 0; w <= s.MaxRec; ++w) {
    SCOPED_TRACE(w);
    form1& window = program.timingWindow(w);
    EXPECT_EQ(s.CursorPos(w, CursorKind::A), 30);
    EXPECT_EQ(s.CursorPos(w, CursorKind::B), shortEnd);
    EXPECT_EQ(s.CursorPos(w, CursorKind::T), 60);
    EXPECT_EQ(s.CursorPos(w, CursorKind::FirstSample), w == 0 ? 5000 : 0);
    EXPECT_EQ(window.HScroll3->Value(), 30);
    EXPECT_EQ(window.HScroll5->Value(), shortEnd);
    EXPECT_EQ(window.HScroll6->Value(), 60);
    EXPECT_EQ(window.HScroll1->Value(), s.CursorPos(w, CursorKind::FirstSample));
    EXPECT_EQ(window.Label6->Caption(), "30");
    EXPECT_EQ(window.Label7->Caption(), QString::number(shortEnd));
    EXPECT_EQ(window.Label8->Caption(), "60");
  }
}

TEST(MemoryDepth, TriggerDelayLabelCountsFromTheDelayBar) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  s.TrigDelayOn = 1;
  form1& window = program.timingWindow(0);
  s.CursorPos(0, CursorKind::TrigDelay) = window.HScroll7->Max();
  ApplyMemoryDepth();
  EXPECT_EQ(window.Label8->Caption(), "-284");
  s.CursorPos(0, CursorKind::TrigDelay) = window.HScroll7->Max() - 16;
  ApplyMemoryDepth();
  EXPECT_EQ(window.Label8->Caption(), "-300");
}

}  // namespace
