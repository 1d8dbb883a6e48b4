// Board detection: the driver's result turned into the board class, the
// "Reset Hardware" box, Retry, and a real search through the driver library
// against the simulated instrument.

#include "shell/mdi_sdi.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "support/startup.h"

#include "la7090_sim.h"

#include <gtest/gtest.h>

namespace {

using o7090::test::FakeBoard;
using o7090::test::Startup;
using o7090::test::StartupOptions;

// The lines every detection message starts with; a case adds only the port line. The line ends are
// mixed and are compared exactly.
const QString Platform = "Windows 2000/XP. \r\nInterface: Usb2.0 support\r\n\n";

struct BoardCase {
  const char* name;
  // The first number selects the class: 1 gives 15, 2 gives 18, 3 gives 19 and 4 gives 17. The
  // second selects the port named in the message, and the third and fourth are the second board's
  // marker and type.
  FakeBoard board;
  std::uint8_t memCode;
  std::int32_t maxCh;
  std::uint8_t usbBoard;
  const char* lastLine;
};

class Detection : public ::testing::TestWithParam<BoardCase> {};

TEST_P(Detection, TurnsTheDriversAnswerIntoTheBoard) {
  const BoardCase& c = GetParam();
  StartupOptions options;
  options.boards = {c.board};
  options.detectionAnswers = {forms::vbOK};
  // Starts as true, so the test also fails when the dialog never opens and the hook never runs.
  bool modelChoices = true;
  options.model.whileOpen = [&](MDI_SDI& dialog) {
    // One visible part is enough to make this true: with a board found, the dialog must hide all
    // three of these.
    modelChoices = dialog.Frame1->Visible() || dialog.Frame3->Visible() || dialog.Option1(0).Visible();
  };
  Startup program(options);
  const ProgramState& s = program.state();
  EXPECT_EQ(s.MemCode, c.memCode);
  EXPECT_EQ(s.MemCodeArr(0), c.memCode);
  EXPECT_EQ(s.BoardFound, 1);
  EXPECT_EQ(s.DelayLatency, 28);
  EXPECT_EQ(s.NewDriver, 1);
  EXPECT_EQ(s.MaxCh, c.maxCh);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::UsbBoard), c.usbBoard);
  EXPECT_FALSE(modelChoices);
  ASSERT_EQ(program.dialogs().msgBoxes().size(), 1u);
  // The low three bits of the style are the button set; the mask drops the icon and the default
  // button.
  EXPECT_EQ(program.dialogs().msgBoxes()[0].buttons & 7, forms::vbOKOnly);
  EXPECT_EQ(program.dialogs().msgBoxes()[0].prompt, Platform + c.lastLine);
  EXPECT_EQ(program.dialogs().msgBoxes()[0].title, "Reset Hardware");
}

// The second board adds channels only when it has a type: marker 128 with type 4 gives a last
// channel of 63, while marker 128 with type 0 stays at 31. Both USB ports set the USB value to 4,
// the EPP and BPP ports leave it at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, Detection,
    ::testing::Values(BoardCase{"Usb20Board500", {2, 4, 0, 0, 0}, 18, 31, 4, "Usb2.0 Port be connected"},
                      BoardCase{"Usb11TwoBoards250", {4, 3, 128, 4, 0}, 17, 63, 4, "Usb1.1 Port be connected"},
                      BoardCase{"SecondBoardWithoutType", {3, 4, 128, 0, 1}, 19, 31, 4, "Usb2.0 Port be connected"},
                      BoardCase{"EppOlderBoard", {1, 1, 0, 0, 0}, 15, 31, 0, "UsbEpp Port be connected"},
                      BoardCase{"BppBoard", {3, 2, 0, 0, 0}, 19, 31, 0, "UsbBpp Port be connected"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Detection, RetrySearchesAgainUntilABoardAnswers) {
  StartupOptions options;
  // The first board is the default one, which gives no answer and brings up the Retry box. The
  // second is taken by the repeated search.
  options.boards = {FakeBoard{}, FakeBoard{3, 4, 128, 0, 0}};
  options.detectionAnswers = {forms::vbRetry, forms::vbOK};
  Startup program(options);
  EXPECT_EQ(program.searches(), 2);
  const auto& boxes = program.dialogs().msgBoxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].buttons & 7, forms::vbRetryCancel);
  EXPECT_EQ(boxes[0].buttons & forms::vbDefaultButton2, 0);  // Retry is the default
  EXPECT_EQ(boxes[1].buttons & 7, forms::vbOKOnly);
  EXPECT_EQ(boxes[1].prompt, Platform + "Usb2.0 Port be connected");
  EXPECT_EQ(program.state().MemCode, 19);
  EXPECT_EQ(program.main().Caption(), "LA-7050-G512 (1 GHz, 4 Mega Memory,512 levels)");
}

TEST(Detection, FindsTheSimulatedInstrumentThroughTheDriverLibrary) {
  la7090sim::Instrument sim({.typeCode = la7090sim::kType500MHz1M, .levelClass = 1, .twoUnits = true});
  // The instrument must be attached before Startup is built, because the search runs during
  // construction. Being declared first, it also outlives the program.
  sim.attach();
  StartupOptions options;
  options.realDriver = true;
  options.detectionAnswers = {forms::vbOK};
  Startup program(options);
  const ProgramState& s = program.state();
  EXPECT_EQ(s.MemCode, BoardClass::Mhz500);
  EXPECT_EQ(s.DevPara(1009), 2);
  EXPECT_EQ(s.LAPorts(LAPortsIndex::PortFound), 4);
  EXPECT_EQ(s.MaxCh, 63);
  EXPECT_EQ(program.dialogs().msgBoxes().at(0).prompt, Platform + "Usb2.0 Port be connected");
  // The name repeats what the simulator was given: its type as 500 MHz with 1 Mega, level class 1
  // as 8 levels and two units as 7090.
  EXPECT_EQ(program.main().Caption(), "LA-7090-M8 (500 MHz, 1 Mega Memory,8 levels)");
}

TEST(Detection, PlatformNameSetsTheOperatingSystemKind) {
  StateScope scope;
  for (auto [id, kind] : {std::pair{1, 1}, std::pair{2, 2}, std::pair{0, 0}, std::pair{7, 0}}) {
    // A value that no platform gives. Without it, ids 0 and 7 could pass on a 0 left by the round
    // before.
    scope.get().OSType = 9;
    PlatformName(OsVersionInfo{id});
    EXPECT_EQ(scope.get().OSType, kind) << "platform id " << id;
  }
  GetWinVersion();
  EXPECT_EQ(scope.get().OSType, 2);  // the program runs as an NT-family program
}

}  // namespace
