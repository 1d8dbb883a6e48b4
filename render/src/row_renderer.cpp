// DrawLa: one display row of a timing view, a channel trace or a bus.
#include "capture.h"
#include "out7090.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <type_traits>
#include <string_view>

namespace out7090 {
namespace {

constexpr int kZoomTable[13] = {50, 20, 10, 5, 2, 1, 2, 5, 10, 20, 50, 100, 200};
constexpr int kLastZoomedIn = 5;
constexpr int kRowColumns = 3000;    // the row buffers' width
constexpr int kBusOverrun = 150;     // bus lines run this far past the row
constexpr int kMaxColumns = kRowColumns - kBusOverrun;
constexpr int kChannelFill = 50;     // columns a zoomed-in trace fills past the row
constexpr int kMaxSteps = kRowColumns + 1;
constexpr int kFirstChannelRow = 30;

// The caller's surface, read once per row.
struct Pen {
    const out7090_surface s;
    uint32_t colour;

    void pixel(int x, int y) const { s.set_pixel(s.ctx, x, y, colour); }
    void move(int x, int y) const { s.move_to(s.ctx, x, y); }
    void line(int x, int y) const { s.line_to(s.ctx, x, y); }
    void text(int x, int y, std::string_view t) const { s.text_out(s.ctx, x, y, t.data(), int32_t(t.size())); }
};

struct Row {
    Pen pen;
    int columns;    // W
    int high;       // y of level 1 / the upper bus line
    int low;        // y of level 0 / the lower bus line
    int label_y;
};

// Trace walk shared by channels and buses: start with a pixel at column 0,
// then at every change of y draw to the change column and across to the new
// level.  on_change sees the column of each change.
template <class LevelAt, class OnChange>
void trace(const Row &row, int end, LevelAt level_at, OnChange on_change) {
    int y = level_at(0);
    row.pen.pixel(0, y);
    row.pen.move(0, y);
    for (int x = 0; x < end; ++x) {
        const int next = level_at(x);
        if (next == y)
            continue;
        row.pen.line(x, y);
        row.pen.line(x, next);
        on_change(x);
        y = next;
    }
    row.pen.line(end, y);
}

// A column's level in bit 0; bit 1 set when the channel changes in it.
enum Column : uint8_t { kLow = 0, kHigh = 1, kTransition = 2 };

// 32 bytes as bytes, for broadcasting one byte.
typedef uint8_t Bytes __attribute__((vector_size(32)));

// Changes of each channel over the N + 1 bytes [p, p + N]: every byte XOR
// p[0], ORed; a channel bit set in the result changes somewhere in there.
// The 32-byte part stays in lanes so that four columns can fold together;
// each byte is read once.
struct Changes {
    Lanes lanes;
    uint64_t rest;
};

template <size_t N>
inline __attribute__((always_inline)) void changes(Changes &c, const uint8_t *p) {
    c = Changes{{0, 0, 0, 0}, 0};
    size_t i = 0;
    if constexpr (N >= 32) {
        const Bytes first = Bytes{} + p[0];
        for (; i + 32 <= N; i += 32) {
            Lanes v;
            load_lanes(v, p + i);
            c.lanes |= v ^ Lanes(first);
        }
    }
    const uint64_t first = p[0] * kEveryByte;
    for (; i + 8 <= N; i += 8)
        c.rest |= load_word(p + i) ^ first;
    for (; i <= N; ++i)
        c.rest |= uint64_t(p[i] ^ p[0]);
}

// The same over [p, p + n] for a length known only at run time (columns at
// the record's ends and zoom factors without a kernel of their own).
inline uint64_t changes(const uint8_t *p, size_t n) {
    const uint64_t first = p[0] * kEveryByte;
    uint64_t d = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        d |= load_word(p + i) ^ first;
    for (; i <= n; ++i)
        d |= uint64_t(p[i] ^ p[0]);
    return d;
}

inline Column classify(const uint8_t *p, uint64_t changed, uint64_t mask) {
    return Column((changed & mask ? kTransition : 0) | ((p[0] & mask) != 0));
}

// Lane k of out: the four lanes of vk ORed.
inline __attribute__((always_inline)) void or_lanes4(Lanes &out, const Lanes &v0, const Lanes &v1, const Lanes &v2,
                                                     const Lanes &v3) {
    const Lanes v01 = __builtin_shufflevector(v0, v1, 0, 1, 4, 5) | __builtin_shufflevector(v0, v1, 2, 3, 6, 7);
    const Lanes v23 = __builtin_shufflevector(v2, v3, 0, 1, 4, 5) | __builtin_shufflevector(v2, v3, 2, 3, 6, 7);
    out = __builtin_shufflevector(v01, v23, 0, 2, 4, 6) | __builtin_shufflevector(v01, v23, 1, 3, 5, 7);
}

// Columns 0 to n - 1, wholly inside the record, column x covering the bytes
// [p + x * Z, p + x * Z + Z]; four columns at a time.
template <size_t Z>
inline __attribute__((always_inline)) void classify_run(const uint8_t *p, int n, uint64_t mask, Column *out) {
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const uint8_t *c = p + int64_t(x) * Z;
        Changes c0, c1, c2, c3;
        changes<Z>(c0, c);
        changes<Z>(c1, c + Z);
        changes<Z>(c2, c + 2 * Z);
        changes<Z>(c3, c + 3 * Z);
        Lanes d;
        or_lanes4(d, c0.lanes, c1.lanes, c2.lanes, c3.lanes);
        d |= Lanes{c0.rest, c1.rest, c2.rest, c3.rest};
        // Without branches: levels and changes alternate unpredictably.
        const auto moved = ((d & mask) != 0) & long(kTransition);
        for (int k = 0; k < 4; ++k)
            out[x + k] = Column(moved[k] | ((c[k * Z] & mask) != 0));
    }
    for (; x < n; ++x) {
        const uint8_t *c = p + int64_t(x) * Z;
        Changes ch;
        changes<Z>(ch, c);
        out[x] = classify(c, ch.rest | ch.lanes[0] | ch.lanes[1] | ch.lanes[2] | ch.lanes[3], mask);
    }
}

// Changes of each channel over the N bytes [p, p + N) for a narrow column
// (N = 3 to 21, too few bytes for a vector): every byte XOR p[0], ORed, read
// as words of up to 8 bytes, the last ending at p + N (overlapping the one
// before where N is not a multiple of the word).
template <int N>
inline uint64_t narrow_changes(const uint8_t *p) {
    static_assert(N >= 2);
    using Word = std::conditional_t<(N >= 8), uint64_t, std::conditional_t<(N >= 4), uint32_t, uint16_t>>;
    const Word first = Word(p[0] * kEveryByte);
    Word d = 0;
    for (int i = 0; i + int(sizeof(Word)) < N; i += int(sizeof(Word)))
        d |= load_word<Word>(p + i) ^ first;
    return d | (load_word<Word>(p + N - sizeof(Word)) ^ first);
}

// Columns 0 to n - 1 inside the record, column x covering the Z + 1 bytes
// from p + x * Z, for the narrow columns of 2 to 20 samples per pixel.
template <int Z>
inline void classify_narrow(const uint8_t *p, int n, uint64_t mask, Column *out) {
    for (int x = 0; x < n; ++x) {
        const uint8_t *c = p + int64_t(x) * Z;
        out[x] = classify(c, narrow_changes<Z + 1>(c), mask);
    }
}

// Column x covers the z + 1 samples from first - 1 + x * z; the last one is
// also the first of the next column.  Past the record's ends the first or
// last sample stands in.
OUT7090_WIDE void classify_columns(const Record &rec, const uint8_t *plane, int64_t first, int z, int columns,
                                   uint64_t mask, Column *out) {
    auto clamped = [&](int x) {
        const int64_t from = first - 1 + int64_t(x) * z;
        const int64_t lo = rec.clamp(from), hi = rec.clamp(from + z);
        return classify(plane + lo, changes(plane + lo, size_t(hi - lo)), mask);
    };
    int x = 0;
    for (; x < columns && first - 1 + int64_t(x) * z < 0; ++x)
        out[x] = clamped(x);
    const int64_t room = rec.samples - 1 - z - (first - 1);   // column x is inside while x * z <= room
    const int inside = int(std::clamp<int64_t>(room < 0 ? 0 : room / z + 1, x, columns));
    if (x < inside) {
        const uint8_t *p = plane + (first - 1 + int64_t(x) * z);
        const int n = inside - x;
        switch (z) {
        case 2: classify_narrow<2>(p, n, mask, out + x); break;
        case 5: classify_narrow<5>(p, n, mask, out + x); break;
        case 10: classify_narrow<10>(p, n, mask, out + x); break;
        case 20: classify_narrow<20>(p, n, mask, out + x); break;
        case 50: classify_run<50>(p, n, mask, out + x); break;
        case 100: classify_run<100>(p, n, mask, out + x); break;
        case 200: classify_run<200>(p, n, mask, out + x); break;
        default:
            for (int c = x; c < inside; ++c)
                out[c] = clamped(c);
        }
    }
    for (x = inside; x < columns; ++x)
        out[x] = clamped(x);
}

void draw_channel_zoomed_in(const Row &row, const Record &rec, const uint8_t *plane, int64_t first,
                            uint8_t mask, int z, int offset) {
    // Array column j holds sample first - 1 + j / z and is filled up to
    // columns + 50; screen column x shows array column x + z - offset.
    const int64_t filled = int64_t(row.columns) + kChannelFill - 1;
    auto level_at = [&](int x) {
        const int64_t j = std::clamp<int64_t>(int64_t(x) + z - offset, 0, filled);
        const int64_t sample = rec.clamp(first - 1 + j / z);
        return plane[sample] & mask ? row.high : row.low;
    };
    trace(row, row.columns, level_at, [](int) {});
}

void draw_channel_zoomed_out(const Row &row, const Record &rec, const uint8_t *plane, int64_t first,
                             uint8_t mask, int z) {
    Column columns[kMaxColumns];
    classify_columns(rec, plane, first, z, row.columns, mask * kEveryByte, columns);
    // Held in locals: a call through the surface could change what lies
    // behind a reference, so the loop would fetch them again every column.
    const Pen pen = row.pen;
    const int count = row.columns, high = row.high, low = row.low;
    for (int x = 0; x < count; ++x) {
        // Levels alternate unpredictably; only transitions take a branch.
        if (columns[x] & kTransition) {
            pen.move(x, high);
            pen.line(x, low + 1);
        } else {
            pen.pixel(x, columns[x] & kHigh ? high : low);
        }
    }
}

struct Group {
    int32_t base;
    int32_t msb;    // already limited to -1 .. 31
    const uint8_t *user_word_bits;
    const uint8_t *mnemonic_text;
};

enum Base { kHex = 0, kDec = 1, kAsc = 2, kBin = 3, kUser0 = 4, kUser3 = 7 };

// Width in pixels a segment must exceed to carry a label; none for a
// format without labels.
std::optional<int> label_width(const Group &g) {
    switch (g.base) {
    case kHex: return 7 * (g.msb / 4 + 1);
    case kDec: return 7 * (g.msb / 4 + 2);
    case kAsc: return 7 * (g.msb / 8 + 1);
    case kBin: return 7 * (g.msb + 1);
    default: return g.base >= kUser0 && g.base <= kUser3 ? std::optional<int>(56) : std::nullopt;
    }
}

// Writes the label of one value into buf (at least 33 bytes); returns its
// length, 0 for no label.
class Labeller {
public:
    explicit Labeller(const Group &g) : g_(g) {}

    int format(uint32_t value, char *buf) {
        switch (g_.base) {
        case kHex: return std::snprintf(buf, 33, "%0*X", g_.msb / 4 + 1, value);
        case kDec: return std::snprintf(buf, 33, "%d", int32_t(value));
        case kAsc: {
            const int n = g_.msb / 8 + 1;
            for (int i = 0; i < n; ++i)
                buf[i] = char(value >> (8 * (n - 1 - i)));
            return n;
        }
        case kBin: {
            const int n = g_.msb + 1;
            for (int i = 0; i < n; ++i)
                buf[i] = char('0' + ((value >> (n - 1 - i)) & 1));
            return n;
        }
        default: {
            const int table = g_.base - kUser0;
            if (!mnemonics_)
                mnemonics_.emplace(g_.user_word_bits, table);
            const int code = mnemonics_->match(value, g_.msb);
            if (code < 0)
                return 0;
            std::memcpy(buf, g_.mnemonic_text + (size_t(table) * kMnemonicCodes + code) * 8, 8);
            return 8;
        }
        }
    }

private:
    const Group &g_;
    std::optional<MnemonicTable> mnemonics_;
};

void draw_bus(const Row &row, const Record &rec, int64_t first, int z, bool zoomed_in, int offset,
              const Group &g, const int32_t *channels) {
    const int cols_per_step = zoomed_in ? z : 1;
    const int samples_per_step = zoomed_in ? 1 : z;
    const int end = row.columns + kBusOverrun;
    // One step more than the columns need, so the last shown column has one.
    const int steps = (end + cols_per_step - 1) / cols_per_step + 1;

    const GroupLookup value_of(rec, g.msb, channels);
    uint32_t values[kMaxSteps];
    uint8_t phase[kMaxSteps];
    uint32_t previous = 0;
    uint8_t p = 0;
    for (int s = 0; s < steps; ++s) {
        values[s] = value_of(rec.clamp(first - 1 + int64_t(s) * samples_per_step));
        p ^= values[s] != previous;
        previous = values[s];
        phase[s] = p;
    }

    // Screen column x shows array column x + cols_per_step - offset, held
    // within the steps filled; array column j belongs to step j div
    // cols_per_step.  Walked column by column, without a division each.
    const int64_t last_column = int64_t(steps) * cols_per_step - 1;
    auto step_at = [&](int x) {
        return int(std::clamp<int64_t>(int64_t(x) + cols_per_step - offset, 0, last_column) / cols_per_step);
    };
    uint8_t column_phase[kRowColumns];
    int64_t j = int64_t(cols_per_step) - offset;
    int step = step_at(0), within = int(std::clamp<int64_t>(j, 0, last_column) % cols_per_step);
    for (int x = 0; x < end; ++x) {
        column_phase[x] = phase[step];
        ++j;
        if (j > 0 && j <= last_column && ++within == cols_per_step) {
            within = 0;
            ++step;
        }
    }
    auto line_at = [&](int x, uint8_t lower) { return column_phase[x] != lower ? row.low : row.high; };

    const std::optional<int> width = label_width(g);
    Labeller labeller(g);
    int segment = 0;
    auto label = [&](int x) {
        if (width && x - segment > *width) {
            char text[33];
            const int n = labeller.format(values[step_at(segment)], text);
            if (n > 0)
                row.pen.text(segment + 2, row.label_y, std::string_view(text, size_t(n)));
        }
        segment = x;
    };
    trace(row, end, [&](int x) { return line_at(x, 0); }, label);
    trace(row, end, [&](int x) { return line_at(x, 1); }, [](int) {});
}

} // namespace
} // namespace out7090

using namespace out7090;

extern "C" OUT7090_API void DrawLa(const out7090_surface *surface, const uint8_t *plane, int32_t first_sample,
                                   uint8_t bit, uint8_t zoom, const int32_t *adjaddr, int8_t height_code,
                                   uint32_t colour, int16_t columns, int16_t top, uint8_t, const uint8_t *,
                                   const int32_t *, const uint8_t *, const uint8_t *user_word_bits,
                                   const int32_t *, const int32_t *, const int32_t *state_base,
                                   const int32_t *state_msb, const int32_t *state_ch, const uint8_t *,
                                   const uint8_t *, const uint8_t *row_code, const uint8_t *user_mnemonic_text,
                                   const uint8_t *plane0, const uint8_t *, const uint8_t *,
                                   const uint8_t *board_class, const uint8_t *la_ports) {
    const int zoom_index = std::min<int>(zoom, 12);
    const int z = kZoomTable[zoom_index];
    const bool zoomed_in = zoom_index <= kLastZoomedIn;
    const int h = height_code + 6;
    const Row row{Pen{*surface, colour}, std::clamp<int>(columns, 0, kMaxColumns), top + h, top + 3 * h,
                  top + 2 * h - 6};
    const int64_t first = first_sample;

    if (*row_code >= kFirstChannelRow) {
        // A bit above 7 names no channel of the plane: the trace stays low.
        const uint8_t mask = bit < 8 ? uint8_t(1u << bit) : 0;
        const Record rec(plane, *board_class, la_ports);
        if (zoomed_in)
            draw_channel_zoomed_in(row, rec, plane, first, mask, z, adjaddr[3]);
        else
            draw_channel_zoomed_out(row, rec, plane, first, mask, z);
        return;
    }
    const int g = *row_code;
    const Group group{state_base[g], group_msb(state_msb[g]), user_word_bits, user_mnemonic_text};
    draw_bus(row, Record(plane0, *board_class, la_ports), first, z, zoomed_in, adjaddr[3], group,
             state_ch + g * kGroupBits);
}
