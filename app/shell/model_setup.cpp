// Fitting the user interface to the model: channel enables, the model's
// name, the parameter window's layout and entries, and placing dialogs.
//
// Everything SetupModel hides for one model (the second threshold, the LVDS
// row, the mode row) is shown again for a model that has it, and the mode
// list holds exactly the model's channel modes, also after a Reset.

#include "display/color.h"
#include "display/form1.h"
#include "setup/form2.h"
#include "shell/qvd83.h"
#include "shell/shell.h"

#include <QWidget>

#include <array>

namespace {

bool isFullClass(std::uint8_t memCode) {
  return memCode == BoardClass::Mhz250 || memCode == BoardClass::Mhz500 || memCode == BoardClass::Ghz1;
}

struct ClassName {
  std::uint8_t memCode;
  const char* letter;
  const char* speedAndMemory;
  const char* fullMemory;  // entry 1 of the memory list
  int channelModes;
};

constexpr std::array<ClassName, 3> Classes{{{BoardClass::Mhz250, "K", "250 MHz, 256 K Memory", "256K", 1},
                                            {BoardClass::Mhz500, "M", "500 MHz, 1 Mega Memory", "512K", 2},
                                            {BoardClass::Ghz1, "G", "1 GHz, 4 Mega Memory", "1Mega", 3}}};

const ClassName* classNamed(std::uint8_t memCode) {
  for (const ClassName& c : Classes) {
    if (c.memCode == memCode) return &c;
  }
  return nullptr;
}

// Where SetupModel puts the parameter window's rows, in pixels.
struct Place {
  const char* name;
  int index;
  int left;
  int top;
};

constexpr std::array<Place, 27> RowLayout{{
    {"Label34", -1, 0, 0},    {"Text2", 3, 65, 0},    {"Text2", 2, 155, 0},    {"Text2", 1, 245, 0},
    {"Text2", 0, 335, 0},     {"Combo5", -1, 425, 0}, {"Label3", -1, 0, 24},   {"Combo2", -1, 65, 24},
    {"Label32", -1, 0, 48},   {"Label1", 0, 65, 48},  {"Label1", 1, 150, 48},  {"VScroll2", 0, 115, 48},
    {"VScroll2", 1, 205, 48}, {"Label35", -1, 0, 88}, {"Combo4", -1, 65, 88},  {"Label2", -1, 0, 110},
    {"Combo3", 0, 65, 110},   {"Label5", -1, 0, 132}, {"Combo1", 0, 65, 132},  {"Combo1", 1, 65, 132},
    {"Combo1", 2, 65, 132},   {"Label6", -1, 0, 154}, {"Combo6", -1, 65, 154}, {"Label4", -1, 0, 176},
    {"Combo7", -1, 65, 176},  {"Label7", -1, 0, 216}, {"Combo8", -1, 65, 216},
}};

// Sets the first entries of `list` as the model's and drops the rest,
// without an event and keeping the selection where it remains.
void setEntries(forms::ComboBox& list, const QStringList& entries) {
  for (int k = 0; k < entries.size(); ++k) list.setList(k, entries[k]);
  while (list.ListCount() > entries.size()) list.RemoveItem(list.ListCount() - 1);
}

QStringList channelModes(int count, bool twoBoards) {
  const QStringList all = twoBoards ? QStringList{"64 channels", "32 channels", "16 channels"}
                                    : QStringList{"32 channels", "16 channels", "8 channels"};
  return all.mid(0, count);
}

}  // namespace

void SetChannelEnable() {
  ProgramState& s = shared();
  const auto set = [&s](int from, int to, std::uint8_t value) {
    for (int c = from; c <= to; ++c) s.ChEnable(c) = value;
  };
  set(0, 167, 0);
  if (!isFullClass(s.MemCode)) return;
  set(0, 63, 1);
  const std::uint8_t mode = s.LAPorts(LAPortsIndex::chmode);
  if ((s.MemCode == BoardClass::Mhz500 || s.MemCode == BoardClass::Ghz1) && mode == 1) {
    set(16, 31, 0);
    set(48, 63, 0);
  }
  if (s.MemCode == BoardClass::Ghz1 && mode == 2) {
    set(8, 31, 0);
    set(40, 63, 0);
  }
}

std::optional<QString> ModelCaption(const ProgramState& s) {
  const bool present = s.LAPorts(LAPortsIndex::Board2Present) == Board2Answered;
  const bool secondType = s.LAPorts(LAPortsIndex::Board2Type) != 0;
  const ClassName* name = classNamed(s.MemCode);
  static constexpr std::array<const char*, 3> Levels{"512", "8", "2"};
  const std::uint8_t levelOpt = s.LAPorts(LAPortsIndex::TrigLevelOpt);
  if ((!present && secondType) || !name || levelOpt >= Levels.size()) return std::nullopt;
  const QString prefix = !present ? "LA-7050LVDS-" : secondType ? "LA-7090-" : "LA-7050-";
  const QString levels = QString::fromLatin1(Levels[levelOpt]);
  return prefix + name->letter + levels + " (" + name->speedAndMemory + "," + levels + " levels)";
}

void ShowModelCaption(forms::Form& form) {
  if (const std::optional<QString> caption = ModelCaption(shared())) form.setCaption(*caption);
}

void SetupModel() {
  ProgramState& s = shared();
  Form2& form2 = forms::Instance<Form2>::get();
  form2.setWindowState(forms::vbNormal);
  // The rows need more than the 4500 x 3700 twips the window was designed with.
  form2.setWidth(Form2::FittedWidth);
  form2.setHeight(Form2::FittedHeight);
  // The rows stand a few pixels in from the window's edges.
  constexpr int Margin = 6;
  for (const Place& p : RowLayout) form2.control(p.name, p.index)->Move(p.left + Margin, p.top + Margin);

  Color& color = forms::Instance<Color>::get();
  for (int role = ScolorRole::FirstRow; role < ScolorRole::FirstRow + 70; ++role) color.ColorSys(role).setVisible(true);
  Qvd83& main = forms::Instance<Qvd83>::get();
  for (int k = 0; k < 3; ++k) main.mnuLoaddata(k).setVisible(true);
  form2.Combo3(0).setVisible(true);
  s.Updating = 0;

  const ClassName* model = classNamed(s.MemCode);
  // The older board has the short rate list; the others the full one, and
  // the 250 MHz board no channel modes.
  form2.Combo1(0).setVisible(!model);
  form2.Combo1(1).setVisible(false);
  form2.Combo1(2).setVisible(model != nullptr);
  const bool modes = !model || model->channelModes > 1;
  form2.Combo7->setVisible(modes);
  form2.Label4->setVisible(modes);

  const bool secondBoard = s.LAPorts(LAPortsIndex::Board2Type) != 0;
  s.MaxCh = secondBoard ? 63 : 31;
  form2.Label1(1).setVisible(secondBoard);
  form2.VScroll2(1).setVisible(secondBoard);

  if (model) form2.Combo3(0).setList(1, model->fullMemory);
  setEntries(*form2.Combo7, model ? channelModes(model->channelModes, secondBoard) : QStringList{});
  ShowModelCaption(main);
  const bool lvdsRow = s.LAPorts(LAPortsIndex::Board2Present) != Board2Answered;
  form2.Label7->setVisible(lvdsRow);
  form2.Combo8->setVisible(lvdsRow);

  if (form1* window = s.TimingWin(s.CurWin)) {
    const bool rows = model != nullptr;
    for (int i = 28; i <= 67; ++i) {
      window->Text1(i).setVisible(rows);
      window->LabelV1(i).setVisible(rows);
      window->LabelV2(i).setVisible(rows);
      window->LabelTrig(i).setVisible(rows);
    }
  }
}

void SetFormPos(forms::Form& form, int x, int y, int topMost) {
  forms::Instance<Form2>::get().setWindowState(forms::vbNormal);
  SetTopMost(form, x, y, topMost);
}

void SetTopMost(forms::Form& form, int x, int y, int topMost) {
  form.Move(forms::pixelsToTwips(x), forms::pixelsToTwips(y));
  if (topMost == TopMostOn || topMost == TopMostOff) {
    form.setTopMost(topMost == TopMostOn);
  } else {
    form.window()->raise();
  }
}
