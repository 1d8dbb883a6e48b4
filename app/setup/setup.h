#pragma once
// The shared procedures of the acquisition set-up. They work on the shared
// state (state/program_state.h) and on the parameter window Form2, and
// report no failure of their own.

// The sample rate of the visible rate list into RateIdx, RateCode, TimeUnit,
// SamplePs and the toolbar's rate box; then ApplyMemoryDepth (rate.cpp).
void ApplySampleRate();

// Depth, MemSize, MemSizeCode and RecLen from the memory list, the channel
// mode and the board class; the toolbar's memory box and every timing
// window's bars follow (memory.cpp).
void ApplyMemoryDepth();

// v_tshd(0) and v_tshd(1) into the parameter window's threshold sliders
// (texts.cpp).
void ShowThresholdSliders();
// The voltage of threshold slider `index` (0 or 1) into its label, and for
// slider 0 into the toolbar's threshold box (texts.cpp).
void ShowThresholdVolts(int index);
// "Single", "Normal" or "Auto" into the toolbar's mode box (texts.cpp).
void ShowTriggerMode();

// Rebuilds the pattern of every trigger word 0 to 511 in TrigWordMask from
// its texts in TrigWord and the channel enables (masks.cpp).
void BuildTrigWordMasks();
