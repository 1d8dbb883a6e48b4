/* The oscilloscope part of the public header is C as well. */
#define OUT7090_SCOPE 1
#include "out7090.h"

int out7090_scope_header_is_c(void) {
    uint8_t (*poll)(OUT7090_SCOPE_CAPTURE_PARAMETERS) = GetTrigStat;
    void (*set)(const struct la7090_usb_backend *) = out7090_set_usb_backend;
    return poll != 0 && set != 0;
}
