/*
 * Fills the parameter lists once, then turns choices into shared state and, for settings the main
 * window shows too, into the position of its matching control. Depth, rate and trigger-delay
 * choices also refresh cursor times or traces. Updating at 33 means that code, not the user, is
 * moving controls: handlers that test it return at once, and the rate and trigger-delay handlers
 * set it around their own work. Many choices are stored as list indexes, so the order of entries
 * matters.
 */
#include "setup/form2.h"

#include "display/display.h"
#include "display/form1.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <array>

namespace {

// The rate entries by the rates they name; the lists are runs of it.
constexpr std::array<const char*, 27> Rates{
    "1GSa(1ns)",   "400MSa(2.5ns)", "250MSa(4ns)", "100MSa(10ns)", "50MSa(20ns)", "20MSa(50ns)",  "10MSa(100ns)",
    "5MSa(200ns)", "2MSa(500ns)",   "1MSa(1us)",   "500KSa(2us)",  "200KSa(5us)", "100KSa(10us)", "50KSa(20us)",
    "20KSa(50us)", "10KSa(100us)",  "5KSa(200us)", "2KSa(500us)",  "1KSa(1ms)",   "500Sa(2ms)",   "200Sa(5ms)",
    "100Sa(10ms)", "50Sa(20ms)",    "20Sa(50ms)",  "10Sa(100ms)",  "5Sa(200ms)",  "2Sa(500ms)"};
constexpr const char* LastRate = "1Sa(1s)";
// Positions in Rates counted from 0, so an entry inserted ahead of them must shift them too:
// 100MSa is 3, 5KSa is 16.
constexpr int Rate100MHz = 3;
constexpr int Rate50MHz = 4;
constexpr int Rate5kHz = 16;

void addRates(forms::ComboBox& list, int from, int to) {
  for (int i = from; i <= to; ++i) list.AddItem(Rates[i]);
}

}  // namespace

Form2::Form2() : Form("Form2") {
  setCaption("Parameters");
  setScaleMode(forms::ScaleUnit::Pixels);
  for (forms::Label* label : {Label34, Label3, Label32, Label35, Label2, Label5, Label6, Label4, Label7}) {
    label->setWidth(62);
    label->setHeight(18);
  }

  static constexpr std::array<const char*, 4> WordTips{"Trigger word 7-0", "Trigger word 15-8", "Trigger word 23-16",
                                                       "Trigger word 31-24"};
  for (int i = 0; i < 4; ++i) {
    forms::TextBox& box = Text2.Load(*this, i);
    box.Move(0, 0, 85, 21);
    box.setFontName("Courier");
    box.setMaxLength(8);
    box.setText("XXXXXXXX");
    box.setToolTipText(WordTips[i]);
  }
  Combo5->AddItem("AND");
  Combo5->AddItem("OR");
  Combo5->setToolTipText("AND:trig when 32ch match   OR:trig when one of 32 ch match");
  Combo5->setWidth(55);

  // The order must match Sources in Combo2_Change, which turns each entry into its stored code.
  for (const char* source :
       {"Internal", "External rising (ch31)", "External falling (ch31)", "Ext both edge (ch31)", "LVDS0"}) {
    Combo2->AddItem(source);
  }
  Combo2->setWidth(170);

  for (int i = 0; i < 2; ++i) {
    Label1.Load(*this, i).Move(0, 0, 50, 18);
    forms::ScrollBar& slider = VScroll2.Load(*this, i, Qt::Vertical);
    slider.Move(0, 0, 17, 38);
    // Position 0 at the upper end is the highest threshold (76 is 0 V, the
    // positions above it negative), so the upper arrow raises the voltage.
    slider.setMax(159);
  }

  for (const char* mode : {"Single", "Normal", "Auto"}) Combo4->AddItem(mode);
  Combo4->setWidth(100);

  forms::ComboBox& memory = Combo3.Load(*this, 0, forms::ComboBox::DropDownList);
  // On the 500 MHz and 1 GHz boards fillMemoryEntries puts two others in place of these;
  // Combo3_Click passes on the position, not the text.
  memory.AddItem("8k");
  memory.AddItem("128k");
  memory.setWidth(100);

  // The three lists start and step differently, so an index means a rate only within its own list:
  // as filled here, entry 2 is 20MSa in list 0, 50MSa in list 1 and 250MSa in list 2.
  forms::ComboBox& shortList = Combo1.Load(*this, 0, forms::ComboBox::DropDownList);
  addRates(shortList, Rate100MHz, Rate5kHz);
  forms::ComboBox& mhz250List = Combo1.Load(*this, 1, forms::ComboBox::DropDownList);
  mhz250List.AddItem("250MSa(4ns)");
  mhz250List.AddItem("125MSa(8ns)");
  addRates(mhz250List, Rate50MHz, static_cast<int>(Rates.size()) - 1);
  mhz250List.AddItem(LastRate);
  forms::ComboBox& fullList = Combo1.Load(*this, 2, forms::ComboBox::DropDownList);
  // SetModeRateEntries later renames entries 1 and 2 for the channel mode, in mode 0 to 500MSa and
  // 250MSa, so they have to stay at these positions.
  addRates(fullList, 0, static_cast<int>(Rates.size()) - 1);
  fullList.AddItem(LastRate);
  for (int i = 0; i < 3; ++i) Combo1(i).setWidth(150);

  Combo6->AddItem("NO");
  Combo6->AddItem("YES");
  Combo6->setWidth(60);
  Combo7->setWidth(110);
  Combo8->AddItem("No");
  Combo8->AddItem("LVDS 0-3 to ch0-3");
  Combo8->setWidth(150);

  Move(0, 0, FittedWidth, FittedHeight);
  // These rows keep their designed colour whatever the screen background.
  for (forms::Label* label : {Label3, Label4, Label7}) label->setBackColor(BackColor());

  // Connected only now: the texts and entries set above would otherwise run handlers that write
  // into the main window and the shared state.
  Text2.Change = [this](int i) { Text2_Change(i); };
  Combo5->Click = [this] { Combo5_Change(); };
  Combo2->Click = [this] { Combo2_Change(); };
  VScroll2.Change = [this](int i) { VScroll2_Change(i); };
  Combo4->Click = [this] { Combo4_Click(); };
  Combo3.Click = [this](int i) { Combo3_Click(i); };
  Combo1.Click = [this](int i) { Combo1_Click(i); };
  Combo6->Click = [this] { Combo6_Click(); };
  Combo7->Click = [this] { Combo7_Click(); };
  Combo8->Click = [this] { Combo8_Change(); };
  Unload = [this](int& cancel) { Form_Unload(cancel); };
}

namespace {

Qvd83& mainWindow() { return forms::Instance<Qvd83>::get(); }

}  // namespace

void SelectListed(forms::ComboBox& list, int index) {
  if (index >= 0 && index < list.ListCount()) list.setListIndex(index);
}

void Form2::Text2_Change(int) {
  ProgramState& s = shared();
  // All four words are copied whichever box changed, so running while code fills the boxes one by
  // one would store old text over words not yet shown.
  if (s.Updating == 33) return;
  Qvd83& main = mainWindow();
  for (int i = 0; i < 4; ++i) {
    main.Text6(i).setText(Text2(i).Text());
    s.TrigWord(i) = Text2(i).Text();
  }
  BuildTrigWordMasks();
  s.ParamChanged = 1;
}

void Form2::Combo5_Change() {
  const int index = Combo5->ListIndex();
  if (index < 0) return;
  ProgramState& s = shared();
  s.TrigAndOr(0) = index;
  Qvd83& main = mainWindow();
  main.VScroll6->setValue(s.TrigAndOr(0));
  main.Text7->setText(main.VScroll6->Value() == 0 ? QStringLiteral("AND") : QStringLiteral("OR"));
}

void Form2::Combo2_Change() {
  const int index = Combo2->ListIndex();
  if (index < 0) return;
  ProgramState& s = shared();
  s.ParamChanged = 1;
  // Entries 3 and 4 do not store their own index: both edges is 6, LVDS0 is 8.
  static constexpr std::array<std::uint8_t, 5> Sources{0, 1, 2, 6, 8};
  s.ClockSource = index < static_cast<int>(Sources.size()) ? Sources[index] : static_cast<std::uint8_t>(index);
}

void Form2::VScroll2_Change(int index) {
  ProgramState& s = shared();
  if (s.Updating == 33) return;
  s.ParamChanged = 1;
  s.v_tshd(index) = static_cast<std::uint8_t>(VScroll2(index).Value());
  // The main window's bar follows threshold 0 whichever slider moved; slider 1 just sends that
  // value again.
  mainWindow().VScroll1->setValue(s.v_tshd(0));
  ShowThresholdVolts(index);
}

// The capture mode does not interrupt an acquisition that waits for its trigger.
void Form2::Combo4_Click() {
  ProgramState& s = shared();
  const int index = Combo4->ListIndex();
  if (s.Updating == 33 || index < 0) return;
  mainWindow().VScroll3->setValue(index);
  s.Capture = static_cast<std::uint8_t>(index);
  ShowTriggerMode();
}

void Form2::Combo3_Click(int) {
  ProgramState& s = shared();
  const int index = Combo3(0).ListIndex();
  if (s.Updating == 33 || index < 0) return;
  const RedrawBatch batch;
  mainWindow().VScroll4->setValue(index);
  s.ParamChanged = 1;
  ApplyMemoryDepth();
  // No window may stay zoomed out beyond what the new depth fills.
  const std::int32_t current = s.CurWin;
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1* window = s.TimingWin(w);
    // The limit belongs to the new depth, so ApplyMemoryDepth has to run first. With MemSizeCode 3
    // a window at entry 5 moves to 3, one at entry 2 stays.
    if (window && window->Combo2->ListIndex() > s.MemSizeCode) window->Combo2->setListIndex(s.MemSizeCode);
  }
  // Selecting entries in other windows can run their handlers; this keeps the current window what
  // it was.
  s.CurWin = current;
  RedrawTimings();
}

void Form2::Combo1_Click(int index) {
  ProgramState& s = shared();
  if (s.Updating == 33 || Combo1(index).ListIndex() < 0) return;
  // Selecting the limited rate below can run this handler again, and the 33 makes that inner call
  // return at once.
  s.Updating = 33;
  const bool full = IsFullClass(s.MemCode);
  forms::ComboBox& fullList = Combo1(2);
  // Limited before it is passed on, so the main window and ApplySampleRate get the corrected
  // entry.
  if (full && fullList.ListIndex() >= 0) fullList.setListIndex(LimitedRateIndex(fullList.ListIndex()));
  s.ParamChanged = 1;
  if (full && fullList.ListIndex() >= 0) mainWindow().VScroll5->setValue(fullList.ListIndex());
  ApplySampleRate();
  ShowCursorTimes();
  s.Updating = 0;
}

void Form2::Combo6_Click() {
  ProgramState& s = shared();
  const int index = Combo6->ListIndex();
  if (index < 0) return;
  s.Updating = 33;
  s.TrigDelayOn = index;
  if (s.TrigDelayOn == 1) ApplyMemoryDepth();
  for (int w = 0; w <= s.MaxRec; ++w) {
    form1* window = s.TimingWin(w);
    if (!window) continue;
    if (s.TrigDelayOn == 1) {
      // The trigger point now lies before the record, at the delay bar's position.
      window->HScroll6->setValue(0);
      s.CursorPos(w, CursorKind::T) = 0;
      window->HScroll7->setValue(window->HScroll7->Max());
      s.CursorPos(w, CursorKind::TrigDelay) = window->HScroll7->Value();
      window->Label8->setCaption(TriggerDelayText(w));
      window->HScroll6->setValue(0);
      window->HScroll7->setVisible(true);
      window->HScroll6->setVisible(false);
    } else {
      window->HScroll7->setVisible(false);
      window->HScroll6->setVisible(true);
      // Turning the delay on set this position to 0, so the cursor comes back at 0 unless it was
      // moved since, not where it stood before.
      window->HScroll6->setValue(s.CursorPos(w, CursorKind::T));
      window->Label8->setCaption(forms::NumText(s.CursorPos(w, CursorKind::T)));
    }
  }
  // The A-T and B-T read-outs measure from the reference just set: the
  // delay bar's position or the trigger cursor.
  ShowCursorTimes();
  RedrawTimings();
  s.Updating = 0;
}

void Form2::Combo7_Click() { Combo7_Change(); }

void Form2::Combo8_Change() {
  ProgramState& s = shared();
  const int index = Combo8->ListIndex();
  if (s.Updating == 33 || index < 0) return;
  s.ParamChanged = 1;
  s.LVDSMODE = static_cast<std::uint8_t>(index);
  // The choice is held in two places, LVDSMODE and the port table, which have to agree.
  s.LAPorts(LAPortsIndex::LvdsInput) = s.LVDSMODE;
}

void Form2::Form_Unload(int&) {
  // The main window may already be gone when this one unloads, hence the test. The cancel argument
  // is left alone, so the unload goes on.
  if (forms::Instance<Qvd83>::loaded()) mainWindow().Parameter_window->setChecked(false);
}
