/*
 * Allocates the capture memory as one zeroed block and maps four subscripts to a byte offset in
 * it. dimension() sets the counts behind the bounds checks and strides, and pointers taken before
 * it are invalid afterwards.
 */
#include "state/capture_memory.h"

#include "state/table.h"

void CaptureMemory::dimension(std::uint8_t memCode, std::int32_t maxRec)
{
    if (maxRec < 0)
        throwSubscriptOutOfRange();
    // Release first: at the largest size the old and the new memory need not
    // exist side by side.
    bytes_.reset();
    // Zero counts make position() reject every index if the allocation below fails.
    blocks_ = 0;
    records_ = 0;

    const std::size_t blocks = upperBlock(memCode) + 1;
    // Widened before adding 1, so the largest maxRec cannot overflow.
    const std::size_t records = static_cast<std::size_t>(maxRec) + 1;
    // calloc hands out fresh zero pages without writing them.
    auto* bytes = static_cast<std::uint8_t*>(std::calloc(records, PlanesPerRecord * BlockBytes * blocks));
    if (!bytes)
        throw CaptureMemoryExhausted();
    bytes_.reset(bytes);
    blocks_ = blocks;
    records_ = records;
}

std::size_t CaptureMemory::extent(std::size_t dim) const
{
    switch (dim) {
    case 0: return empty() ? 0 : BlockBytes;
    case 1: return blocks_;
    case 2: return empty() ? 0 : PlanesPerRecord;
    case 3: return records_;
    default: throwSubscriptOutOfRange();
    }
}

std::size_t CaptureMemory::position(std::int64_t a, std::int64_t b, std::int64_t p, std::int64_t r) const
{
    const auto within = [](std::int64_t i, std::size_t extent) {
        return i >= 0 && static_cast<std::size_t>(i) < extent;
    };
    if (!within(a, BlockBytes) || !within(b, blocks_) || !within(p, PlanesPerRecord) || !within(r, records_))
        throwSubscriptOutOfRange();
    // For class 17 a plane has 263168 bytes, so (5, 2, 1, 0) lies at 5 + 2048 + 263168 = 265221.
    return static_cast<std::size_t>(a) + BlockBytes * static_cast<std::size_t>(b) +
           planeStride() * static_cast<std::size_t>(p) + recordStride() * static_cast<std::size_t>(r);
}
