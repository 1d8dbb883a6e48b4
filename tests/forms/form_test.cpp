/*
 * Pins down how forms behave: finding controls by name and index, delivering events, measuring in
 * twips, living free or inside a main window, loading and unloading, waiting modally and serving
 * as default instances. Most tests set handlers that count or append to a local list, act through
 * a property, a widget or the window, and compare the outcome. The fixture supplies Form1, already
 * shown and scaled in pixels, and unloads all forms at the end; tests that need their own events
 * or hosting build further forms.
 */
#include "fixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

namespace {

using namespace forms;
using formstest::FormFixture;

using FormTest = FormFixture;

TEST_F(FormTest, ControlsAreFoundByNameAndIndex) {
  auto* label = new Label(form, "Label12");
  ControlArray<ComboBox> Combo1{"Combo1"};
  Combo1.Load(form, 0, ComboBox::DropDownList);
  // Index 1 is left out on purpose. The members 0 and 2 to 11 make a Count of 11 and a UBound of
  // 11, so the count says nothing about which indexes exist.
  for (int i = 2; i <= 11; ++i) Combo1.Load(form, i, ComboBox::DropDownList);
  auto* timer = new Timer(form, "Timer1");

  EXPECT_EQ(form.control("Label12"), label);
  EXPECT_EQ(label->widget()->objectName(), "Label12");
  EXPECT_EQ(form.find<ComboBox>("Combo1", 2), &Combo1(2));
  EXPECT_EQ(Combo1(2).widget()->objectName(), "Combo1(2)");
  EXPECT_EQ(form.component("Timer1"), timer);
  EXPECT_EQ(form.control("Timer1"), nullptr) << "a timer is no widget control";
  EXPECT_EQ(form.find<Label>("Combo1", 2), nullptr) << "another kind";
  EXPECT_EQ(form.control("Combo1", 1), nullptr) << "a hole";
  EXPECT_EQ(form.control("Combo1"), nullptr) << "the array itself is no control";
  EXPECT_EQ(form.control("Label13"), nullptr);

  EXPECT_EQ(Combo1.Count(), 11);
  EXPECT_EQ(Combo1.LBound(), 0);
  EXPECT_EQ(Combo1.UBound(), 11);
  EXPECT_EQ(Combo1.find(1), nullptr);
  // Calling the array with a missing index raises error 340, where find above returns null.
  try {
    Combo1(1);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 340);
  }
  EXPECT_THROW(new Label(form, "Label12"), RuntimeError) << "a name is taken once";
  EXPECT_THROW(Combo1.Load(form, 3), RuntimeError);

  Combo1.Unload(5);
  EXPECT_EQ(form.control("Combo1", 5), nullptr);
  // A deleted control takes itself out of the form's lookup, so the form hands out no dangling
  // pointer.
  delete label;
  EXPECT_EQ(form.control("Label12"), nullptr);
}

TEST_F(FormTest, ArrayMembersShareOneHandlerThatGetsTheIndex) {
  ControlArray<TextBox> Text1{"Text1"};
  Text1.Load(form, 0);
  Text1.Load(form, 3);
  std::vector<int> changed;
  Text1.Change = [&](int i) { changed.push_back(i); };  // assigned after the members exist
  // Setting the text from code raises Change just as typing does, hence 3 from the property and
  // then 0 from the key.
  Text1(3).setText("D3");
  QTest::keyClick(Text1(0).widget(), Qt::Key_A);
  EXPECT_EQ(changed, (std::vector<int>{3, 0}));

  std::vector<int> keys;
  Text1.KeyPress = [&](int i, int& key) {
    keys.push_back(i);
    // A zero key swallows the character, so the text below is still "D3".
    key = 0;
  };
  QTest::keyClick(Text1(3).widget(), Qt::Key_B);
  EXPECT_EQ(keys, std::vector<int>{3});
  EXPECT_EQ(Text1(3).Text(), "D3");
}

TEST_F(FormTest, AnExceptionInAHandlerBecomesAMessageBox) {
  auto* label = new Label(form, "Label1");
  auto* bar = new ScrollBar(form, "HScroll1", Qt::Horizontal);
  bar->setMax(10);
  bar->Change = [] { throw RuntimeError(9); };
  int after = 0;
  label->Click = [&] {
    bar->setValue(5);  // the nested handler's error is reported there
    ++after;
    throw std::runtime_error("Path not found: x.qvd");
  };
  // One answer for each exception. The box for error 9 comes first, because it is reported before
  // setValue returns to the outer handler, which then goes on and throws its own.
  dialogs.answerMsgBox(vbOK);
  dialogs.answerMsgBox(vbOK);
  QTest::mouseClick(label->widget(), Qt::LeftButton);
  EXPECT_EQ(after, 1);
  ASSERT_EQ(dialogs.msgBoxes().size(), 2u);
  EXPECT_EQ(dialogs.msgBoxes()[0].prompt, "Run-time error '9':\n\nSubscript out of range");
  EXPECT_EQ(dialogs.msgBoxes()[0].buttons, vbCritical | vbOKOnly);
  // An exception that is no RuntimeError shows its plain text, without a number.
  EXPECT_EQ(dialogs.msgBoxes()[1].prompt, "Path not found: x.qvd");
}

TEST_F(FormTest, FreeWindowGeometryInTwips) {
  form.setScaleMode(ScaleUnit::Twips);
  form.Move(1500, 750, 6000, 4500);
  // A pixel is 15 twips here: 1500 / 15 = 100 and 750 / 15 = 50.
  EXPECT_EQ(form.window()->pos(), QPoint(100, 50));
  EXPECT_EQ(form.Left(), 1500);
  EXPECT_EQ(form.Top(), 750);
  EXPECT_EQ(form.Width(), 6000);
  EXPECT_EQ(form.Height(), 4500);
  // Width covers the outer frame and ScaleWidth just the inside. The frame differs between
  // platforms, so it is measured: 6000 twips are 400 pixels, less frameW on the inside.
  const int frameW = form.window()->frameGeometry().width() - form.host()->width();
  EXPECT_EQ(form.ScaleWidth(), 6000 - frameW * 15);
  form.setScaleMode(ScaleUnit::Pixels);
  EXPECT_EQ(form.ScaleWidth(), 400 - frameW);

  form.setWindowState(vbMaximized);
  EXPECT_EQ(form.WindowState(), vbMaximized);
  form.setWindowState(vbNormal);
  form.setCaption("Timing view  1");
  EXPECT_EQ(form.Caption(), "Timing view  1");
}

// One window class, shown free or as a child of the main window.
class TimingView : public Form {
 public:
  explicit TimingView(MdiForm* parent = nullptr) : Form("form1", parent) {
    setScaleMode(ScaleUnit::Pixels);
    Picture1->Move(0, 0, 100, 50);
  }
  // Built after the Form base and before the constructor body, which relies on it to move the
  // picture.
  PictureBox* Picture1 = new PictureBox(*this, "Picture1");
};

TEST_F(FormTest, OneClassServesBothHostingModes) {
  MdiForm main("Qvd83");
  main.Show();
  // Declared after main, so the child is destroyed before the window that hosts it.
  TimingView child(&main);
  TimingView free;
  EXPECT_EQ(child.mdiParent(), &main);
  EXPECT_EQ(main.children(), std::vector<Form*>{&child});
  EXPECT_NE(qobject_cast<QMdiSubWindow*>(child.window()), nullptr);
  EXPECT_TRUE(free.window()->isWindow());

  for (TimingView* view : {&child, &free}) {
    EXPECT_FALSE(view->Visible());
    view->Move(0, 150, 4500, 3000);
    view->Show();
    EXPECT_TRUE(view->Visible());
    EXPECT_EQ(view->Top(), 150);
    EXPECT_EQ(view->Width(), 4500) << "the outer frame";
    // 4500 twips are 300 pixels. A free window may have no frame at all, so equality passes here;
    // the child is held to strictly less at the end.
    EXPECT_LE(view->ScaleWidth(), 300);
    EXPECT_EQ(view->Picture1->widget()->parentWidget(), view->host());
  }
  EXPECT_EQ(child.window()->parentWidget(), main.mdiArea()->viewport());

  int activated = 0;
  child.Activate = [&] { ++activated; };
  TimingView other(&main);
  other.Show();
  // Showing other made it the active child, so showing this one again activates it. Its first Show
  // does not count, since the handler was set later.
  child.Show();
  EXPECT_EQ(activated, 1);
  EXPECT_LT(child.ScaleWidth(), 300) << "the child frame takes its title bar and border";
}

TEST_F(FormTest, ArrangeTilesTheShownChildren) {
  MdiForm main("Qvd83");
  main.Move(0, 0, 9000, 7500);
  main.Show();
  TimingView a(&main), b(&main), hidden(&main);
  a.Show();
  b.Show();
  // Two children are shown, so each gets half the area: columns for vertical, rows for horizontal,
  // with a first. The third is neither given room nor made visible.
  main.Arrange(vbTileVertical);
  const QSize room = main.mdiArea()->viewport()->size();
  EXPECT_EQ(a.window()->geometry(), QRect(0, 0, room.width() / 2, room.height()));
  EXPECT_EQ(b.window()->geometry().left(), room.width() / 2);
  main.Arrange(vbTileHorizontal);
  EXPECT_EQ(b.window()->geometry(), QRect(0, room.height() / 2, room.width(), room.height() / 2));
  EXPECT_FALSE(hidden.Visible());

  // Gives a size that no tiling produced, to prove that cascading moves windows without resizing
  // them.
  a.window()->resize(300, 200);
  main.Arrange(vbCascade);
  EXPECT_EQ(a.window()->geometry(), QRect(0, 0, 300, 200)) << "cascading keeps the size";
  EXPECT_GT(b.window()->y(), 0);
  // Each step of the cascade goes as far right as down.
  EXPECT_EQ(b.window()->x(), b.window()->y());
}

TEST_F(FormTest, LoadAndUnloadEventsAndTheirCancel) {
  std::vector<std::string> events;
  int queries = 0;
  Form dialog("MDI_SDI");
  dialog.Load = [&] { events.push_back("load"); };
  dialog.QueryUnload = [&](int& cancel, int mode) {
    events.push_back("query " + std::to_string(mode));
    // Cancel becomes 1 on the first query and 0 afterwards; a nonzero value keeps the form loaded
    // and visible.
    cancel = ++queries == 1;  // refuses the first time
  };
  dialog.Unload = [&](int&) { events.push_back("unload"); };

  dialog.Show();
  dialog.Show();
  EXPECT_TRUE(dialog.isLoaded());
  dialog.window()->close();  // the frame's close box
  EXPECT_TRUE(dialog.Visible());
  EXPECT_TRUE(Unload(dialog));
  EXPECT_FALSE(dialog.Visible());
  EXPECT_FALSE(dialog.isLoaded());
  EXPECT_TRUE(Unload(dialog)) << "unloading an unloaded form does nothing";
  Load(dialog);
  // The second Show raises no load. The close box asks with mode 0 and is refused, so no unload
  // follows; Unload asks with mode 1 and goes through. The repeated Unload raises nothing, and
  // Load then starts a new round.
  EXPECT_EQ(events, (std::vector<std::string>{"load", "query 0", "query 1", "unload", "load"}));
}

TEST_F(FormTest, UnloadingTheMainWindowUnloadsItsChildrenFirst) {
  std::vector<std::string> events;
  MdiForm main("Qvd83");
  TimingView child(&main), notLoaded(&main);
  main.QueryUnload = [&](int&, int) { events.push_back("main query"); };
  main.Unload = [&](int&) { events.push_back("main unload"); };
  child.QueryUnload = [&](int&, int mode) { events.push_back("child query " + std::to_string(mode)); };
  child.Unload = [&](int&) { events.push_back("child unload"); };
  notLoaded.Unload = [&](int&) { events.push_back("never"); };
  main.Show();
  child.Show();
  EXPECT_TRUE(Unload(main));
  // The main window is asked before its child, but its own Unload runs last. The child sees mode
  // 4, which tells it that the main window is closing, and a child that was never loaded gets no
  // events.
  EXPECT_EQ(events, (std::vector<std::string>{"main query", "child query 4", "child unload", "main unload"}));
  EXPECT_FALSE(child.isLoaded());
}

TEST_F(FormTest, AModalShowWaitsUntilTheFormIsHidden) {
  Form dialog("MDI_SDI");
  auto* ok = new CommandButton(dialog, "Command1", "OK");
  std::string done;
  ok->Click = [&] {
    done = "OK";
    dialog.Hide();
  };
  // Setting the button's value to true raises its Click, and the Hide in that handler is what ends
  // the modal Show.
  dialogs.onShow("MDI_SDI", [](Form& f) { f.find<CommandButton>("Command1")->setValue(true); });
  dialog.Show(true);
  EXPECT_EQ(done, "OK");
  EXPECT_FALSE(dialog.Visible());

  // Answered later, from inside the wait.
  done.clear();
  dialogs.onShow("MDI_SDI", [](Form& f) {
    // A zero timer fires only once an event loop runs, so the click comes after this function has
    // returned. The reference is to the dialog itself, which outlives the wait.
    QTimer::singleShot(0, [&f] { f.find<CommandButton>("Command1")->setValue(true); });
  });
  dialog.Show(true);
  EXPECT_EQ(done, "OK");
  // Form1 leads the list because the fixture's own modeless Show is recorded too.
  EXPECT_EQ(dialogs.shownForms(), (std::vector<QString>{"Form1", "MDI_SDI", "MDI_SDI"}));
}

// A default-instance window that unloads itself from its own handler.
class ModelDialog : public Form {
 public:
  ModelDialog() : Form("MDI_SDI") {
    ++alive;
    Command1->Click = [this] {
      Check2->setValue(1);
      // Drops the default instance at once but leaves the object alive, since this handler is
      // still running inside it.
      Instance<ModelDialog>::unload();
      Check2->setValue(0);  // still usable until the handler returns
    };
    Load = [] { ++loads; };
  }
  ~ModelDialog() override { --alive; }
  static inline int alive = 0;
  // Counts for the whole process. The test below expects 1, 2 and 3 outright, so another test that
  // loads this form would upset it.
  static inline int loads = 0;
  CommandButton* Command1 = new CommandButton(*this, "Command1", "OK");
  CheckBox* Check2 = new CheckBox(*this, "Check2");
};

TEST_F(FormTest, DefaultInstancesAreBuiltOnUseAndFreshAfterUnload) {
  EXPECT_FALSE(Instance<ModelDialog>::loaded());
  // The first get builds and loads the form; the next returns the same object without a second
  // load.
  ModelDialog& first = Instance<ModelDialog>::get();
  EXPECT_TRUE(Instance<ModelDialog>::loaded());
  EXPECT_EQ(&Instance<ModelDialog>::get(), &first);
  EXPECT_EQ(ModelDialog::loads, 1);
  first.Check2->setValue(2);

  first.Command1->setValue(true);
  EXPECT_FALSE(Instance<ModelDialog>::loaded());
  EXPECT_EQ(ModelDialog::alive, 1) << "deleted only after its handler returned";
  // Deletion waits for the event loop, so events must be processed before the count drops.
  QApplication::processEvents();
  EXPECT_EQ(ModelDialog::alive, 0);

  ModelDialog& second = Instance<ModelDialog>::get();
  EXPECT_EQ(second.Check2->Value(), 0) << "design values again";
  EXPECT_EQ(ModelDialog::loads, 2);
  second.window()->close();  // the user closes it: the next use builds a new one
  EXPECT_FALSE(Instance<ModelDialog>::loaded());
  Instance<ModelDialog>::get();
  EXPECT_EQ(ModelDialog::loads, 3);
  // No events are processed here, so once unloadAll returns neither the closed second instance nor
  // the third may be left.
  unloadAll();
  EXPECT_EQ(ModelDialog::alive, 0);
}

}  // namespace
