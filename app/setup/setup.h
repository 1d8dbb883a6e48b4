#pragma once
// The shared procedures of the acquisition set-up. They work on the shared
// state (state/program_state.h) and on the parameter window Form2, and
// report no failure of their own.

#include "state/capture_memory.h"

#include <QString>

#include <cstdint>

namespace forms {
class ComboBox;
}

// The boards of classes 17, 18 and 19, which have the full rate list, 32
// channels per board and the channel modes; the older board (class 15) has
// none of these.
inline bool IsFullClass(std::uint8_t memCode) {
  return memCode == BoardClass::Mhz250 || memCode == BoardClass::Mhz500 || memCode == BoardClass::Ghz1;
}

// The sample rate of the visible rate list into RateIdx, RateCode, TimeUnit,
// SamplePs and the toolbar's rate box; then ApplyMemoryDepth (rate.cpp).
void ApplySampleRate();

// The full rate list's index as the board class and channel mode allow it:
// on boards of class 17, 18 and 19 the fastest entries are taken out of
// reach in the channel modes that cannot sample that fast (rate.cpp).
int LimitedRateIndex(int index);

// Depth, MemSize, MemSizeCode and RecLen from the memory list, the channel
// mode and the board class; the toolbar's memory box and every timing
// window's bars follow (memory.cpp).
void ApplyMemoryDepth();

// What Label8 of timing window `window` shows in trigger-delay mode: "-" and
// the samples from the trigger point to the record, which grow as the delay
// bar moves from its maximum (memory.cpp).
QString TriggerDelayText(int window);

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

// Entries 1 and 2 of the full rate list and RateMap(1), RateMap(2) for the
// current channel mode (channel_mode.cpp).
void SetModeRateEntries();

// What a channel mode read from the default settings file at start-up needs
// beyond the rate entries: the channel enables, the memory list's entries and
// the toolbar rate bar's range follow the mode, and the trigger masks are
// rebuilt for the new enables. Names and rows stay as the file gives them.
void ApplyStartupChannelMode();

// The channel mode held in LAPorts as the board class allows it: class 17
// has mode 0 only, class 18 modes 0 and 1 (channel_mode.cpp).
void LimitChannelMode();

// Selects entry `index` of `list` where the list has one, and otherwise
// leaves the list as it is: stored values (a settings file) reach the lists
// through it, so a value out of a list's range changes nothing (form2.cpp).
void SelectListed(forms::ComboBox& list, int index);
