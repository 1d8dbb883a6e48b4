/*
 * Tests that shared() follows the innermost StateScope and that hasTwoBoards() judges by two
 * LAPorts elements. Scopes nest like a stack: each gives shared() a fresh instance, and its end
 * brings back the previous one with its values kept.
 */
#include "state/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Compares with a value-initialised element, so it serves numbers and QString alike; an empty text
// counts as zero.
template <typename Tab>
bool allZero(const Tab& t)
{
    return std::all_of(t.data(), t.data() + t.size(),
                       [](const typename Tab::value_type& v) { return v == typename Tab::value_type{}; });
}

TEST(ProgramState, EachScopeWorksOnAFreshInstance)
{
    ProgramState* const program = &shared();
    EXPECT_EQ(&shared(), program);
    {
        StateScope outer;
        EXPECT_EQ(&shared(), &outer.get());
        EXPECT_NE(&shared(), program);
        // Changes a scalar, two tables and the capture memory, so that state leaking into the
        // inner scope would show.
        shared().MaxRec = 9;
        shared().LAPorts(LAPortsIndex::Board2Present) = Board2Answered;
        shared().TrigWord(20479) = QStringLiteral("XXXXXXXX");
        shared().CapBuf.dimension(BoardClass::Mhz250, 1);
        {
            StateScope inner;
            const ProgramState& s = shared();
            EXPECT_EQ(s.MaxRec, 0);
            EXPECT_TRUE(allZero(s.LAPorts));
            EXPECT_TRUE(allZero(s.TrigWord));
            EXPECT_TRUE(allZero(s.TimingWin));
            EXPECT_TRUE(allZero(s.ZoomFactor));
            EXPECT_TRUE(s.CapBuf.empty());
            EXPECT_TRUE(s.AppPath.isEmpty());
            EXPECT_EQ(s.Updating, 0);
            EXPECT_EQ(s.TimeUnit, 1.0);  // the one value with no start-up writer
        }
        EXPECT_EQ(&shared(), &outer.get());
        EXPECT_EQ(shared().MaxRec, 9);
        EXPECT_EQ(shared().TrigWord(20479), QStringLiteral("XXXXXXXX"));
        EXPECT_FALSE(shared().CapBuf.empty());
    }
    EXPECT_EQ(&shared(), program);
}

TEST(ProgramState, TwoBoardTest)
{
    struct Case {
        std::uint8_t present, type;
        bool two;
    };
    // With type 4, 127 in element 23 fails where 128 passes; at 128, types 4 and 2 pass while 0
    // fails.
    const std::vector<Case> cases = {
        {128, 4, true}, {128, 2, true}, {128, 0, false}, {0, 4, false}, {127, 4, false}, {255, 3, false},
    };
    StateScope scope;
    for (const Case& c : cases) {
        shared().LAPorts(23) = c.present;
        shared().LAPorts(22) = c.type;
        EXPECT_EQ(hasTwoBoards(shared()), c.two) << int(c.present) << "," << int(c.type);
    }
}

}  // namespace
