#include "readout.h"

#include "la7090dll.h"
#include "printer_port.h"
#include "registers.h"
#include "trigger_table.h"
#include "usb_transport.h"

#include <algorithm>
#include <cstring>

namespace la7090 {
namespace {

constexpr int32_t kShortRequestLimit = 69000;
constexpr uint32_t kShortSamples = 8192;
constexpr uint32_t kReadBufferBytes = 1u << 20;
constexpr int kSearchFirst = 9;
constexpr int kSearchLast = 159;

constexpr int kUnits = 2;
constexpr int kGroups = 4;

// The scratch area of a read-out: one buffer per unit and channel group. The
// whole capture is read into it first and woven into the record's planes only
// when every read succeeded, so a read-out that fails part way leaves the
// record with its previous capture. Each group is read from its buffer's
// second byte on; the first byte is never written and stays 0, so sample 0 of
// every group reads 0.
alignas(64) uint8_t readBuffers[kUnits][kGroups][kReadBufferBytes];

uint32_t samplesPerGroup(bool full)
{
    if (!full)
        return kShortSamples;
    switch (BoardType()) {
    case 4:
        return 262144;
    case 2:
        return 524288;
    case 3:
        return 1048576;
    default:
        return 131072;
    }
}

// Groups that share the planes from `first` on: sample i of source e lands at
// position step * i + e + offset, running on through `planes` planes.
struct Weave {
    int first;
    int planes;
    uint32_t step;
    uint32_t offset;
    const uint8_t *source[4];
};

// The weaves of one unit by channel mode; the rate decides which group takes
// the first position of a frame.
int weavesOf(uint8_t mode, int unit, uint8_t rate, Weave out[4])
{
    const uint32_t u = uint32_t(unit);
    const auto bufferOf = [unit](int group) -> const uint8_t * { return readBuffers[unit][group]; };
    switch (mode) {
    case 0:
        for (int g = 0; g < 4; ++g)
            out[g] = {4 * unit + g, 1, 1, u, {bufferOf(g)}};
        return 4;
    case 1: {
        const bool swapped = rate <= 1;
        out[0] = {4 * unit, 2, 2, 2 * u, {bufferOf(swapped ? 2 : 0), bufferOf(swapped ? 0 : 2)}};
        out[1] = {
            4 * unit + 2, 2, 2, 2 * u, {bufferOf(swapped ? 3 : 1), bufferOf(swapped ? 1 : 3)}};
        return 2;
    }
    case 2: {
        const int flip = rate == 0 ? 2 : 0;
        out[0] = {4 * unit,
                  4,
                  4,
                  3 * u,
                  {bufferOf(0 ^ flip), bufferOf(1 ^ flip), bufferOf(2 ^ flip), bufferOf(3 ^ flip)}};
        return 1;
    }
    default:
        return 0;
    }
}

// Frames [begin, end) of the weave, written to `dst` (the first byte of
// frame `begin`).
template <uint32_t Step>
void weaveFrames(uint8_t *dst, const uint8_t *const *source, uint64_t begin, uint64_t end)
{
    for (uint64_t i = begin; i < end; ++i)
        for (uint32_t e = 0; e < Step; ++e)
            *dst++ = source[e][i];
}

// Writes plane by plane through the list, so nothing lands outside the planes
// the caller gave, whatever the group length.
void store(uint8_t *const *planes, uint32_t stride, const Weave &w, uint32_t count)
{
    for (int k = 0; k < w.planes; ++k) {
        uint8_t *plane = planes[w.first + k];
        if (!plane)
            continue;
        const uint64_t low = uint64_t(k) * stride;
        const uint64_t high = low + stride;
        // Frames wholly inside this plane, then the bytes of the frames that
        // straddle its edges.
        const uint64_t begin =
            std::min<uint64_t>(low > w.offset ? (low - w.offset + w.step - 1) / w.step : 0, count);
        const uint64_t end = std::max(begin, std::min<uint64_t>((high - w.offset) / w.step, count));
        uint8_t *dst = plane + (w.step * begin + w.offset - low);
        switch (w.step) {
        case 1:
            std::memcpy(dst, w.source[0] + begin, end - begin);
            break;
        case 2:
            weaveFrames<2>(dst, w.source, begin, end);
            break;
        default:
            weaveFrames<4>(dst, w.source, begin, end);
            break;
        }
        for (uint64_t i : {begin - 1, end}) {
            if (i >= count || (i == begin - 1 && begin == 0))
                continue;
            for (uint32_t e = 0; e < w.step; ++e) {
                const uint64_t position = w.step * i + e + w.offset;
                if (position >= low && position < high)
                    plane[position - low] = w.source[e][i];
            }
        }
    }
}

// Reads every group of every unit into the scratch area; false, with the
// record untouched, when a read fails or comes back short. Nothing more is
// asked of a device once a read has failed.
bool ReadCaptureMemory(const ReadoutRequest &r, uint32_t stride)
{
    Driver &d = driver();
    const uint32_t samples = samplesPerGroup(r.requestedLength > kShortRequestLimit);
    d.ctrlA |= 0x52;
    WriteCtrlRegs(r.port);
    d.ctrlA &= 0xFD;
    WriteCtrlRegs(r.port);
    const int units = Board2Present() == 128 && Board2Type() != 0 ? 2 : 1;
    uint8_t &dsel = RegDataShadow();
    dsel &= 0xD1;
    for (int unit = 0; unit < units; ++unit) {
        for (int group = 0; group < kGroups; ++group) {
            dsel = uint8_t((dsel & 0xBE) | ((group & 1) ? 0x01 : 0) | ((group & 2) ? 0x40 : 0));
            WriteDataSel(r.port);
            SelectStatus(r.port);
            if (!usb::UsbReadBlock(unit ? kRegStatus + kSecondUnitOffset : kRegStatus,
                                   samples - 1, readBuffers[unit][group] + 1))
                return false;
        }
    }
    if (!stride)
        return true;
    for (int unit = 0; unit < units; ++unit) {
        Weave weaves[4];
        const int n = weavesOf(chmode(), unit, r.rateIndex, weaves);
        for (int i = 0; i < n; ++i)
            store(r.planes, stride, weaves[i], samples);
    }
    return true;
}

// ---- Trigger alignment ---------------------------------------------------------

struct SearchPattern {
    uint8_t value[4];
    uint8_t mask[4];
};

// "0" must read 0, "1" must read 1; every other character is a don't care.
SearchPattern patternOfRow(const char *row, uint8_t mode)
{
    SearchPattern p{};
    for (int channel = 0; channel < 32; ++channel) {
        const uint8_t bit = uint8_t(1 << (channel % 8));
        const char c = row[channel];
        if (c != '0')
            p.value[channel / 8] |= bit;
        if (c != '0' && c != '1')
            p.mask[channel / 8] |= bit;
    }
    for (int byte = mode == 1 ? 2 : mode == 2 ? 1 : 4; byte < 4; ++byte)
        p.value[byte] = p.mask[byte] = 0xFF;
    return p;
}

int32_t defaultAlignment(uint8_t mode)
{
    return mode == 2 ? 20 : mode == 1 ? 40 : 10;
}

// The first s in [from, last] whose match equals `wanted`, or -1.
template <typename Match> int findFrom(int from, int last, bool wanted, Match matches)
{
    for (int s = from; s <= last; ++s)
        if (matches(s) == wanted)
            return s;
    return -1;
}

int32_t alignTrigger(const ReadoutRequest &r, uint32_t stride)
{
    const uint8_t mode = chmode();
    const int32_t fallback = defaultAlignment(mode);
    static constexpr int kSearchPlanes[3][4] = {{0, 1, 2, 3}, {0, 2, 4, 6}, {0, 4, 8, 12}};
    if (mode > 2 || stride == 0)
        return fallback;

    static TriggerTable table;
    ExpandTriggerTable(r.trigseq, r.trigbytes, table);
    const int columns = ConditionColumns(mode);
    int level = kTriggerLevels - 1;
    while (level >= 0 && !RowHasCondition(table, level, columns))
        --level;
    if (level < 0)
        return fallback;
    const SearchPattern pattern = patternOfRow(table.cell[level], mode);

    // Every sample the search looks at must lie inside the planes given.
    const uint32_t groupPlanes = mode == 0 ? 1 : mode == 1 ? 2 : 4;
    const int64_t firstPos = int64_t(r.preTrigger) + kSearchFirst;
    const int64_t lastPos = int64_t(r.preTrigger) + kSearchLast;
    if (firstPos < 0 || lastPos >= int64_t(groupPlanes) * stride)
        return fallback;
    for (int j = 0; j < 4; ++j) {
        if (pattern.mask[j] == 0xFF)
            continue;
        for (int64_t plane = kSearchPlanes[mode][j] + firstPos / stride;
             plane <= kSearchPlanes[mode][j] + lastPos / stride; ++plane)
            if (plane >= kRecordPlanes || !r.planes[plane])
                return fallback;
    }

    auto matches = [&](int s) {
        const int64_t pos = int64_t(r.preTrigger) + s;
        for (int j = 0; j < 4; ++j) {
            if (pattern.mask[j] == 0xFF)
                continue;
            const uint8_t sample = r.planes[kSearchPlanes[mode][j] + pos / stride][pos % stride];
            if ((sample | pattern.mask[j]) != pattern.value[j])
                return false;
        }
        return true;
    };
    // Entering: the condition must first be left, then met again; exiting the
    // other way round. The first step needs room for the second.
    const int first = findFrom(kSearchFirst, kSearchLast - 1, !r.entering, matches);
    if (first < 0)
        return fallback;
    const int second = findFrom(first + 1, kSearchLast, r.entering, matches);
    return second < 0 ? fallback : second;
}

} // namespace

uint32_t PlaneStride(uint8_t boardType)
{
    switch (boardType) {
    case 4:
        return 257 * 1024;
    case 2:
        return 513 * 1024;
    case 3:
        return 1025 * 1024;
    default:
        return 0;
    }
}

int32_t EndCapture(const ReadoutRequest &r)
{
    usb::Call call;
    LoadRegState(r.laports);
    const uint32_t stride = PlaneStride(BoardType());
    // A failed read-out is no capture: neither the record nor the alignment
    // results are touched.
    const bool read = ReadCaptureMemory(r, stride);
    if (read) {
        const int32_t first = alignTrigger(r, stride);
        for (int i = 0; i < r.results; ++i)
            r.endout[i] = first;
    }
    SaveRegState(r.laports);
    return read ? 0 : LA7090_READOUT_FAILED;
}

} // namespace la7090
