/*
 * Builds and runs the colour setup dialog, using its own controls as the working copy of the
 * shared colour tables. ColorInitial loads the tables into the controls, palette clicks recolour
 * only the controls and a few shared scratch colours, and ColorOk_Click writes the controls back.
 * Because that write covers every role, ColorInitial has to run first, or the constructor's
 * placeholder colours would be stored.
 */
#include "display/color.h"

#include "display/display.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <QColor>

namespace {

constexpr int RoleWidth = 130;
constexpr int RoleHeight = 18;
constexpr int RolesPerColumn = 19;
// Four columns of 19 hold the 75 roles, so the palette starts right of them, at 4 * 130 + 10 = 530
// pixels.
constexpr int PaletteLeft = 4 * RoleWidth + 10;
constexpr int Swatch = 24;

QString roleCaption(int role) {
  switch (role) {
    case ScolorRole::ScreenBackground: return QStringLiteral("Screen Background");
    case ScolorRole::CursorA: return QStringLiteral("Cursor A");
    case ScolorRole::CursorB: return QStringLiteral("Cursor B");
    case ScolorRole::TriggerBar: return QStringLiteral("Trigger Bar");
    case ScolorRole::TimingBackground: return QStringLiteral("Timing Background");
    default: return QStringLiteral("Channel D") + QString::number(role - ScolorRole::FirstRow);
  }
}

bool isBackground(int role) { return role == ScolorRole::ScreenBackground || role == ScolorRole::TimingBackground; }

// 48 distinct colours: eight hues in five shades, then eight greys.
forms::ColorRef paletteColor(int i) {
  // The greys run from black at 40 to white at 47; 43 gives 3 * 255 / 7 = 109 in integer division.
  if (i >= 40) return forms::RGB((i - 40) * 255 / 7, (i - 40) * 255 / 7, (i - 40) * 255 / 7);
  // Saturation and value of each shade row. Entry 10 is in row 1 with hue 2 * 45 = 90, so it
  // becomes HSV (90, 128, 255).
  static constexpr int Shades[5][2] = {{255, 255}, {128, 255}, {255, 192}, {255, 128}, {128, 128}};
  const int* shade = Shades[i / 8];
  return forms::fromQColor(QColor::fromHsv((i % 8) * 45, shade[0], shade[1]));
}

}  // namespace

const std::vector<int>& Color::Roles() {
  static const std::vector<int> roles = [] {
    std::vector<int> r{ScolorRole::ScreenBackground, ScolorRole::TimingBackground, ScolorRole::CursorA,
                       ScolorRole::CursorB, ScolorRole::TriggerBar};
    for (int row = 0; row < 70; ++row) r.push_back(ScolorRole::FirstRow + row);
    return r;
  }();
  return roles;
}

Color::Color() : Form("Color") {
  setCaption("Color Setup");
  setScaleMode(forms::ScaleUnit::Pixels);
  const std::vector<int>& roles = Roles();
  for (int i = 0; i < static_cast<int>(roles.size()); ++i) {
    const int role = roles[i];
    // The control index is the role itself, not the list position i, so ColorSys(role) works
    // although the role numbers have gaps.
    forms::OptionButton& option = ColorSys.Load(*this, role, roleCaption(role));
    // Fills column by column: i = 20 lands in column 1, row 1, at x 130 and y 18.
    option.Move((i / RolesPerColumn) * RoleWidth, (i % RolesPerColumn) * RoleHeight, RoleWidth, RoleHeight);
    option.setBackColor(isBackground(role) ? forms::RGB(32, 32, 32) : forms::RGB(0, 0, 0));
    option.setForeColor(forms::RGB(255, 255, 255));
  }
  for (int i = 0; i < PaletteSize; ++i) {
    forms::CommandButton& swatch = CommandColor.Load(*this, i);
    swatch.Move(PaletteLeft + (i % 8) * Swatch, (i / 8) * Swatch, Swatch - 2, Swatch - 2);
    swatch.setBackColor(paletteColor(i));
  }
  Check->Move(PaletteLeft, 6 * Swatch + 10, 8 * Swatch, 20);
  ColorOk->Move(PaletteLeft, 6 * Swatch + 40, 80, 24);
  // The form is sized in twips while its controls are placed in pixels, hence the conversion.
  Move(0, 0, forms::pixelsToTwips(PaletteLeft + 8 * Swatch + 20),
       forms::pixelsToTwips(RolesPerColumn * RoleHeight + 40));

  CommandColor.Click = [this](int index) { CommandColor_Click(index); };
  ColorOk->Click = [this] { ColorOk_Click(); };
}

void Color::ColorInitial() {
  ProgramState& s = shared();
  // Rows 38 to 69 exist only with two boards; each row role is named after
  // the row's label in view 0.
  const bool two = hasTwoBoards(s);
  for (int row = 38; row < 70; ++row) ColorSys(ScolorRole::FirstRow + row).setVisible(two);
  const int rows = two ? 70 : 38;
  for (int row = 0; row < rows; ++row) ColorSys(ScolorRole::FirstRow + row).setCaption(s.ChName(0, row));

  s.WhiteColor = forms::RGB(255, 255, 255);
  for (int i = 0; i < PaletteSize; ++i) CommandColor(i).setBackColor(s.UserColor(i));
  for (int role : Roles()) {
    forms::OptionButton& option = ColorSys(role);
    if (isBackground(role)) {
      option.setForeColor(s.WhiteColor);
      option.setBackColor(s.Scolor(role));
    } else {
      // Each option previews its trace colour on the timing background, as the timing window shows
      // it.
      option.setBackColor(s.Scolor(ScolorRole::TimingBackground));
      option.setForeColor(s.Scolor(role));
    }
  }
}

void Color::CommandColor_Click(int index) {
  ProgramState& s = shared();
  forms::CommandButton& swatch = CommandColor(index);
  if (Check->Value() == 1) {
    // A cancelled colour dialog leaves the palette colour as it was.
    forms::CommonDialog& dialog = *forms::Instance<Qvd83>::get().CommonDialog1;
    dialog.setColor(swatch.BackColor());
    if (dialog.ShowColor()) swatch.setBackColor(dialog.Color());
  } else {
    s.PickColor = swatch.BackColor();
  }
  // The colour picked last goes to the selected role, also after an edit.
  s.WhiteColor = forms::RGB(255, 255, 255);
  // Backgrounds go first because the timing background set here is read back below and painted
  // behind all the other roles.
  for (int role : {ScolorRole::ScreenBackground, ScolorRole::TimingBackground}) {
    forms::OptionButton& option = ColorSys(role);
    if (!option.Value()) continue;
    option.setBackColor(s.PickColor);
    option.setForeColor(s.WhiteColor);
  }
  s.TimingBackColor = ColorSys(ScolorRole::TimingBackground).BackColor();
  for (int role : Roles()) {
    if (isBackground(role)) continue;
    forms::OptionButton& option = ColorSys(role);
    // Only the selected role takes the picked colour, but the others still need the new
    // background.
    if (option.Value()) option.setForeColor(s.PickColor);
    option.setBackColor(s.TimingBackColor);
  }
}

void Color::ColorOk_Click() {
  ProgramState& s = shared();
  for (int i = 0; i < PaletteSize; ++i) s.UserColor(i) = CommandColor(i).BackColor();
  for (int role : Roles()) {
    forms::OptionButton& option = ColorSys(role);
    // Mirrors ColorInitial: backgrounds are read from the back colour, other roles from the text
    // colour. Hidden rows are stored too and keep the colours loaded for them.
    s.Scolor(role) = isBackground(role) ? option.BackColor() : option.ForeColor();
  }
  // Must precede the redraw, since the cursors are drawn in the label colours set here.
  ApplyColors();
  forms::Unload(*this);
  LayoutChannelLabels();
  RedrawTimings();
}
