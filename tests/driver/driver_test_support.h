// Tables and calls of the main program, in the shape the driver receives them.
#pragma once

#include "la7090_sim.h"
#include "la7090dll.h"

#include <array>
#include <cstdint>
#include <ostream>
#include <vector>

namespace la7090test {

constexpr int kTableElements = 1101;
constexpr int kPatternColumns = 71;
constexpr int kCallerLevels = 523;
constexpr int32_t kNtFamily = 2;

// Byte offsets of LAPorts elements the tests look at.
enum LaPorts : int {
    BoardType = 20,
    TrigLevelOpt = 21,
    Board2Type = 22,
    Board2Present = 23,
    ChannelMode = 25,
    IfMode = 35,
    CtrlA = 40,
    CtrlB = 44,
    UsbBoard = 1007,
    PortFound = 1008,
};

// The tables that the driver calls share. A search fills them, and the start, status and readout
// calls get the same arrays, so one Board has to live through the whole call sequence of a test.
struct Board {
    std::array<int16_t, kTableElements> devpara{};
    std::array<uint8_t, kTableElements> laports{};

    // A search that finds a single unit has to overwrite this with 0, so the preset lets a test
    // tell a written 0 from an untouched element.
    Board() { laports[Board2Present] = 128; }

    uint8_t find(int32_t platform = kNtFamily)
    {
        return FindBoard1(0x3BC, devpara.data(), laports.data(), 0, nullptr, 0, platform);
    }
    uint8_t status(int32_t port = 0) { return GetTrigStat1(port, devpara.data(), laports.data()); }
    void force() { ForceTrigger1(0, devpara.data(), laports.data()); }
};

// TrigBytes2 and the level tables; every word starts as all "X".
struct Trigger {
    // The parentheses matter: braces would be read as a list of two elements, not as 523 rows of
    // 71 characters.
    std::vector<uint8_t> patterns = std::vector<uint8_t>(kCallerLevels * kPatternColumns, 'X');
    std::array<int32_t, kCallerLevels> seq{};
    std::array<int32_t, kCallerLevels> mode{};
    std::array<int32_t, kCallerLevels> number{};
    std::array<int32_t, kCallerLevels> rate{};
    std::array<int32_t, kCallerLevels> ifElse{};
    std::array<int32_t, kCallerLevels> edge{};

    Trigger()
    {
        number.fill(1);
        rate.fill(5);
    }
    // Columns run from right to left, with one column left free between groups of eight channels:
    // channel 0 lands in column 70, channel 7 in 63, channel 8 in 61 and channel 63 in 0. Column
    // 62 is skipped and stays 'X'. The channel has to be 0 to 63, or the index leaves the row of
    // this word.
    void set(int word, int channel, uint8_t c)
    {
        patterns[word * kPatternColumns + 70 - channel - channel / 8] = c;
    }
    // The stored number is one-based, so word 0 becomes 1 and the initial 0 still marks a level
    // that was given no word.
    void useWord(int level, int word) { seq[level] = word + 1; }
};

struct Start {
    uint8_t full = 0;
    int32_t pretrigger = 1000;
    uint8_t clockKind = 0;
    uint8_t rate = 5;
    uint8_t clockEdge = 0;
    std::array<uint16_t, 2> thresholds{76, 76};
};

// The settings are not const because the call takes the address of full and of the thresholds;
// full goes in twice, by value and by address.
inline uint8_t start(Board &board, const Trigger &t, Start &s, int32_t port = 0)
{
    const uint8_t zero = 0;
    const int32_t reqlen[4] = {};
    return StartCapture1(nullptr, nullptr, nullptr, nullptr, 0, port, board.devpara.data(),
                         board.laports.data(), 1, s.full, 0, &s.full, 4, &zero, &zero, s.pretrigger,
                         0, s.clockKind, s.rate, 0, 4, reqlen, t.patterns.data(), 0, t.seq.data(),
                         0, s.clockEdge, &zero, 0, s.thresholds.data(), 0, t.mode.data(),
                         t.number.data(), t.rate.data(), t.ifElse.data(), t.edge.data());
}

struct Readout {
    int32_t requested = 8192;
    int32_t pretrigger = 1000;
    uint8_t rate = 5;
    uint8_t entering = 1;
    int8_t results = 4;
};

inline int32_t endCapture(Board &board, uint8_t *plane0, const Trigger &t, const Readout &r,
                          int32_t *endout)
{
    const uint8_t groups[4] = {1, 1, 1, 1};
    const int32_t reqlen[4] = {r.requested, r.requested, r.requested, r.requested};
    return EndCapture1(plane0, nullptr, nullptr, nullptr, 0, 1, 0, board.devpara.data(),
                       board.laports.data(), 0, groups, r.results, 1, 0, r.rate, 4, 0, reqlen,
                       t.seq.data(), t.patterns.data(), r.pretrigger, 0, 0, r.entering, endout,
                       0);
}

// Plane stride of the capture memory by board type.
constexpr uint32_t strideOf(uint8_t boardType)
{
    // Each stride is a power of two plus 1024, for example 262144 + 1024 = 263168 for type 4. A
    // type without an entry gives 0.
    return boardType == 4 ? 263168u : boardType == 2 ? 525312u : boardType == 3 ? 1049600u : 0u;
}

namespace {
// Parameterised cases print as their name.
template <typename Case>
requires requires(const Case &c)
{
    c.name;
}
// GoogleTest finds this by argument-dependent lookup, which searches the unnamed namespace the
// case types are declared in. Moved out to la7090test it would no longer be found for them.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}
} // namespace

} // namespace la7090test
