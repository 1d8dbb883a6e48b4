// What the display settings do to the timing windows: the fixed layout, the
// colour table, the colour dialog, the View and Timing menus with their
// check-mark rules, and the application of stored view settings.

#include "fixture.h"

#include "display/color.h"
#include "setup/setup.h"
#include "shell/shell.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace o7090::test;

// A window's frame in twips as whole pixels give it.
double frameTwips(double twips) { return forms::pixelsToTwips(forms::twipsToPixels(twips)); }

// ---- Layout ------------------------------------------------------------------------

// The pixels a single-line box gives its text, as the style lays a line edit
// out (Qt keeps 2 pixels free at either end of that).
int textRoom(const forms::TextBox& box) {
  // Meant for single-line boxes: the cast yields null for a widget that is not a QLineEdit, and
  // the lines below use the result unchecked.
  auto* edit = qobject_cast<QLineEdit*>(box.widget());
  QStyleOptionFrame option;
  option.initFrom(edit);
  option.rect = edit->rect();
  // The style subtracts the frame from the contents rectangle using this width. A frameless box
  // has to give 0, or the room would come out too small.
  option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
  const QMargins margins = edit->textMargins();
  return edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - margins.left() -
         margins.right() - 4;
}

// Measures with the control's own font, so the result can be compared with that control's pixel
// width whatever font the platform chose.
double textWidth(const forms::Control& c, const QString& text) {
  return QFontMetricsF(c.widget()->font()).horizontalAdvance(text);
}

struct ModelCase {
  int model;
  bool twoBoards;
};
// Three models, each with one board and with two. The layout tests walk this table because the
// channel count and the default names depend on both.
constexpr ModelCase EveryModel[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};

// In every channel mode of every model each row's default name shows whole
// in its name box, the level labels stand right of the box, and the rows'
// column (boxes, labels, first-row bar) ends where the traces begin.
TEST(Layout, EveryDefaultRowNameShowsWholeBesideItsLevels) {
  for (const ModelCase& c : EveryModel) {
    Startup program(modelOptions(c.model, c.twoBoards));
    ProgramState& s = program.state();
    form1& window = program.timingWindow(0);
    Form2& form2 = parameterWindow();
    // At least one pass is made, so a model whose mode list is empty still has its rows checked.
    const int modes = std::max(form2.Combo7->ListCount(), 1);
    for (int mode = 0; mode < modes; ++mode) {
      SCOPED_TRACE(::testing::Message() << "model " << c.model << (c.twoBoards ? ", two boards" : "") << ", mode "
                                        << mode);
      // Selecting a mode runs the mode change, which renames the rows and rebuilds the memory and
      // rate lists; it is skipped when the mode is already selected.
      if (mode != form2.Combo7->ListIndex()) form2.Combo7->setListIndex(mode);
      s.CursorPos(0, CursorKind::FirstRow) = 0;
      // Asks for as many rows as there can be, starting at row 0. Both positions must be in place
      // before ArrangeTimingView, which lays the rows out from them.
      s.CursorPos(0, CursorKind::RowsShown) = 69;
      ArrangeTimingView(0);
      int named = 0;
      // Stops at the first hidden box, so the count in named is the number of rows that were
      // really checked.
      for (int k = 0; k < form1::Rows && window.Text1(k).Visible(); ++k, ++named) {
        const forms::TextBox& name = window.Text1(k);
        EXPECT_LE(textWidth(name, name.Text()), textRoom(name)) << name.Text().toStdString();
        for (forms::Label* level : {&window.LabelV1(k), &window.LabelV2(k), &window.LabelTrig(k)}) {
          EXPECT_GE(level->Left(), name.Left() + name.Width());
          EXPECT_LE(textWidth(*level, level->Caption()), level->Width());
        }
      }
      // Keeps the loop from passing on too few rows. The smallest case is mode 2: six groups and
      // eight channels make 14 rows, and with 64 channels 6 + 16 make 22.
      EXPECT_GE(named, s.MaxCh == 63 ? 22 : 14);
      EXPECT_LE(window.VScroll1->Left() + window.VScroll1->Width(), window.Picture1->Left());
    }
  }
}

// The examples of every kind of default name, in a box of the layout.
TEST(Layout, NameBoxesShowTheLongestDefaultNames) {
  Startup program(modelOptions(2, true));
  form1& window = program.timingWindow(0);
  forms::TextBox& name = window.Text1(6);
  // All the texts go through one box, so the check does not depend on which model or mode would
  // produce each of them.
  for (const char* text : {"Chan D 63", "B2 Ch 31", "ASCII31-0", "B1_Hex 15-0", "B2_Dec 15-0", "ASCII 31-0"}) {
    name.setText(text);
    EXPECT_LE(textWidth(name, text), textRoom(name)) << text;
  }
  EXPECT_GE(window.LabelV1(6).Left(), name.Left() + name.Width());
}

// The parameter window's controls take their design heights: no control
// covers another, and every row lies inside the window.
TEST(Layout, ParameterWindowRowsStandApartInsideTheWindow) {
  for (const ModelCase& c : EveryModel) {
    SCOPED_TRACE(::testing::Message() << "model " << c.model << (c.twoBoards ? ", two boards" : ""));
    Startup program(modelOptions(c.model, c.twoBoards));
    // The window is opened through its menu handler first, as the loop below collects just the
    // controls that are visible.
    program.main().Parameter_window_Click();
    Form2& form2 = parameterWindow();
    std::vector<std::pair<QString, QRectF>> shown;
    for (forms::Component* component : form2.components()) {
      // Components that are not controls have no rectangle; the cast gives null for them and they
      // are skipped.
      auto* control = dynamic_cast<forms::Control*>(component);
      if (!control || !control->Visible()) continue;
      shown.emplace_back(control->objectName(),
                         QRectF(control->Left(), control->Top(), control->Width(), control->Height()));
    }
    // A floor on the number collected: without it an empty list would pass the overlap checks
    // below.
    ASSERT_GE(shown.size(), 15u);
    const QRectF inside(0, 0, form2.ScaleWidth(), form2.ScaleHeight());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_TRUE(inside.contains(shown[i].second)) << shown[i].first.toStdString();
      EXPECT_GE(shown[i].second.top(), 2) << shown[i].first.toStdString();
      // Starting at i + 1 compares each pair once and never a control with itself.
      // QRectF::intersects is false for rectangles that merely touch, so rows may stand edge to
      // edge.
      for (std::size_t j = i + 1; j < shown.size(); ++j) {
        EXPECT_FALSE(shown[i].second.intersects(shown[j].second))
            << shown[i].first.toStdString() << " and " << shown[j].first.toStdString();
      }
    }
  }
}

// Whatever screen background the colour table holds, the parameter window's
// rows and word boxes and the timing window's read-outs and zoom list stay
// readable on it.
TEST(Colors, TextsOnTheScreenBackgroundStayLegible) {
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  form1& window = program.timingWindow(0);
  // Compares HSL lightness, which runs from 0 to 1 and is the mean of the strongest and the
  // weakest colour component.
  const auto contrast = [](forms::ColorRef a, forms::ColorRef b) {
    const double la = QColor(forms::toQColor(a)).lightnessF(), lb = QColor(forms::toQColor(b)).lightnessF();
    return std::abs(la - lb);
  };
  // The first value is copied into the list before the loop body overwrites the table, so the
  // first pass tests the colour the program started with. Full yellow has lightness 0.5, so a
  // distance of 0.5 there leaves just black or white text; the dark blue is at about 0.31 and
  // needs text of about 0.81 or lighter.
  for (const forms::ColorRef screen : {s.Scolor(ScolorRole::ScreenBackground), forms::RGB(255, 255, 255),
                                       forms::RGB(0, 0, 160), forms::RGB(255, 255, 0)}) {
    SCOPED_TRACE(::testing::Message() << std::hex << screen);
    s.Scolor(ScolorRole::ScreenBackground) = screen;
    // Storing a colour in the table changes no control; ApplyColors carries it to the windows and
    // picks the text colours to go with it.
    ApplyColors();
    std::vector<forms::Control*> texts{form2.Label34, form2.Label32, form2.Label35, form2.Label2, form2.Label5,
                                       &form2.Label1(0), form2.Combo2, form2.Combo4, &form2.Combo3(0),
                                       &form2.Combo1(2), form2.Combo7, window.Combo2, window.Label13,
                                       window.Label17, window.Label11, window.Label12};
    for (int i = 0; i < 4; ++i) texts.push_back(&form2.Text2(i));
    for (forms::Control* c : texts) {
      EXPECT_EQ(c->BackColor(), screen) << c->objectName().toStdString();
      EXPECT_GE(contrast(c->ForeColor(), c->BackColor()), 0.5) << c->objectName().toStdString();
    }
  }
}

// The toolbar's status box shows the longest capture phase whole.
TEST(Layout, ToolbarStatusShowsEveryPhaseWhole) {
  Startup program(modelOptions(2));
  forms::TextBox& status = *program.main().Text21;
  for (const char* phase : {"Filling pre_Trigger", "Waiting for  Trigger", "Trigger Filling Buffer", "Completed"}) {
    status.setText(phase);
    EXPECT_LE(textWidth(status, phase), textRoom(status)) << phase;
  }
}

TEST(Layout, ShownWindowsGetTheFixedArrangement) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  // Shows the second window, so that two are laid out. Windows that are not shown are passed over
  // by the arrangement.
  main.munTiming_Click(1);
  for (int w : {0, 1}) {
    SCOPED_TRACE(w);
    form1& window = program.timingWindow(w);
    // Caption and label are disturbed on purpose, so finding them right afterwards proves that the
    // arrangement sets them itself.
    window.setCaption("old");
    window.Label6->Move(5, 5);
    s.CursorPos(w, CursorKind::A) = 40000000;  // beyond the bar: lowered to its end
    s.CursorPos(w, CursorKind::B) = -5;        // below it: passed through
    // Eleven rows shown: the row labels re-place only the name boxes of
    // slots 0 to 10, so box 37 keeps the place the layout gives it.
    s.CursorPos(w, CursorKind::RowsShown) = 10;
  }
  // The argument becomes the current window, but both shown windows are arranged, as the loop
  // below checks.
  ArrangeTimingView(1);

  EXPECT_EQ(s.CurWin, 1);
  EXPECT_EQ(s.Updating, 0);
  for (int w : {0, 1}) {
    SCOPED_TRACE(w);
    form1& window = program.timingWindow(w);
    EXPECT_EQ(window.Caption(), w == 0 ? "Timing view  1" : "Timing view  2");
    EXPECT_EQ(window.ScaleMode(), forms::ScaleUnit::Pixels);
    EXPECT_EQ(window.Left(), 0);
    EXPECT_EQ(window.Top(), 0);
    EXPECT_EQ(window.Width(), 16200);
    // Goes through whole pixels because 10000 is no multiple of 15, the twips in a pixel at the
    // usual 96 dpi. The width of 16200 is exactly 1080 pixels there and can be compared directly.
    EXPECT_EQ(window.Height(), frameTwips(10000));
    // The width of the first cursor bar is the left edge of the picture and of the captions above
    // it, so the checks follow it and need no fixed number.
    const double w0 = window.HScroll3->Width();
    EXPECT_EQ(window.Picture1->Left(), w0);
    EXPECT_EQ(window.Picture1->Top(), 100);
    EXPECT_EQ(window.Picture1->Height(), 790);
    EXPECT_EQ(window.Picture1->Width(), window.ScaleWidth() - w0);
    static const struct {
      const char* name;
      double left;
      double top;
    } fixed[] = {{"Label1", 0, 0},     {"Label6", 70, 0},   {"HScroll3", 0, 15}, {"Label2", 0, 30},
                 {"Label7", 70, 30},   {"HScroll5", 0, 45}, {"Label3", 0, 60},   {"Label8", 70, 60},
                 {"HScroll6", 0, 75},  {"HScroll7", 0, 75}, {"Combo1", 230, 10}, {"Combo2", 230, 40},
                 {"HScroll1", 230, 83}};
    for (const auto& f : fixed) {
      EXPECT_EQ(window.control(f.name)->Left(), f.left) << f.name;
      EXPECT_EQ(window.control(f.name)->Top(), f.top) << f.name;
    }
    for (forms::Label* caption : {window.Label13, window.Label14, window.Label15, window.Label11}) {
      EXPECT_EQ(caption->Left(), w0);
    }
    EXPECT_EQ(window.Label17->Left(), window.Label13->Left() + window.Label13->Width());
    EXPECT_EQ(window.Label19->Top(), 60);
    EXPECT_EQ(window.Label12->Left(), window.Label11->Left() + window.Label11->Width());
    EXPECT_EQ(window.Label12->Top(), 86);
    // The first-row bar stands 2 pixels right of the trigger labels, so it moves along if the name
    // boxes or level labels get wider.
    EXPECT_EQ(window.VScroll1->Left(), window.LabelTrig(0).Left() + window.LabelTrig(0).Width() + 2);
    EXPECT_EQ(window.VScroll1->Top(), 100);
    EXPECT_EQ(window.Line1->Y1(), 97);
    EXPECT_EQ(window.Line4->Y1(), 70);
    EXPECT_EQ(window.Line4->Y2(), 86);
    // Rows are 20 pixels apart below the picture's top at 100, which puts box 37 at 840.
    EXPECT_EQ(window.Text1(37).Top(), 100 + 20 * 37);
    // The stored position is lowered together with the bar. If just the bar were limited, state
    // and screen would disagree about cursor A.
    EXPECT_EQ(s.CursorPos(w, CursorKind::A), window.HScroll3->Max());
    EXPECT_EQ(window.HScroll3->Value(), window.HScroll3->Max());
    EXPECT_EQ(s.CursorPos(w, CursorKind::B), -5);
    EXPECT_EQ(window.Label7->Caption(), "-5");
    EXPECT_EQ(window.Combo2->ListIndex(), s.Zoom(w));
  }
}

TEST(Layout, StateListingMakesWindowsAndPicturesTaller) {
  Startup program(modelOptions(2));
  // Ticks the item without running its click handler, so these are the sizes ArrangeTimingView
  // gives by itself. The click path ends with others: 15000 twips and a picture of 1100.
  program.main().munsTATEview->setChecked(true);
  ArrangeTimingView(0);
  form1& window = program.timingWindow(0);
  EXPECT_EQ(window.Height(), frameTwips(12000));
  EXPECT_EQ(window.Picture1->Height(), 1290);
}

TEST(Layout, MinimizedWindowKeepsItsFrameButGetsEverythingElse) {
  Startup program(modelOptions(2));
  form1& window = program.timingWindow(0);
  window.setWindowState(forms::vbMinimized);
  // The width before the call is the reference, since a minimized window must not have its picture
  // fitted to the size it has at that moment.
  const double width = window.Picture1->Width();
  window.setCaption("old");
  ArrangeTimingView(0);
  EXPECT_EQ(window.WindowState(), forms::vbMinimized);
  EXPECT_EQ(window.Picture1->Width(), width);
  EXPECT_EQ(window.Caption(), "Timing view  1");
  EXPECT_EQ(window.Label8->Left(), 70);
}

// A window that is not shown is not laid out, but reads its trigger back.
TEST(Layout, HiddenWindowsReadTheirTriggerBack) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  form1& hidden = program.timingWindow(1);
  hidden.setCaption("hidden");
  // The bar is moved under quietly and the cursor table is not written here, so the 777 found
  // below has to come from the read-back in ArrangeTimingView.
  quietly([&] { hidden.HScroll6->setValue(777); });
  ArrangeTimingView(0);
  EXPECT_EQ(hidden.Caption(), "hidden");
  EXPECT_EQ(s.CursorPos(1, CursorKind::T), 777);
  EXPECT_EQ(hidden.Label8->Caption(), "777");

  // With the delay switched on, the read-back takes HScroll7 and stores it as TrigDelay. Label8
  // then shows a value worked out from it, not the bar's position as in the case above.
  s.TrigDelayOn = 1;
  quietly([&] { hidden.HScroll7->setValue(hidden.HScroll7->Max()); });
  ArrangeTimingView(0);
  EXPECT_EQ(s.CursorPos(1, CursorKind::TrigDelay), hidden.HScroll7->Max());
  EXPECT_EQ(hidden.Label8->Caption(), "-284");
}

TEST(Layout, FreeWindowsOpenBelowTheMainWindowStrip) {
  StartupOptions options = modelOptions(2);
  // Has to be set before Startup is constructed, as the options are handed to its constructor.
  options.model.freeWindows = true;
  Startup program(options);
  ArrangeTimingView(0);
  EXPECT_EQ(program.timingWindow(0).Top(), frameTwips(1100));
}

// ---- Colours -------------------------------------------------------------------------

TEST(Colors, OnlyShownWindowsAndTheirRowsAreRecoloured) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  form1& window = program.timingWindow(0);
  Form2& form2 = parameterWindow();
  // Kept for the last check: this label is left out of the recolouring and must still have its old
  // background.
  const forms::ColorRef sourceLabel = form2.Label3->BackColor();
  s.Scolor(ScolorRole::ScreenBackground) = forms::RGB(1, 2, 3);
  s.Scolor(ScolorRole::TriggerBar) = forms::RGB(9, 9, 9);
  s.Scolor(ScolorRole::TimingBackground) = forms::RGB(4, 5, 6);
  // Rows 37 and 38 lie on either side of the limit: 32 channels and six groups make 38 rows,
  // numbered 0 to 37.
  s.Scolor(ScolorRole::FirstRow + 37) = forms::RGB(7, 7, 7);
  s.Scolor(ScolorRole::FirstRow + 38) = forms::RGB(8, 8, 8);

  // The tick of the Timing item decides whether a window counts as shown. With the last one off,
  // the parameter window is not recoloured either.
  main.munTiming(0).setChecked(false);
  ApplyColors();
  EXPECT_NE(window.BackColor(), forms::RGB(1, 2, 3));
  EXPECT_NE(form2.BackColor(), forms::RGB(1, 2, 3));

  main.munTiming(0).setChecked(true);
  ApplyColors();
  EXPECT_EQ(s.Updating, 0);
  EXPECT_EQ(window.BackColor(), forms::RGB(1, 2, 3));
  EXPECT_EQ(window.Label12->BackColor(), forms::RGB(1, 2, 3));
  EXPECT_EQ(window.Picture1->BackColor(), forms::RGB(4, 5, 6));
  EXPECT_EQ(window.Text1(37).ForeColor(), forms::RGB(7, 7, 7));
  EXPECT_EQ(window.Text1(37).BackColor(), forms::RGB(4, 5, 6));
  EXPECT_NE(window.Text1(38).ForeColor(), forms::RGB(8, 8, 8));  // 32 channels: rows 0 to 37
  // The trigger colour goes to its labels, marker and level digits only.
  EXPECT_EQ(window.Label3->ForeColor(), forms::RGB(9, 9, 9));
  EXPECT_EQ(window.Label8->ForeColor(), forms::RGB(9, 9, 9));
  EXPECT_EQ(window.Line4->BorderColor(), forms::RGB(9, 9, 9));
  EXPECT_EQ(window.LabelTrig(20).ForeColor(), forms::RGB(9, 9, 9));
  EXPECT_EQ(window.LabelTrig(20).BackColor(), forms::RGB(4, 5, 6));
  EXPECT_EQ(form2.BackColor(), forms::RGB(1, 2, 3));
  EXPECT_EQ(form2.Combo1(2).BackColor(), forms::RGB(1, 2, 3));
  EXPECT_EQ(form2.Text2(3).BackColor(), forms::RGB(1, 2, 3));
  EXPECT_EQ(form2.Label3->BackColor(), sourceLabel);
}

// ---- Colour dialog -------------------------------------------------------------------

TEST(ColorDialog, OpensWithTheTablesAndOneBoardsRows) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  // Set before the dialog opens, because the row options take their captions from the names of
  // view 0 at that time.
  s.ChName(0, 5) = "my bus";
  s.UserColor(3) = forms::RGB(3, 3, 3);
  program.main().viewcolorname_Click();
  Color& color = forms::Instance<Color>::get();
  EXPECT_TRUE(color.Visible());
  EXPECT_TRUE(color.TopMost());
  // Fifty pixels, written in twips at 15 to the pixel.
  EXPECT_EQ(color.Left(), 50 * 15);
  EXPECT_EQ(color.ColorSys(ScolorRole::FirstRow + 5).Caption(), "my bus");
  EXPECT_TRUE(color.ColorSys(ScolorRole::FirstRow + 37).Visible());
  EXPECT_FALSE(color.ColorSys(ScolorRole::FirstRow + 38).Visible());
  EXPECT_EQ(color.CommandColor(3).BackColor(), forms::RGB(3, 3, 3));
  EXPECT_EQ(color.ColorSys(ScolorRole::CursorA).ForeColor(), s.Scolor(ScolorRole::CursorA));
  // A foreground role is previewed as text in its own colour on the timing background. The screen
  // background role, checked next, shows its colour as the option's background with white text.
  EXPECT_EQ(color.ColorSys(ScolorRole::CursorA).BackColor(), s.Scolor(ScolorRole::TimingBackground));
  EXPECT_EQ(color.ColorSys(ScolorRole::ScreenBackground).BackColor(), s.Scolor(ScolorRole::ScreenBackground));
  EXPECT_EQ(color.ColorSys(ScolorRole::ScreenBackground).ForeColor(), forms::RGB(255, 255, 255));
}

TEST(ColorDialog, PickingTheTimingBackgroundRepaintsEveryForegroundRole) {
  Startup program(modelOptions(2));
  Color& color = forms::Instance<Color>::get();
  // Fills the options and the palette from the colour tables; the dialog need not be shown for
  // that, so the test skips the menu.
  color.ColorInitial();
  // Picking takes two steps in this order: the option selects the role, then a palette button
  // gives its colour to the selected role.
  color.ColorSys(ScolorRole::TimingBackground).setValue(true);
  color.CommandColor(12).setValue(true);
  const forms::ColorRef picked = color.CommandColor(12).BackColor();
  EXPECT_EQ(color.ColorSys(ScolorRole::TimingBackground).BackColor(), picked);
  // Row 69 has no visible option with one board, yet its preview must follow the new background as
  // well.
  for (int role : {ScolorRole::CursorA, ScolorRole::TriggerBar, ScolorRole::FirstRow + 69}) {
    EXPECT_EQ(color.ColorSys(role).BackColor(), picked) << role;
  }
  EXPECT_NE(color.ColorSys(ScolorRole::CursorA).ForeColor(), picked);
}

TEST(ColorDialog, EditingAPaletteColour) {
  Startup program(modelOptions(2));
  ScriptedDialogs& dialogs = program.dialogs();
  Color& color = forms::Instance<Color>::get();
  color.ColorInitial();
  color.ColorSys(ScolorRole::CursorB).setValue(true);
  // While Check is set, a palette button first asks for a new colour; while it is clear, the
  // button hands out the colour it has.
  color.Check->setValue(1);
  const forms::ColorRef before = color.CommandColor(7).BackColor();

  // Cancelled: the palette colour stays; the colour picked last (none yet:
  // black) still goes to the selected role.
  dialogs.answerColor(std::nullopt);
  color.CommandColor(7).setValue(true);
  EXPECT_EQ(color.CommandColor(7).BackColor(), before);
  EXPECT_EQ(color.ColorSys(ScolorRole::CursorB).ForeColor(), forms::RGB(0, 0, 0));

  dialogs.answerColor(forms::RGB(10, 20, 30));
  color.CommandColor(7).setValue(true);
  EXPECT_EQ(color.CommandColor(7).BackColor(), forms::RGB(10, 20, 30));
  // One request per click, the cancelled one included. The dialog starts from the button's present
  // colour, so the first request carries the colour from before the edits.
  ASSERT_EQ(dialogs.colorRequests().size(), 2u);
  EXPECT_EQ(dialogs.colorRequests()[0], before);

  // With editing off again, the click takes the edited colour from the button and gives it to
  // cursor B.
  color.Check->setValue(0);
  color.CommandColor(7).setValue(true);
  EXPECT_EQ(color.ColorSys(ScolorRole::CursorB).ForeColor(), forms::RGB(10, 20, 30));
}

TEST(ColorDialog, OkStoresAppliesClosesAndRedraws) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Color& color = forms::Instance<Color>::get();
  color.ColorInitial();
  color.ColorSys(ScolorRole::TriggerBar).setValue(true);
  color.CommandColor(0).setValue(true);
  // Noted while the dialog is still loaded, because pressing OK unloads it.
  const forms::ColorRef picked = color.CommandColor(0).BackColor();
  // No option of the dialog stores into this entry, so the odd value must come through OK
  // unchanged.
  s.Scolor(3) = 333;
  // Cleared after the dialog was filled: the option still holds the earlier colour, so OK has to
  // bring it back into the table.
  s.Scolor(ScolorRole::FirstRow + 60) = 0;  // a hidden role: stored from its option too
  const std::uint64_t redraws = RedrawBatch::redrawsRun();

  color.ColorOk->setValue(true);

  EXPECT_EQ(s.Scolor(ScolorRole::TriggerBar), picked);
  EXPECT_EQ(s.Scolor(3), 333);
  EXPECT_EQ(s.Scolor(ScolorRole::FirstRow + 60), color.ColorSys(ScolorRole::FirstRow + 60).ForeColor());
  EXPECT_EQ(s.UserColor(0), picked);
  EXPECT_EQ(program.timingWindow(0).Label3->ForeColor(), picked);
  EXPECT_FALSE(forms::Instance<Color>::loaded());
  // Storing and applying the colours touches many controls, yet it must end in a single redraw.
  EXPECT_EQ(RedrawBatch::redrawsRun() - redraws, 1u);
}

// ---- Menus ------------------------------------------------------------------------------

struct UnitCase {
  // The three ticks are the whole state the handlers work on, so a case lists them before and
  // after one click.
  bool time, samples, frequency;  // ticks before
  int clicked;                    // 0 time, 1 samples, 2 frequency
  bool timeAfter, samplesAfter, frequencyAfter;
};

// The items are no plain radio group, as two can be ticked together. In the last case samples and
// frequency are ticked, a click on time follows, and time and frequency remain.
TEST(Menus, ReadoutUnitItems) {
  static const UnitCase cases[] = {
      {true, false, false, 0, false, true, true},   // the ticked one: both others tick
      {true, false, false, 1, false, true, false},  // another: only it stays
      {false, true, false, 2, false, false, true},
      {false, true, true, 1, true, false, true},  // two ticked, one clicked off
  };
  Startup program(modelOptions(2));
  Qvd83& main = program.main();
  forms::MenuItem* items[] = {main.displaytime, main.displaysample, main.displayFrequency};
  for (const UnitCase& c : cases) {
    // The ticks are set directly for each case, so no case depends on how the one before it ended.
    main.displaytime->setChecked(c.time);
    main.displaysample->setChecked(c.samples);
    main.displayFrequency->setChecked(c.frequency);
    if (c.clicked == 0) main.displaytime_Click();
    if (c.clicked == 1) main.displaysample_Click();
    if (c.clicked == 2) main.displayFrequency_Click();
    EXPECT_EQ(items[0]->Checked(), c.timeAfter);
    EXPECT_EQ(items[1]->Checked(), c.samplesAfter);
    EXPECT_EQ(items[2]->Checked(), c.frequencyAfter);
  }
}

TEST(Menus, ClockSourceItems) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  // The clock code is not the item's index: item 1 gives 2 and item 3 gives 8. Choosing one clears
  // the tick of the internal clock and of the edge chosen before.
  main.mnurising_Click(1);
  EXPECT_EQ(s.ClockSource, 2);
  EXPECT_FALSE(main.mnuInternal(0).Checked());
  EXPECT_TRUE(main.mnurising(1).Checked());
  main.mnurising_Click(3);
  EXPECT_EQ(s.ClockSource, 8);
  EXPECT_FALSE(main.mnurising(1).Checked());
  // Cleared so that the next click can be seen to leave it at 0, and the return to the internal
  // clock to set it.
  s.ParamChanged = 0;
  main.mnuInternal_Click(1);  // "&External" only opens its submenu
  EXPECT_EQ(s.ClockSource, 8);
  EXPECT_EQ(s.ParamChanged, 0);
  // Emptied beforehand: the box can fill again just because the internal clock applies the
  // selected rate once more.
  main.Text5->setText("");
  main.mnuInternal_Click(0);
  EXPECT_EQ(s.ClockSource, 0);
  EXPECT_TRUE(main.mnuInternal(0).Checked());
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(main.mnurising(i).Checked());
  EXPECT_FALSE(main.Text5->Text().isEmpty());  // the rate was applied again
  EXPECT_EQ(s.ParamChanged, 1);
}

// Reads the first count captions. Callers pass the number of records in use, since items above
// MaxRec keep their design captions.
QStringList timingCaptions(Qvd83& main, int count) {
  QStringList captions;
  for (int w = 0; w < count; ++w) captions << main.munTiming(w).Caption();
  return captions;
}

// The 1 GHz model with four records (MaxRec 3).
StartupOptions fourRecords() {
  // More records and the larger memory must both be in the options before Startup. The tests that
  // use them assert MaxRec 3 first, because they index windows and records 0 to 3.
  StartupOptions options = modelOptions(2);
  options.model.moreRecords = true;
  options.memory = {400u << 20, 0};
  return options;
}

TEST(Menus, RecordAssignmentItems) {
  Startup program(fourRecords());
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  ASSERT_EQ(s.MaxRec, 3);

  main.data2timing_Click();
  EXPECT_EQ(timingCaptions(main, 4),
            (QStringList{"Timing 1 <--data 1", "Timing 2 <--data 2", "Timing 3 <--data 3", "Timing 4 <--data 4"}));
  EXPECT_EQ(s.WinRec(3), 3);

  // Switching to the rotation unticks the link by point, as the two assignments exclude each
  // other. The windows start again from record 0, while the captions already tell the order in
  // which records will arrive.
  main.data2timingbyauto_Click();
  EXPECT_FALSE(main.data2timing->Checked());
  EXPECT_EQ(timingCaptions(main, 4), (QStringList{"Timing 1 <--data 4^", "Timing 2 <--data 3^", "Timing 3 <--data 2^",
                                                  "Timing 4 <--data 1<----"}));
  for (int w = 0; w <= 3; ++w) EXPECT_EQ(s.WinRec(w), 0);

  // Moved off 0 so that switching the rotation off can be seen to reset it; the captions then name
  // the first record for each window.
  s.NextRec = 2;
  main.data2timingbyauto_Click();
  EXPECT_EQ(s.NextRec, 0);
  EXPECT_EQ(timingCaptions(main, 2), (QStringList{"Timing 1 <--data1", "Timing 2 <--data1"}));

  // On and off again: the first click gives window 2 its own record, the second takes it back to
  // record 0.
  main.data2timing_Click();
  main.data2timing_Click();
  EXPECT_EQ(s.WinRec(2), 0);
}

// Under "by auto" the records handed out in rotation stay when the parameter
// window opens (from the View menu or a toolbar box) or a settings file that
// keeps the assignment is read, and the Timing items name them.
TEST(Menus, RotatedRecordsStayWhenTheParameterWindowOpensOrSettingsAreRead) {
  Startup program(fourRecords());
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  ASSERT_EQ(s.MaxRec, 3);
  main.data2timingbyauto_Click();
  // The rotation is set up at a point where no window has the record of its own number: window w
  // gets (w + 2) % 4, so windows 0 to 3 hold 2, 3, 0 and 1. Captions count from 1, which makes
  // them data 3, 4, 1 and 2.
  s.NextRec = 1;
  AssignAutoData();
  const QStringList rotated{"Timing 1 <--data 3", "Timing 2 <--data 4", "Timing 3 <--data 1", "Timing 4 <--data 2"};
  const auto expectRotation = [&](const char* after) {
    for (int w = 0; w <= 3; ++w) EXPECT_EQ(s.WinRec(w), (w + 2) % 4) << after << ", window " << w;
    EXPECT_EQ(timingCaptions(main, 4), rotated) << after;
  };

  main.Parameter_window_Click();
  expectRotation("the View item");
  // The item is a toggle. The window must be closed here, or the toolbar box below would not be
  // opening it.
  main.Parameter_window_Click();  // closed again
  main.ValueBox_Click();
  expectRotation("a toolbar box");
  const QString file = program.programFolder() + "/auto.ini";
  ASSERT_TRUE(SaveSettingFile(file));
  LoadSettingFile(file);
  expectRotation("a settings read");

  // A file that links the windows by point gives each window its own record.
  main.data2timingbyauto->setChecked(false);
  main.data2timing->setChecked(true);
  ASSERT_TRUE(SaveSettingFile(file));
  main.data2timing->setChecked(false);
  main.data2timingbyauto->setChecked(true);
  LoadSettingFile(file);
  for (int w = 0; w <= 3; ++w) EXPECT_EQ(s.WinRec(w), w);
  EXPECT_EQ(main.munTiming(3).Caption(), "Timing 4 <--data 4");
}

TEST(Menus, TimingItemShowsAndHidesItsWindow) {
  Startup program(fourRecords());
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  form1& third = program.timingWindow(2);
  // Bar and position are given values a freshly shown window must not have, to prove that showing
  // it hides the delay bar and puts the delay back to 80000.
  third.HScroll7->setVisible(true);
  s.CursorPos(2, CursorKind::TrigDelay) = 5;

  main.munTiming_Click(2);
  EXPECT_TRUE(main.munTiming(2).Checked());
  EXPECT_TRUE(third.Visible());
  // Compares the 14 characters of the fixed title and leaves open what may follow them.
  EXPECT_EQ(third.Caption().left(14), "Timing view  3");
  EXPECT_EQ(third.Tag(), "2");
  EXPECT_FALSE(third.HScroll7->Visible());
  EXPECT_EQ(s.CursorPos(2, CursorKind::TrigDelay), 80000);
  EXPECT_EQ(third.VScroll1->Max(), s.MaxCh + 6);
  // No link is ticked yet, so the window shows record 0. Once data2timing is ticked below, showing
  // it again gives it record 2, its own number.
  EXPECT_EQ(s.WinRec(2), 0);
  EXPECT_EQ(main.munTiming(2).Caption(), "Timing 3 <--data1");
  EXPECT_EQ(s.TimingShown(2), "True");
  EXPECT_EQ(s.Updating, 0);

  // Ticking the link changes no window by itself; the assignment is made when the window is shown
  // the next time.
  main.data2timing->setChecked(true);
  main.munTiming_Click(2);
  EXPECT_FALSE(third.Visible());
  EXPECT_EQ(s.TimingShown(2), "False");
  main.munTiming_Click(2);
  EXPECT_EQ(s.WinRec(2), 2);
  EXPECT_EQ(main.munTiming(2).Caption(), "Timing 3 <--data 3");

  // With no window left nothing is drawn, and the menu still brings one back.
  for (int w : {0, 2}) main.munTiming_Click(w);
  for (int w = 0; w <= s.MaxRec; ++w) EXPECT_FALSE(program.timingWindow(w).Visible()) << w;
  main.munTiming_Click(0);
  EXPECT_TRUE(program.timingWindow(0).Visible());
}

TEST(Menus, StateListingSetsTheRowWindow) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  form1& window = program.timingWindow(0);
  main.munsTATEview_Click();
  EXPECT_TRUE(main.munsTATEview->Checked());
  // The listing starts at row 23 with a row count of 8, and 23 + 8 is 31, the last channel of this
  // model.
  EXPECT_EQ(window.VScroll1->Value(), 23);
  EXPECT_EQ(window.VScroll2->Value(), 8);
  EXPECT_EQ(window.Height(), frameTwips(15000));
  EXPECT_EQ(window.Picture1->Height(), 1100);
  EXPECT_TRUE(window.ScrollBar1->Visible());
  main.munsTATEview_Click();
  EXPECT_EQ(window.VScroll2->Value(), 69);
  // The menu leaves the first-row bar alone, but the row-count bar's own
  // handling, which the menu runs unguarded, brings it back to row 0: 69 rows
  // are more than MaxCh.
  EXPECT_EQ(window.VScroll1->Value(), 0);
  // Back to the height of the plain layout. The picture stays at 600, though, not the 790 that
  // ArrangeTimingView gives.
  EXPECT_EQ(window.Height(), frameTwips(10000));
  EXPECT_EQ(window.Picture1->Height(), 600);
  EXPECT_FALSE(window.Command1->Visible());
  EXPECT_EQ(s.MaxCh, 31);
}

TEST(Menus, PersistenceAndBars) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  main.timingpersistence_Click();
  // Persistence is stored as 255 or 0 and not as a flag of 1, so code that reads it must not
  // compare with 1.
  EXPECT_EQ(s.Persist, 255);
  main.timingpersistence_Click();
  EXPECT_EQ(s.Persist, 0);
  main.viewtoolbar_Click();
  // The toolbar starts shown and the status bar hidden, so one click on each item has opposite
  // effects.
  EXPECT_FALSE(main.Toolbar1->Visible());
  main.mnuViewStatusBar_Click();
  EXPECT_TRUE(main.sbStatusBar->Visible());
}

TEST(Menus, CaptionsOfTheTimingMenuAndTheParameterRows) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  s.WinRec(1) = 1;
  SetTimingMenuCaptions();
  // Called twice on purpose: the captions are built afresh each time, so a record name must not be
  // added to one that is already there.
  SetTimingMenuCaptions();
  EXPECT_EQ(timingCaptions(main, 2), (QStringList{"Timing 1 <--data1", "Timing 2 <--data1"}));
  EXPECT_EQ(s.WinRec(1), 1);  // captions only
  EXPECT_EQ(main.munTiming(2).Caption(), "Timing&3");  // above MaxRec: as designed
  Form2& form2 = parameterWindow();
  EXPECT_EQ(form2.Label34->Caption(), "Trig Word");
  EXPECT_EQ(form2.Label2->Caption(), "Memory");
  EXPECT_EQ(form2.Label3->Caption(), "Source");
}

// ---- View settings ---------------------------------------------------------------------

struct StoredModeCase {
  // The mode is the one expected after the limit is applied; the stored mode is 2 in each case.
  int model;
  int mode;
};

class StoredChannelMode : public ::testing::TestWithParam<StoredModeCase> {};

TEST_P(StoredChannelMode, EndsAtWhatTheBoardClassAllows) {
  Startup program(modelOptions(GetParam().model));
  ProgramState& s = program.state();
  // Put straight into the state, past the list that would limit a choice, as a file saved with
  // another board could hold it. ApplyViewSetting then has to lower it to 0 for model 0 and 1 for
  // model 1.
  s.LAPorts(LAPortsIndex::chmode) = 2;
  ApplyViewSetting();
  EXPECT_EQ(s.LAPorts(LAPortsIndex::chmode), GetParam().mode);
  EXPECT_EQ(parameterWindow().Combo7->ListIndex(), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Table, StoredChannelMode,
                         ::testing::Values(StoredModeCase{0, 0}, StoredModeCase{1, 1}, StoredModeCase{2, 2}),
                         [](const ::testing::TestParamInfo<StoredModeCase>& info) {
                           // The name may hold letters, digits and underscores and must differ
                           // between cases, or the test library refuses it; the model number makes
                           // it unique.
                           return "Model" + std::to_string(info.param.model);
                         });

TEST(ViewSettings, StoredPositionsReachEveryWindow) {
  Startup program(modelOptions(2));
  ProgramState& s = program.state();
  Qvd83& main = program.main();
  form1& hidden = program.timingWindow(1);
  // The window must not be shown here: the point of the test is that stored positions reach hidden
  // windows too.
  ASSERT_FALSE(main.munTiming(1).Checked());
  s.CursorPos(1, CursorKind::A) = 99999999;
  s.CursorPos(1, CursorKind::B) = 77;
  s.CursorPos(1, CursorKind::V1) = 2;
  s.CursorPos(1, CursorKind::V2) = 3;
  s.CursorPos(1, CursorKind::RowsShown) = 12;
  s.Zoom(1) = 4;
  hidden.Combo2->setItemData(4, 0);  // an entry without a factor counts as 1
  s.ViewObject(1) = 3;
  s.Zoom(0) = 50;  // out of the list: it keeps its entry
  const int zoomOfFirst = program.timingWindow(0).Combo2->ListIndex();
  // The trigger word is entered in the main window's box and must arrive in the parameter window's
  // box and in TrigWord(0).
  main.Text6(0).setText("1XXXXXX0");
  s.ClockSource = 7;
  // Gives the clock list a known entry first, so that an unknown clock code can be seen to leave
  // the selection alone.
  quietly([&] { parameterWindow().Combo2->setListIndex(1); });
  s.AutoSavesetting = 1;
  const std::uint64_t redraws = RedrawBatch::redrawsRun();

  ApplyViewSetting();

  // Positions, zooms and lists of all windows are set in one batch, which ends in a single redraw.
  EXPECT_EQ(RedrawBatch::redrawsRun() - redraws, 1u);
  EXPECT_EQ(s.Updating, 0);
  EXPECT_TRUE(main.mnuAutoSaveSetting->Checked());
  EXPECT_EQ(s.CursorPos(1, CursorKind::A), hidden.HScroll3->Max());
  EXPECT_EQ(hidden.HScroll3->Value(), hidden.HScroll3->Max());
  EXPECT_EQ(hidden.HScroll5->Value(), 77);
  EXPECT_EQ(hidden.Label7->Caption(), "77");
  EXPECT_EQ(s.CursorPos(1, CursorKind::V1), 3);
  EXPECT_EQ(s.CursorPos(1, CursorKind::V2), 3);
  EXPECT_EQ(hidden.VScroll2->Value(), 12);
  EXPECT_EQ(hidden.Combo1->ListIndex(), 3);
  EXPECT_EQ(hidden.Combo2->ListIndex(), 4);
  EXPECT_EQ(s.ZoomFactor(1), 1.f);
  EXPECT_EQ(program.timingWindow(0).Combo2->ListIndex(), zoomOfFirst);
  EXPECT_EQ(parameterWindow().Text2(0).Text(), "1XXXXXX0");
  EXPECT_EQ(s.TrigWord(0), "1XXXXXX0");
  EXPECT_EQ(parameterWindow().Combo2->ListIndex(), 1);  // no entry for clock code 7
}

TEST(ViewSettings, ParameterListsFollowTheStoredSettings) {
  Startup program(modelOptions(2, true));
  ProgramState& s = program.state();
  Form2& form2 = parameterWindow();
  s.v_tshd(0) = 50;
  s.v_tshd(1) = 90;
  // Clock code 6 belongs to list entry 3. The state is checked again afterwards, because selecting
  // an entry could write a code back over the stored one.
  s.ClockSource = 6;
  s.Capture = 1;
  // Entry 1 of the memory list; applying it must also recompute the size, 1048576, and not just
  // move the selection.
  s.Depth = 1;
  s.RateIdx = 12;
  s.LVDSMODE = 1;
  s.TrigAndOr(0) = 1;
  // The list is left with no entry so that the default chosen by ApplyViewSetting cannot be
  // mistaken for an earlier selection.
  quietly([&] { form2.Combo1(0).setListIndex(-1); });

  ApplyViewSetting();

  EXPECT_EQ(form2.VScroll2(0).Value(), 50);
  // The threshold of the first group has a second bar in the main window, and both must show the
  // stored 50.
  EXPECT_EQ(program.main().VScroll1->Value(), 50);
  EXPECT_EQ(form2.Label1(1).Caption(), "-0350.mV");
  EXPECT_EQ(form2.Combo2->ListIndex(), 3);
  EXPECT_EQ(s.ClockSource, 6);
  EXPECT_EQ(form2.Combo4->ListIndex(), 1);
  EXPECT_EQ(program.main().Text3->Text(), "Normal");
  EXPECT_EQ(form2.Combo3(0).ListIndex(), 1);
  EXPECT_EQ(s.MemSize, 1048576);
  EXPECT_EQ(form2.Combo1(2).ListIndex(), 12);
  EXPECT_EQ(form2.Combo8->ListIndex(), 1);
  EXPECT_EQ(form2.Combo5->ListIndex(), 1);
  EXPECT_EQ(form2.Combo1(0).ListIndex(), 2);  // the short list's default entry
}

}  // namespace
