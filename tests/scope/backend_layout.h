// The size and member offsets of a USB backend table type, for comparing
// the two libraries' definitions (each in a translation unit of its own).
#pragma once

#include <cstddef>
#include <vector>

#define SCOPE_BACKEND_LAYOUT(T)                                                                    \
    std::vector<size_t> {                                                                          \
        sizeof(T), offsetof(T, ctx), offsetof(T, open), offsetof(T, ids),                          \
            offsetof(T, write_registers), offsetof(T, read_registers), offsetof(T, bulk_read),      \
            offsetof(T, close)                                                                     \
    }

// la7090dll's table, from its own header.
std::vector<size_t> DriverBackendLayout();
