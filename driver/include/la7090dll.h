/*
 * la7090dll.h - the acquisition driver library of the LA-7050/LA-7090 logic
 * analyzers.
 *
 * This is the only declaration of every function the library exports. The
 * main program binds each function at run time (dlopen/dlsym) and types the
 * pointer with decltype(&FunctionName), so the argument lists below are the
 * contract between the two.
 *
 * Conventions shared by every call:
 * - Tables cross by the address of their element 0 (or of the first element of
 *   one column); the library uses the address only during the call and never
 *   keeps, allocates or frees the caller's memory.
 *     laports  the 1101-byte board block LAPorts.
 *              0-31, 40, 44  the driver's register image; the capture calls load
 *                            it at their start and save it at their end
 *              0   shadow of device register 4 (data/select)
 *              2   shadow of the printer-port control register
 *              20  BoardType      type of board 1: 2, 3, 4 (USB boards), 5; 0 none
 *              21  TrigLevelOpt   0 = 512 trigger levels, 1 = 8, 2 = 2
 *              22  Board2Type     type of board 2, 0 none
 *              23  Board2Present  128 when a second board answered, else 0
 *              25  chmode         channel mode 0, 1, 2 (written by the caller)
 *              26  LvdsInput      1 = LVDS inputs (written by the caller)
 *              35  IfMode         0 EPP, 1 bidirectional port, 3 USB 1.1, 4 USB 2.0
 *              40  shadow of device register 3 (control A)
 *              44  shadow of device register 2 (control B)
 *              1007 UsbBoard      4 after a USB board was identified, else 0
 *              1008 PortFound     0 none, 1 EPP, 2 bidirectional, 3 USB 1.1, 4 USB 2.0
 *     devpara  the 1101-element 16-bit device record DevPara; element 1009
 *              (UsbDriverKind) is written by FindBoard1 and QVD7050FINDING.
 * - Arguments marked "not read" are accepted for the caller's argument list
 *   and ignored.
 * - An instrument that is unplugged or no longer answers (a USB transfer
 *   fails or times out) is reported by the capture calls: StartCapture1 0,
 *   GetTrigStat1 LA7090_STATUS_NO_ANSWER, EndCapture1 LA7090_READOUT_FAILED.
 *   Within one call, no transfer follows the first one that failed, so a dead
 *   instrument holds a call for at most one time-out (LA7090_USB_TIMEOUT_MS).
 *   Nothing else is reported beyond a zero board code; nothing is thrown.
 * - Everything runs synchronously on the caller's thread; the library is not
 *   thread-safe and serves one instrument at a time.
 *
 * USB requests. The instrument speaks vendor requests, each made of a request
 * code, a one-byte index and 0 to 64 data bytes:
 *   0x83 1 byte     select the register the next 0x84 read or bulk read addresses
 *   0x83 2-64 bytes register/value pairs, written in order (the write queue)
 *   0x84 1 byte in  read the selected register
 *   0x8E 1 byte in  link status: bit 3 set = full-speed (USB 1.1) link
 *   0x8C 1 byte     indexed one-byte write (index 0x10, value 4 after identification)
 *   0x82 8 bytes    announce a bulk read: bytes 0, 1, 3 zero, byte 2 a value
 *                   byte, bytes 4-7 the byte count (little endian) of the
 *                   bulk read that follows; bulk reads move at most 61,440 bytes
 * Over libusb a request becomes one vendor control transfer to the device:
 *   bmRequestType 0x40 (host to device) for writes, 0xC0 (device to host) for
 *   reads; bRequest = the request code; wValue = 0; wIndex = the index byte
 *   (the index last given to a 0x8C request: every request carries it);
 *   wLength = the number of data bytes; the data stage carries the bytes.
 * Bulk data comes from the first bulk IN endpoint of interface 0. Device
 * number i (0..126) of either driver family is entry i of libusb's device list.
 * A control request that gets no answer gives up after LA7090_USB_TIMEOUT_MS;
 * so does a bulk chunk that is not complete by then.
 */
#ifndef LA7090DLL_H
#define LA7090DLL_H

#include <stdint.h>

#if defined(LA7090DLL_BUILD)
#define LA7090_API __attribute__((visibility("default")))
#else
#define LA7090_API
#endif

/* How long one USB transfer waits for an instrument that does not answer. */
#define LA7090_USB_TIMEOUT_MS 1000

/*
 * GetTrigStat1's answer when the instrument did not answer the status read.
 * No instrument sends it (their statuses are 0, 1, 3 and 4); the capture is
 * lost, and a new one needs a new StartCapture1 (after a new FindBoard1 when
 * the instrument was unplugged).
 */
#define LA7090_STATUS_NO_ANSWER 0xFF

/* EndCapture1's result when a bulk read failed or came back short. */
#define LA7090_READOUT_FAILED (-1)

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------------ */
/* Board search                                                             */
/* ------------------------------------------------------------------------ */

/*
 * Finds and identifies an instrument; called once per start-up.
 *   port      port base handed to identification (the main program: 0x3BC)
 *   devpara   DevPara; element 1009 := platform
 *   laports   LAPorts; writes 20-23 and 35 (USB), 1007, 1008
 *   unused1, findpara, unused3  not read
 *   platform  0 Win32s, 1 Windows 95/98/Me, 2 NT family; 2 selects the
 *             still-image driver family for USB and skips the printer ports
 * Tries the 15 vendor/product pairs over USB (127 device numbers each); a
 * board of type 2, 3 or 4 is accepted. A device whose ids cannot be read, or
 * that does not answer identification, is no board (and a failed read never
 * shows a second unit in laports[23]). Otherwise, unless platform is 2 and
 * when port I/O is permitted, searches the printer ports. laports[20] and
 * [22] hold only what this search identified: 0 when it found no USB board.
 * Result: 2, 3 or 4 = USB board of that type (PortFound 3 or 4); on a printer
 * port 1 (0x378), 2 (0x278) or 3 (0x3BC) with PortFound 1 (EPP) or 2
 * (bidirectional); 0 = nothing found, after which every device access of the
 * library does nothing and status reads answer 1.
 */
LA7090_API uint8_t FindBoard1(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t unused1,
                              const uint8_t *findpara, int32_t unused3, int32_t platform);

/*
 * Older USB search: probes the same 15 pairs; on a match identifies the
 * second unit and returns its type (kept for the next call), else returns the
 * last result kept. Writes devpara[1009] := platform, laports[35] := 3,
 * laports[1007] := laports[1008] := 0 on a match.
 */
LA7090_API uint8_t QVD7050FINDING(int32_t port, int16_t *devpara, uint8_t *laports, int32_t platform);

/*
 * Older printer-port search with the routines already installed: powers the
 * port, identifies unit 0 and stores its type in laports[20] (21, 22 too).
 * unused: not read. Result: 17 when the board is of type 2, else 0.
 */
LA7090_API uint8_t FindBoard(int32_t port, int32_t unused, uint8_t *laports);

/* ------------------------------------------------------------------------ */
/* Capture                                                                  */
/* ------------------------------------------------------------------------ */

/*
 * Programs and arms one acquisition. Read arguments:
 *   port        6   port base (0 from the main program; ignored over USB)
 *   devpara     7   not read
 *   laports     8   board block (register image, chmode, LvdsInput, BoardType)
 *   full        10  0 = short read-out memory, nonzero = full memory
 *   pretrigger  16  pre-trigger count
 *   clock_kind  18  0 internal, 1 external rising, 2 external falling,
 *                   3 external with edge by clock_edge, 6 both edges,
 *                   8 LVDS clock; any other value = internal
 *   rate        19  rate index 0 (1 GHz) to 34 (1 Hz)
 *   trigbytes   23  TrigBytes2: rows of 71 pattern bytes, row w = word w;
 *                   channel c at column 70 - c - c / 8; 49 = "1", 48 = "0",
 *                   anything else don't care
 *   trigseq     25  512 levels: word number + 1 (1 to 512), anything else = no word
 *   clock_edge  27  1 = falling edge for clock kinds 0 and 3
 *   entering    29  not used by the programming
 *   thresholds  30  two threshold values; each above 160 is set to 160 here
 *   trigmode 32, trignumber 33, trigrate 34, trigif 35, trigedge 36:
 *                   512 values each: 0 event / nonzero delay, count, delay
 *                   unit, 1 = else go to level 0, 1 = exit / no match
 * Every other argument is not read (plane0-plane3 included). All register
 * writes of one start leave in one batch at its end. Result: 1 = armed; 0 =
 * the instrument did not answer (unplugged, or a transfer failed or timed
 * out), and nothing more was sent to it.
 */
LA7090_API uint8_t StartCapture1(uint8_t *plane0, uint8_t *plane1, uint8_t *plane2, uint8_t *plane3,
                                 int32_t a5, int32_t port, const int16_t *devpara, uint8_t *laports,
                                 int32_t a9, uint8_t full, uint8_t a11, const uint8_t *a12,
                                 uint8_t a13, const uint8_t *a14, const uint8_t *a15,
                                 int32_t pretrigger, uint8_t a17, uint8_t clock_kind, uint8_t rate,
                                 uint8_t a20, int32_t a21, const int32_t *reqlen,
                                 const uint8_t *trigbytes, uint8_t a24, const int32_t *trigseq,
                                 uint8_t a26, uint8_t clock_edge, const uint8_t *a28,
                                 uint8_t entering, uint16_t *thresholds, int32_t a31,
                                 const int32_t *trigmode, const int32_t *trignumber,
                                 const int32_t *trigrate, const int32_t *trigif,
                                 const int32_t *trigedge);

/*
 * The inner capture start: StartCapture1's arguments 5 to 22, then `planes`
 * (the address of its four plane addresses, not read), then its arguments 23
 * to 36. Result: as StartCapture1.
 */
LA7090_API uint8_t StartCapture(int32_t a5, int32_t port, const int16_t *devpara, uint8_t *laports,
                                int32_t a9, uint8_t full, uint8_t a11, const uint8_t *a12,
                                uint8_t a13, const uint8_t *a14, const uint8_t *a15,
                                int32_t pretrigger, uint8_t a17, uint8_t clock_kind, uint8_t rate,
                                uint8_t a20, int32_t a21, const int32_t *reqlen,
                                uint8_t *const *planes, const uint8_t *trigbytes, uint8_t a24,
                                const int32_t *trigseq, uint8_t a26, uint8_t clock_edge,
                                const uint8_t *a28, uint8_t entering, uint16_t *thresholds,
                                int32_t a31, const int32_t *trigmode, const int32_t *trignumber,
                                const int32_t *trigrate, const int32_t *trigif,
                                const int32_t *trigedge);

/*
 * Capture phase after a start:
 *   0 pre-trigger memory still filling, 4 waiting for the trigger,
 *   1 triggered and filling, 3 complete.
 * The first call that finds the pre-trigger memory full answers 4; the call
 * after it loads the trigger delay and releases the capture. Without a trigger
 * condition every call of the second phase forces the trigger. devpara is not
 * read. Without a device the answer is 4. LA7090_STATUS_NO_ANSWER: the found
 * instrument did not answer (unplugged, or a transfer failed or timed out).
 */
LA7090_API uint8_t GetTrigStat1(int32_t port, const int16_t *devpara, uint8_t *laports);
LA7090_API uint8_t GetTrigStat(int32_t port, const int16_t *devpara, uint8_t *laports);

/*
 * Forces the trigger. Over USB the register writes are queued and reach the
 * instrument with the next GetTrigStat1. Reads neither devpara nor laports.
 */
LA7090_API void ForceTrigger1(int32_t port, const int16_t *devpara, uint8_t *laports);
LA7090_API void ForceTrigger(int32_t port, const int16_t *devpara, uint8_t *laports);

/*
 * Reads the sample memory into one record of the capture memory and finds the
 * trigger. Read arguments:
 *   plane0      1   address of plane 0 of the record; the record's planes are
 *                   contiguous, each 263,168 (board type 4), 525,312 (type 2)
 *                   or 1,049,600 (type 3) bytes long
 *   port        7   port base
 *   devpara     8   not read
 *   laports     9   board block
 *   results     12  number of elements of endout to fill (<= 0: none)
 *   rate        15  rate index
 *   reqlen      18  requested length in element 0; above 69,000 the full depth
 *                   is read, else 8,192 samples per group
 *   trigseq     19, trigbytes 20: as for StartCapture1
 *   pretrigger  21  pre-trigger count
 *   entering    24  1 = the trigger enters its condition, else it leaves it
 *   endout      25  receives the first valid sample (9 to 159) of the record
 * Channel mode 0 fills planes 0-7 (board 2 from plane 4), mode 1 the groups
 * starting at planes 0, 2, 4, 6 (two planes each), mode 2 the groups starting
 * at planes 0 and 4 (four planes each). Nothing is written outside the planes
 * of the record; with a board type other than 2, 3, 4 no plane is written.
 * The whole memory is read before anything is stored.
 * Result: 0 = read; LA7090_READOUT_FAILED = a bulk read failed or came back
 * short (the instrument is gone or does not answer): neither the record nor
 * endout is touched, so the record keeps its previous capture.
 */
LA7090_API int32_t EndCapture1(uint8_t *plane0, uint8_t *plane1, uint8_t *plane2, uint8_t *plane3,
                               int32_t a5, uint8_t a6, int32_t port, const int16_t *devpara,
                               uint8_t *laports, uint8_t a10, const uint8_t *a11, int8_t results,
                               int32_t a13, uint8_t a14, uint8_t rate, int32_t a16, uint8_t a17,
                               const int32_t *reqlen, const int32_t *trigseq,
                               const uint8_t *trigbytes, int32_t pretrigger, uint8_t a22,
                               uint8_t a23, uint8_t entering, int32_t *endout, uint8_t a26);

/*
 * The inner read-out: EndCapture1's arguments 5 to 18, then `planes` (the
 * address of 15 plane addresses, plane i of the record or NULL; a group that
 * runs through several planes is written plane by plane through this list),
 * then EndCapture1's arguments 19 to 26. Result: as EndCapture1.
 */
LA7090_API int32_t EndCapture(int32_t a5, uint8_t a6, int32_t port, const int16_t *devpara,
                              uint8_t *laports, uint8_t a10, const uint8_t *a11, int8_t results,
                              int32_t a13, uint8_t a14, uint8_t rate, int32_t a16, uint8_t a17,
                              const int32_t *reqlen, uint8_t *const *planes,
                              const int32_t *trigseq, const uint8_t *trigbytes,
                              int32_t pretrigger, uint8_t a22, uint8_t a23, uint8_t entering,
                              int32_t *endout, uint8_t a26);

/* ------------------------------------------------------------------------ */
/* Power and the older interface                                            */
/* ------------------------------------------------------------------------ */

/*
 * Switches the instrument's power lines off: the printer-port control value
 * with bit 2 cleared, written 120 times to port + 2 (over USB queued as pairs
 * for register (port + 2) & 0xFF, sent with a later flush).
 */
LA7090_API void PowerOff1(int32_t port);

/* Power lines on (on = 1) or off, then a 300 ms wait. Result: 1. */
LA7090_API uint8_t LAPower(int32_t port, uint8_t on);

/* Does nothing. Result: 1. */
LA7090_API uint8_t SetupMemConfig(void);

/* table[index & 0xFF]. */
LA7090_API int32_t GetBufLenFull(const int32_t *table, int32_t index);

/* table[index & 0xFF] := value. */
LA7090_API void SetBufLenFull(int32_t *table, int32_t index, int32_t value);

/* table[index & 0xFF] - min(reserve, 50) - 1, or 0 when that is negative. */
LA7090_API int32_t GetBufLenDisp(int32_t index, const int32_t *table, int32_t reserve);

/*
 * Sample period in ns of a rate code: board types 0 and 4 from the rate table
 * (codes 0, 5 and above 34: 10), type 5: 10, any other type: 0.
 */
LA7090_API double GetRateNS(uint8_t board_type, uint8_t rate_code);

/*
 * Writes "LA7090" into model (at least 7 bytes) and "DLL ver 0.100000" into
 * version (at least 17 bytes), formatted independently of the locale.
 * Result: 0.1.
 */
LA7090_API double GetDLLVersion(char *model, char *version);

/*
 * Reads laports and writes it back unchanged; nothing reaches the device.
 * Only a5 (laports) is read; a6 rate index, a8 clock kind, a9 edge flag are
 * accepted for the caller's argument list.
 */
LA7090_API uint8_t SetClock(int32_t a1, int32_t a2, int32_t a3, int32_t a4, uint8_t *laports,
                            int32_t rate, int32_t a7, int32_t clock_kind, int32_t edge);

/*
 * Older port set-up.
 *   index  printer port index 0-2 into port_table; any other index stores no
 *          out_port
 *   type   4 = EPP, 1 or 128 = bidirectional port (then a USB board of pairs 2
 *          to 15 is preferred when one answers), any other = nothing
 *   out_type  receives type; out_port  receives port_table[index]
 */
LA7090_API void SetupIO(int16_t index, uint8_t type, int32_t *out_type, int16_t *out_port,
                        const int16_t *port_table);

/*
 * Echo test of the three printer-port data registers: bit 0 for 0x3BC, bit 1
 * for 0x378, bit 2 for 0x278 when 0xAA and 0x55 read back. Result 0 to 7.
 */
LA7090_API uint8_t prt_dect(void);

/* ------------------------------------------------------------------------ */
/* Test hooks (a stable C ABI; the main program never calls them)           */
/* ------------------------------------------------------------------------ */

/* Driver families passed to la7090_usb_backend.open. */
#define LA7090_USB_FAMILY_BRIDGE 1      /* the USB bridge vendor's driver */
#define LA7090_USB_FAMILY_STILL_IMAGE 2 /* the still-image driver (platform 2) */

/*
 * A replacement for the USB devices. `request`, `index`, `data` and `length`
 * are the fields of one vendor request (see the top of this file); the
 * library calls the functions only between a successful open and close.
 */
struct la7090_usb_backend {
    void *ctx;
    /* device `index` 0..126 of driver family `kind`; 1 = opened */
    int (*open)(void *ctx, int kind, int index);
    /* ids of the open device; 1 = ok, anything else = the device does not
       answer (whatever the function wrote into vendor and product) */
    int (*ids)(void *ctx, uint16_t *vendor, uint16_t *product);
    /* 1 = ok */
    int (*write_registers)(void *ctx, uint8_t request, uint8_t index, const uint8_t *data,
                           uint8_t length);
    /* 1 = ok */
    int (*read_registers)(void *ctx, uint8_t request, uint8_t index, uint8_t *data,
                          uint8_t length);
    /* 1 = exactly `length` bytes read; anything else, a short read too, is a
       failed read */
    int (*bulk_read)(void *ctx, uint8_t *data, uint32_t length);
    void (*close)(void *ctx);
};

/*
 * Routes all USB traffic to `backend` (copied; its ctx must stay valid).
 * NULL: back to libusb. A device open on the previous backend is closed.
 */
LA7090_API void la7090_set_usb_backend(const struct la7090_usb_backend *backend);

/* A replacement for the processor's port input and output. */
struct la7090_port_io {
    void *ctx;
    uint8_t (*in)(void *ctx, uint16_t port);
    void (*out)(void *ctx, uint16_t port, uint8_t value);
};

/*
 * Routes port I/O to `io` (copied). NULL: back to real port I/O, which is used
 * only on x86 Linux when the system permits it. Either way only the printer
 * ports 0x3BC, 0x378 and 0x278 and their four following registers are ever
 * addressed; other addresses are refused (reads give 0xFF).
 */
LA7090_API void la7090_set_port_io(const struct la7090_port_io *io);

#ifdef __cplusplus
}
#endif

#endif /* LA7090DLL_H */
