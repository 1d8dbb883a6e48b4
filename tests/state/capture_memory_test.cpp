/*
 * Tests the four-index capture buffer: how its extents follow from board class and last record
 * number, where elements lie, which indices it refuses, and how it clears, refuses or lazily
 * commits its storage. The layout is checked both through indices and through raw pointers,
 * because plane pointers and strides have to agree with the indexed access. Samples within a block
 * run fastest, then blocks, planes and records. Each test owns its buffer and dimensions it before
 * use, except where the empty state itself is checked.
 */
#include "state/capture_memory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(CaptureMemory, GeometryFollowsBoardClassAndRecords)
{
    struct Case {
        std::uint8_t memCode;
        std::int32_t maxRec;
        std::size_t blocks;       // v + 1
        std::size_t planeStride;  // bytes, also samples per plane
        std::size_t size;
    };
    // The sizes are products of the extents: Mhz250 with MaxRec 1 has 1024 * 257 = 263168 samples
    // per plane, and 16 planes times 2 records make 8421376 bytes.
    const std::vector<Case> cases = {
        {BoardClass::Mhz250, 1, 257, 263168, 8421376},
        {BoardClass::Mhz500, 3, 513, 525312, 33619968},
        {BoardClass::Ghz1, 9, 1025, 1049600, 167936000},
        {BoardClass::Older, 1, 129, 132096, 4227072},
        {BoardClass::None, 3, 129, 132096, 8454144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("class " + std::to_string(c.memCode) + ", MaxRec " + std::to_string(c.maxRec));
        CaptureMemory m;
        m.dimension(c.memCode, c.maxRec);
        EXPECT_EQ(m.extent(0), 1024u);
        EXPECT_EQ(m.extent(1), c.blocks);
        EXPECT_EQ(m.extent(2), 16u);
        EXPECT_EQ(m.extent(3), static_cast<std::size_t>(c.maxRec) + 1);
        EXPECT_EQ(m.samplesPerPlane(), c.planeStride);
        EXPECT_EQ(m.planeStride(), c.planeStride);
        EXPECT_EQ(m.recordStride(), 16 * c.planeStride);
        EXPECT_EQ(m.size(), c.size);

        // Plane 7 of the last record, and its last sample reached both ways.
        const std::int64_t r = c.maxRec;
        std::uint8_t* p7 = m.plane(7, r);
        EXPECT_EQ(static_cast<std::size_t>(p7 - m.data()), 7 * c.planeStride + r * 16 * c.planeStride);
        // For the first case s is 263167, which splits into sample 1023 of block 256, the last
        // valid pair.
        const std::int64_t s = static_cast<std::int64_t>(c.planeStride) - 1;
        m(s % 1024, s / 1024, 7, r) = 0x5A;
        EXPECT_EQ(p7[s], 0x5A);
        // Planes 8 to 15 of the last record follow plane 7, so its last byte lies 8 plane strides
        // before the buffer's last byte.
        EXPECT_EQ(m.data()[m.size() - 1 - 8 * c.planeStride], 0x5A);
    }
}

TEST(CaptureMemory, EveryIndexIsChecked)
{
    CaptureMemory m;
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.data(), nullptr);
    EXPECT_EQ(m.extent(3), 0u);
    EXPECT_THROW(m(0, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(m.plane(0, 0), std::out_of_range);

    m.dimension(BoardClass::Mhz250, 1);
    // Each row puts a single index one step past either end and leaves the others at 0, so a check
    // missing for one dimension shows.
    const std::vector<std::vector<std::int64_t>> bad = {
        {1024, 0, 0, 0}, {-1, 0, 0, 0}, {0, 257, 0, 0}, {0, -1, 0, 0},
        {0, 0, 16, 0},   {0, 0, -1, 0}, {0, 0, 0, 2},   {0, 0, 0, -1},
    };
    for (const auto& i : bad)
        EXPECT_THROW(m(i[0], i[1], i[2], i[3]), std::out_of_range) << i[0] << "," << i[1] << "," << i[2] << "," << i[3];
    EXPECT_THROW(m.plane(16, 0), std::out_of_range);
    EXPECT_THROW(m.plane(0, 2), std::out_of_range);
    EXPECT_THROW(m.extent(4), std::out_of_range);
    EXPECT_NO_THROW(m(1023, 256, 15, 1));
    try {
        // Unchecked, this would land on byte 263168, still inside the buffer as the first sample
        // of plane 1; a check of the total offset alone would let it pass.
        m(0, 257, 0, 0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "Subscript out of range");
    }
}

TEST(CaptureMemory, DimensioningAnewStartsOverAtZero)
{
    CaptureMemory m;
    m.dimension(BoardClass::Ghz1, 3);
    m(5, 9, 3, 3) = 7;
    m.dimension(BoardClass::Mhz500, 1);
    EXPECT_EQ(m.extent(1), 513u);
    EXPECT_EQ(m.extent(3), 2u);
    EXPECT_EQ(m(5, 9, 3, 1), 0);
    EXPECT_THROW(m(0, 0, 0, 3), std::out_of_range);
}

TEST(CaptureMemory, RefusalLeavesNoElements)
{
    CaptureMemory m;
    m.dimension(BoardClass::Mhz250, 1);
    // MaxRec is the last record number, not a count, so -1 would mean zero records; it is refused
    // as a bad subscript.
    EXPECT_THROW(m.dimension(BoardClass::Mhz250, -1), std::out_of_range);

    m.dimension(BoardClass::Mhz250, 1);
    try {
        m.dimension(BoardClass::Ghz1, std::numeric_limits<std::int32_t>::max());  // petabytes
        FAIL() << "no exception";
    } catch (const std::bad_alloc& e) {
        EXPECT_EQ(std::string(e.what()), "Out of memory");
    }
    // The failed call also gives up the buffer dimensioned just before it, so plane pointers taken
    // earlier must not be used afterwards.
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(m.size(), 0u);
    EXPECT_THROW(m.plane(0, 0), std::out_of_range);
}

// Counts the pages of a range that are in physical memory. The start is rounded down because
// mincore requires a page-aligned address, so partly covered pages at both ends count too.
std::size_t residentPages(const void* begin, std::size_t bytes)
{
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto first = reinterpret_cast<std::uintptr_t>(begin) & ~(page - 1);
    const auto last = reinterpret_cast<std::uintptr_t>(begin) + bytes;
    std::vector<unsigned char> flags((last - first + page - 1) / page);
    if (mincore(reinterpret_cast<void*>(first), last - first, flags.data()) != 0)
        return std::numeric_limits<std::size_t>::max();
    std::size_t resident = 0;
    // Bit 0 alone tells residency; the other bits are reserved.
    for (unsigned char f : flags)
        resident += f & 1;
    return resident;
}

// The largest memory, ten records of the 1 GHz board, must cost no physical
// page until it is written.
TEST(CaptureMemory, PagesStayUntouchedUntilWritten)
{
    CaptureMemory m;
    m.dimension(BoardClass::Ghz1, 9);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = m.size() / page;
    // With 4096-byte pages the 167936000 bytes are 41000 pages, so fewer than 410 may be resident
    // here.
    EXPECT_LT(residentPages(m.data(), m.size()), pages / 100);

    std::uint8_t* plane0 = m.plane(0, 0);
    // One write commits a whole page, so stepping by page size is enough.
    for (std::size_t i = 0; i < m.planeStride(); i += page)
        plane0[i] = 1;
    EXPECT_GE(residentPages(plane0, m.planeStride()), m.planeStride() / page);
}

}  // namespace
