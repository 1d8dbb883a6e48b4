#include "readout.h"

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

// Each group is read from the buffer's second byte on; the first byte is never
// written and stays 0, so sample 0 of every group reads 0.
alignas(64) uint8_t readBuffer[kReadBufferBytes];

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

// Where one group of one unit lands: sample i goes to position
// step * i + offset of the group that starts at plane `first` and runs
// through `planes` planes.
struct Placement {
    int first;
    int planes;
    uint32_t step;
    uint32_t offset;
};

bool placementOf(uint8_t mode, int unit, int group, uint8_t rate, Placement &out)
{
    switch (mode) {
    case 0:
        out = {4 * unit + group, 1, 1, uint32_t(unit)};
        return true;
    case 1: {
        const bool lowGroups = group < 2;
        const uint32_t e = rate <= 1 ? (lowGroups ? 1 : 0) : (lowGroups ? 0 : 1);
        out = {4 * unit + ((group & 1) ? 2 : 0), 2, 2, e + 2 * uint32_t(unit)};
        return true;
    }
    case 2: {
        const uint32_t e = rate == 0 ? uint32_t(group ^ 2) : uint32_t(group);
        out = {4 * unit, 4, 4, e + 3 * uint32_t(unit)};
        return true;
    }
    default:
        return false;
    }
}

template <uint32_t Step> void scatter(uint8_t *dst, const uint8_t *src, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        dst[i * Step] = src[i];
}

// Writes plane by plane through the list, so nothing lands outside the planes
// the caller gave, whatever the group length.
void storeGroup(uint8_t *const *planes, uint32_t stride, const Placement &p, const uint8_t *src,
                uint32_t count)
{
    for (int k = 0; k < p.planes; ++k) {
        uint8_t *plane = planes[p.first + k];
        if (!plane)
            continue;
        const uint64_t low = uint64_t(k) * stride;
        const uint64_t high = low + stride;
        auto firstSampleAtOrAbove = [&](uint64_t position) -> uint64_t {
            return position > p.offset ? (position - p.offset + p.step - 1) / p.step : 0;
        };
        const uint64_t begin = firstSampleAtOrAbove(low);
        const uint64_t end = std::min<uint64_t>(firstSampleAtOrAbove(high), count);
        if (begin >= end)
            continue;
        uint8_t *dst = plane + (p.step * begin + p.offset - low);
        const uint8_t *from = src + begin;
        switch (p.step) {
        case 1:
            std::memcpy(dst, from, end - begin);
            break;
        case 2:
            scatter<2>(dst, from, end - begin);
            break;
        default:
            scatter<4>(dst, from, end - begin);
            break;
        }
    }
}

void ReadCaptureMemory(const ReadoutRequest &r, uint32_t stride)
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
        for (int group = 0; group < 4; ++group) {
            dsel = uint8_t((dsel & 0xBE) | ((group & 1) ? 0x01 : 0) | ((group & 2) ? 0x40 : 0));
            WriteDataSel(r.port);
            SelectStatus(r.port);
            // A failed read leaves the buffer as the previous read left it.
            usb::UsbReadBlock(unit ? kRegStatus + kSecondUnitOffset : kRegStatus, samples - 1,
                              readBuffer + 1);
            Placement placement;
            if (stride && placementOf(chmode(), unit, group, r.rateIndex, placement))
                storeGroup(r.planes, stride, placement, readBuffer, samples);
        }
    }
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
    LoadRegState(r.laports);
    const uint32_t stride = PlaneStride(BoardType());
    ReadCaptureMemory(r, stride);
    const int32_t first = alignTrigger(r, stride);
    for (int i = 0; i < r.results; ++i)
        r.endout[i] = first;
    SaveRegState(r.laports);
    return 0;
}

} // namespace la7090
