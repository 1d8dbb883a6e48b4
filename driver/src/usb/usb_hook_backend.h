// The transport's device calls forwarded to a C table of hook functions.
// Both libraries' test hooks take the same table (struct la7090_usb_backend:
// ctx, open, ids, write_registers, read_registers, bulk_read, close); the
// table type is a parameter so this header needs neither library's header.
#pragma once

#include "usb_transport.h"

namespace usb {

template <class Hooks>
class HookBackend final : public Backend {
public:
    void set(const Hooks &hooks) { hooks_ = hooks; }

    bool open(int family, int index) override
    {
        return hooks_.open && hooks_.open(hooks_.ctx, family, index) == 1;
    }
    bool ids(uint16_t &vendor, uint16_t &product) override
    {
        return hooks_.ids && hooks_.ids(hooks_.ctx, &vendor, &product) == 1;
    }
    bool writeRegisters(uint8_t request, uint8_t index, const uint8_t *data,
                        uint8_t length) override
    {
        return hooks_.write_registers &&
            hooks_.write_registers(hooks_.ctx, request, index, data, length) == 1;
    }
    bool readRegisters(uint8_t request, uint8_t index, uint8_t *data, uint8_t length) override
    {
        return hooks_.read_registers &&
            hooks_.read_registers(hooks_.ctx, request, index, data, length) == 1;
    }
    bool bulkRead(uint8_t *data, uint32_t length) override
    {
        return hooks_.bulk_read && hooks_.bulk_read(hooks_.ctx, data, length) == 1;
    }
    void close() override
    {
        if (hooks_.close)
            hooks_.close(hooks_.ctx);
    }

private:
    Hooks hooks_{};
};

// Routes the transport to `hooks` (nullptr: back to libusb); a device open
// on the previous backend is closed first.
template <class Hooks>
void UsbSetHooks(const Hooks *hooks)
{
    static HookBackend<Hooks> hook;
    UsbSetBackend(nullptr);
    if (!hooks)
        return;
    hook.set(*hooks);
    UsbSetBackend(&hook);
}

} // namespace usb
