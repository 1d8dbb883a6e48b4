// The Window and Help menus, the about box, the print set-up and the service
// window on a started program.

#include "output/frmabout.h"
#include "output/testhardware.h"
#include "display/form1.h"
#include "shell/qvd83.h"
#include "support/startup.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include <QDir>
#include <QSettings>

namespace {

using o7090::test::Startup;

// The model settings are codes, not the figures the user sees: triggerLevels 0 goes with the "512
// levels" in the caption that the about box test expects.
o7090::test::StartupOptions twoBoardsOf1GHz() {
  o7090::test::StartupOptions options;
  options.model.model = 2;
  options.model.triggerLevels = 0;
  options.model.boards = 1;
  return options;
}

// The about box and the menu entry are both clicked, and the addresses they open are compared by
// order: the box is clicked first, so its address is urls[0].
TEST(AboutBox, CaptionOfTheModelAndTheMakersPage) {
  Startup program(twoBoardsOf1GHz());
  program.main().About_qvd->Click();
  // This check has to come before get(), which loads a form when none is there and would hide a
  // menu entry that opened nothing.
  ASSERT_TRUE(forms::Instance<frmAbout>::loaded());
  frmAbout& about = forms::Instance<frmAbout>::get();
  EXPECT_TRUE(about.Visible());
  EXPECT_EQ(about.Caption(), "LA-7090-G512 (1 GHz, 4 Mega Memory,512 levels)");
  EXPECT_EQ(about.Label2->Caption(), "Version 05.13.2008.");
  EXPECT_EQ(about.Label8->Caption(), MakerWebAddress);

  about.Label8->Click();
  program.main().Tarvinwebsite->Click();
  const auto& urls = program.dialogs().openedUrls();
  ASSERT_EQ(urls.size(), 2u);
  EXPECT_EQ(urls[0], QUrl(MakerWebAddress));
  EXPECT_EQ(urls[1], urls[0]) << "the menu opens the address the box shows";

  // Setting the button's value to true works as a click and unloads the form, so the reference
  // `about` must not be used after this line.
  about.cmdOk->setValue(true);
  EXPECT_FALSE(forms::Instance<frmAbout>::loaded());
}

TEST(WindowMenu, ArrangesTheShownTimingWindows) {
  Startup program;
  Qvd83& main = program.main();
  form1& first = program.timingWindow(0);
  form1& second = program.timingWindow(1);
  // The second window has to be shown first, since the layouts are checked on the two windows
  // together.
  main.munTiming(1).Click();
  ASSERT_TRUE(second.Visible());

  main.windowTileVertical->Click();
  EXPECT_EQ(first.window()->y(), second.window()->y());
  // Side by side, the second window begins where the first one ends, which also places the first
  // at x 0.
  EXPECT_EQ(second.window()->x(), first.window()->width());
  main.windowTileHorizontal->Click();
  EXPECT_EQ(first.window()->x(), second.window()->x());
  EXPECT_EQ(second.window()->y(), first.window()->height());
  main.windowCascade->Click();
  EXPECT_GT(second.window()->y(), first.window()->y());
  // The geometry is taken after the cascade, so the last menu entry is compared with a layout
  // known to differ from both tilings.
  const QRect before = second.window()->geometry();
  main.windowArrangeIcons->Click();
  EXPECT_EQ(second.window()->geometry(), before) << "no window is minimised";
}

TEST(PrintSetup, ShowsThePrinterDialogAndIgnoresItsAnswer) {
  Startup program;
  // The answers are lined up before the clicks, one for each: the first dialog is cancelled and
  // the second accepted. Both clicks must still reach the dialog.
  program.dialogs().answerPrinter(false);
  program.dialogs().answerPrinter(true);
  program.main().fileprintsetup->Click();
  program.main().fileprintsetup->Click();
  EXPECT_EQ(program.dialogs().printerRequests(), 2);
}

// What the service window keeps lives in the static kept() and so outlives both the window and the
// test. It is cleared on both sides of each test, so that no choice leaks into the next one.
class ServiceWindow : public ::testing::Test {
 protected:
  ServiceWindow() { testhardware::kept() = {}; }
  ~ServiceWindow() override { testhardware::kept() = {}; }
  // Fetched anew at each call, because a test may unload the window and a stored reference would
  // then dangle.
  testhardware& window() { return forms::Instance<testhardware>::get(); }

  Startup program;
  // Must stay declared after `program`: members are initialised in the order of declaration, and
  // this one refers to the state inside it.
  ProgramState& s = program.state();
};

TEST_F(ServiceWindow, TestsCountOnlyWithTheAccessCode) {
  program.main().ShowHardwareTest();
  ASSERT_TRUE(window().Visible());
  EXPECT_EQ(window().Caption(), "Hardware debug for exclusive agent only");
  EXPECT_EQ(window().Text1->Text(), "") << "nothing typed yet";
  EXPECT_EQ(window().Combo1->ListIndex(), 6) << "no code: \"NO\"";

  // One row for each choice made in the same window. The rows build on each other: the third
  // expects 0 after the second has kept 4, which shows that the kept test was replaced.
  struct Step {
    const char* name;
    const char* typed;  // nullptr: the code in force
    int test;
    int keptTest;
    int paramChanged;
  };
  const Step steps[] = {
      {"a wrong code selects NO", "1234", 3, 0, 0},
      {"the code, then RAM All", nullptr, 4, 4, 1},
      {"the code, then an AD test", nullptr, 0, 0, 0},
      {"the code, then RAM u12", nullptr, 2, 2, 1},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Cleared for each row, so that a 1 can come only from this row's choice.
    s.ParamChanged = 0;
    window().Text1->setText(step.typed ? QString(step.typed) : ServiceAccessCode());
    if (step.typed) {
      EXPECT_EQ(window().Combo1->ListIndex(), 6);
    }
    window().Combo1->setListIndex(step.test);
    EXPECT_EQ(testhardware::kept().test, step.keptTest);
    EXPECT_EQ(s.ParamChanged, step.paramChanged);
  }
  window().Combo2->setListIndex(1);
  EXPECT_EQ(testhardware::kept().amplifyByte, 0);

  // Shown again, it brings back what it kept.
  forms::Instance<testhardware>::unload();
  program.main().ShowHardwareTest();
  EXPECT_EQ(window().Text1->Text(), ServiceAccessCode());
  // QLineEdit's displayText() gives what is drawn on the screen, while Text() gives the real
  // content; only the first may hide the code.
  const auto* box = qobject_cast<const QLineEdit*>(window().Text1->widget());
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->displayText().contains(ServiceAccessCode())) << "the code never shows";
  // Index 2 is the choice of the last row above, carried over the unloading by kept().
  EXPECT_EQ(window().Combo1->ListIndex(), 2);
  EXPECT_EQ(window().Combo2->ListIndex(), 1);
}

TEST_F(ServiceWindow, TheAccessCodeIsASetting) {
  EXPECT_EQ(ServiceAccessCode(), "61587046");
  {
    // The block ends the life of this QSettings object, whose destructor writes the change to the
    // file before ServiceAccessCode() reads it again.
    QSettings settings(QDir(program.programFolder()).filePath("o7090.conf"), QSettings::IniFormat);
    settings.setValue("Service/AccessCode", "24681357");
  }
  EXPECT_EQ(ServiceAccessCode(), "24681357");
  program.main().ShowHardwareTest();
  window().Text1->setText("61587046");
  s.ParamChanged = 0;
  window().Combo1->setListIndex(4);
  EXPECT_EQ(s.ParamChanged, 0) << "the default no longer opens it";
  window().Text1->setText("24681357");
  // With the new code in the box a choice takes effect in the same running program, without a
  // restart.
  window().Combo1->setListIndex(3);
  EXPECT_EQ(s.ParamChanged, 1);
}

}  // namespace
