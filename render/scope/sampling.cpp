/*
 * Turns a model number, a timebase code and a sample count into block lengths, lead-ins and
 * equivalent-time settings. The functions are plain lookups that keep no state. Double-rate models
 * use the second row of each table, and codes above 7 lie outside the tables: they get no lead-in
 * and no equivalent-time row.
 */
#include "sampling.h"

namespace scope {
namespace {

// In each filled row factor times step is the same number: 80, or 200 at double rate, and 50 or
// 100 interleaved.
struct Row {
    int factor, step, passes;
};

// By timebase code 0-7; factor 0 = no row.
constexpr Row kRows[2][8] = {
    {{80, 1, 160}, {40, 2, 160}, {20, 4, 80}, {0, 0, 0}, {8, 10, 32}, {4, 20, 16}, {0, 0, 0}, {2, 40, 8}},
    {{200, 1, 250}, {100, 2, 250}, {50, 4, 200}, {0, 0, 0}, {20, 10, 80}, {10, 20, 40}, {0, 0, 0}, {5, 40, 20}},
};
// Interleaved: these replace codes 0, 1, 3, 4 and 6.
constexpr Row kInterleavedRows[2][8] = {
    {{50, 1, 200}, {25, 2, 100}, {0, 0, 0}, {10, 5, 40}, {5, 10, 20}, {0, 0, 0}, {2, 25, 8}, {0, 0, 0}},
    {{100, 1, 200}, {50, 2, 200}, {0, 0, 0}, {20, 5, 80}, {10, 10, 50}, {0, 0, 0}, {4, 25, 32}, {0, 0, 0}},
};
// Each entry is 40 times the factor of its row above, as in 80 * 40 = 3200.
constexpr int32_t kLeadIn[2][8] = {{3200, 1600, 800, 0, 320, 160, 0, 80},
                                   {8000, 4000, 2000, 0, 800, 400, 0, 200}};
constexpr int32_t kInterleavedLeadIn[2][8] = {{2000, 1000, 0, 400, 200, 0, 80, 0},
                                              {4000, 2000, 0, 800, 400, 0, 160, 0}};

} // namespace

int ChannelsOf(uint8_t model) {
    switch (model) {
    case 29: case 35: case 39: case 43: return 4;
    case 30: case 36: case 40: return 6;
    case 31: case 37: case 41: return 8;
    default: return 2;
    }
}

int MergedChannels(uint8_t model) {
    if (FourChannel(model))
        return 4;
    return model == 42 || model == 28 || model == 34 || model == 38 ? 2 : 0;
}

int32_t SampleBlock(uint8_t model, int32_t n, bool interleave) {
    int32_t b = 1024;
    if (n > 131072)
        b = 262144;
    else if (n > 8192)
        b = DoubleRate(model) ? 65536 : 131072;
    else if (n > 1024)
        b = 8192;
    return interleave ? 2 * b : b;
}

// Interleaving adds a second lead-in: code 0 at single rate gives 3200 + 2000 = 5200.
int32_t LeadIn(uint8_t model, uint8_t code, bool interleave) {
    if (code > 7)
        return 0;
    const int r = DoubleRate(model) ? 1 : 0;
    return kLeadIn[r][code] + (interleave ? kInterleavedLeadIn[r][code] : 0);
}

int32_t ReadBlock(uint8_t model, int32_t n) {
    if (n > 524288)
        return 1048576;
    if (n > 262144)
        return 524288;
    if (n > 131072)
        return 262144;
    if (n > 8192)
        return DoubleRate(model) ? 65536 : 131072;
    return n > 1024 ? 8192 : 1024;
}

EquivalentTime EquivalentTimeOf(uint8_t model, uint8_t code, bool interleave) {
    const int r = DoubleRate(model) ? 1 : 0;
    EquivalentTime et;
    et.steps = interleave ? (r ? 100 : 50) : (r ? 200 : 80);
    if (code > 7)
        return et;
    Row row = kRows[r][code];
    // Where the interleaved table has no row the plain one stays, so code 2 keeps factor 20 at
    // single rate.
    if (interleave && kInterleavedRows[r][code].factor)
        row = kInterleavedRows[r][code];
    if (row.factor) {
        et.factor = row.factor;
        et.step = row.step;
        et.passes = row.passes;
    }
    return et;
}

} // namespace scope
