// Shared test fixtures for out7090: a capture record laid out like one record
// of the program's CapBuf (16 planes, guard pages on both sides so a read
// outside the record faults), the program's group and mnemonic tables, and
// a surface that records every drawing call.
#pragma once

#include "out7090.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace fixture {

inline int64_t stride_of(uint8_t board_class) {
    const int64_t blocks = board_class == 17 ? 257 : board_class == 18 ? 513 : board_class == 19 ? 1025 : 129;
    return blocks * 1024;
}

// Plane that holds byte k of the 64-bit channel word (channels 8k-8k+7) in
// each channel mode, -1 where the mode has no such channels.
inline int word_plane(int mode, int k) {
    static constexpr int kPlanes[3][8] = {
        {0, 1, 2, 3, 4, 5, 6, 7}, {0, 2, -1, -1, 4, 6, -1, -1}, {0, -1, -1, -1, 4, -1, -1, -1}};
    return mode >= 0 && mode <= 2 ? kPlanes[mode][k] : -1;
}

class CaptureRecord {
public:
    static constexpr int kPlanes = 16;

    explicit CaptureRecord(uint8_t board_class = 17, int mode = 0, bool two_boards = true)
        : board_class_(board_class), stride_(stride_of(board_class)) {
        page_ = size_t(sysconf(_SC_PAGESIZE));
        size_ = size_t(stride_) * kPlanes;
        map_size_ = size_ + 2 * page_;
        void *m = mmap(nullptr, map_size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED)
            throw std::runtime_error("mmap");
        map_ = static_cast<uint8_t *>(m);
        if (mprotect(map_ + page_, size_, PROT_READ | PROT_WRITE) != 0)
            throw std::runtime_error("mprotect");
        la_ports.fill(0);
        set_mode(mode);
        set_two_boards(two_boards);
    }
    ~CaptureRecord() { munmap(map_, map_size_); }
    CaptureRecord(const CaptureRecord &) = delete;
    CaptureRecord &operator=(const CaptureRecord &) = delete;

    void set_mode(int mode) { la_ports[25] = uint8_t(mode); }
    void set_two_boards(bool two) {
        la_ports[22] = two ? 4 : 0;
        la_ports[23] = 128;
    }
    int mode() const { return la_ports[25]; }

    uint8_t *plane(int p) { return map_ + page_ + p * stride_; }
    const uint8_t *plane0() { return plane(0); }
    const uint8_t *board_class() const { return &board_class_; }
    int64_t stride() const { return stride_; }
    // Samples of one channel group in the current channel mode.
    int64_t group_samples() const { return mode() <= 2 ? stride_ << mode() : stride_; }

    // Writes the channel word (channels 0-63) of one sample into the planes
    // the channel mode uses.
    void set_words(int64_t sample, uint64_t words) {
        for (int k = 0; k < 8; ++k)
            if (const int p = word_plane(mode(), k); p >= 0)
                plane(p)[sample] = uint8_t(words >> (8 * k));
    }
    void set_words(int64_t from, int64_t to, uint64_t words) {
        for (int64_t s = from; s < to; ++s)
            set_words(s, words);
    }

    std::array<uint8_t, 1101> la_ports{};

private:
    uint8_t board_class_;
    int64_t stride_;
    size_t page_ = 0, size_ = 0, map_size_ = 0;
    uint8_t *map_ = nullptr;
};

// GroupTable and UserTable as the program holds them (first index fastest).
struct Tables {
    std::array<int32_t, 30> state_base{};
    std::array<int32_t, 30> state_msb{};
    std::array<int32_t, 32 * 30> state_ch{};
    std::vector<uint8_t> user_word_bits = std::vector<uint8_t>(24 * 256 * 4, 255);
    std::vector<uint8_t> mnemonic_text = std::vector<uint8_t>(8193, ' ');
    std::vector<uint8_t> state_val = std::vector<uint8_t>(4 * 30 * 31, 0xEE);
    std::vector<uint8_t> state_bits = std::vector<uint8_t>(32 * 30 * 31, '?');
    std::vector<int32_t> state_sym = std::vector<int32_t>(30 * 30, 777);

    Tables() {
        for (int g = 0; g < 30; ++g)
            group(g, 0, 31);
    }

    // Group g with format `base`, bits 0..msb on channels first, first+1, ...
    void group(int g, int32_t base, int32_t msb, int32_t first_channel = 0) {
        state_base[g] = base;
        state_msb[g] = msb;
        for (int b = 0; b < 32; ++b)
            state_ch[b + 32 * g] = first_channel + b;
    }
    void channels(int g, std::initializer_list<int32_t> bit0_first) {
        int b = 0;
        for (int32_t c : bit0_first)
            state_ch[b++ + 32 * g] = c;
    }
    // Code k of mnemonic table t: pattern as text, bit 0 last ("x" don't
    // care, "0", "1", "?" an unset position), and its 8-byte text.
    void mnemonic(int t, int k, const std::string &pattern, const std::string &text) {
        const size_t n = pattern.size();
        for (int l = 0; l < 24; ++l) {
            const char c = l < int(n) ? pattern[n - 1 - l] : 'x';
            user_word_bits[l + 24 * (k + 256 * t)] = c == '0' ? 48 : c == '1' ? 49 : c == 'x' ? 0 : 255;
        }
        std::string field = text;
        field.resize(8, ' ');
        std::memcpy(&mnemonic_text[(t * 256 + k) * 8], field.data(), 8);
    }

    uint32_t value(int g, int i) const {
        const uint8_t *v = &state_val[4 * (g + 30 * i)];
        return v[0] | v[1] << 8 | v[2] << 16 | uint32_t(v[3]) << 24;
    }
    std::string bits(int g, int i) const {   // most significant first
        std::string s;
        for (int b = state_msb[g]; b >= 0; --b)
            s += char(state_bits[b + 32 * (g + 30 * i)]);
        return s;
    }
    int32_t sym(int g, int i) const { return state_sym[g + 30 * i]; }
};

// Records each call as text: "pixel x,y #colour", "move x,y", "line x,y",
// "text x,y <text>".
class RecordingSurface {
public:
    std::vector<std::string> calls;

    out7090_surface surface() {
        return {this, &move_to, &line_to, &set_pixel, &text_out};
    }

    std::vector<std::string> texts() const {
        std::vector<std::string> t;
        for (const auto &c : calls)
            if (c.rfind("text ", 0) == 0)
                t.push_back(c);
        return t;
    }

private:
    static RecordingSurface &self(void *ctx) { return *static_cast<RecordingSurface *>(ctx); }
    static std::string xy(int32_t x, int32_t y) { return std::to_string(x) + "," + std::to_string(y); }
    static void move_to(void *ctx, int32_t x, int32_t y) { self(ctx).calls.push_back("move " + xy(x, y)); }
    static void line_to(void *ctx, int32_t x, int32_t y) { self(ctx).calls.push_back("line " + xy(x, y)); }
    static void set_pixel(void *ctx, int32_t x, int32_t y, uint32_t colour) {
        char c[16];
        std::snprintf(c, sizeof c, " #%06X", colour);
        self(ctx).calls.push_back("pixel " + xy(x, y) + c);
    }
    static void text_out(void *ctx, int32_t x, int32_t y, const char *text, int32_t length) {
        self(ctx).calls.push_back("text " + xy(x, y) + " " + std::string(text, size_t(length)));
    }
};

} // namespace fixture
