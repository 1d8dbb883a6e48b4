#pragma once

// The capture memory CapBuf: byte table (0 To 1023, 0 To v, 0 To 15, 0 To MaxRec),
// the only table of the program sized at run time.
//
// v is 256, 512 or 1024 for board class 17, 18 or 19 and 128 for any other
// class. One sample plane CapBuf(.., .., p, r) holds 1024·(v + 1) bytes: byte s
// is sample s of channels 8p to 8p + 7 (bit = channel mod 8), so sample s of
// plane p of record r is element (s mod 1024, s div 1024, p, r). Sixteen planes
// per record are reserved; the driver writes at most eight. The driver and the
// rendering library receive the address of plane 0 of a record (or of one plane)
// and step from plane to plane by planeStride() bytes themselves.
//
// dimension() replaces the whole memory by one zeroed allocation (calloc), so
// the pages of up to 168 MB stay untouched until a capture or the demonstration
// pattern writes them; earlier captures are gone. Before the first dimension()
// the memory has no elements and every access throws.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>

// Board classes held in MemCode and MemCodeArr(0).
namespace BoardClass {
inline constexpr std::uint8_t None = 0;     // no board answered (demo mode until the model dialog)
inline constexpr std::uint8_t Older = 15;   // older printer-port board, short rate list
inline constexpr std::uint8_t Mhz250 = 17;  // 250 MHz, 256 K samples
inline constexpr std::uint8_t Mhz500 = 18;  // 500 MHz, 1 Mega samples
inline constexpr std::uint8_t Ghz1 = 19;    // 1 GHz, 4 Mega samples
}  // namespace BoardClass

// Thrown by CaptureMemory::dimension() when the system cannot give the memory;
// the text is what the user is shown.
class CaptureMemoryExhausted : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "Out of memory"; }
};

class CaptureMemory {
public:
    static constexpr std::size_t BlockBytes = 1024;  // extent of the first index
    static constexpr std::size_t PlanesPerRecord = 16;

    // Upper bound v of the block index for a board class.
    static constexpr std::size_t upperBlock(std::uint8_t memCode)
    {
        switch (memCode) {
        case BoardClass::Mhz250: return 256;
        case BoardClass::Mhz500: return 512;
        case BoardClass::Ghz1: return 1024;
        default: return 128;
        }
    }

    CaptureMemory() = default;
    CaptureMemory(const CaptureMemory&) = delete;
    CaptureMemory& operator=(const CaptureMemory&) = delete;

    // Dimensions the memory anew as (0 To 1023, 0 To v, 0 To 15, 0 To maxRec),
    // all bytes 0. The old memory is released first; when the new one cannot be
    // had the memory is left without elements and CaptureMemoryExhausted is
    // thrown. A negative maxRec throws std::out_of_range.
    void dimension(std::uint8_t memCode, std::int32_t maxRec);

    bool empty() const noexcept { return !bytes_; }
    std::size_t size() const noexcept { return records_ * recordStride(); }

    // Elements along index dim: 1024, v + 1, 16, MaxRec + 1 (all 0 while empty).
    std::size_t extent(std::size_t dim) const;

    std::size_t samplesPerPlane() const noexcept { return BlockBytes * blocks_; }
    std::size_t planeStride() const noexcept { return samplesPerPlane(); }
    std::size_t recordStride() const noexcept { return PlanesPerRecord * planeStride(); }

    // Element (s mod 1024, s div 1024, p, r), every index checked.
    std::uint8_t& operator()(std::int64_t a, std::int64_t b, std::int64_t p, std::int64_t r)
    {
        return bytes_[position(a, b, p, r)];
    }
    const std::uint8_t& operator()(std::int64_t a, std::int64_t b, std::int64_t p, std::int64_t r) const
    {
        return bytes_[position(a, b, p, r)];
    }

    // Sample 0 of plane p of record r, checked: what a library call receives.
    std::uint8_t* plane(std::int64_t p, std::int64_t r) { return bytes_.get() + position(0, 0, p, r); }
    const std::uint8_t* plane(std::int64_t p, std::int64_t r) const { return bytes_.get() + position(0, 0, p, r); }

    // Element 0, null while empty.
    std::uint8_t* data() noexcept { return bytes_.get(); }
    const std::uint8_t* data() const noexcept { return bytes_.get(); }

private:
    struct Release {
        void operator()(std::uint8_t* p) const noexcept { std::free(p); }
    };

    std::size_t position(std::int64_t a, std::int64_t b, std::int64_t p, std::int64_t r) const;

    std::unique_ptr<std::uint8_t[], Release> bytes_;
    std::size_t blocks_ = 0;   // v + 1
    std::size_t records_ = 0;  // MaxRec + 1
};
