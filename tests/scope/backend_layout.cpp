// la7090dll's USB backend table as its own header defines it.
#include "backend_layout.h"

#include "la7090dll.h"

std::vector<size_t> DriverBackendLayout() { return SCOPE_BACKEND_LAYOUT(la7090_usb_backend); }
