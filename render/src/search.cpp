// SearchVdata: the next or previous sample of a record whose 64 channels
// match a pattern with don't-care bits.
#include "capture.h"
#include "out7090.h"

#include <cstring>

namespace out7090 {
namespace {

constexpr int kPositionTable = 11;   // the caller's positions table
constexpr int kResultElement = 3;
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// Every byte of d becomes 0x80 where it was 0 and 0 elsewhere (lane by lane).
inline void mark_zero_bytes(Lanes &d) {
    d = ~(((d & kLow7) + kLow7) | d) & ~kLow7;
}

// The pattern split into one byte test per plane: sample s of plane p
// matches when (byte | mask) == want.  Planes whose byte is all don't care
// are left out, so the scan reads only the planes that decide.
class Matcher {
public:
    Matcher(const Record &rec, uint64_t value, uint64_t mask) {
        for (int k = 0; k < 8; ++k) {
            const uint8_t m = uint8_t(mask >> (8 * k));
            const uint8_t want = uint8_t((value | mask) >> (8 * k));
            if (m == 0xFF)
                continue;
            const int p = rec.byte_plane[k];
            if (p < 0) {
                // Channels without a plane read 0.
                possible_ = possible_ && m == want;
                continue;
            }
            tests_[count_++] = {rec.plane(p), m, want};
        }
    }

    bool possible() const { return possible_; }

    int64_t first(int64_t lo, int64_t hi, bool forward) const {
        return forward ? first_forward(lo, hi) : first_backward(lo, hi);
    }

private:
    static constexpr int kBlock = 64;
    struct Test {
        const uint8_t *plane;
        uint8_t mask, want;
    };

    bool matches(int64_t s) const {
        for (int i = 0; i < count_; ++i)
            if ((tests_[i].plane[s] | tests_[i].mask) != tests_[i].want)
                return false;
        return true;
    }

    // Byte j of the result is 0x80 where sample s + j matches, for the 64
    // samples from s; the planes are read 32 bytes per step.  False when no
    // sample of the block matches, the usual case.
    inline __attribute__((always_inline)) bool block(int64_t s, uint64_t (&hits)[kBlock / 8]) const {
        Lanes d0 = {0, 0, 0, 0}, d1 = d0;
        for (int i = 0; i < count_; ++i) {
            const uint64_t m = tests_[i].mask * kEveryByte, w = tests_[i].want * kEveryByte;
            const uint8_t *p = tests_[i].plane + s;
            Lanes v0, v1;
            load_lanes(v0, p);
            load_lanes(v1, p + 32);
            d0 |= (v0 | m) ^ w;
            d1 |= (v1 | m) ^ w;
        }
        mark_zero_bytes(d0);
        mark_zero_bytes(d1);
        Lanes any = d0 | d1;
        any |= __builtin_shufflevector(any, any, 2, 3, 0, 1);
        if ((any[0] | any[1]) == 0)
            return false;
        for (int j = 0; j < 4; ++j) {
            hits[j] = d0[j];
            hits[4 + j] = d1[j];
        }
        return true;
    }

    OUT7090_WIDE int64_t first_forward(int64_t lo, int64_t hi) const {
        int64_t s = lo;
        for (; s + kBlock - 1 <= hi; s += kBlock) {
            uint64_t hits[kBlock / 8];
            if (!block(s, hits))
                continue;
            for (int j = 0; j < kBlock / 8; ++j)
                if (hits[j])
                    return s + 8 * j + __builtin_ctzll(hits[j]) / 8;
        }
        for (; s <= hi; ++s)
            if (matches(s))
                return s;
        return -1;
    }

    OUT7090_WIDE int64_t first_backward(int64_t lo, int64_t hi) const {
        int64_t s = hi;
        for (; s - kBlock + 1 >= lo; s -= kBlock) {
            uint64_t hits[kBlock / 8];
            const int64_t base = s - kBlock + 1;
            if (!block(base, hits))
                continue;
            for (int j = kBlock / 8 - 1; j >= 0; --j)
                if (hits[j])
                    return base + 8 * j + (63 - __builtin_clzll(hits[j])) / 8;
        }
        for (; s >= lo; --s)
            if (matches(s))
                return s;
        return -1;
    }

    Test tests_[8];
    int count_ = 0;
    bool possible_ = true;
};

// Bits of the channel words that the channel mode or board count does not
// capture: they always match.
uint64_t forced_dont_care(int mode, bool two) {
    const uint64_t b_word = 0xFFFFFFFF00000000ULL;
    uint64_t lacking = 0;
    if (mode == 1)
        lacking = 0xFFFF0000FFFF0000ULL;
    else if (mode == 2)
        lacking = 0xFFFFFF00FFFFFF00ULL;
    return two ? lacking : lacking | b_word;
}

} // namespace
} // namespace out7090

using namespace out7090;

extern "C" OUT7090_API void SearchVdata(const uint8_t *plane0, const uint8_t *, const uint8_t *, const uint8_t *,
                                        const int32_t *search_data, int8_t start_element, uint8_t direction,
                                        const int32_t *sample_offset, int32_t *positions, int32_t length,
                                        const uint8_t *board_class, const uint8_t *la_ports) {
    if (start_element < 0 || start_element >= kPositionTable)
        return;
    const int32_t start = positions[start_element];
    positions[kResultElement] = start;
    if (length <= 1)
        return;

    auto word = [&](int low) {
        return uint64_t(uint32_t(search_data[low]) | uint32_t(search_data[low + 1]) << 16);
    };
    const Record rec(plane0, *board_class, la_ports);
    const uint64_t forced = forced_dont_care(rec.mode, two_boards(la_ports));
    const uint64_t mask = (word(4) | word(6) << 32) | forced;
    const uint64_t value = (word(0) | word(2) << 32) | forced;
    const Matcher matcher(rec, value, mask);
    if (!matcher.possible())
        return;

    // Positions are tested in runs between wraps: forward the wrap comes at
    // length - 1 (so that position is only reached from a negative start),
    // backward below 0.
    const bool forward = direction == 0;
    const int64_t last = int64_t(length) - 1;
    const int64_t offset = *sample_offset;
    int64_t x = int64_t(start) + (forward ? 1 : -1);
    for (int64_t remaining = last; remaining > 0;) {
        if (x >= last)
            x = 0;
        else if (x < 0)
            x = last;
        int64_t run;
        if (forward)
            run = x < last ? std::min(remaining, last - x) : 1;
        else
            run = std::min(remaining, x + 1);
        const int64_t lo = forward ? x : x - run + 1;
        const int64_t hi = forward ? x + run - 1 : x;
        // A position whose sample lies outside the record never matches.
        const int64_t s_lo = std::max<int64_t>(lo + offset, 0);
        const int64_t s_hi = std::min<int64_t>(hi + offset, rec.samples - 1);
        if (s_lo <= s_hi) {
            const int64_t s = matcher.first(s_lo, s_hi, forward);
            if (s >= 0) {
                positions[kResultElement] = int32_t(s - offset);
                return;
            }
        }
        remaining -= run;
        x = forward ? x + run : x - run;
    }
}
