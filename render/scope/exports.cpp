// The oscilloscope component's exported functions and test hooks.
#include "out7090.h"

#include "capture_start.h"
#include "detection.h"
#include "display.h"
#include "status.h"
#include "usb_hook_backend.h"

// Every export that reaches the instrument is one transport call: after the
// first transfer that fails, the call issues no more, so an instrument that
// stops answering holds it for one transfer time-out at most.

namespace {

// Regroups the flat argument list of the exports into the record the capture code reads. Patterns
// and masks arrive alternating but are stored as two arrays with matching indexes, level standing
// as pattern 0, so pattern2 and mask2 both sit at index 2 and can be compared as a pair.
scope::CaptureArgs Pack(uint8_t *channel0, uint8_t *channel1, uint8_t *channel2, uint8_t *channel3,
                        uint8_t *logic0, uint8_t *logic1, int32_t length, uint8_t counter_mode,
                        uint8_t model, int32_t *config, uint8_t *state, const uint8_t *volts,
                        uint8_t timebase, uint8_t source, const uint8_t *slope, uint8_t level,
                        uint8_t mask0, uint8_t pattern1, uint8_t mask1, uint8_t pattern2,
                        uint8_t mask2, uint8_t pattern3, uint8_t mask3, uint8_t dac0, uint8_t dac1,
                        uint8_t dac2, uint8_t dac3, const uint8_t *coupling, const uint8_t *decade,
                        int32_t trigger_position, const int32_t *vertical, uint8_t deadline,
                        const uint8_t *read_enables, int32_t *display_offsets) {
    // The initialisers are matched by position, not by name. Several neighbours share a type, so
    // swapping two of them would still compile and put values in the wrong fields.
    return {{channel0, channel1, channel2, channel3},
            {logic0, logic1},
            length,
            counter_mode,
            model,
            config,
            state,
            volts,
            timebase,
            source,
            slope,
            {level, pattern1, pattern2, pattern3},
            {mask0, mask1, mask2, mask3},
            {dac0, dac1, dac2, dac3},
            coupling,
            decade,
            trigger_position,
            vertical,
            deadline,
            read_enables,
            display_offsets};
}

// The names expand where the macro is used, so it works only in a function whose parameters bear
// exactly these names, as in the three exports declared with OUT7090_SCOPE_CAPTURE_PARAMETERS.
#define OUT7090_SCOPE_CAPTURE_ARGUMENTS                                                            \
    Pack(channel0, channel1, channel2, channel3, logic0, logic1, length, counter_mode, model,       \
         config, state, volts, timebase, source, slope, level, mask0, pattern1, mask1, pattern2,    \
         mask2, pattern3, mask3, dac0, dac1, dac2, dac3, coupling, decade, trigger_position,        \
         vertical, deadline, read_enables, display_offsets)

} // namespace

extern "C" {

uint8_t FindHardware(uint8_t *model, int32_t *config, uint8_t *state, int32_t platform) {
    // Being a named object, the call lasts until the function returns; an unnamed temporary would
    // end at once. It is declared ahead of sc and so is destroyed after it. The exports below that
    // build a Scope keep the same order.
    const usb::Call call;
    scope::Scope sc(config, state);
    return scope::FindHardware(model, sc, platform);
}

uint8_t FindPort(uint16_t base) {
    const usb::Call call;
    return scope::FindPort(base);
}

void PowerOn(int32_t *config, uint8_t *state) {
    const usb::Call call;
    // sc is gone when the function returns, so settings carry over to the next export through the
    // caller's config and state arrays.
    scope::Scope sc(config, state);
    scope::PowerOn(sc);
}

void PowerOff(int32_t *config, uint8_t *state) {
    const usb::Call call;
    scope::Scope sc(config, state);
    scope::PowerOff(sc);
}

void capture(OUT7090_SCOPE_CAPTURE_PARAMETERS) {
    const usb::Call call;
    const scope::CaptureArgs a = OUT7090_SCOPE_CAPTURE_ARGUMENTS;
    scope::Scope sc(config, state);
    // The length goes in twice, inside the packed record and on its own; here both are the same
    // number.
    scope::StartAcquisition(a, sc, length);
}

// Builds no Scope of its own; config and state reach the callee inside the packed record, as in
// EndCapture.
uint8_t GetTrigStat(OUT7090_SCOPE_CAPTURE_PARAMETERS) {
    const usb::Call call;
    return scope::GetTrigStat(OUT7090_SCOPE_CAPTURE_ARGUMENTS);
}

void EndCapture(OUT7090_SCOPE_CAPTURE_PARAMETERS) {
    const usb::Call call;
    scope::EndCapture(OUT7090_SCOPE_CAPTURE_ARGUMENTS);
}

void ForceTrigger(int32_t *config, uint8_t *state) {
    const usb::Call call;
    scope::Scope sc(config, state);
    scope::ForceTrigger(sc);
}

void TestAd(const uint8_t *row, int32_t offset, int16_t reference, uint8_t threshold, int16_t *record,
            int32_t count) {
    // The scope:: prefix is needed: without it the name would resolve to this exported function,
    // which would then call itself without end. The same holds for the drawing exports below.
    scope::TestAd(row, offset, reference, threshold, record, count);
}

void buffer2display(int32_t offset, uint8_t model, const uint8_t *a, const uint8_t *b, const uint8_t *c,
                    const uint8_t *d, const uint8_t *logic1, const uint8_t *logic2, uint8_t *display,
                    const int32_t *start) {
    scope::buffer2display(offset, model, a, b, c, d, logic1, logic2, display, start);
}

void DrawXY(const out7090_surface *surface, const uint8_t *pair, const uint8_t *work,
            const int32_t *positions, uint32_t colour) {
    scope::DrawXY(surface, pair, work, positions, colour);
}

void Drawzoom(uint8_t channel, const out7090_surface *surface, const uint8_t *samples, uint8_t *work,
              uint8_t zoom, const int32_t *starts, int32_t offset, uint32_t colour, uint8_t connect,
              int16_t width) {
    scope::Drawzoom(channel, surface, samples, work, zoom, starts, offset, colour, connect, width);
}

void Grid(const out7090_surface *surface, uint32_t colour, int16_t width) {
    scope::Grid(surface, colour, width);
}

void Filter(uint8_t *a, uint8_t *b, uint8_t *c, uint8_t *d, int32_t count, uint8_t model) {
    scope::Filter(a, b, c, d, count, model);
}

void linedraw(const out7090_surface *surface, const uint8_t *row, int32_t offset) {
    scope::linedraw(surface, row, offset);
}

void linedrawlogic(int32_t y0, const out7090_surface *surface, const uint8_t *row, int32_t offset) {
    scope::linedrawlogic(y0, surface, row, offset);
}

void SetPixeltest(const out7090_surface *surface, const uint8_t *row, int32_t offset, uint32_t colour) {
    scope::SetPixeltest(surface, row, offset, colour);
}

// The setters open no usb::Call; each hands the caller's pointer on unchanged.
void out7090_set_usb_backend(const la7090_usb_backend *backend) { usb::UsbSetHooks(backend); }

void out7090_set_port_io(const out7090_port_io *io) { scope::SetPortIo(io); }

void out7090_set_tick(const out7090_tick *tick) { scope::SetTick(tick); }

} // extern "C"
