/*
 * Expands numbered trigger words into per-level rows of channel characters, and tests whether a
 * row's leading columns hold a condition.
 */
#include "trigger_table.h"

#include <cstring>

namespace la7090 {

void ExpandTriggerTable(const int32_t *trigseq, const uint8_t *trigbytes, TriggerTable &table)
{
    for (int level = 0; level < kTriggerLevels; ++level) {
        char *row = table.cell[level];
        // Widened before subtracting, so INT32_MIN cannot overflow and simply fails the range
        // check.
        const int64_t word = int64_t(trigseq[level]) - 1;
        if (word < 0 || word >= kTriggerWords) {
            std::memset(row, 'X', kTableChannels);
            continue;
        }
        const uint8_t *pattern = trigbytes + word * kPatternColumns;
        // Columns run from channel 63 down, skipping one between groups of eight: channel 7 reads
        // column 63, channel 8 column 61, channel 63 column 0.
        for (int channel = 0; channel < kTableChannels; ++channel)
            row[channel] = char(pattern[70 - channel - channel / 8]);
    }
}

int ConditionColumns(uint8_t channelMode)
{
    switch (channelMode) {
    case 1:
        return 32;
    case 2:
        return 16;
    default:
        return 64;
    }
}

bool RowHasCondition(const TriggerTable &table, int level, int columns)
{
    for (int channel = 0; channel < columns; ++channel) {
        const char c = table.cell[level][channel];
        // Any other character, such as the X fill, sets no condition.
        if (c == '0' || c == '1')
            return true;
    }
    return false;
}

} // namespace la7090
