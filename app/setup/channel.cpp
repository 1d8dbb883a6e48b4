/*
 * Shows the shared state tables in the window's controls and writes edits back at once, so nothing
 * waits to be applied. A moved selector runs its change handler, which fills the controls that
 * depend on it; their own handlers may then run and store what was just shown. EditView, EditCh
 * and the selector positions decide which table cell an edit reaches, so they have to be right
 * before a control is filled.
 */
#include "setup/channel.h"

#include "display/display.h"
#include "display/group_lists.h"
#include "display/group_setup.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>

namespace {

using forms::Str;

constexpr int Views = 10;
constexpr int FirstChannelEntry = GroupCount;  // Combo7: entry 30 + c is channel c
// The older board's 24 channels and 6 bus rows.
constexpr int OlderLastTrack = 29;
constexpr int OlderLastChannel = 23;

// The order fixes what the tables hold: the click handlers store the entry's index, so 0 is on and
// 1 is off.
void addOnOff(forms::ComboBox& list) {
  list.AddItem("Turn On");
  list.AddItem("Turn Off");
  list.setToolTipText("Display");
}

}  // namespace

channel::channel() : Form("channel") {
  setCaption("Channel / State / Timing Edit");
  setScaleMode(forms::ScaleUnit::Pixels);

  Label15->Move(8, 12, 80, 18);
  VScroll5->Move(88, 6, 17, 28);
  Label6->Move(110, 12, 70, 18);
  Text5->Move(182, 8, 130, 22);
  Text5->setToolTipText("Channel name");
  Command4->Move(324, 6, 96, 26);
  Command2->Move(428, 6, 110, 26);

  Frame1->Move(8, 44, 612, 112);
  VScroll1->Move(8, 20, 17, 84);
  Label14.Load(*Frame1, 0, "State 0").Move(32, 28, 90, 18);
  VScroll3->Move(122, 22, 17, 28);
  VScroll3->setMin(0);
  VScroll3->setMax(Columns - 1);
  Combo6->Move(144, 24, 130, 22);
  Combo6->setToolTipText("Group");
  forms::ComboBox& shownColumn = Combo3.Load(*Frame1, 0, forms::ComboBox::DropDownList);
  shownColumn.Move(280, 24, 84, 22);
  addOnOff(shownColumn);

  Label14.Load(*Frame1, 1, "Timing Track 0").Move(32, 70, 90, 18);
  VScroll4->Move(122, 64, 17, 28);
  Combo7->Move(144, 66, 130, 22);
  Combo7->setToolTipText("Group");
  Text4->Move(280, 66, 100, 22);
  Text4->setToolTipText("Timing name");
  Combo9->Move(386, 66, 84, 22);
  addOnOff(*Combo9);
  Combo8->Move(476, 66, 90, 22);
  Combo8->setToolTipText("Timing Height");
  // The list reads Height 16, 20 and so on to 36, but the index is what gets stored: Height 24 is
  // kept as 2.
  for (int h = 16; h <= 36; h += 4) Combo8->AddItem(QStringLiteral("Height ") + QString::number(h));

  Move(0, 0, forms::pixelsToTwips(640), forms::pixelsToTwips(200));

  VScroll5->Change = [this] { VScroll5_Change(); };
  Text5->Change = [this] { Text5_Change(); };
  VScroll1->Change = [this] { VScroll1_Change(); };
  VScroll3->Change = [this] { VScroll3_Change(); };
  Combo6->Click = [this] { Combo6_Click(); };
  Combo3.Click = [this](int i) { Combo3_Click(i); };
  VScroll4->Change = [this] { VScroll4_Change(); };
  Combo7->Click = [this] { Combo7_Click(); };
  Text4->Change = [this] { Text4_Change(); };
  Combo9->Click = [this] { Combo9_Click(); };
  Combo8->Click = [this] { Combo8_Click(); };
  Command2->Click = [this] { Command2_Click(); };
  Command4->Click = [this] { Command4_Click(); };
}

void channel::LoadView() {
  ProgramState& s = shared();
  ListGroupNames(*Combo6);
  listContents();
  const bool full = IsFullClass(s.MemCode);
  // MaxCh is the last channel, so a full class with MaxCh 31 has tracks 0 to 37: 32 channels and 6
  // bus rows.
  VScroll4->setMax(full ? s.MaxCh + 6 : OlderLastTrack);
  VScroll5->setMax(full ? s.MaxCh : OlderLastChannel);
  VScroll1->setMax(s.MaxRec);
  s.EditView = std::clamp(s.EditView, 0, s.MaxRec);
  // The limit is read from the range just set: on the older board a stored EditCh of 31 becomes
  // 23.
  s.EditCh = std::clamp(s.EditCh, 0, VScroll5->Max());
  // A value that moves runs the view change, which loads what follows too.
  VScroll1->setValue(s.EditView);
  // A selector that already stands at EditView runs no handler, and the tables may have changed
  // since it was set, so the same loads are made here directly.
  Frame1->setCaption(QStringLiteral("Timing View") + Str(s.EditView + 1));
  showEditedChannel();
  VScroll5->setValue(s.EditCh);
  loadTrack(0);
  loadColumn(0);
}

// ---- Channel names --------------------------------------------------------------

void channel::listContents() {
  const ProgramState& s = shared();
  ListGroupNames(*Combo7);
  // With MaxCh 31 the channels take entries 30 to 61, and the loop below trims from the end until
  // 62 are left, so no entry names a channel beyond MaxCh.
  for (int ch = 0; ch <= s.MaxCh; ++ch) Combo7->setList(FirstChannelEntry + ch, s.ChNameList(ch));
  while (Combo7->ListCount() > FirstChannelEntry + s.MaxCh + 1) Combo7->RemoveItem(Combo7->ListCount() - 1);
}

void channel::showEditedChannel() {
  const ProgramState& s = shared();
  Label6->setCaption(QStringLiteral("B1 Ch") + Str(s.EditCh));
  Text5->setText(s.ChNameList(s.EditCh));
}

void channel::VScroll5_Change() {
  shared().EditCh = VScroll5->Value();
  showEditedChannel();
}

void channel::Text5_Change() {
  ProgramState& s = shared();
  const QString name = Text5->Text();
  s.ChNameList(s.EditCh) = name;
  if (forms::Instance<state>::loaded()) {
    state& groups = forms::Instance<state>::get();
    if (groups.Visible()) {
      for (int b = 0; b < state::Bits; ++b) {
        // The entry number is the channel; a list too short to hold it is left as it is.
        if (s.EditCh < groups.Combo4(b).ListCount()) groups.Combo4(b).setList(s.EditCh, name);
      }
    }
  }
  listContents();
}

// ---- Views, columns, tracks ---------------------------------------------------------

bool channel::editedTrack(int& v, int& r) const {
  v = shared().EditView;
  r = VScroll4->Value();
  return v >= 0 && v < Views;
}

// Setting a bar to the value it already has would load nothing, so then the handler is called
// directly. Track 0 is loaded by the move if the bar stood at 5, by the call if it stood at 0.
void channel::loadTrack(int r) {
  if (VScroll4->Value() != r) VScroll4->setValue(r);
  else VScroll4_Change();
}

void channel::loadColumn(int c) {
  if (VScroll3->Value() != c) VScroll3->setValue(c);
  else VScroll3_Change();
}

void channel::VScroll1_Change() {
  ProgramState& s = shared();
  const int v = VScroll1->Value();
  Frame1->setCaption(QStringLiteral("Timing View") + Str(v + 1));
  // Stored before the loads below, which read EditView to choose the view.
  s.EditView = v;
  showEditedChannel();
  VScroll5->setValue(s.EditCh);
  loadTrack(0);
  loadColumn(0);
}

void channel::VScroll3_Change() {
  const ProgramState& s = shared();
  const int c = VScroll3->Value();
  Label14(0).setCaption(QStringLiteral("State") + Str(c));
  if (s.EditView < 0 || s.EditView >= Views) return;
  // If this runs Combo6_Click, the same value goes back into the same cell, so columns need no
  // loading mark as tracks do.
  ShowEntry(*Combo6, s.StateColGroup(s.EditView, c));
  ShowEntry(Combo3(0), s.StateColDisplay(s.EditView, c));
}

void channel::Combo6_Click() {
  ProgramState& s = shared();
  const int index = Combo6->ListIndex();
  if (index >= 0 && s.EditView >= 0 && s.EditView < Views) s.StateColGroup(s.EditView, VScroll3->Value()) = index;
}

void channel::Combo3_Click(int) {
  ProgramState& s = shared();
  const int index = Combo3(0).ListIndex();
  if (index >= 0 && s.EditView >= 0 && s.EditView < Views) s.StateColDisplay(s.EditView, VScroll3->Value()) = index;
}

// The track's name goes into the name box while Updating is 33, so the box
// does not store it; its content is chosen while Updating is 44, so the
// content list does not take the channel's name into the box.
void channel::VScroll4_Change() {
  ProgramState& s = shared();
  int v = 0, r = 0;
  if (!editedTrack(v, r)) return;
  s.Updating = 33;
  Label14(1).setCaption(QStringLiteral("Timing Track") + Str(r));
  // The name has to be in the box before the content is chosen: for a channel track Combo7_Change
  // copies Text4 into ChName, so the other order would give this track the name of the one shown
  // before.
  Text4->setText(s.ChName(v, r));
  s.Updating = 44;
  ShowEntry(*Combo7, s.ChOrder(r, v));
  ShowEntry(*Combo9, s.ChDisplay(v, r));
  ShowEntry(*Combo8, s.TrackHeight(v, r));
  Text4->setVisible(s.ChOrder(r, v) >= FirstChannelEntry);
  s.Updating = 0;
}

void channel::Combo7_Change() {
  ProgramState& s = shared();
  const int i = Combo7->ListIndex();
  int v = 0, r = 0;
  if (i < 0 || !editedTrack(v, r)) return;
  s.ChOrder(r, v) = std::uint8_t(i);
  // A group track is named after its group, a channel track by the name box.
  const bool channelTrack = i >= FirstChannelEntry;
  s.ChName(v, r) = channelTrack ? Text4->Text() : s.StateName(i);
  Text4->setVisible(channelTrack);
  LayoutChannelLabels();
}

// A channel picked for a track brings the channel's name as the track's:
// the name box's own handler stores it (the row labels just rebuilt leave
// Updating at 0) and rebuilds the labels.
void channel::Combo7_Click() {
  ProgramState& s = shared();
  if (Combo7->ListIndex() < 0) return;
  // Read before Combo7_Change, whose label rebuild puts Updating back to 0 and would make a track
  // load look like a user's pick.
  const bool loading = s.Updating == 44;
  Combo7_Change();
  int v = 0, r = 0;
  if (loading || !editedTrack(v, r) || s.ChOrder(r, v) < FirstChannelEntry) return;
  // Entry 37 was stored as 37, and 37 - 30 finds the name of channel 7.
  Text4->setText(s.ChNameList(s.ChOrder(r, v) - FirstChannelEntry));
}

void channel::Text4_Change() {
  ProgramState& s = shared();
  int v = 0, r = 0;
  if (s.Updating == 33 || !editedTrack(v, r)) return;
  s.ChName(v, r) = Text4->Text();
  LayoutChannelLabels();
}

void channel::Combo9_Click() {
  int v = 0, r = 0;
  const int index = Combo9->ListIndex();
  if (index >= 0 && editedTrack(v, r)) shared().ChDisplay(v, r) = std::uint8_t(index);
}

void channel::Combo8_Click() {
  int v = 0, r = 0;
  const int index = Combo8->ListIndex();
  if (index >= 0 && editedTrack(v, r)) shared().TrackHeight(v, r) = std::uint8_t(index);
}

// ---- Buttons --------------------------------------------------------------------------

void channel::Command2_Click() {
  // Combo8 and Combo9 only store their settings, so labels and traces are both brought up to date
  // here.
  LayoutChannelLabels();
  RedrawTimings();
}

void channel::Command4_Click() { forms::Instance<Qvd83>::get().munsTATE_Click(); }
