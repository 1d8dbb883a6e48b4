/*
 * Checks what belongs to a main window rather than to a form's surface: menus, timers, the
 * toolbar, the status bar and the common dialog. The tests trigger the Qt actions, or let real
 * time pass for the timer, and then compare the controls' properties with the Qt objects beneath
 * them. Each test gets a new MdiForm that is not shown, so checks rely on set states and not on
 * what is on screen.
 */
#include "forms/forms.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QStatusBar>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>

namespace {

using namespace forms;

class MainWindowTest : public ::testing::Test {
 protected:
  // Runs while both members still exist. The dialog service is declared before the window, so it
  // is there first and goes last.
  ~MainWindowTest() override { unloadAll(); }
  o7090::test::ScriptedDialogs dialogs;
  MdiForm main{"Qvd83"};
};

QStringList texts(const QList<QAction*>& actions) {
  QStringList t;
  // Separators come out as "-", the same caption that creates one, so an expected menu reads like
  // its definition.
  for (QAction* a : actions) t << (a->isSeparator() ? QStringLiteral("-") : a->text());
  return t;
}

TEST_F(MainWindowTest, AClickNeverTogglesACheckMark) {
  auto* view = new MenuItem(main, "menuview", "&View");
  auto* toolbarItem = new MenuItem(*view, "viewtoolbar", "Tool&bar");
  auto* statusItem = new MenuItem(*view, "mnuViewStatusBar", "&Status Bar");
  toolbarItem->setChecked(true);
  int clicks = 0;
  toolbarItem->Click = [&] { ++clicks; };
  // Needs the mark as it was before the click. If Qt's own toggle showed through, this negation
  // would undo it.
  statusItem->Click = [&] { statusItem->setChecked(!statusItem->Checked()); };

  // Qt toggles a checkable action when it is triggered; the item has to keep the mark the program
  // set and still raise Click for each trigger.
  toolbarItem->action()->trigger();
  toolbarItem->action()->trigger();
  EXPECT_EQ(clicks, 2);
  EXPECT_TRUE(toolbarItem->Checked());
  EXPECT_TRUE(toolbarItem->action()->isChecked());

  statusItem->action()->trigger();
  EXPECT_TRUE(statusItem->Checked()) << "the handler set it";
  EXPECT_TRUE(statusItem->action()->isChecked());
  statusItem->action()->trigger();
  EXPECT_FALSE(statusItem->action()->isChecked());
}

TEST_F(MainWindowTest, MenusInOrderWithSeparatorsArraysAndOpenEvents) {
  auto* timing = new MenuItem(main, "menutiming", "&Timing");
  new MenuItem(*timing, "timingblank0", "-");
  ControlArray<MenuItem> munTiming{"munTiming"};
  munTiming.Load(*timing, 0, "Timing&1");
  new MenuItem(*timing, "refreshscreen", "&Refresh Screen");
  munTiming.Load(*timing, 1, "Timing&2");  // loaded later, placed after its array
  auto* reset = new MenuItem(main, "menureset", "&Reset");

  EXPECT_EQ(texts(timing->menu()->actions()),
            (QStringList{"-", "Timing&1", "Timing&2", "&Refresh Screen"}));
  EXPECT_EQ(texts(main.menuBar()->actions()), (QStringList{"&Timing", "&Reset"}));

  std::vector<int> chosen;
  munTiming.Click = [&](int i) { chosen.push_back(i); };
  int opened = 0, resets = 0;
  timing->Click = [&] { ++opened; };
  reset->Click = [&] { ++resets; };
  munTiming(1).action()->trigger();
  // An item with a submenu raises Click when that menu is about to open. Emitting the signal does
  // this without a popup; an item without children, such as reset, clicks through its action.
  emit timing->menu()->aboutToShow();
  reset->action()->trigger();
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(resets, 1);

  munTiming(1).setVisible(false);
  EXPECT_FALSE(munTiming(1).action()->isVisible());
  // Hiding a member does not unload it, so it is still found by name and index.
  EXPECT_EQ(main.find<MenuItem>("munTiming", 1), &munTiming(1));
}

TEST_F(MainWindowTest, TimersTickOnlyWhileEnabledWithAnInterval) {
  auto* timer = new Timer(main, "Timer3");
  int ticks = 0;
  timer->Tick = [&] {
    ++ticks;
    timer->setInterval(0);  // arms once, as the auto-trigger time-out does
  };
  // A new timer is enabled but has interval 0. It runs only with both conditions met, so setting
  // an interval while disabled does not start it, and enabling it afterwards does.
  EXPECT_TRUE(timer->Enabled());
  EXPECT_FALSE(timer->isRunning()) << "interval 0 while enabled";
  timer->setEnabled(false);
  timer->setInterval(5);
  EXPECT_FALSE(timer->isRunning());
  timer->setEnabled(true);
  EXPECT_TRUE(timer->isRunning());
  EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 2000));
  EXPECT_FALSE(timer->isRunning());
  // Six times the interval of 5 ms, long enough for a timer still running to tick again.
  QTest::qWait(30);
  EXPECT_EQ(ticks, 1);
  EXPECT_THROW(timer->setInterval(-1), RuntimeError);
}

TEST_F(MainWindowTest, ToolbarButtonsAndBoxes) {
  auto* bar = new Toolbar(main, "Toolbar1");
  bar->addButton("go", {}, "Press to start capture data.");
  bar->addButton("stop", {}, "Press to stop capture data.");
  auto* text = new TextBox(*bar, "Text1");
  text->setWidth(900);
  bar->addButton("Autoset");

  QStringList order;
  for (QAction* a : static_cast<QToolBar*>(bar->widget())->actions()) order << a->objectName();
  // The text box has an entry of its own between the buttons, so only the first two and the last
  // are compared.
  EXPECT_EQ(order.mid(0, 2), (QStringList{"go", "stop"}));
  EXPECT_EQ(order.last(), "Autoset");
  // 900 twips at 15 to the pixel make 60.
  EXPECT_EQ(text->widget()->width(), 60);

  std::vector<QString> clicked;
  bar->ButtonClick = [&](ToolbarButton& b) { clicked.push_back(b.Key()); };
  ToolbarButton& go = bar->Buttons("go");
  go.setValue(1);
  go.action()->trigger();
  EXPECT_EQ(go.Value(), 1) << "a click keeps the pressed state the program set";
  EXPECT_TRUE(go.action()->isChecked());
  // Buttons are counted from 1 and boxes are not counted, so 2 is "stop" and, with three buttons,
  // 4 is out of range.
  bar->Buttons(2).action()->trigger();
  EXPECT_EQ(clicked, (std::vector<QString>{"go", "stop"}));
  EXPECT_EQ(bar->Buttons(2).ToolTipText(), "Press to stop capture data.");
  EXPECT_THROW(bar->Buttons(4), RuntimeError);
  EXPECT_THROW(bar->Buttons("Forcetrig"), RuntimeError);

  text->setVisible(false);
  text->setVisible(true);
  EXPECT_TRUE(text->Visible());
  // Deleting the box also takes its entry off the toolbar, which leaves the three buttons.
  delete text;
  EXPECT_EQ(static_cast<QToolBar*>(bar->widget())->actions().size(), 3);
}

TEST_F(MainWindowTest, StatusBarTexts) {
  auto* status = new StatusBar(main, "sbStatusBar");
  // The control wraps the main window's own status bar instead of adding a second one.
  EXPECT_EQ(static_cast<QWidget*>(main.mainWindow()->statusBar()), status->widget());
  EXPECT_EQ(status->addPanel("Ready"), 1);
  status->setPanelText(1, "Completed");
  EXPECT_EQ(status->PanelText(1), "Completed");
  status->setStyle(1);
  status->setSimpleText("Waiting for  Trigger");
  EXPECT_EQ(status->SimpleText(), "Waiting for  Trigger");
  // Panels are counted from 1, and just one was added.
  EXPECT_THROW(status->PanelText(2), RuntimeError);
  status->setVisible(false);
  // Asks for isHidden, because in a window that was not shown isVisible would be false in any
  // case.
  EXPECT_TRUE(status->widget()->isHidden());
}

TEST_F(MainWindowTest, OnlyBarsAndWindowlessComponentsGoOnTheMainWindow) {
  EXPECT_THROW(new Label(main, "Label1"), RuntimeError);
  // The refused label must not stay registered under its name.
  EXPECT_EQ(main.component("Label1"), nullptr);
  // A common dialog puts no widget on the window, so it is accepted.
  EXPECT_NO_THROW(new CommonDialog(main, "CommonDialog1"));
}

}  // namespace
