// la7090dll's USB backend table as its own header defines it, for the test
// that out7090's table has the same layout.
#include "la7090dll.h"

#include <cstddef>
#include <vector>

std::vector<size_t> DriverBackendLayout() {
    return {sizeof(la7090_usb_backend),
            offsetof(la7090_usb_backend, ctx),
            offsetof(la7090_usb_backend, open),
            offsetof(la7090_usb_backend, ids),
            offsetof(la7090_usb_backend, write_registers),
            offsetof(la7090_usb_backend, read_registers),
            offsetof(la7090_usb_backend, bulk_read),
            offsetof(la7090_usb_backend, close)};
}
