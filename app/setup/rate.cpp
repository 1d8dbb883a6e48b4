// The sample rate: the rate code of the chosen list entry, its sample period
// and the rate text of the toolbar. The full list (boards of class 17, 18
// and 19) maps through RateMap, whose entries 1 and 2 follow the channel
// mode; the older board's short list names its rates directly.

#include "setup/form2.h"
#include "setup/setup.h"
#include "shell/qvd83.h"
#include "state/program_state.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

struct Rate {
  std::uint8_t code;
  const char* text;  // as the toolbar shows it
  double periodPs;
};

// Every code a list can produce; the driver's odd codes 13 to 21 are in no list.
constexpr std::array<Rate, 30> Rates{{
    {0, "1ghz", 1e3},   {1, "500Mhz", 2e3}, {2, "400Mhz", 2.5e3}, {3, "250Mhz", 4e3},  {4, "200Mhz", 5e3},
    {5, "100Mhz", 1e4}, {6, "50Mhz", 2e4},  {7, "20Mhz", 5e4},    {8, "10Mhz", 1e5},   {9, "5Mhz", 2e5},
    {10, "2Mhz", 5e5},  {11, "1Mhz", 1e6},  {12, "500khz", 2e6},  {14, "200khz", 5e6}, {16, "100khz", 1e7},
    {18, "50khz", 2e7}, {20, "20khz", 5e7}, {22, "10khz", 1e8},   {23, "5khz", 2e8},   {24, "2khz", 5e8},
    {25, "1khz", 1e9},  {26, "500hz", 2e9}, {27, "200hz", 5e9},   {28, "100hz", 1e10}, {29, "50hz", 2e10},
    {30, "20hz", 5e10}, {31, "10hz", 1e11}, {32, "5hz", 2e11},    {33, "2hz", 5e11},   {34, "1hz", 1e12},
}};

// The short list's entries "100MSa(10ns)" to "5KSa(200us)".
constexpr std::array<std::uint8_t, 14> ShortListCodes{5, 6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 23};

std::optional<Rate> rateOf(std::uint8_t code) {
  for (const Rate& r : Rates) {
    if (r.code == code) return r;
  }
  return std::nullopt;
}

// The period in the unit of the code's band: ns up to 1 MHz, us up to 1 kHz, ms below.
double timeUnit(const Rate& r) {
  if (r.code <= 11) return r.periodPs / 1e3;
  if (r.code <= 25) return r.periodPs / 1e6;
  return r.periodPs / 1e9;
}

}  // namespace

int LimitedRateIndex(int index) {
  const ProgramState& s = shared();
  if (!IsFullClass(s.MemCode)) return index;
  switch (s.LAPorts(LAPortsIndex::chmode)) {
    case 0: return index == 0 || index == 1 ? 2 : index;  // 250 MHz at most
    case 1: return index == 0 ? 1 : index;                // 500 MHz at most
    case 2: return hasTwoBoards(s) && index >= 2 ? 1 : index;
    default: return index;
  }
}

void ApplySampleRate() {
  ProgramState& s = shared();
  Form2& form2 = forms::Instance<Form2>::get();
  Qvd83& main = forms::Instance<Qvd83>::get();
  const bool full = IsFullClass(s.MemCode);
  forms::ComboBox& list = form2.Combo1(full ? 2 : 0);
  int index = std::max(0, list.ListIndex());
  if (full && LimitedRateIndex(index) != index) {
    // A selection made past the rate row (a settings file, a mode cut back to
    // what the board class has) moves to a rate the mode samples at.
    index = LimitedRateIndex(index);
    const std::uint8_t updating = std::exchange(s.Updating, 33);
    list.setListIndex(index);
    main.VScroll5->setValue(index);
    s.Updating = updating;
  }
  s.RateIdx = static_cast<std::uint8_t>(index);
  s.RateCode = full ? s.RateMap(index) : ShortListCodes.at(index);
  if (const std::optional<Rate> rate = rateOf(s.RateCode)) {
    s.TimeUnit = timeUnit(*rate);
    s.SamplePs = rate->periodPs;
    main.Text5->setText(QString::fromLatin1(rate->text));
  }
  ApplyMemoryDepth();
}
