#pragma once

// Fixed tables of the program's shared state.
//
// Every table has inclusive bounds that start at 0 and stores its first index
// fastest: element (a, b) of a table (0 To A, 0 To B) sits at a + (A + 1)·b,
// element (a, b, c) of (0 To A, 0 To B, 0 To C) at a + (A + 1)·(b + (B + 1)·c).
// The two libraries compute element positions themselves from the address they
// are handed, so this order, the element width and the column length are part
// of the interface with them.
//
//   Table<std::uint8_t, 1100> LAPorts;      // (0 To 1100): 1101 bytes
//   Table<std::uint8_t, 159, 9> ChOrder;    // (0 To 159, 0 To 9): row r of view v at r + 160·v
//
// Storage is one contiguous block, value-initialised (numbers 0, texts empty,
// window references null). Every element access checks every index and throws
// std::out_of_range("Subscript out of range") on a bad one; the event dispatch
// shows that as a message instead of ending the program.

#include <array>
#include <concepts>
#include <cstddef>
#include <stdexcept>
#include <utility>

[[noreturn]] inline void throwSubscriptOutOfRange()
{
    throw std::out_of_range("Subscript out of range");
}

template <typename T, std::size_t... Upper>
class Table {
    static_assert(sizeof...(Upper) > 0, "a table has at least one index");

public:
    using value_type = T;
    static constexpr std::size_t rank = sizeof...(Upper);
    static constexpr std::size_t count = ((Upper + 1) * ...);

    // Number of elements along index dim (upper bound + 1).
    static constexpr std::size_t extent(std::size_t dim)
    {
        if (dim >= rank)
            throwSubscriptOutOfRange();
        return extents[dim];
    }

    // Position of element (i...) from element 0, checked.
    template <std::integral... I>
        requires(sizeof...(I) == rank)
    static constexpr std::size_t offset(I... i)
    {
        const std::array<bool, rank> inRange{(!std::cmp_less(i, 0) && !std::cmp_greater(i, Upper))...};
        for (bool ok : inRange)
            if (!ok)
                throwSubscriptOutOfRange();
        const std::array<std::size_t, rank> index{static_cast<std::size_t>(i)...};
        std::size_t pos = 0;
        for (std::size_t d = rank; d-- > 0;)
            pos = pos * extents[d] + index[d];
        return pos;
    }

    template <std::integral... I>
        requires(sizeof...(I) == rank)
    T& operator()(I... i)
    {
        return elems_[offset(i...)];
    }

    template <std::integral... I>
        requires(sizeof...(I) == rank)
    const T& operator()(I... i) const
    {
        return elems_[offset(i...)];
    }

    // Address of element (i...), checked: what a library call receives when a
    // table is passed from one element (a column, a row of a view).
    template <std::integral... I>
        requires(sizeof...(I) == rank)
    T* ptr(I... i)
    {
        return elems_.data() + offset(i...);
    }

    template <std::integral... I>
        requires(sizeof...(I) == rank)
    const T* ptr(I... i) const
    {
        return elems_.data() + offset(i...);
    }

    // Address of element 0.
    T* data() noexcept { return elems_.data(); }
    const T* data() const noexcept { return elems_.data(); }

    static constexpr std::size_t size() noexcept { return count; }

    void fill(const T& value) { elems_.fill(value); }

private:
    static constexpr std::array<std::size_t, rank> extents{(Upper + 1)...};

    std::array<T, count> elems_{};
};
