/*
 * Turns one record of the capture memory into a text table on disk. exportChannelText picks the
 * planes behind the three byte columns and limits the line count to what the record's group still
 * holds. writeChannelText then builds the lines in one reused buffer from a table of ready-made
 * byte fields and a running decimal counter, passing the buffer on each time it fills. The file is
 * committed only after the last of these writes has succeeded.
 */
#include "shell/text_export.h"

#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr int ColumnGap = 10;  // blanks before each byte

// Ten blanks and the byte in hexadecimal, padded to 16 so that one fixed-size
// copy moves it.
struct ByteField {
    char text[16];
    std::uint8_t size;
};

// The table is built on the first call and shared by later ones.
const std::array<ByteField, 256>& byteFields()
{
    static const std::array<ByteField, 256> fields = [] {
        static constexpr char digits[] = "0123456789ABCDEF";
        std::array<ByteField, 256> t{};
        for (int b = 0; b < 256; ++b) {
            ByteField& f = t[b];
            std::memset(f.text, ' ', sizeof f.text);
            int n = ColumnGap;
            // A byte below 16 gets one digit: 10 gives ten blanks and "A", size 11, while 40 gives
            // "28" and size 12.
            if (b >= 16)
                f.text[n++] = digits[b >> 4];
            f.text[n++] = digits[b & 15];
            f.size = static_cast<std::uint8_t>(n);
        }
        return t;
    }();
    return fields;
}

// The position as decimal digits, at least six, counted up in place.
class Position {
public:
    const char* text() const { return digits_; }
    int size() const { return size_; }

    // Trailing nines turn to 0 and the digit before them goes up: 000199 becomes 000200. When
    // every digit was 9, the zeros shift right and a 1 goes in front, so 999999 becomes 1000000
    // with size 7.
    void next()
    {
        int i = size_ - 1;
        while (i >= 0 && digits_[i] == '9')
            digits_[i--] = '0';
        if (i >= 0) {
            ++digits_[i];
            return;
        }
        std::memmove(digits_ + 1, digits_, size_);
        digits_[0] = '1';
        ++size_;
    }

private:
    char digits_[32] = "000000";
    int size_ = 6;
};

constexpr std::size_t ChunkBytes = 8u << 20;  // fits the cache while it fills
constexpr std::size_t LineSlack = 128;  // room past the chunk for the longest line and the fixed-size copies

}  // namespace

bool writeChannelText(QIODevice& out, const ChannelColumns& columns, std::int64_t count)
{
    const auto& fields = byteFields();
    const auto buffer = std::make_unique_for_overwrite<char[]>(ChunkBytes + LineSlack);
    char* const begin = buffer.get();
    char* const flushAt = begin + ChunkBytes;
    char* p = begin;
    // Rewinds p before writing, so the next line starts at the front again. A short write counts
    // as failure.
    const auto flush = [&] {
        const qint64 bytes = p - begin;
        p = begin;
        return out.write(begin, bytes) == bytes;
    };

    std::memcpy(p, ChannelTextHeader, sizeof ChannelTextHeader - 1);
    p += sizeof ChannelTextHeader - 1;
    *p++ = '\r';
    *p++ = '\n';

    Position position;
    for (std::int64_t i = 0; i < count; ++i) {
        // Each copy moves 16 bytes but p advances by the real length only, so what follows
        // overwrites the surplus. The fields must therefore be written from left to right.
        std::memcpy(p, position.text(), 16);
        p += position.size();
        const ByteField& high = fields[columns.d23_16[i]];
        std::memcpy(p, high.text, 16);
        p += high.size;
        const ByteField& middle = fields[columns.d15_8[i]];
        std::memcpy(p, middle.text, 16);
        p += middle.size;
        const ByteField& low = fields[columns.d7_0[i]];
        std::memcpy(p, low.text, 16);
        p += low.size;
        *p++ = '\r';
        *p++ = '\n';
        position.next();
        if (p >= flushAt && !flush())
            return false;
    }
    return flush();
}

namespace {

// Where each column's channels lie in a record, by channel mode: the plane
// its group starts at (-1: the mode has no such channels, written as 0), and
// how many planes a group runs through.
struct ColumnPlanes {
    int planesPerGroup;
    int d23_16, d15_8, d7_0;
};
// In mode 1 the D7-D0 group fills planes 0 and 1, so D15-D8 starts at plane 2, not at plane 1.
constexpr ColumnPlanes ColumnsByMode[] = {{1, 2, 1, 0}, {2, -1, 2, 0}, {4, -1, -1, 0}};

}  // namespace

ChannelTextResult exportChannelText(const QString& path, const ProgramState& s, std::int32_t rec)
{
    ChannelTextResult result;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.end = ChannelTextResult::End::WriteFailed;
        result.error = file.errorString();
        return result;
    }

    const std::uint8_t mode = s.LAPorts(LAPortsIndex::chmode);
    const ColumnPlanes& planes = ColumnsByMode[mode < std::size(ColumnsByMode) ? mode : 0];
    const std::int64_t wanted = std::max(s.MemSize, 0);
    const CaptureMemory& memory = s.CapBuf;
    // Checked before Adjaddr and plane() are indexed with rec. Without a record no lines remain
    // and only the header is written.
    const bool recordExists = !memory.empty() && rec >= 0 && static_cast<std::size_t>(rec) < memory.extent(3) &&
                              static_cast<std::size_t>(rec) < decltype(s.Adjaddr)::extent(1);
    const std::int64_t first = recordExists ? s.Adjaddr(0, rec) : 0;
    const std::int64_t groupSamples = static_cast<std::int64_t>(memory.samplesPerPlane()) * planes.planesPerGroup;
    // With 263168 samples in a group and a first sample of 263000, 168 lines remain. A MemSize of
    // 8192 then ends as RecordEnded.
    const std::int64_t inGroup = recordExists && first >= 0 && first < groupSamples ? groupSamples - first : 0;
    const std::int64_t lines = std::min(wanted, inGroup);

    ChannelColumns columns;
    std::vector<std::uint8_t> absent;
    if (lines > 0) {
        if (planes.d23_16 < 0 || planes.d15_8 < 0)
            absent.assign(static_cast<std::size_t>(lines), 0);
        // The pointer may run on from one plane into the next within a group, because planes lie
        // back to back. The absent columns point into the vector, which must not change until the
        // writing is done.
        const auto column = [&](int plane) { return plane < 0 ? absent.data() : memory.plane(plane, rec) + first; };
        columns = {column(planes.d23_16), column(planes.d15_8), column(planes.d7_0)};
    }
    // A failed write skips the commit, and lines stays 0 in the result.
    if (!writeChannelText(file, columns, lines) || !file.commit()) {
        result.end = ChannelTextResult::End::WriteFailed;
        result.error = file.errorString();
        return result;
    }
    result.lines = lines;
    result.end = lines < wanted ? ChannelTextResult::End::RecordEnded : ChannelTextResult::End::Complete;
    return result;
}
