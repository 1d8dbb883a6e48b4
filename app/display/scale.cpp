/*
 * Works out a scale code and a voltage factor in the shared state, so callers fill in the inputs
 * first and read ScaleOut or VoltScale afterwards.
 */
#include "display/scale.h"

#include "state/program_state.h"

#include <array>

namespace display {

void CombineScaleCode() {
  ProgramState& s = shared();
  if (s.ScaleCoarse == 0) {
    s.ScaleOut = s.ScaleFine;
  } else if (s.ScaleCoarse >= 1 && s.ScaleCoarse <= 3 && s.ScaleFine >= 0 && s.ScaleFine <= 7) {
    // Fine 2 with coarse 3 gives 2 + 9 = 11.
    s.ScaleOut = s.ScaleFine + 3 * s.ScaleCoarse;
  }
}

void SetChannelScale(int input) {
  constexpr std::array<double, 17> series = {1,    2,    5,     10,    20,    50,     100,    200,   500,
                                             1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000};
  ProgramState& s = shared();
  const int code = s.ScaleCode(input);
  if (code < static_cast<int>(series.size())) s.VoltScale = 400 * series[code];
  // Comes last, so these inputs override the table's factor.
  if (input >= 36 && input <= 39) s.VoltScale = 50000;
}

}  // namespace display
