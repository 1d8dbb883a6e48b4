#pragma once
// Scale helpers of the analog inputs: combining an input's fine and coarse
// steps into one scale code, and a scale code into a voltage scale factor.
// Both work on the shared work variables (shared() ScaleFine, ScaleCoarse,
// ScaleOut, ScaleCode, VoltScale) and keep nothing of their own.

namespace display {

/// ScaleOut = ScaleFine with coarse step 0 (whatever the fine step), fine +
/// 3 x coarse for coarse 1-3 with fine 0-7; any other pair leaves ScaleOut
/// as it was.
void CombineScaleCode();

/// VoltScale of input i (0-50) from ScaleCode(i): 400 x the 1-2-5 series
/// (1 at code 0 to 200000 at code 16); a code above 16 leaves VoltScale as it
/// was. Inputs 36-39 always get 50000. An index outside the table throws
/// std::out_of_range, like every table access.
void SetChannelScale(int input);

}  // namespace display
