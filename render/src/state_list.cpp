// statedraw and GetVbarData: group values of the state list and channel
// levels at one sample.
#include "capture.h"
#include "out7090.h"

#include <optional>

namespace out7090 {
namespace {

// Turns raw capture planes into display data for two callers. statedraw walks consecutive samples,
// decodes each group's channels into a number and stores it as bit characters, as bytes and, for
// user bases, as a mnemonic code. GetVbarData instead reads the channel levels of one sample, one
// per display row. Both build a Record from the board class and port bytes on each call, so
// nothing is kept between calls.
constexpr int kPositions = 30;       // listed sample positions
constexpr int kListPositions = 31;   // StateVal/StateBits/StateSym are sized for 31
constexpr int kBarRows = 70;
constexpr int kFirstChannelRow = 30;

} // namespace
} // namespace out7090

using namespace out7090;

extern "C" OUT7090_API void statedraw(const uint8_t *, int32_t first_sample, const int32_t *, const uint8_t *,
                                      const uint8_t *user_word_bits, int32_t *state_sym, const int32_t *,
                                      const int32_t *state_base, const int32_t *state_msb,
                                      const int32_t *state_ch, uint8_t *state_val, uint8_t *state_bits,
                                      const uint8_t *plane0, const uint8_t *, const uint8_t *,
                                      const uint8_t *board_class, const uint8_t *la_ports) {
    static_assert(kPositions <= kListPositions);
    const Record rec(plane0, *board_class, la_ports);
    // Filled on first use and kept for the whole call, so a user table is built at most once for
    // all positions and groups.
    std::optional<MnemonicTable> tables[kMnemonicTables];

    for (int i = 0; i < kPositions; ++i) {
        const uint64_t words = rec.words(int64_t(first_sample) + i);
        for (int g = 0; g < kGroups; ++g) {
            const int32_t *channels = state_ch + g * kGroupBits;
            const int msb = group_msb(state_msb[g]);
            uint8_t *bits = state_bits + kGroupBits * (g + kGroups * i);
            // Index b is the bit number, so the lowest bit comes first; entries above msb keep
            // their old contents, and msb -1 writes none.
            for (int b = msb; b >= 0; --b)
                bits[b] = channel_bit(words, channels[b]) ? '1' : '0';
            const uint32_t value = group_value(words, msb, channels);
            uint8_t *val = state_val + 4 * (g + kGroups * i);
            // Lowest byte first whatever the host order: 0x1234 is stored as 34 12 00 00.
            for (int k = 0; k < 4; ++k)
                val[k] = uint8_t(value >> (8 * k));

            const int32_t base = state_base[g];
            // Other bases leave their state_sym entry untouched.
            if (base < 4 || base > 7)
                continue;
            std::optional<MnemonicTable> &table = tables[base - 4];
            if (!table)
                table.emplace(user_word_bits, base - 4);
            const int code = table->match(value, msb);
            state_sym[g + kGroups * i] = code < 0 ? kNoMnemonic : code;
        }
    }
}

extern "C" OUT7090_API int32_t GetVbarData(const uint8_t *row_codes, const uint8_t *board_class,
                                           const uint8_t *la_ports, const uint8_t *plane0, const uint8_t *,
                                           const uint8_t *, const uint8_t *, int32_t sample, uint8_t *levels,
                                           const uint8_t *) {
    const Record rec(plane0, *board_class, la_ports);
    // An unknown mode returns before levels is written, with the same 0 as a normal call.
    if (!rec.known_mode())
        return 0;
    const bool inside = rec.contains(sample);
    for (int r = 0; r < kBarRows; ++r) {
        // Row code 43 gives channel 13, which is bit 5 of byte 1; codes below 30 go negative and
        // yield level 0.
        const int channel = row_codes[r] - kFirstChannelRow;
        uint8_t level = 0;
        if (channel >= 0 && channel < kChannels && inside) {
            // Channels the mode does not capture have no plane and read 0.
            const int p = rec.byte_plane[channel / 8];
            if (p >= 0)
                level = (rec.plane(p)[sample] >> (channel % 8)) & 1;
        }
        levels[r] = level;
    }
    return 0;
}
