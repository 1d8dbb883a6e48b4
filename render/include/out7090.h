/*
 * out7090 - rendering and capture-data library of the O7090 logic analyzer.
 *
 * Stateless entry points that draw one row of a timing window, extract the
 * state list, read the channel levels at a cursor, search a record for a
 * 64-channel pattern and save or load the capture-data file (".qvd").
 *
 * Everything crosses as the address of element 0 of one of the main
 * program's tables (first index fastest) or as a plain number; the library
 * uses the addresses only during the call, allocates nothing for its caller
 * and keeps no state between calls.
 *
 * Capture memory: one record of CapBuf holds 16 sample planes, plane p
 * starting p * stride bytes after plane 0, stride = 1024 * 257, 513 or 1025
 * bytes for board class 17, 18 or 19 and 1024 * 129 for any other class.
 * Byte s of a plane is sample s of eight channels (bit = channel mod 8).
 * Channel mode 0 uses planes 0-7; mode 1 the groups starting in planes 0, 2,
 * 4, 6, each running on through two planes; mode 2 the groups starting in
 * planes 0 and 4, each running through four planes.  A sample index outside
 * the group it addresses is never read.
 *
 * The main program binds each function with dlsym() and types the pointer
 * with decltype(&name), so this header is the one declaration of each
 * signature.
 */
#ifndef OUT7090_H
#define OUT7090_H

#include <stdint.h>

#if defined(OUT7090_BUILDING_LIBRARY)
#define OUT7090_API __attribute__((visibility("default")))
#else
#define OUT7090_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The drawing surface of one timing window.  Lines and text use the pen,
 * font and text colour the caller selected on its surface; only single
 * pixels carry their own colour.
 */
struct out7090_surface {
    void *ctx;
    void (*move_to)(void *ctx, int32_t x, int32_t y);
    void (*line_to)(void *ctx, int32_t x, int32_t y);   /* GDI rule: the end pixel is not drawn; the current position moves */
    void (*set_pixel)(void *ctx, int32_t x, int32_t y, uint32_t colorref); /* 0x00BBGGRR */
    void (*text_out)(void *ctx, int32_t x, int32_t y, const char *text, int32_t length); /* y = top of the text cell */
};

/*
 * DrawLa - draw one display row of a timing view.
 *
 * A channel row (row code 30 + channel) is a two-level trace of bit `bit` of
 * `plane`: level 1 at y = top + H, level 0 at top + 3H, H = height code + 6.
 * Zoomed in (zoom 0-5: 50, 20, 10, 5, 2, 1 pixels per sample) each sample
 * takes Z columns; zoomed out (zoom 6-12: 2, 5, 10, 20, 50, 100, 200 samples
 * per pixel) a column whose Z + 1 samples change is a vertical line from
 * top + H to top + 3H + 1, any other column one pixel of `colour`.
 *
 * A bus row (row code 0-29 = group) is a pair of lines at top + H and
 * top + 3H that cross wherever the group value changes, running 150 columns
 * past `columns`; a segment wider than its label gets the value written at
 * y = top + 2H - 6 as HEX, DEC, ASC, BIN or through mnemonic table
 * USER0-USER3 (state_base 0-7).
 *
 *  surface            target of every drawing call
 *  plane              sample 0 of the plane holding the channel (channel rows)
 *  first_sample       sample shown at the row's left edge
 *  bit                bit of the channel in its plane, 0-7 (channel rows)
 *  zoom               zoom index 0-12 (a larger index draws as 12)
 *  adjaddr            the record's Adjaddr; element 3 = column offset in
 *                     pixels when zoomed in
 *  height_code        0-5
 *  colour             colour of single pixels, 0x00BBGGRR
 *  columns            columns to draw, at most 2850 (larger draws 2850)
 *  top                y of the row's top
 *  rate_code .. state_col_display, state_val, state_bits, plane1, plane2:
 *                     passed by the caller, not read
 *  user_word_bits     UserWordBits(0..23, 0..255, 0..3)
 *  state_base         StateBase(0..29)
 *  state_msb          StateMsb(0..29); above 31 counts as 31
 *  state_ch           StateCh(0..31, 0..29); a channel outside 0-63 reads 0
 *  row_code           the row's RowCode byte (ChOrder element)
 *  user_mnemonic_text UserMnemonicText, 8 bytes per code, table t code k at
 *                     (t * 256 + k) * 8
 *  plane0             sample 0 of plane 0 of the record (bus rows)
 *  board_class        MemCodeArr(0): plane stride
 *  la_ports           LAPorts(0): channel mode in element 25
 */
OUT7090_API void DrawLa(const struct out7090_surface *surface,
                        const uint8_t *plane,
                        int32_t first_sample,
                        uint8_t bit,
                        uint8_t zoom,
                        const int32_t *adjaddr,
                        int8_t height_code,
                        uint32_t colour,
                        int16_t columns,
                        int16_t top,
                        uint8_t rate_code,
                        const uint8_t *mem_code,
                        const int32_t *work_words,
                        const uint8_t *work_bytes,
                        const uint8_t *user_word_bits,
                        const int32_t *state_sym,
                        const int32_t *state_col_display,
                        const int32_t *state_base,
                        const int32_t *state_msb,
                        const int32_t *state_ch,
                        const uint8_t *state_val,
                        const uint8_t *state_bits,
                        const uint8_t *row_code,
                        const uint8_t *user_mnemonic_text,
                        const uint8_t *plane0,
                        const uint8_t *plane1,
                        const uint8_t *plane2,
                        const uint8_t *board_class,
                        const uint8_t *la_ports);

/*
 * statedraw - compute the state list: for the 30 sample positions
 * first_sample .. first_sample + 29 and each of the 30 groups the value,
 * its bits as characters and, for USER0-USER3 groups, the first matching
 * mnemonic code (1000 when none matches; other groups keep their element).
 * A position outside the record reads as 0, as does every position in a
 * channel mode other than 0-2.
 *
 *  state_val   out: StateVal(0..3, 0..29, 0..30), value least significant byte first
 *  state_bits  out: StateBits(0..31, 0..29, 0..30), "0"/"1" for bits 0..StateMsb
 *  state_sym   out: StateSym(0..29, 0..29)
 *  mem_code, work_words, work_bytes, state_col_display, plane1, plane2: not read
 */
OUT7090_API void statedraw(const uint8_t *mem_code,
                           int32_t first_sample,
                           const int32_t *work_words,
                           const uint8_t *work_bytes,
                           const uint8_t *user_word_bits,
                           int32_t *state_sym,
                           const int32_t *state_col_display,
                           const int32_t *state_base,
                           const int32_t *state_msb,
                           const int32_t *state_ch,
                           uint8_t *state_val,
                           uint8_t *state_bits,
                           const uint8_t *plane0,
                           const uint8_t *plane1,
                           const uint8_t *plane2,
                           const uint8_t *board_class,
                           const uint8_t *la_ports);

/*
 * GetVbarData - the level (0 or 1) of each of the first 70 display rows'
 * channels at one sample, into levels[0..69]: 0 on a group row (code below
 * 30), on a channel the channel mode does not capture, on a channel above
 * 63 and at a sample outside the record.  In a channel mode other than 0-2
 * the levels are left unchanged.  Returns 0.
 *
 *  row_codes  ChOrder(0, view): 70 codes are read
 *  plane1..3, spare: not read
 */
OUT7090_API int32_t GetVbarData(const uint8_t *row_codes,
                                const uint8_t *board_class,
                                const uint8_t *la_ports,
                                const uint8_t *plane0,
                                const uint8_t *plane1,
                                const uint8_t *plane2,
                                const uint8_t *plane3,
                                int32_t sample,
                                uint8_t *levels,
                                const uint8_t *spare);

/*
 * SearchVdata - find the next (direction 0) or previous (any other
 * direction) position whose 64 channels match a pattern, wrapping at the
 * record's ends.
 *
 * search_data[0..3] are the required 1-bits of D15-D0, D31-D16, D47-D32,
 * D63-D48, search_data[4..7] the don't-care bits of the same quarters.
 * Channels the channel mode or board count does not capture always match.
 * Position x compares sample *sample_offset + x; a position whose sample
 * lies outside the record never matches.
 *
 * The search starts after positions[start_element] and makes at most
 * length - 1 tests; forward it wraps from length - 2 to 0, backward from 0
 * to length - 1.  positions[3] receives the first matching position, or the
 * start position when nothing matches.  A start element outside 0-10 (the
 * caller's table has 11 elements) leaves the table untouched.
 *
 *  plane1..3: not read
 */
OUT7090_API void SearchVdata(const uint8_t *plane0,
                             const uint8_t *plane1,
                             const uint8_t *plane2,
                             const uint8_t *plane3,
                             const int32_t *search_data,
                             int8_t start_element,
                             uint8_t direction,
                             const int32_t *sample_offset,
                             int32_t *positions,
                             int32_t length,
                             const uint8_t *board_class,
                             const uint8_t *la_ports);

/*
 * vc_savedata - write the capture-data file: headerless blocks of `length`
 * bytes, block k at offset k * length, each the first `length` samples of
 * one channel group:
 *   channel mode 0: planes 0, 1, 2, 3 (and 4, 5, 6, 7 with two boards)
 *   channel mode 1: planes 0, 2 (and 4, 6)
 *   channel mode 2: plane 0 (and 4)
 * `two_boards` counts only when it is exactly 1.  The file is created or
 * truncated; in any other channel mode it stays empty.  A length above the
 * group's size is cut to it.  A file that cannot be created is not written;
 * nothing is reported.
 *
 *  path  zero-terminated file name, passed to the system as its bytes
 */
OUT7090_API void vc_savedata(const uint8_t *plane0,
                             int32_t length,
                             const char *path,
                             const uint8_t *board_class,
                             const uint8_t *la_ports,
                             int32_t two_boards);

/*
 * vc_loaddata - read block `block` (offset block * length, `length` bytes)
 * of a capture-data file into `destination`.  The file is opened read-only.
 * A file that cannot be opened, or a negative block, leaves the destination
 * unchanged; a short file stores the bytes it has.
 */
OUT7090_API void vc_loaddata(uint8_t *destination,
                             int32_t length,
                             const char *path,
                             int32_t block);

#ifdef __cplusplus
}
#endif

#endif /* OUT7090_H */
