/*
 * Builds the model dialog and turns its choices into the board class, the board 2 entries and the
 * monitor mode in the shared state. The model and trigger level options store their choice at
 * once; the others are read when the dialog ends. The button and the closing of the window both
 * set FormDone and store the monitor mode, but only the button applies the model and board 2
 * choices.
 */
#include "shell/mdi_sdi.h"

#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <array>

namespace {

// Board 2's type for the "two piece" choice, by model option.
constexpr std::array<std::uint8_t, 3> PairCodes{4, 2, 3};
// Indexed by ModelOpt like PairCodes, so the two tables must keep the same order and length.
constexpr std::array<std::uint8_t, 3> ModelClasses{BoardClass::Mhz250, BoardClass::Mhz500, BoardClass::Ghz1};

// Keeps MemCode and MemCodeArr(0) equal, as DetectBoard does for a board it finds.
void setBoardClass(ProgramState& s, std::uint8_t memCode) { s.MemCode = s.MemCodeArr(0) = memCode; }

}  // namespace

MDI_SDI::MDI_SDI() : Form("MDI_SDI") {
  setCaption("Model  selection");
  Command1->Move(3720, 240, 1000, 375);

  static constexpr std::array<const char*, 3> Models{"LA-7050K (250Mhz,256K Memory)", "LA-7050M (500Mhz,1Mega Memory)",
                                                     "LA-7050G (1Ghz,4Mega Memory)"};
  for (int i = 0; i < 3; ++i) Option1.Load(*this, i, Models[i]).Move(480, 120 + 360 * i, 3200, 300);

  Frame1->Move(360, 1200, 4400, 1100);
  static constexpr std::array<const char*, 3> Levels{"512 Trigger Levels", "8 Trigger Levels", "2 Trigger Levels"};
  for (int i = 0; i < 3; ++i) Option2.Load(*Frame1, i, Levels[i]).Move(240, 240 + 270 * i, 3000, 270);

  Frame3->Move(360, 2400, 4400, 900);
  Option4.Load(*Frame3, 0, "LVDS(No expand to 64 channels)").Move(240, 240, 3800, 270);
  Option4.Load(*Frame3, 1, "LA-7090 =Two piece LA-7050").Move(240, 540, 3800, 270);

  Frame2->Move(360, 3480, 4400, 900);
  Option3.Load(*Frame2, 0, "One monitor (MDI form)").Move(240, 240, 3800, 270);
  Option3.Load(*Frame2, 1, "More than one monitor (SDI form)").Move(240, 540, 3800, 270);
  Option3(0).setValue(true);

  for (auto [label, top] :
       std::array<std::pair<forms::Label*, int>, 4>{{{Label1, 4560}, {Label4, 5040}, {Label2, 5520}, {Label3, 6000}}}) {
    label->Move(240, top, 5200, label == Label3 ? 700 : 375);
  }
  Check2->Move(360, 6720, 5200, 375);
  Move(0, 0, 5800, 7700);
  // The positions are those of a design in the toolkit's 8-point font.
  for (forms::Component* c : components()) {
    // Components that are not controls are skipped, as the cast gives null for them.
    if (auto* control = dynamic_cast<forms::Control*>(c)) control->setFontSize(8);
  }

  Option1.Click = [this](int i) { Option1_Click(i); };
  Option2.Click = [this](int i) { Option2_Click(i); };
  Command1->Click = [this] { Command1_Click(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
}

void MDI_SDI::Option1_Click(int index) { shared().ModelOpt = static_cast<std::uint8_t>(index); }

void MDI_SDI::Option2_Click(int index) {
  shared().LAPorts(LAPortsIndex::TrigLevelOpt) = static_cast<std::uint8_t>(index);
}

void MDI_SDI::Command1_Click() {
  ProgramState& s = shared();
  // Stands when a board was found, or when ModelOpt has no entry in the tables.
  std::uint8_t pairCode = 3;
  // A class found by detection is kept; only without one does the chosen model decide. Option 0,
  // for example, gives Mhz250 and pair code 4, and a ModelOpt outside the table leaves Ghz1.
  if (s.MemCode == BoardClass::None) {
    s.LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
    s.LAPorts(LAPortsIndex::Board2Type) = 0;
    setBoardClass(s, BoardClass::Ghz1);
    if (s.ModelOpt < ModelClasses.size()) {
      setBoardClass(s, ModelClasses[s.ModelOpt]);
      pairCode = PairCodes[s.ModelOpt];
    }
  }
  // Comes after the demo defaults so that it can override their board 2 type of 0. If neither
  // Option4 item is chosen, a found board keeps its detected board 2 entries.
  if (Option4(1).Value()) {
    s.LAPorts(LAPortsIndex::Board2Type) = pairCode;
    s.LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
  }
  if (Option4(0).Value()) {
    s.LAPorts(LAPortsIndex::Board2Type) = 0;
    s.LAPorts(LAPortsIndex::Board2Present) = 0;
  }
  ShowModelCaption(forms::Instance<Qvd83>::get());
  s.FormDone = QStringLiteral("OK");
  storeMonitorMode();
  // The start-up waits in the dialog's modal show; hiding ends the wait and
  // keeps the dialog and its choices until the start-up has read them.
  Hide();
}

// Closing the window leaves the board class and the board 2 entries as they were before the
// dialog.
void MDI_SDI::Form_Unload(int&) {
  shared().FormDone = QStringLiteral("OK");
  storeMonitorMode();
}

// 255 stands for one monitor (MDI) and 0 for several (SDI).
void MDI_SDI::storeMonitorMode() { shared().MonitorMode = Option3(0).Value() ? 255 : 0; }
