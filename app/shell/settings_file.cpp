// Reading and writing the settings file. The format layer (settings_layout)
// turns the state and a snapshot of the control-held values into bytes and
// back, checking a whole file before anything of it is applied; this file
// binds that snapshot to the windows' controls and menu ticks and drives the
// windows between the sections in the reader's order.

#include "display/color.h"
#include "display/display.h"
#include "display/form1.h"
#include "display/group_setup.h"
#include "display/search_dialog.h"
#include "setup/channel.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "setup/trig.h"
#include "shell/qvd83.h"
#include "shell/settings_layout.h"
#include "shell/shell.h"

#include <algorithm>
#include <array>

namespace {

using SN = SettingsSnapshot;

// The menu ticks the file holds, by the reader's step that applies them.
enum class TickStep { Menus, Display, StateList };

struct TickBinding {
  bool SN::*value;
  forms::MenuItem* item;
  TickStep step;
};

std::array<TickBinding, 12> tickBindings(Qvd83& main) {
  return {{{&SN::statusBar, main.mnuViewStatusBar, TickStep::Menus},
           {&SN::displayTime, main.displaytime, TickStep::Menus},
           {&SN::displaySample, main.displaysample, TickStep::Menus},
           {&SN::displayFrequency, main.displayFrequency, TickStep::Menus},
           {&SN::clockInternal, &main.mnuInternal(0), TickStep::Menus},
           {&SN::clockRising, &main.mnurising(0), TickStep::Menus},
           {&SN::clockFalling, &main.mnurising(1), TickStep::Menus},
           {&SN::data2timing, main.data2timing, TickStep::Menus},
           {&SN::data2timingbyauto, main.data2timingbyauto, TickStep::Menus},
           {&SN::timingPersistence, main.timingpersistence, TickStep::Display},
           {&SN::refreshScreen, main.refreshscreen, TickStep::Display},
           {&SN::stateView, main.munsTATEview, TickStep::StateList}}};
}

void applyTicks(Qvd83& main, const SettingsSnapshot& shown, TickStep step) {
  for (const TickBinding& tick : tickBindings(main)) {
    if (tick.step == step) tick.item->setChecked(shown.*tick.value);
  }
}

// What the windows hold of the file's values.
SettingsSnapshot shownSettings() {
  Qvd83& main = forms::Instance<Qvd83>::get();
  const Form2& form2 = forms::Instance<Form2>::get();
  SettingsSnapshot shown;
  shown.mainLeft = static_cast<float>(main.Left());
  shown.mainTop = static_cast<float>(main.Top());
  shown.mainWidth = static_cast<float>(main.Width());
  shown.mainHeight = static_cast<float>(main.Height());
  shown.paramLeft = static_cast<float>(form2.Left());
  shown.paramTop = static_cast<float>(form2.Top());
  shown.rateEntry = static_cast<std::int16_t>(main.VScroll5->Value());
  shown.memoryEntry = static_cast<std::int16_t>(main.VScroll4->Value());
  for (const TickBinding& tick : tickBindings(main)) shown.*tick.value = tick.item->Checked();
  return shown;
}

// The clock-source list's entry for a stored clock code (the layer admits
// only 0, 1, 2, 6 and 8).
int clockSourceEntry(std::uint8_t code) {
  switch (code) {
    case 6: return 3;  // "Ext both edge (ch31)"
    case 8: return 4;  // "LVDS0"
    default: return code;
  }
}

void selectEntry(forms::ComboBox& list, int entry) {
  if (entry < list.ListCount()) list.setListIndex(entry);
}

// The toolbar's stepper follows its list entry, which the file writes from
// it; with Updating at 33 its own handler stays out.
void mirrorInto(forms::ScrollBar& bar, int value) {
  ProgramState& s = shared();
  const std::uint8_t was = s.Updating;
  s.Updating = 33;
  bar.setValue(value);
  s.Updating = was;
}

// The cursors and the first sample shown stay inside the record that the
// file's channel mode and memory depth made.
void keepPositionsInRecord(ProgramState& s) {
  if (s.RecLen <= 0) return;  // no depth chosen yet: nothing to measure against
  const std::int32_t last = s.RecLen - 1;
  for (int w = 0; w < 4; ++w) {
    for (int kind : {CursorKind::A, CursorKind::B, CursorKind::T, CursorKind::FirstSample}) {
      s.CursorPos(w, kind) = std::min(s.CursorPos(w, kind), last);
    }
  }
}

// The window code's part of a read, one step after each section.
SettingsSteps readerSteps(Qvd83& main, SettingsSnapshot& shown) {
  ProgramState& s = shared();
  SettingsSteps steps;
  steps.header = [&main, &s] {
    if (s.AutoSavesetting == 1) main.mnuAutoSaveSetting->setChecked(true);
  };
  steps.channelMode = [&main, &s] {
    Form2& form2 = forms::Instance<Form2>::get();
    main.setWindowState(forms::vbNormal);
    form2.setWindowState(forms::vbNormal);
    selectEntry(*form2.Combo7, s.LAPorts(LAPortsIndex::chmode));
    form2.Combo7_Change();
  };
  steps.windowPlaces = [&main, &s, &shown] {
    main.setLeft(shown.mainLeft);
    main.setTop(shown.mainTop);
    main.setWidth(shown.mainWidth);
    if (s.MonitorMode == 255) main.setHeight(shown.mainHeight);
    Form2& form2 = forms::Instance<Form2>::get();
    form2.setLeft(shown.paramLeft);
    form2.setTop(shown.paramTop);
  };
  steps.clockSource = [&s] { selectEntry(*forms::Instance<Form2>::get().Combo2, clockSourceEntry(s.ClockSource)); };
  steps.rate = [&main, &shown] {
    selectEntry(forms::Instance<Form2>::get().Combo1(2), shown.rateEntry);
    mirrorInto(*main.VScroll5, shown.rateEntry);
  };
  steps.memory = [&main, &shown] {
    selectEntry(forms::Instance<Form2>::get().Combo3(0), shown.memoryEntry);
    mirrorInto(*main.VScroll4, shown.memoryEntry);
    ApplyMemoryDepth();
  };
  steps.colors = [&s] {
    Color& color = forms::Instance<Color>::get();
    for (int n = 0; n < Color::PaletteSize; ++n) color.CommandColor(n).setBackColor(s.UserColor(n));
  };
  steps.triggerWords = [&main, &s] {
    s.Updating = 33;
    Form2& form2 = forms::Instance<Form2>::get();
    for (int i = 0; i < 4; ++i) {
      form2.Text2(i).setText(s.TrigWord(i));
      main.Text6(i).setText(s.TrigWord(i));
    }
    s.Updating = 0;
  };
  steps.menuTicks = [&main, &shown] {
    const bool byPoint = main.data2timing->Checked();
    const bool byAuto = main.data2timingbyauto->Checked();
    applyTicks(main, shown, TickStep::Menus);
    // The windows keep their records unless the file chooses another assignment.
    if (byPoint != main.data2timing->Checked() || byAuto != main.data2timingbyauto->Checked()) {
      AssignRecordsToWindows();
    }
    main.sbStatusBar->setVisible(main.mnuViewStatusBar->Checked());
  };
  steps.timingShown = [&main, &s] {
    for (int w = 0; w < 4; ++w) {
      const bool ticked = s.TimingShown(w) == QLatin1String("True");
      main.munTiming(w).setChecked(ticked);
      form1* window = s.TimingWin(w);
      if (ticked && window) window->setTag(QString::number(w));
    }
    // A file loaded on the running program shows the windows it ticks;
    // the start-up shows them itself once they are laid out.
    if (!main.startupRunning()) {
      for (int w = 0; w <= s.MaxRec; ++w) {
        if (form1* window = s.TimingWin(w)) window->setVisible(main.munTiming(w).Checked());
      }
    }
    ArrangeTimingView(0);
  };
  steps.displayTicks = [&main, &s, &shown] {
    applyTicks(main, shown, TickStep::Display);
    s.Persist = main.timingpersistence->Checked() ? 255 : 0;
    // The Group Setup window closes here, before its tables are read, once
    // it exists.
    forms::Instance<state>::unload();
  };
  steps.finish = [&main, &s, &shown] {
    applyTicks(main, shown, TickStep::StateList);
    keepPositionsInRecord(s);
    ApplyViewSetting();
    // Every trigger word is in now, so the next capture arms what the file holds.
    BuildTrigWordMasks();
    // The set-up windows fill themselves from the new tables when next
    // opened: the search, channel and Group Setup windows close here first,
    // once they exist, then the trigger window.
    forms::Instance<frmSearch>::unload();
    forms::Instance<channel>::unload();
    forms::Instance<state>::unload();
    forms::Instance<trig>::unload();
  };
  return steps;
}

// While a data file's settings are written, record 0's "Adjaddr" line holds
// the alignment of the record saved into the data file: the line where the
// settings beside a data file saved from record 0 carry it, so that files
// saved from any record and earlier files read alike.
class CarriedAlignment {
 public:
  CarriedAlignment(ProgramState& s, std::int32_t dataRecord) : line_(s.Adjaddr(0, 0)), own_(line_) {
    line_ = s.Adjaddr(0, dataRecord);
  }
  ~CarriedAlignment() { line_ = own_; }
  CarriedAlignment(const CarriedAlignment&) = delete;
  CarriedAlignment& operator=(const CarriedAlignment&) = delete;

 private:
  std::int32_t& line_;
  const std::int32_t own_;
};

}  // namespace

bool LoadSettingFile(const QString& fileName) {
  ProgramState& s = shared();
  const QString path = SettingFilePath(fileName);
  const SettingsRead read = readSettingsFile(path, s.MemCode, fileName == QLatin1String(DefaultSettingName));
  if (!read.applicable()) {
    const QString message = read.message(path);
    if (!message.isEmpty()) {
      const bool otherModel = read.status == SettingsRead::Status::OtherModel;
      forms::MsgBox(message, otherModel ? forms::vbOKOnly : forms::vbOKOnly | forms::vbExclamation);
    }
    return false;
  }
  Qvd83& main = forms::Instance<Qvd83>::get();
  SettingsSnapshot shown = shownSettings();
  applySettings(read.image, s, shown, readerSteps(main, shown));
  return read.status == SettingsRead::Status::Complete;
}

bool SaveSettingFile(const QString& fileName, std::int32_t dataRecord) {
  const QString path = SettingFilePath(fileName);
  SettingsWrite written;
  {
    const CarriedAlignment carried(shared(), dataRecord);
    written = writeSettingsFile(path, shared(), shownSettings());
  }
  if (!written.ok) forms::MsgBox(written.message(path), forms::vbOKOnly | forms::vbExclamation);
  return written.ok;
}
