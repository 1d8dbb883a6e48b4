#include "state/program_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Writes a marker through the indexed access and returns where it lands in the
// raw block a library is handed; the element's own address must agree.
template <typename Tab, typename... I>
std::ptrdiff_t rawPosition(Tab& t, I... i)
{
    t.fill(0);
    t(i...) = 1;
    const auto pos = std::find(t.data(), t.data() + t.size(), 1) - t.data();
    EXPECT_EQ(t.ptr(i...), t.data() + pos);
    EXPECT_EQ(Tab::offset(i...), static_cast<std::size_t>(pos));
    return pos;
}

TEST(Table, ElementsLieFirstIndexFastest)
{
    StateScope scope;
    ProgramState& s = scope.get();
    struct Case {
        const char* element;
        std::function<std::ptrdiff_t()> position;
        std::ptrdiff_t expected;
    };
    const std::vector<Case> cases = {
        // (row, view): the renderer for view 3 reads from byte 480 on.
        {"ChOrder(0, 3)", [&] { return rawPosition(s.ChOrder, 0, 3); }, 480},
        {"ChOrder(5, 3)", [&] { return rawPosition(s.ChOrder, 5, 3); }, 485},
        {"ChOrder(159, 9)", [&] { return rawPosition(s.ChOrder, 159, 9); }, 1599},
        // (view, row): views run fastest.
        {"TrackHeight(3, 0)", [&] { return rawPosition(s.TrackHeight, 3, 0); }, 3},
        {"TrackHeight(0, 1)", [&] { return rawPosition(s.TrackHeight, 0, 1); }, 10},
        {"ChDisplay(3, 5)", [&] { return rawPosition(s.ChDisplay, 3, 5); }, 53},
        {"StateCh(0, 1)", [&] { return rawPosition(s.StateCh, 0, 1); }, 32},
        {"Adjaddr(3, 2)", [&] { return rawPosition(s.Adjaddr, 3, 2); }, 105},
        {"TrigBytes2(70, 1)", [&] { return rawPosition(s.TrigBytes2, 70, 1); }, 141},
        {"UserWordBits(1, 0, 0)", [&] { return rawPosition(s.UserWordBits, 1, 0, 0); }, 1},
        {"UserWordBits(0, 1, 0)", [&] { return rawPosition(s.UserWordBits, 0, 1, 0); }, 24},
        {"UserWordBits(0, 0, 1)", [&] { return rawPosition(s.UserWordBits, 0, 0, 1); }, 6144},
        {"UserWordBits(23, 255, 3)", [&] { return rawPosition(s.UserWordBits, 23, 255, 3); }, 24575},
        {"StateVal(0, 1, 0)", [&] { return rawPosition(s.StateVal, 0, 1, 0); }, 4},
        {"StateVal(0, 0, 1)", [&] { return rawPosition(s.StateVal, 0, 0, 1); }, 120},
        {"StateVal(3, 29, 30)", [&] { return rawPosition(s.StateVal, 3, 29, 30); }, 3719},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.position(), c.expected) << c.element;
}

TEST(Table, EveryIndexIsChecked)
{
    Table<std::uint8_t, 23, 255, 3> t;  // the shape of UserWordBits
    const Table<std::uint8_t, 23, 255, 3>& ct = t;
    struct Index {
        long long a, b, c;
    };
    const std::vector<Index> bad = {{-1, 0, 0}, {24, 0, 0}, {0, -1, 0}, {0, 256, 0}, {0, 0, -1}, {0, 0, 4}};
    for (const Index& i : bad) {
        EXPECT_THROW(t(i.a, i.b, i.c), std::out_of_range) << i.a << "," << i.b << "," << i.c;
        EXPECT_THROW(ct(i.a, i.b, i.c), std::out_of_range);
        EXPECT_THROW(t.ptr(i.a, i.b, i.c), std::out_of_range);
    }
    EXPECT_NO_THROW(t(23, 255, 3));
    EXPECT_NO_THROW(t(0, 0, 0));

    // Index types of every width and sign: nothing wraps into range.
    Table<std::int32_t, 1100> laports;
    EXPECT_NO_THROW(laports(std::int16_t{1100}));
    EXPECT_THROW(laports(std::int8_t{-1}), std::out_of_range);
    EXPECT_THROW(laports(std::numeric_limits<std::size_t>::max()), std::out_of_range);
    EXPECT_THROW(laports(std::uint64_t{1} << 32), std::out_of_range);
    EXPECT_THROW(laports(1101), std::out_of_range);
    EXPECT_THROW(laports.extent(1), std::out_of_range);

    try {
        t(0, 256, 0);
        FAIL() << "no exception";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(std::string(e.what()), "Subscript out of range");
    }
}

// Leaves garbage where the next table is built, out of the optimiser's sight.
[[gnu::noinline]] void scribble(void* raw, std::size_t bytes)
{
    std::memset(raw, 0xA5, bytes);
}

// A table built over used memory, as a member or a local is (default
// initialisation, no zeroing by the caller), still starts at zero.
template <typename Tab>
bool startsAtZero()
{
    auto raw = std::make_unique<std::byte[]>(sizeof(Tab) + alignof(Tab));
    void* place = raw.get();
    std::size_t space = sizeof(Tab) + alignof(Tab);
    place = std::align(alignof(Tab), sizeof(Tab), place, space);
    scribble(place, sizeof(Tab));
    auto* t = new (place) Tab;
    const bool zero = std::all_of(t->data(), t->data() + t->size(),
                                  [](const typename Tab::value_type& v) { return v == typename Tab::value_type{}; });
    t->~Tab();
    return zero;
}

TEST(Table, StartsEmptyAndFills)
{
    EXPECT_TRUE((startsAtZero<Table<float, 20>>()));
    EXPECT_TRUE((startsAtZero<Table<form1*, 19>>()));
    EXPECT_TRUE((startsAtZero<Table<std::int32_t, 50, 9>>()));
    EXPECT_TRUE((startsAtZero<Table<QString, 7, 521>>()));

    Table<QString, 7, 521> texts;
    texts.fill(QStringLiteral("XX"));
    EXPECT_EQ(texts(7, 521), QStringLiteral("XX"));
    EXPECT_EQ(texts.size(), 8u * 522u);
    EXPECT_EQ(texts.extent(0), 8u);
    EXPECT_EQ(texts.extent(1), 522u);
}

}  // namespace
