// The exported interface used by the main program, and the test hooks.
#include "la7090dll.h"

#include "board_search.h"
#include "capture_start.h"
#include "capture_status.h"
#include "port_io.h"
#include "readout.h"
#include "registers.h"
#include "usb_hook_backend.h"

#include <cstddef>

// Ties the timeout promised in the public header to the one the transport uses, so that changing
// only one of them stops the build.
static_assert(usb::kTransferTimeoutMs == LA7090_USB_TIMEOUT_MS);

extern "C" {

uint8_t FindBoard1(uint16_t port, int16_t *devpara, uint8_t *laports, int32_t, const uint8_t *,
                   int32_t, int32_t platform)
{
    // The result has two meanings: a board found over USB returns its type, while one on a printer
    // port returns a port number, 1 for 0x378, 2 for 0x278 and 3 for 0x3BC. The PortFound and
    // UsbBoard entries of laports tell the cases apart.
    return la7090::FindBoard1(port, devpara, laports, platform);
}

uint8_t QVD7050FINDING(int32_t port, int16_t *devpara, uint8_t *laports, int32_t platform)
{
    // Searches USB only and identifies the second unit, not the first.
    return la7090::QVD7050FINDING(la7090::PortArgument(port), devpara, laports, platform);
}

uint8_t FindBoard(int32_t port, int32_t, uint8_t *laports)
{
    // Returns 17 for board types 1 and 2 and 0 for the others, so a 0 does not mean that no board
    // answered. The type itself is stored in laports.
    return la7090::FindBoard(la7090::PortArgument(port), laports);
}

uint8_t StartCapture1(uint8_t *plane0, uint8_t *plane1, uint8_t *plane2, uint8_t *plane3,
                      int32_t a5, int32_t port, const int16_t *devpara, uint8_t *laports,
                      int32_t a9, uint8_t full, uint8_t a11, const uint8_t *a12, uint8_t a13,
                      const uint8_t *a14, const uint8_t *a15, int32_t pretrigger, uint8_t a17,
                      uint8_t clock_kind, uint8_t rate, uint8_t a20, int32_t a21,
                      const int32_t *reqlen, const uint8_t *trigbytes, uint8_t a24,
                      const int32_t *trigseq, uint8_t a26, uint8_t clock_edge, const uint8_t *a28,
                      uint8_t entering, uint16_t *thresholds, int32_t a31, const int32_t *trigmode,
                      const int32_t *trignumber, const int32_t *trigrate, const int32_t *trigif,
                      const int32_t *trigedge)
{
    // Packs the separate planes into the array form that StartCapture takes. The start does not
    // use them; samples are delivered by EndCapture.
    uint8_t *const planes[4] = {plane0, plane1, plane2, plane3};
    return StartCapture(a5, port, devpara, laports, a9, full, a11, a12, a13, a14, a15, pretrigger,
                        a17, clock_kind, rate, a20, a21, reqlen, planes, trigbytes, a24, trigseq,
                        a26, clock_edge, a28, entering, thresholds, a31, trigmode, trignumber,
                        trigrate, trigif, trigedge);
}

uint8_t StartCapture(int32_t, int32_t port, const int16_t *, uint8_t *laports, int32_t,
                     uint8_t full, uint8_t, const uint8_t *, uint8_t, const uint8_t *,
                     const uint8_t *, int32_t pretrigger, uint8_t, uint8_t clock_kind, uint8_t rate,
                     uint8_t, int32_t, const int32_t *, uint8_t *const *, const uint8_t *trigbytes,
                     uint8_t, const int32_t *trigseq, uint8_t, uint8_t clock_edge, const uint8_t *,
                     uint8_t, uint16_t *thresholds, int32_t, const int32_t *trigmode,
                     const int32_t *trignumber, const int32_t *trigrate, const int32_t *trigif,
                     const int32_t *trigedge)
{
    // The request is filled by position, so this list must follow the field order of StartRequest;
    // several neighbours share a type and a swap would still compile. Any nonzero value of full
    // selects the full memory.
    return la7090::StartCapture({la7090::PortArgument(port), laports, full != 0, pretrigger,
                                 clock_kind, rate, clock_edge, trigbytes, trigseq, thresholds,
                                 trigmode, trignumber, trigrate, trigif, trigedge});
}

uint8_t GetTrigStat1(int32_t port, const int16_t *devpara, uint8_t *laports)
{
    return GetTrigStat(port, devpara, laports);
}

uint8_t GetTrigStat(int32_t port, const int16_t *, uint8_t *laports)
{
    // Besides the phases 0, 4, 1 and 3 the caller can get LA7090_STATUS_NO_ANSWER, which leaves
    // the phase unchanged, so polling can go on.
    return la7090::GetTrigStat(la7090::PortArgument(port), laports);
}

void ForceTrigger1(int32_t port, const int16_t *devpara, uint8_t *laports)
{
    ForceTrigger(port, devpara, laports);
}

void ForceTrigger(int32_t port, const int16_t *, uint8_t *)
{
    // Unlike the status poll this does not load laports: it works on the register shadows the
    // driver already holds, so it depends on an earlier start.
    la7090::ForceTrigger(la7090::PortArgument(port));
}

int32_t EndCapture1(uint8_t *plane0, uint8_t *, uint8_t *, uint8_t *, int32_t a5, uint8_t a6,
                    int32_t port, const int16_t *devpara, uint8_t *laports, uint8_t a10,
                    const uint8_t *a11, int8_t results, int32_t a13, uint8_t a14, uint8_t rate,
                    int32_t a16, uint8_t a17, const int32_t *reqlen, const int32_t *trigseq,
                    const uint8_t *trigbytes, int32_t pretrigger, uint8_t a22, uint8_t a23,
                    uint8_t entering, int32_t *endout, uint8_t a26)
{
    // The record's planes are contiguous; a board type without a plane
    // layout gets no planes, so nothing is written.
    const uint32_t stride = la7090::PlaneStride(laports[la7090::lap::BoardType]);
    uint8_t *planes[la7090::kRecordPlanes];
    // Plane i begins i strides after plane0, and the other three plane arguments are ignored. The
    // product is formed in size_t so that it is not limited to 32 bits. A stride of 0 turns every
    // pointer into null.
    for (int i = 0; i < la7090::kRecordPlanes; ++i)
        planes[i] = stride ? plane0 + std::size_t(i) * stride : nullptr;
    return EndCapture(a5, a6, port, devpara, laports, a10, a11, results, a13, a14, rate, a16, a17,
                      reqlen, planes, trigseq, trigbytes, pretrigger, a22, a23, entering, endout,
                      a26);
}

int32_t EndCapture(int32_t, uint8_t, int32_t port, const int16_t *, uint8_t *laports, uint8_t,
                   const uint8_t *, int8_t results, int32_t, uint8_t, uint8_t rate, int32_t,
                   uint8_t, const int32_t *reqlen, uint8_t *const *planes, const int32_t *trigseq,
                   const uint8_t *trigbytes, int32_t pretrigger, uint8_t, uint8_t, uint8_t entering,
                   int32_t *endout, uint8_t)
{
    // Only the first requested length is used, and it is read without a null check, so reqlen must
    // point to at least one value. The entering flag counts only when it is exactly 1, whereas
    // full in StartCapture accepts any nonzero value.
    return la7090::EndCapture({la7090::PortArgument(port), laports, results, rate, reqlen[0],
                               planes, trigseq, trigbytes, pretrigger, entering == 1, endout});
}

void la7090_set_usb_backend(const la7090_usb_backend *backend)
{
    usb::UsbSetHooks(backend);
}

void la7090_set_port_io(const la7090_port_io *io)
{
    // Affects the printer-port half of the board search, which is tried only if port access is
    // available, so a hook has to be set before FindBoard1 is called.
    la7090::SetPortIo(io);
}

} // extern "C"
