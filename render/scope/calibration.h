// Calibration of the analog front end: when it is due, the offset trim of
// every ADC half and the correction tables every sample is mapped through.
#pragma once

#include "capture_args.h"

namespace scope {

// Sets or clears the calibration flag for this start.
void CheckRecalibration(const CaptureArgs &a, Scope &sc);

// The whole calibration at timebase `code`. A calibration capture that
// fails restores the offset corrections the calibration started from and
// leaves the component uncalibrated (marker cleared), tables unchanged.
void AutoCalibrate(const CaptureArgs &a, Scope &sc, uint8_t code);

// One forced capture of 1,023 samples whose read sums the samples.
// False when the instrument did not answer or the capture did not end
// within 500 ms; the sums then keep their values.
bool CalibrationCapture(const CaptureArgs &a, Scope &sc, uint8_t code);

void AdjustOffset(Scope &sc, int64_t sum, int slot, int half);

// Table of 256 entries at ScopeState element `element`.
void BuildCorrectionTable(Scope &sc, int element, int64_t mid, int64_t span, int64_t center,
                          uint8_t divider);

} // namespace scope
