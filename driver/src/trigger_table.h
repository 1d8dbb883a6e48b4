// The expanded trigger table: one row of 64 channel characters per trigger
// level, built from the caller's level-to-word table and word patterns.
#pragma once

#include <cstdint>

namespace la7090 {

constexpr int kTriggerLevels = 512;
constexpr int kTableChannels = 64;
constexpr int kPatternColumns = 71;
constexpr int kTriggerWords = 512;

struct TriggerTable {
    char cell[kTriggerLevels][kTableChannels];
};

// Level n takes word trigseq[n] - 1; a level without a valid word (trigseq
// outside 1..512) gets 64 "X".
void ExpandTriggerTable(const int32_t *trigseq, const uint8_t *trigbytes, TriggerTable &table);

// Columns that can hold a condition in a channel mode: 64, 32 in mode 1, 16 in mode 2.
int ConditionColumns(uint8_t channelMode);

bool RowHasCondition(const TriggerTable &table, int level, int columns);

} // namespace la7090
