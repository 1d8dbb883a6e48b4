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

/* ======================================================================== */
/* Oscilloscope component                                                   */
/* ======================================================================== */
/*
 * The library also drives a family of PC oscilloscopes (2, 4, 6 or 8 analog
 * channels, two per input slot, and 8 logic lines per slot) over USB or a
 * printer port, and draws their traces.  Nothing in the logic analyzer calls
 * it.  Three of its names (EndCapture, GetTrigStat, ForceTrigger) are also
 * names of la7090dll's older interface with other argument lists, so its
 * declarations are made only when OUT7090_SCOPE is defined before this header
 * is included, and such a translation unit must not include la7090dll.h.
 * Either library binds its own definitions (symbolic binding), so loading
 * both in one process with dlopen() is safe.
 *
 * Records.  Every driver call takes two records that the caller owns:
 *   config  ScopeConfig, OUT7090_SCOPE_CONFIG_WORDS 32-bit words
 *   state   ScopeState, OUT7090_SCOPE_STATE_BYTES bytes, zeroed before the
 *           first FindHardware; it keeps register shadows, calibration,
 *           correction tables, internal sample buffers and scratch space.
 * FindHardware must run first; it may run again.
 *
 * Elements the caller sets in `state`:
 *   82    1 = never calibrate
 *   157-164 channel map: channel i uses buffer place state[157 + i] and the
 *         per-channel settings at that index (FindHardware: 0..7; a value
 *         above 7 leaves the channel without buffer and settings)
 *   1001  1 = interleave: the two halves of a slot sample one channel
 *         alternately (twice the rate and depth)
 *   1006  test mode 2-5: GetTrigStat writes test patterns instead of polling
 *   1009  1 = calibrate at the next capture
 *   1011  1 = fixed count: the trigger position goes to the sample counter
 *         unchanged and the poll deadline is the start time
 * Elements the caller reads: 66 (0x55 once calibrated), 101 (equivalent-
 * time passes merged), 105 (1 when an equivalent-time record is complete),
 * 176 (model code), 1007 (where found: 1 port 0x378, 2 port 0x278, 3 port
 * 0x3BC, 4 USB), 1008 (link: 1 EPP, 2 bidirectional port, 3 USB 1.1, 4 USB
 * 2.0), 1024-5119 (16 correction tables of 256 bytes: slot j/4, half
 * (j/2)%2, ADC phase j%2), 5120-5375 (equivalent-time pass count of each
 * sub-position), 9216-9470 and 9472 (fine offsets and number of the trigger
 * crossings of the last read).  Words of `config`: 28-35 port addresses,
 * 36 poll deadline, 93-108 offset corrections, 110 and 111 where a pass and
 * the assembled equivalent-time record start in an internal buffer, 112
 * record length, 113-124 offset and level DAC words, 127-150 calibration
 * sums, 209-463 positions of the trigger crossings of the last read.
 *
 * Model codes (FindHardware): 27, 28, 34, 38, 42 two channels; 29, 35, 39,
 * 43 four channels; 30 six; 31 eight.  42 and 43 sample at twice the rate.
 *
 * Capacities.  Every buffer the component writes is bounded:
 *   - channel and logic buffers of capture/GetTrigStat/EndCapture, and the
 *     rows of Filter: OUT7090_SCOPE_BUFFER_BYTES each (or NULL: not used);
 *   - per-channel tables (volts, coupling, decade, vertical): 8 entries;
 *   - tables indexed by trigger source or stream (slope, read enables,
 *     display offsets): OUT7090_SCOPE_SOURCE_ENTRIES entries;
 *   - the Drawzoom/DrawXY work area: OUT7090_SCOPE_WORK_BYTES, the
 *     buffer2display buffer: OUT7090_SCOPE_DISPLAY_BYTES, the TestAd record:
 *     13 values.
 * A record length above OUT7090_SCOPE_MAX_SAMPLES counts as that maximum;
 * writes that would fall outside a buffer are dropped.
 *
 * Timing.  Waits and deadlines use a 32-bit millisecond tick compared
 * wrap-safely (out7090_set_tick replaces it); no call processes window
 * events.  Over USB, once a transfer of a call fails (the instrument is
 * gone or does not answer, la7090dll.h gives the time-out), the rest of the
 * call sends nothing and its reads fail (a status byte then reads 0x3F).
 */
#define OUT7090_SCOPE_CONFIG_WORDS 512
#define OUT7090_SCOPE_STATE_BYTES 7350272
#define OUT7090_SCOPE_BUFFER_BYTES 1048576
#define OUT7090_SCOPE_MAX_SAMPLES 524288
#define OUT7090_SCOPE_SOURCE_ENTRIES 40
#define OUT7090_SCOPE_WORK_BYTES 10000
#define OUT7090_SCOPE_DISPLAY_BYTES 24576

#if defined(OUT7090_SCOPE)

/*
 * FindHardware - bind the port routines, find the instrument (USB first,
 * then the printer ports 0x3BC, 0x378, 0x278) and identify its model.
 *   model     out: the model code when an instrument was found, else 0
 *   platform  2 = the NT family (still-image USB driver names, no port I/O);
 *             any other value = the 95/98/Me family
 * Result: the model code the identification rules produce, also without an
 * instrument (test the out byte).
 */
OUT7090_API uint8_t FindHardware(uint8_t *model, int32_t *config, uint8_t *state, int32_t platform);

/* FindPort - 1 when a printer port echoes 0x55 and 0xAA at `base`, else 0. */
OUT7090_API uint8_t FindPort(uint16_t base);

/*
 * PowerOn / PowerOff - set / clear the power line (printer-port control bit
 * 2) and wait 50 ms.  Over USB the control value is queued and reaches the
 * instrument with the next read.
 */
OUT7090_API void PowerOn(int32_t *config, uint8_t *state);
OUT7090_API void PowerOff(int32_t *config, uint8_t *state);

/*
 * The argument list of capture, GetTrigStat and EndCapture (channel c is
 * analog channel 0-7, slot c / 2, half c % 2):
 *   channel0-3   sample buffers of channels 0-3 (one byte per sample)
 *   logic0, 1    logic lines of slots 0 and 1 (8 lines per byte)
 *   length       record length n in samples
 *   counter_mode 6, 7, 8, 9 select sample-counter variants; others none
 *   model        model code
 *   volts        volts/div code per channel
 *   timebase     0-37: 0-35 in 1-2-5 steps from 4 ns per sample, 36 and 37
 *                special; 0-7 sample repetitively (equivalent time) into
 *                the internal buffers
 *   source       trigger source: 0-7 channel, 36 or 37 logic pattern; any
 *                other value triggers on nothing and finds no crossing
 *   slope        per source (indexed by `source`): 0 one edge, else the other
 *   level        channel trigger level 0-255, or the logic pattern of slot 0
 *   mask0        don't-care bits of slot 0's pattern (1 = ignore)
 *   pattern1..mask3  pattern and mask of slots 1, 2, 3
 *   dac0-3       level DAC settings of slots 0-3 (0-80 spans the DAC)
 *   coupling     per channel: 1 or 2 select a coupling, 0 neither
 *   decade       per channel, 0-3
 *   trigger_position  in samples
 *   vertical     per channel, 0-255
 *   deadline     0 or 1: no poll before the sample time has passed; 2 or
 *                more: poll at once
 *   read_enables element 2 * slot + half enables a channel, 36 + slot a
 *                slot's logic lines (1 = read)
 *   display_offsets  out: elements 0-7 and 36-39 receive the display start
 */
#define OUT7090_SCOPE_CAPTURE_PARAMETERS                                                         \
    uint8_t *channel0, uint8_t *channel1, uint8_t *channel2, uint8_t *channel3, uint8_t *logic0,    \
        uint8_t *logic1, int32_t length, uint8_t counter_mode, uint8_t model, int32_t *config,      \
        uint8_t *state, const uint8_t *volts, uint8_t timebase, uint8_t source,                     \
        const uint8_t *slope, uint8_t level, uint8_t mask0, uint8_t pattern1, uint8_t mask1,        \
        uint8_t pattern2, uint8_t mask2, uint8_t pattern3, uint8_t mask3, uint8_t dac0,             \
        uint8_t dac1, uint8_t dac2, uint8_t dac3, const uint8_t *coupling, const uint8_t *decade,  \
        int32_t trigger_position, const int32_t *vertical, uint8_t deadline,                        \
        const uint8_t *read_enables, int32_t *display_offsets

/*
 * capture - arm one acquisition: calibrate when due (first use, a changed
 * volts/div or timebase outside 0-7, a changed interleave flag, ten
 * minutes, or a request), program front end, DACs, trigger, timebase and
 * sample counter, arm, and set the poll deadline (config word 36).
 */
OUT7090_API void capture(OUT7090_SCOPE_CAPTURE_PARAMETERS);

/*
 * GetTrigStat - poll the capture:
 *   0  before the poll deadline (nothing is touched), or a test mode ran
 *   3  waiting for the trigger
 *   2  triggered, still filling
 *   6  complete (read it with EndCapture), or an equivalent-time record is
 *      finished and already copied into channel0-3 and logic0-1
 *   8  an equivalent-time pass was merged and the instrument re-armed
 */
OUT7090_API uint8_t GetTrigStat(OUT7090_SCOPE_CAPTURE_PARAMETERS);

/*
 * EndCapture - read the finished capture into the buffers (timebase 0-7:
 * the internal ones), correct every sample through the calibration tables,
 * smooth, locate the trigger and write the display offsets.  Does nothing
 * when GetTrigStat already delivered the record.
 */
OUT7090_API void EndCapture(OUT7090_SCOPE_CAPTURE_PARAMETERS);

/* ForceTrigger - trigger now (over USB: sent with the next poll). */
OUT7090_API void ForceTrigger(int32_t *config, uint8_t *state);

/*
 * TestAd - measure `count` samples row[offset..]: record[0] 255 - min,
 * [1] 255 - max, [2] 255 - mean, [3] peak-to-peak, [4] mean |x - reference|,
 * [12] (max + min) / 2; when the peak-to-peak exceeds 10 also [8] low and
 * [9] high phase at `threshold`, [10] period ([5] mean |x - reference| over
 * it, -1 without a period), [6] fall and [7] rise time between 10 % and
 * 90 % (-1 when the data ends first).  count <= 0 leaves the record as it is.
 */
OUT7090_API void TestAd(const uint8_t *row, int32_t offset, int16_t reference, uint8_t threshold,
                        int16_t *record, int32_t count);

/*
 * buffer2display - copy the 851 samples from *start + offset of rows a, b
 * (and c, d for the four-channel models 29, 35, 39, 43) into the display
 * buffer (rows of 1024: 0-3 channels, 8-15 the lines of logic1, 16-23 those
 * of logic2 for four channels; a logic entry is 0 for a high, 12 for a low).
 */
OUT7090_API void buffer2display(int32_t offset, uint8_t model, const uint8_t *a, const uint8_t *b,
                                const uint8_t *c, const uint8_t *d, const uint8_t *logic1,
                                const uint8_t *logic2, uint8_t *display, const int32_t *start);

/*
 * DrawXY - 512 points of an X-Y plot from the work rows of channels pair[0]
 * (x, mirrored) and pair[1] (y), each point set and joined to the previous
 * one; positions[c] (low 16 bits) centres channel c.  A channel above 3
 * draws nothing.
 */
OUT7090_API void DrawXY(const struct out7090_surface *surface, const uint8_t *pair,
                        const uint8_t *work, const int32_t *positions, uint32_t colour);

/*
 * Drawzoom - draw `width` columns of one channel at zoom index 0-12 (50, 20,
 * 10, 5, 2, 1 pixels per sample, then 2 to 200 samples per pixel).  The
 * samples start at samples + starts[0] (channels 0, 1), starts[1] (2) or
 * starts[2] (3), plus `offset`; starts[3] is the sub-sample shift in pixels.
 * The channel's row of the work area (2000 bytes at 2000 * channel, the
 * maxima at 8000) receives what is drawn.  `connect` joins neighbouring
 * columns.  A channel above 3 or a zoom above 12 draws nothing.
 */
OUT7090_API void Drawzoom(uint8_t channel, const struct out7090_surface *surface,
                          const uint8_t *samples, uint8_t *work, uint8_t zoom,
                          const int32_t *starts, int32_t offset, uint32_t colour, uint8_t connect,
                          int16_t width);

/* Grid - the dotted graticule of a screen `width` pixels wide. */
OUT7090_API void Grid(const struct out7090_surface *surface, uint32_t colour, int16_t width);

/*
 * Filter - 1-2-1 filter in place over positions 1..count of rows a and b
 * (and c, d for the four-channel models); position count + 1 is read.
 */
OUT7090_API void Filter(uint8_t *a, uint8_t *b, uint8_t *c, uint8_t *d, int32_t count,
                        uint8_t model);

/* linedraw - join the gaps of a dot trace of row[offset..offset + 851]. */
OUT7090_API void linedraw(const struct out7090_surface *surface, const uint8_t *row,
                          int32_t offset);

/* linedrawlogic - step trace of row[offset..offset + 851], moved down by y0. */
OUT7090_API void linedrawlogic(int32_t y0, const struct out7090_surface *surface,
                               const uint8_t *row, int32_t offset);

/* SetPixeltest - one dot per column of row[offset..offset + 850]. */
OUT7090_API void SetPixeltest(const struct out7090_surface *surface, const uint8_t *row,
                              int32_t offset, uint32_t colour);

/* ------------------------------------------------------------------------ */
/* Test hooks of the oscilloscope component (never called by the program)   */
/* ------------------------------------------------------------------------ */

/*
 * The USB device table, the same as la7090dll's (la7090dll.h documents the
 * vendor requests). The oscilloscope adds request 0x88 (write one control
 * byte) and 0x86 (read one status byte).
 */
#define LA7090_USB_FAMILY_BRIDGE 1
#define LA7090_USB_FAMILY_STILL_IMAGE 2
struct la7090_usb_backend {
    void *ctx;
    int (*open)(void *ctx, int kind, int index);
    int (*ids)(void *ctx, uint16_t *vendor, uint16_t *product);
    int (*write_registers)(void *ctx, uint8_t request, uint8_t index, const uint8_t *data,
                           uint8_t length);
    int (*read_registers)(void *ctx, uint8_t request, uint8_t index, uint8_t *data,
                          uint8_t length);
    int (*bulk_read)(void *ctx, uint8_t *data, uint32_t length);
    void (*close)(void *ctx);
};

/*
 * Routes the oscilloscope's USB traffic to `backend` (copied; ctx must stay
 * valid); NULL: back to libusb.  A device open on the previous backend is
 * closed.  la7090dll's traffic is not affected.
 */
OUT7090_API void out7090_set_usb_backend(const struct la7090_usb_backend *backend);

/*
 * A replacement for the processor's port input and output.  It receives
 * every port access; without it only the printer ports 0x3BC, 0x378 and
 * 0x278 and their seven following registers are ever addressed (on x86
 * Linux when the system permits it; others read 0xFF).
 */
struct out7090_port_io {
    void *ctx;
    uint8_t (*in)(void *ctx, uint16_t port);
    void (*out)(void *ctx, uint16_t port, uint8_t value);
};
OUT7090_API void out7090_set_port_io(const struct out7090_port_io *io);

/* A replacement for the millisecond tick (NULL: the system's). */
struct out7090_tick {
    void *ctx;
    uint32_t (*now)(void *ctx);
};
OUT7090_API void out7090_set_tick(const struct out7090_tick *tick);

#endif /* OUT7090_SCOPE */

#ifdef __cplusplus
}
#endif

#endif /* OUT7090_H */
