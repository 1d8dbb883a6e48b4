/*
 * Drives the form controls both from code and through simulated Qt keys and clicks, then compares
 * their properties, the handlers they raise and the state of the Qt widget underneath. A table of
 * per-kind lambdas feeds one test that puts different controls through the same sequence of
 * unchanged set, new set and user change. The remaining control tests build what they need on the
 * fixture's form, record events in local counters or vectors through capturing handlers, and check
 * their order and number. Scale units matter throughout, since control properties speak the form's
 * unit while widget geometry is in pixels.
 */
#include "fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace forms;
using formstest::FormFixture;

using ControlsTest = FormFixture;

// The rule that binds every kind: a code set runs the handler synchronously,
// exactly once, as a user change does; the per-kind choice for a set to the
// unchanged value.
struct EventRule {
  const char* kind;
  // Gives the control its starting value before attaching the handler, so the set-up is not
  // counted. The handler keeps a reference to count, which must therefore outlive the control.
  std::function<Control*(Form&, int& count)> make;
  // These run in this order on one control, each starting from the state the previous one left:
  // setNew must differ from make's value, and user must change what setNew set.
  std::function<void(Control&)> setSame, setNew, user;
  int sameRaises;
};

// The cast is unchecked, so T must be the very type that the row's make created.
template <class T>
T& as(Control& c) {
  return static_cast<T&>(c);
}

std::vector<EventRule> eventRules() {
  return {
      {"TextBox Change",
       [](Form& f, int& n) {
         // The text goes a (make), a (setSame), b (setNew), and then the typed X changes it once
         // more.
         auto* t = new TextBox(f, "Text1");
         t->setText("a");
         t->Change = [&n] { ++n; };
         return t;
       },
       [](Control& c) { as<TextBox>(c).setText("a"); }, [](Control& c) { as<TextBox>(c).setText("b"); },
       [](Control& c) { QTest::keyClick(c.widget(), Qt::Key_X); }, 0},
      {"ComboBox style 0 Change",
       [](Form& f, int& n) {
         // The user step types into the combo's inner line edit, which holds the editable text,
         // rather than into the combo widget itself.
         auto* cb = new ComboBox(f, "Combo1", ComboBox::DropDownCombo);
         cb->setText("a");
         cb->Change = [&n] { ++n; };
         return cb;
       },
       [](Control& c) { as<ComboBox>(c).setText("a"); }, [](Control& c) { as<ComboBox>(c).setText("b"); },
       [](Control& c) { QTest::keyClick(static_cast<QComboBox*>(c.widget())->lineEdit(), Qt::Key_Q); }, 0},
      {"ComboBox style 2 Click",
       [](Form& f, int& n) {
         auto* cb = new ComboBox(f, "Combo2", ComboBox::DropDownList);
         // Three items are needed: make selects index 0, setNew moves to 1, and the Down key must
         // still have index 2 to go to.
         for (const char* s : {"x", "y", "z"}) cb->AddItem(s);
         cb->setListIndex(0);
         cb->Click = [&n] { ++n; };
         return cb;
       },
       [](Control& c) { as<ComboBox>(c).setListIndex(0); }, [](Control& c) { as<ComboBox>(c).setListIndex(1); },
       [](Control& c) { QTest::keyClick(c.widget(), Qt::Key_Down); }, 0},
      {"ListBox Click",
       [](Form& f, int& n) {
         auto* lb = new ListBox(f, "List1");
         for (const char* s : {"x", "y", "z"}) lb->AddItem(s);
         lb->setListIndex(0);
         lb->Click = [&n] { ++n; };
         return lb;
       },
       [](Control& c) { as<ListBox>(c).setListIndex(0); }, [](Control& c) { as<ListBox>(c).setListIndex(1); },
       [](Control& c) { QTest::keyClick(c.widget(), Qt::Key_Down); }, 0},
      {"ScrollBar Change",
       [](Form& f, int& n) {
         auto* sb = new ScrollBar(f, "HScroll1", Qt::Horizontal);
         // Leaves room above the 5 that setNew sets, so the user's single step up still changes
         // the value. setSame counts on a new bar standing at 0.
         sb->setMax(100);
         sb->Change = [&n] { ++n; };
         return sb;
       },
       [](Control& c) { as<ScrollBar>(c).setValue(0); }, [](Control& c) { as<ScrollBar>(c).setValue(5); },
       [](Control& c) { static_cast<QScrollBar*>(c.widget())->triggerAction(QAbstractSlider::SliderSingleStepAdd); },
       0},
      {"CheckBox Click",
       [](Form& f, int& n) {
         // A new box starts at 0, so setSame writes 0 again, setNew checks it and the user's click
         // clears it.
         auto* cb = new CheckBox(f, "Check1", "c");
         cb->Click = [&n] { ++n; };
         return cb;
       },
       [](Control& c) { as<CheckBox>(c).setValue(0); }, [](Control& c) { as<CheckBox>(c).setValue(1); },
       [](Control& c) { static_cast<QAbstractButton*>(c.widget())->click(); }, 0},
      {"OptionButton Click",
       [](Form& f, int& n) {
         auto* ob = new OptionButton(f, "Option1", "o");
         // Chosen before Click is attached, so that setSame finds the option already on and raises
         // nothing.
         ob->setValue(true);
         ob->Click = [&n] { ++n; };
         return ob;
       },
       [](Control& c) { as<OptionButton>(c).setValue(true); },
       [](Control& c) {
         // Two sets but one expected event: clearing an option raises no Click, choosing it raises
         // one.
         as<OptionButton>(c).setValue(false);
         as<OptionButton>(c).setValue(true);
       },
       [](Control& c) {
         // Cleared first, because clicking an option that is already chosen raises no Click.
         as<OptionButton>(c).setValue(false);
         static_cast<QAbstractButton*>(c.widget())->click();
       },
       0},
      {"CommandButton Click",
       [](Form& f, int& n) {
         // A button keeps no value to compare with: setting it to true is a press every time, so
         // setSame and setNew are the same call and this row expects 1 from both.
         auto* b = new CommandButton(f, "Command1", "OK");
         b->Click = [&n] { ++n; };
         return b;
       },
       [](Control& c) { as<CommandButton>(c).setValue(true); }, [](Control& c) { as<CommandButton>(c).setValue(true); },
       [](Control& c) { QTest::mouseClick(c.widget(), Qt::LeftButton); }, 1},
  };
}

TEST_F(ControlsTest, CodeSetsRaiseTheUserChangeHandlerOncePerKind) {
  for (const EventRule& rule : eventRules()) {
    SCOPED_TRACE(rule.kind);
    int count = 0;
    Control* c = rule.make(form, count);
    rule.setSame(*c);
    EXPECT_EQ(count, rule.sameRaises) << "set to the unchanged value";
    count = 0;
    rule.setNew(*c);
    EXPECT_EQ(count, 1) << "code set";
    count = 0;
    rule.user(*c);
    EXPECT_EQ(count, 1) << "user change";
    // The handler still refers to this iteration's count, so the control goes before count does.
    delete c;
  }
}

TEST_F(ControlsTest, TextBoxKeyPressMayReplaceOrCancelTheKey) {
  auto* t = new TextBox(form, "Text1");
  std::vector<int> keys;
  // The handler gets the character by reference before it reaches the text: a changed value is
  // inserted instead, and 0 drops the key. Typing a, x, c thus leaves B and c.
  t->KeyPress = [&](int& key) {
    keys.push_back(key);
    if (key == 'a') key = 'B';
    if (key == 'x') key = 0;
  };
  QTest::keyClicks(t->widget(), "axc");
  EXPECT_EQ(t->Text(), "Bc");
  EXPECT_EQ(keys, (std::vector<int>{'a', 'x', 'c'}));

  QTest::keyClick(t->widget(), Qt::Key_Backspace);
  // Backspace also passes through KeyPress, as code 8, and still deletes because the handler
  // leaves it unchanged.
  EXPECT_EQ(keys.back(), 8);
  EXPECT_EQ(t->Text(), "B");
}

TEST_F(ControlsTest, TextBoxMaxLengthAndLockedLimitTheUserOnly) {
  for (bool multiLine : {false, true}) {
    SCOPED_TRACE(multiLine ? "multi-line" : "single-line");
    // The bool serves as index 0 or 1, giving the two boxes different keys.
    auto* t = new TextBox(form, Key("Text2", multiLine), multiLine);
    t->setMaxLength(3);
    QTest::keyClicks(t->widget(), "abcdef");
    EXPECT_EQ(t->Text(), "abc");
    // A set from code ignores the limit of 3 that cut the typed text to abc.
    t->setText("abcdef");
    EXPECT_EQ(t->Text(), "abcdef");

    int presses = 0;
    t->KeyPress = [&](int&) { ++presses; };
    t->setLocked(true);
    QTest::keyClicks(t->widget(), "zz");
    EXPECT_EQ(t->Text(), "abcdef");
    // Locked keeps the text as it is, yet KeyPress is still raised for both keys.
    EXPECT_EQ(presses, 2);
  }
}

TEST_F(ControlsTest, TextBoxSelection) {
  auto* t = new TextBox(form, "Text1");
  t->setText("hello world");
  EXPECT_EQ(t->SelStart(), 0);  // a text set by code shows from its start
  t->setSelStart(6);
  t->setSelLength(5);
  EXPECT_EQ(t->SelStart(), 6);
  EXPECT_EQ(t->SelLength(), 5);
  // Moving the start drops the selection, so a caller must set SelStart before SelLength.
  t->setSelStart(2);
  EXPECT_EQ(t->SelLength(), 0);
}

TEST_F(ControlsTest, LabelMouseEventsComeInTheOriginalsOrder) {
  form.setScaleMode(ScaleUnit::Twips);
  auto* l = new Label(form, "Label1", "Cursor A");
  // At 15 twips to the pixel this is 100 by 20 pixels, so the points clicked below fall inside the
  // label.
  l->Move(0, 0, 1500, 300);
  std::vector<std::string> events;
  l->MouseDown = [&](int b, int, float x, float y) { events.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
  l->MouseUp = [&](int b, int, float, float) { events.push_back("up " + std::to_string(b)); };
  l->Click = [&] { events.push_back("click"); };
  l->DblClick = [&] { events.push_back("dblclick"); };

  QTest::mouseClick(l->widget(), Qt::LeftButton, {}, QPoint(4, 3));
  // Handlers get the position in the form's unit: pixel (4, 3) arrives as 60,45 twips. The left
  // button is 1 and the right button 2.
  EXPECT_EQ(events, (std::vector<std::string>{"down 1 60,45", "up 1", "click"}));

  events.clear();
  QTest::mouseClick(l->widget(), Qt::RightButton, {}, QPoint(4, 3));
  QTest::mouseDClick(l->widget(), Qt::LeftButton, {}, QPoint(4, 3));
  // Only the number of double clicks is checked here, not which other events surround it.
  EXPECT_EQ(std::count(events.begin(), events.end(), "dblclick"), 1);
  EXPECT_EQ(events.front(), "down 2 60,45");
}

TEST_F(ControlsTest, OptionButtonsFormOneGroupPerContainer) {
  auto* frame = new Frame(form, "Frame1", "Trigger Level");
  ControlArray<OptionButton> Option1{"Option1"};
  ControlArray<OptionButton> Option2{"Option2"};
  for (int i = 0; i < 3; ++i) {
    Option1.Load(form, i);
    Option2.Load(*frame, i);
  }
  std::vector<int> clicks;
  // One handler serves the whole array and receives the index. Option2 has none, so its choice
  // below is not recorded.
  Option1.Click = [&](int i) { clicks.push_back(i); };

  EXPECT_FALSE(Option1(0).Value() || Option1(1).Value() || Option1(2).Value());
  // Chosen first, so that the later choices in Option1 would clear it if the two arrays shared a
  // group.
  Option2(2).setValue(true);
  Option1(0).setValue(true);
  Option1(1).setValue(true);
  EXPECT_FALSE(Option1(0).Value());
  EXPECT_TRUE(Option1(1).Value());
  EXPECT_TRUE(Option2(2).Value()) << "a frame's options are a group of their own";

  static_cast<QAbstractButton*>(Option1(2).widget())->click();
  static_cast<QAbstractButton*>(Option1(2).widget())->click();
  EXPECT_TRUE(Option1(2).Value()) << "clicking the chosen option keeps it chosen";
  EXPECT_FALSE(Option1(1).Value());
  // 0 and 1 come from the code sets and 2 from the first user click; the second click on the same
  // option adds nothing.
  EXPECT_EQ(clicks, (std::vector<int>{0, 1, 2}));
}

TEST_F(ControlsTest, CheckBoxValues) {
  auto* c = new CheckBox(form, "Check2", "Open 4 timings");
  int clicks = 0;
  c->Click = [&] { ++clicks; };
  c->setValue(2);
  static_cast<QAbstractButton*>(c->widget())->click();
  EXPECT_EQ(c->Value(), 1) << "a user click on a grayed box checks it";
  static_cast<QAbstractButton*>(c->widget())->click();
  EXPECT_EQ(c->Value(), 0);
  // One event for the set to 2 and one for each of the two clicks.
  EXPECT_EQ(clicks, 3);
  try {
    // Values run from 0 to 2; anything beyond raises run-time error 380 instead of being clamped.
    c->setValue(3);
    FAIL() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 380);
  }
}

TEST_F(ControlsTest, GeometryInTheFormsScaleUnit) {
  form.setScaleMode(ScaleUnit::Twips);
  auto* frame = new Frame(form, "Frame1");
  frame->Move(360, 1200, 3000, 1500);
  auto* inFrame = new Label(*frame, "Label1");
  inFrame->Move(150, 300, 1500, 450);
  // 15 twips make a pixel: 360/15 = 24, 1200/15 = 80, 3000/15 = 200, 1500/15 = 100.
  EXPECT_EQ(frame->widget()->geometry(), QRect(24, 80, 200, 100));
  EXPECT_EQ(inFrame->widget()->geometry(), QRect(10, 20, 100, 30)) << "relative to the frame";
  EXPECT_EQ(inFrame->Left(), 150);
  EXPECT_EQ(inFrame->Width(), 1500);
  inFrame->setWidth(1000);  // 66.7 pixels: the widget snaps, the property reads back the snapped value
  // 1000/15 is rounded to 67 pixels, and 67 * 15 = 1005.
  EXPECT_EQ(inFrame->Width(), 1005);

  // Changing the unit moves nothing; the same 10 pixels that read as 150 twips now read as 10.
  form.setScaleMode(ScaleUnit::Pixels);
  EXPECT_EQ(inFrame->Left(), 10);
  EXPECT_EQ(inFrame->Top(), 20);
}

TEST_F(ControlsTest, VisibleIsTheControlsOwnFlag) {
  auto* frame = new Frame(form, "Frame1");
  auto* label = new Label(*frame, "Label1");
  auto* hidden = new Label(form, "Label2");
  hidden->setVisible(false);

  frame->setVisible(false);
  // Visible reports the flag set on the control itself, whereas the widget's isVisible also
  // depends on its parents being shown.
  EXPECT_TRUE(label->Visible());
  EXPECT_FALSE(label->widget()->isVisible()) << "hidden with its frame";
  frame->setVisible(true);
  EXPECT_TRUE(label->widget()->isVisible());

  form.Hide();
  EXPECT_TRUE(label->Visible());
  EXPECT_FALSE(hidden->Visible());
  form.Show();
  // Showing the form again must not bring back a control whose own flag is off.
  EXPECT_FALSE(hidden->widget()->isVisible());
}

TEST_F(ControlsTest, AnAutoSizedLabelFollowsItsCaptionAndFont) {
  auto* label = new Label(form, "Label17", "500.0000NS");
  label->setAutoSize(true);
  const double width = label->Width();
  label->setCaption("500.0000NS and more");
  EXPECT_GT(label->Width(), width);
  const double height = label->Height();
  label->setFontSize(label->FontSize() * 2);
  EXPECT_GT(label->Height(), height);
}

// The design faces are shown in installed faces of the same kind: the
// Courier faces always fixed-pitch, the others proportional; the control
// keeps the design's name. A new form starts in the design's 8-point face.
TEST_F(ControlsTest, DesignFacesShowInFacesOfTheirKind) {
  auto* label = new Label(form, "Label1", "Chan D 63");
  EXPECT_EQ(label->FontName(), "MS Sans Serif");
  EXPECT_EQ(label->FontSize(), 8);
  const struct {
    const char* face;
    bool fixedPitch;
  } faces[] = {{"Courier New", true}, {"Courier", true}, {"MS Sans Serif", false}, {"Arial", false}};
  for (const auto& f : faces) {
    label->setFontName(f.face);
    // QFontInfo describes the face actually matched on this system, while QFont would only repeat
    // the one requested.
    const QFontInfo shown(label->widget()->font());
    EXPECT_EQ(label->FontName(), f.face);
    EXPECT_EQ(shown.fixedPitch(), f.fixedPitch) << f.face << " shows as " << shown.family().toStdString();
    const QFontMetricsF metrics(label->widget()->font());
    // Measures the glyphs as well: four i's are as wide as four M's only in a fixed-pitch face.
    EXPECT_EQ(metrics.horizontalAdvance("iiii") == metrics.horizontalAdvance("MMMM"), f.fixedPitch) << f.face;
  }
}

// A list is as tall as a line of its font and its frame, whatever a move
// asks; a box, a label and a bar take the height they are given.
TEST_F(ControlsTest, AListTakesTheHeightOfItsFont) {
  auto* list = new ComboBox(form, "Combo1", ComboBox::DropDownList);
  auto* box = new TextBox(form, "Text1");
  const double line = std::ceil(QFontMetricsF(list->widget()->font()).height());
  // The height is the font's line height rounded up to a whole pixel, plus 8 for the frame.
  EXPECT_EQ(list->Height(), line + 8);
  EXPECT_NEAR(list->Height(), 21, 1);  // the design's 8-point face
  list->Move(10, 20, 120, 30);
  box->Move(10, 50, 120, 30);
  // The move asked for 30; the list takes the new width but keeps its own height, while the text
  // box takes both.
  EXPECT_EQ(list->Height(), line + 8);
  EXPECT_EQ(list->Width(), 120);
  EXPECT_EQ(box->Height(), 30);
  list->setFontSize(16);
  EXPECT_GT(list->Height(), line + 8);
}

// An unreadable text colour gives way to whichever of the two stands out: black on blue becomes
// white, white on yellow becomes black.
TEST(LegibleOn, KeepsAReadableTextColourAndOtherwiseTakesBlackOrWhite) {
  const struct {
    ColorRef background, text, shown;
  } cases[] = {
      {RGB(32, 32, 32), RGB(0, 0, 0), RGB(255, 255, 255)},        // black on the dark screen background
      {RGB(32, 32, 32), RGB(224, 224, 224), RGB(224, 224, 224)},  // light grey reads: kept
      {RGB(255, 255, 255), RGB(255, 255, 0), RGB(0, 0, 0)},       // yellow on white
      {RGB(255, 255, 255), RGB(0, 0, 128), RGB(0, 0, 128)},
      {RGB(0, 0, 255), RGB(0, 0, 0), RGB(255, 255, 255)},
      {RGB(255, 255, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(LegibleOn(c.background, c.text), c.shown) << std::hex << c.background;
}

// Name, size and weight are set one after another, and each must survive the later sets.
TEST_F(ControlsTest, ColoursAndFont) {
  auto* label = new Label(form, "Label1");
  label->setForeColor(RGB(255, 0, 0));
  label->setBackColor(RGB(0, 0, 128));
  label->setFontName("Courier New");
  label->setFontSize(12);
  label->setFontBold(true);
  EXPECT_EQ(label->ForeColor(), RGB(255, 0, 0));
  EXPECT_EQ(label->BackColor(), RGB(0, 0, 128));
  EXPECT_EQ(label->FontName(), "Courier New");
  EXPECT_EQ(label->FontSize(), 12);
  EXPECT_TRUE(label->FontBold());
}

}  // namespace
