// What the entry points of out7090 share: where a record's planes lie, how
// the 64 channel words of one sample are built, group values and mnemonic
// matching.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Hot loops are built twice, for AVX2 and for the baseline instruction set,
// and the loader picks the one the processor runs.
#if defined(__x86_64__) && defined(__GNUC__)
#define OUT7090_WIDE __attribute__((target_clones("avx2", "default")))
#else
#define OUT7090_WIDE
#endif

namespace out7090 {

// 32 bytes handled as four 64-bit lanes.
//
// A 32-byte vector travels in a register between functions built for AVX2
// and on the stack between baseline ones, and a clone built for AVX2 calls
// helpers built for the baseline whenever they are not inlined (as in an
// unoptimised build).  So a vector never crosses a call by value, nor as a
// result: helpers take vectors by reference and fill results through
// references.  The build refuses any by-value vector (-Werror=psabi).
typedef uint64_t Lanes __attribute__((vector_size(32)));
constexpr uint64_t kEveryByte = 0x0101010101010101ULL;

inline void load_lanes(Lanes &v, const uint8_t *p) {
    std::memcpy(&v, p, sizeof v);
}

// An unaligned word of the sample bytes.
template <class Word = uint64_t>
inline Word load_word(const uint8_t *p) {
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

constexpr int kGroups = 30;          // GroupTable rows
constexpr int kGroupBits = 32;       // StateCh entries per group
constexpr int kChannels = 64;
constexpr int kMnemonicBits = 24;    // UserWordBits positions per code
constexpr int kMnemonicCodes = 256;
constexpr int kMnemonicTables = 4;
constexpr int kNoMnemonic = 1000;    // StateSym when no code matches
constexpr int kModeElement = 25;     // LAPorts: chmode
constexpr int kBoard2TypeElement = 22;
constexpr int kBoard2PresentElement = 23;

// Bytes between sample planes of a record.  Board classes without a plane
// size of their own get the 129 blocks the main program gives their planes.
inline int64_t plane_stride(uint8_t board_class) {
    switch (board_class) {
    case 17: return 257 * 1024;
    case 18: return 513 * 1024;
    case 19: return 1025 * 1024;
    default: return 129 * 1024;
    }
}

inline bool two_boards(const uint8_t *la_ports) {
    return la_ports[kBoard2PresentElement] == 128 && la_ports[kBoard2TypeElement] != 0;
}

// One capture record as the channel mode lays it out.  Byte k of the
// 64-bit channel word (channels 8k to 8k + 7) comes from plane byte_plane[k],
// or is 0 where the mode captures no such channels.
struct Record {
    const uint8_t *plane0 = nullptr;
    int64_t stride = 0;
    int mode = 0;
    int64_t samples = 0;    // samples of one channel group
    int byte_plane[8] = {-1, -1, -1, -1, -1, -1, -1, -1};

    Record(const uint8_t *plane0_, uint8_t board_class, const uint8_t *la_ports)
        : plane0(plane0_), stride(plane_stride(board_class)), mode(la_ports[kModeElement]) {
        static constexpr int kPlanes[3][8] = {
            {0, 1, 2, 3, 4, 5, 6, 7},
            {0, 2, -1, -1, 4, 6, -1, -1},
            {0, -1, -1, -1, 4, -1, -1, -1},
        };
        // In modes 1 and 2 a group runs on through two or four planes.
        samples = mode <= 2 ? stride << mode : stride;
        if (mode <= 2)
            std::copy(kPlanes[mode], kPlanes[mode] + 8, byte_plane);
    }

    bool known_mode() const { return mode <= 2; }
    bool contains(int64_t sample) const { return sample >= 0 && sample < samples; }
    int64_t clamp(int64_t sample) const { return std::clamp<int64_t>(sample, 0, samples - 1); }
    const uint8_t *plane(int p) const { return plane0 + p * stride; }

    // Channels 0-31 in the low half (word A), 32-63 in the high half (word
    // B); 0 for a sample outside the record.
    uint64_t words(int64_t sample) const {
        if (!contains(sample))
            return 0;
        uint64_t w = 0;
        for (int k = 0; k < 8; ++k)
            if (byte_plane[k] >= 0)
                w |= uint64_t(plane(byte_plane[k])[sample]) << (8 * k);
        return w;
    }
};

// StateMsb as far as the 32-bit value holds it; -1 means a group without bits.
inline int group_msb(int32_t msb) { return std::clamp<int32_t>(msb, -1, kGroupBits - 1); }

inline uint32_t channel_bit(uint64_t words, int32_t channel) {
    return channel >= 0 && channel < kChannels ? uint32_t(words >> channel) & 1u : 0u;
}

// Bit b of the value is channel StateCh(b, g), for b = 0 to StateMsb.
inline uint32_t group_value(uint64_t words, int32_t msb, const int32_t *channels) {
    uint32_t value = 0;
    for (int b = group_msb(msb); b >= 0; --b)
        value = value << 1 | channel_bit(words, channels[b]);
    return value;
}

// The same value for many samples of one group: one table per plane the
// group draws on, so a value costs one look-up per plane whatever the
// group's width.  Samples must lie inside the record.
class GroupLookup {
public:
    GroupLookup(const Record &rec, int32_t msb, const int32_t *channels) {
        uint32_t single[8][8] = {};
        for (int b = 0; b <= group_msb(msb); ++b) {
            const int32_t c = channels[b];
            if (c >= 0 && c < kChannels && rec.byte_plane[c / 8] >= 0)
                single[c / 8][c % 8] |= 1u << b;
        }
        for (int k = 0; k < 8; ++k) {
            bool used = false;
            for (int n = 0; n < 8; ++n)
                used = used || single[k][n] != 0;
            if (!used)
                continue;
            uint32_t *table = tables_[count_];
            table[0] = 0;
            for (int v = 1; v < 256; ++v)
                table[v] = table[v & (v - 1)] | single[k][__builtin_ctz(unsigned(v))];
            planes_[count_++] = rec.plane(rec.byte_plane[k]);
        }
    }

    uint32_t operator()(int64_t sample) const {
        uint32_t value = 0;
        for (int i = 0; i < count_; ++i)
            value |= tables_[i][planes_[i][sample]];
        return value;
    }

private:
    int count_ = 0;
    const uint8_t *planes_[8];
    uint32_t tables_[8][256];
};

// One mnemonic table of UserWordBits(0..23, 0..255, 0..3) reduced to masks:
// 0 is don't care, 48 and 49 want a 0 or a 1, any other value never matches.
class MnemonicTable {
public:
    MnemonicTable(const uint8_t *user_word_bits, int table) {
        const uint8_t *codes = user_word_bits + size_t(table) * kMnemonicCodes * kMnemonicBits;
        for (int k = 0; k < kMnemonicCodes; ++k) {
            uint32_t care = 0, ones = 0, never = 0;
            for (int l = 0; l < kMnemonicBits; ++l) {
                const uint8_t w = codes[k * kMnemonicBits + l];
                if (w == 48 || w == 49)
                    care |= 1u << l;
                if (w == 49)
                    ones |= 1u << l;
                if (w != 0 && w != 48 && w != 49)
                    never |= 1u << l;
            }
            care_[k] = care;
            ones_[k] = ones;
            never_[k] = never;
        }
    }

    // First code whose first min(StateMsb + 1, 24) positions all agree with
    // the value and are not all don't care; -1 when none does.
    int match(uint32_t value, int32_t msb) const {
        const int n = std::min(group_msb(msb) + 1, kMnemonicBits);
        const uint32_t compared = (1u << n) - 1u;
        for (int k = 0; k < kMnemonicCodes; ++k) {
            const uint32_t care = care_[k] & compared;
            if (care != 0 && (never_[k] & compared) == 0 && ((value ^ ones_[k]) & care) == 0)
                return k;
        }
        return -1;
    }

private:
    uint32_t care_[kMnemonicCodes];
    uint32_t ones_[kMnemonicCodes];
    uint32_t never_[kMnemonicCodes];
};

} // namespace out7090
