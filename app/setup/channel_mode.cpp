// The channel mode: mode 0 uses every channel, mode 1 the lower 16 channels
// of each board at twice the depth, mode 2 the lower 8 at four times the
// depth. A change reaches everything that depends on it: depth, channel
// enables, the fastest rate entries, the memory entries, the bus-group names,
// every view's default rows and state-list columns, the trigger masks and
// the drawing.

#include "display/display.h"
#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "shell/shell.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int Modes = 3;

struct ModeRates {
  const char* entry1;
  const char* entry2;
  std::uint8_t code1;
  std::uint8_t code2;
};

constexpr std::array<ModeRates, Modes> RatesByMode{{{"500MSa(2ns)", "250MSa(4ns)", 1, 3},
                                                    {"500MSa(2ns)", "200MSa(5ns)", 1, 4},
                                                    {"400MSa(2.5ns)", "250MSa(4ns)", 2, 3}}};

struct MemoryEntries {
  const char* shortMemory;
  const char* fullMemory;
};

constexpr std::array<MemoryEntries, 2> Memory500{{{"8K", "512K"}, {"16K", "1mega"}}};
constexpr std::array<MemoryEntries, Modes> Memory1G{{{"8K", "1mega"}, {"16K", "2mega"}, {"32K", "4mega"}}};

constexpr std::array<const char*, 24> TwoBoardNames{
    "B1_Hex31-0",  "B2_Hex31-0",   "B1_Bin31-0", "B2_Bin31-0", "B1_Dec31-0",  "B1_ASC31-0",
    "Example",     "USER1",        "USER2",      "USER3",      "B1_Hex 15-0", "B1_Hex 31-16",
    "B2_Hex 15-0", "B2_Hex 31-16", "B1_Bin15-0", "B2_Bin15-0", "B1_Dec 15-0", "B2_Dec 15-0",
    "B1_Hex 7-0",  "B2_Hex 7-0",   "B1_Bin 7-0", "B2_Bin 7-0", "B1_Dec 7-0",  "B2_Dec 7-0"};
constexpr std::array<const char*, 20> OneBoardNames{"Hex31-0",   "Dec31-0",   "ASCII 31-0", "Binary31-0", "Example",
                                                    "USER1",     "USER2",     "USER3",      "Hex 7-0",    "Hex 15-8",
                                                    "Hex 23-16", "Hex 31-24", "Hex 15-0",   "Dec 15-0",   "ASCII 15-0",
                                                    "Bin15-0",   "Hex 7-0",   "Dec 7-0",    "ASCII 7-0",  "Bin 7-0"};

// The groups on rows 0 to 5 of every view; the state list shows them and
// groups 6 and 7 in its first eight columns.
using DefaultGroups = std::array<std::uint8_t, 6>;
constexpr std::array<DefaultGroups, Modes> TwoBoardRows{
    {{0, 1, 2, 3, 4, 5}, {10, 12, 14, 15, 16, 17}, {18, 19, 20, 21, 22, 23}}};
constexpr std::array<DefaultGroups, Modes> OneBoardRows{
    {{0, 1, 2, 3, 4, 5}, {12, 13, 14, 15, 4, 5}, {16, 17, 18, 19, 4, 5}}};

constexpr int Views = 10;
constexpr int Rows = 160;
constexpr int GroupRows = 6;
constexpr int StateColumns = 30;
constexpr int DefaultColumns = 8;

// The memory list of the 500 MHz and 1 GHz boards names the depths of the mode.
void fillMemoryEntries(forms::ComboBox& list, std::uint8_t memCode, int mode) {
  const MemoryEntries* entries = nullptr;
  if (memCode == BoardClass::Mhz500 && mode < static_cast<int>(Memory500.size())) entries = &Memory500[mode];
  if (memCode == BoardClass::Ghz1) entries = &Memory1G[mode];
  if (!entries) return;
  list.Clear();
  list.AddItem(QString::fromLatin1(entries->shortMemory));
  list.AddItem(QString::fromLatin1(entries->fullMemory));
}

void nameGroups(ProgramState& s) {
  const bool two = hasTwoBoards(s);
  const int count = two ? static_cast<int>(TwoBoardNames.size()) : static_cast<int>(OneBoardNames.size());
  for (int g = 0; g < count; ++g) s.StateName(g) = QString::fromLatin1(two ? TwoBoardNames[g] : OneBoardNames[g]);
}

// Every view's own arrangement gives way to the mode's default one.
void defaultRows(ProgramState& s, int mode) {
  const DefaultGroups& groups = (hasTwoBoards(s) ? TwoBoardRows : OneBoardRows)[mode];
  for (int v = 0; v < Views; ++v) {
    for (int r = 0; r < GroupRows; ++r) {
      s.ChOrder(r, v) = groups[r];
      s.ChName(v, r) = s.StateName(groups[r]);
      s.TrackHeight(v, r) = 2;
      s.ChDisplay(v, r) = 0;
    }
    for (int r = GroupRows; r < Rows; ++r) {
      s.ChOrder(r, v) = static_cast<std::uint8_t>(30 + r - GroupRows);
      s.TrackHeight(v, r) = 0;
      s.ChDisplay(v, r) = 0;
    }
    for (int c = 0; c < DefaultColumns; ++c) s.StateColGroup(v, c) = c < GroupRows ? groups[c] : c;
    for (int c = 0; c < StateColumns; ++c) s.StateColDisplay(v, c) = c < DefaultColumns ? 0 : 1;
  }
}

}  // namespace

void LimitChannelMode() {
  ProgramState& s = shared();
  std::uint8_t& mode = s.LAPorts(LAPortsIndex::chmode);
  const std::uint8_t highest = s.MemCode == BoardClass::Mhz250 ? 0 : s.MemCode == BoardClass::Mhz500 ? 1 : Modes - 1;
  mode = std::min(mode, highest);
}

void SetModeRateEntries() {
  ProgramState& s = shared();
  const std::uint8_t mode = s.LAPorts(LAPortsIndex::chmode);
  if (mode >= Modes) return;
  forms::ComboBox& fullList = forms::Instance<Form2>::get().Combo1(2);
  fullList.setList(1, QString::fromLatin1(RatesByMode[mode].entry1));
  fullList.setList(2, QString::fromLatin1(RatesByMode[mode].entry2));
  s.RateMap(1) = RatesByMode[mode].code1;
  s.RateMap(2) = RatesByMode[mode].code2;
}

void ApplyStartupChannelMode() {
  ProgramState& s = shared();
  LimitChannelMode();
  const int mode = s.LAPorts(LAPortsIndex::chmode);
  SetChannelEnable();
  SetModeRateEntries();
  forms::Instance<Qvd83>::get().VScroll5->setMax(mode == 2 && hasTwoBoards(s) ? 1 : 27);
  forms::ComboBox& memory = forms::Instance<Form2>::get().Combo3(0);
  const int memoryEntry = memory.ListIndex();
  fillMemoryEntries(memory, s.MemCode, mode);
  const std::uint8_t updating = std::exchange(s.Updating, 33);
  if (memoryEntry >= 0 && memoryEntry < memory.ListCount()) memory.setListIndex(memoryEntry);
  s.Updating = updating;
  BuildTrigWordMasks();
}

void Form2::Combo7_Change() {
  ProgramState& s = shared();
  if (s.Updating == 33 || Combo7->ListIndex() < 0) return;
  const RedrawBatch batch;
  // Only the modes of the board class are applied, so that depth, enables
  // and rows always match the mode.
  s.LAPorts(LAPortsIndex::chmode) = static_cast<std::uint8_t>(Combo7->ListIndex());
  LimitChannelMode();
  const int mode = s.LAPorts(LAPortsIndex::chmode);
  if (Combo7->ListIndex() != mode) {
    const std::uint8_t updating = std::exchange(s.Updating, 33);
    Combo7->setListIndex(mode);
    s.Updating = updating;
  }
  s.ParamChanged = 1;

  ApplyMemoryDepth();
  SetChannelEnable();
  LayoutChannelLabels();
  forms::ComboBox& memory = Combo3(0);
  const int memoryEntry = memory.ListIndex();

  SetModeRateEntries();
  forms::Instance<Qvd83>::get().VScroll5->setMax(mode == 2 && hasTwoBoards(s) ? 1 : 27);
  fillMemoryEntries(memory, s.MemCode, mode);
  // A rate the mode cannot sample moves to the fastest it can (the rate row runs).
  forms::ComboBox& rates = Combo1(2);
  if ((s.MemCode == BoardClass::Mhz500 || s.MemCode == BoardClass::Ghz1) && rates.ListIndex() >= 0) {
    rates.setListIndex(LimitedRateIndex(rates.ListIndex()));
  }
  // After a refill this is a new selection, and the memory row runs.
  memory.setListIndex(memoryEntry);

  nameGroups(s);
  defaultRows(s, mode);
  BuildTrigWordMasks();
  ApplySampleRate();
  LayoutChannelLabels();
  RedrawTimings();
}
