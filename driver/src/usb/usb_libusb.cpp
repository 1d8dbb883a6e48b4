// The transport's backend over libusb-1.0. Device number i of either driver
// family is entry i of libusb's device list, taken afresh at number 0 of every
// pass. A vendor request becomes one vendor control transfer to the device
// (bRequest = request code, wValue = 0, wIndex = index); bulk data comes from
// the first bulk IN endpoint of interface 0, claimed at the first bulk read
// so that merely probing a device never takes it from its kernel driver.
//
// No transfer waits longer than kTransferTimeoutMs: a device that no longer
// answers costs one time-out, and the transport issues nothing more in that
// driver call. A bulk chunk that arrives in pieces must be complete within
// the same time; a healthy device sends 61,440 bytes in well under 100 ms
// even over a full-speed link.
#include "usb_transport.h"

#include <libusb.h>

#include <chrono>

namespace usb {
namespace {

// Vendor request to the device, host to device and device to host.
constexpr uint8_t kVendorOut = 0x40;
constexpr uint8_t kVendorIn = 0xC0;

class Libusb final : public Backend {
public:
    ~Libusb() override
    {
        close();
        if (list_)
            libusb_free_device_list(list_, 1);
        if (context_)
            libusb_exit(context_);
    }

    bool open(int, int index) override
    {
        if (!started())
            return false;
        if (index == 0 || !list_)
            refreshList();
        if (index >= count_)
            return false;
        close();
        return libusb_open(list_[index], &handle_) == 0;
    }

    bool ids(uint16_t &vendor, uint16_t &product) override
    {
        libusb_device_descriptor descriptor{};
        if (!handle_ || libusb_get_device_descriptor(libusb_get_device(handle_), &descriptor) != 0)
            return false;
        vendor = descriptor.idVendor;
        product = descriptor.idProduct;
        return true;
    }

    bool writeRegisters(uint8_t request, uint8_t index, const uint8_t *data,
                        uint8_t length) override
    {
        // libusb takes a non-const buffer for both directions; an OUT transfer
        // only reads it.
        return handle_ &&
            libusb_control_transfer(handle_, kVendorOut, request, 0, index,
                                    const_cast<uint8_t *>(data), length,
                                    kTransferTimeoutMs) == length;
    }

    bool readRegisters(uint8_t request, uint8_t index, uint8_t *data, uint8_t length) override
    {
        return handle_ &&
            libusb_control_transfer(handle_, kVendorIn, request, 0, index, data, length,
                                    kTransferTimeoutMs) == length;
    }

    bool bulkRead(uint8_t *data, uint32_t length) override
    {
        if (!claimBulkEndpoint())
            return false;
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline =
            Clock::now() + std::chrono::milliseconds(kTransferTimeoutMs);
        uint32_t done = 0;
        while (done < length) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                return false;
            int moved = 0;
            const int rc = libusb_bulk_transfer(handle_, endpoint_, data + done, int(length - done),
                                                &moved, unsigned(left.count()));
            if (moved <= 0 || (rc != 0 && rc != LIBUSB_ERROR_TIMEOUT))
                return false;
            done += uint32_t(moved);
        }
        return true;
    }

    void close() override
    {
        if (!handle_)
            return;
        if (claimed_)
            libusb_release_interface(handle_, 0);
        libusb_close(handle_);
        handle_ = nullptr;
        claimed_ = false;
    }

private:
    bool started()
    {
        if (!initTried_) {
            initTried_ = true;
            if (libusb_init(&context_) != 0)
                context_ = nullptr;
        }
        return context_ != nullptr;
    }

    void refreshList()
    {
        if (list_)
            libusb_free_device_list(list_, 1);
        list_ = nullptr;
        const ssize_t found = libusb_get_device_list(context_, &list_);
        count_ = found > 0 ? int(found) : 0;
    }

    bool claimBulkEndpoint()
    {
        if (!handle_)
            return false;
        if (claimed_)
            return endpoint_ != 0;
        libusb_set_auto_detach_kernel_driver(handle_, 1);
        if (libusb_claim_interface(handle_, 0) != 0)
            return false;
        claimed_ = true;
        endpoint_ = findBulkIn();
        return endpoint_ != 0;
    }

    uint8_t findBulkIn()
    {
        libusb_config_descriptor *config = nullptr;
        if (libusb_get_active_config_descriptor(libusb_get_device(handle_), &config) != 0)
            return 0;
        uint8_t address = 0;
        if (config->bNumInterfaces > 0 && config->interface[0].num_altsetting > 0) {
            const libusb_interface_descriptor &alt = config->interface[0].altsetting[0];
            for (int e = 0; e < alt.bNumEndpoints && !address; ++e) {
                const libusb_endpoint_descriptor &ep = alt.endpoint[e];
                if ((ep.bEndpointAddress & LIBUSB_ENDPOINT_IN) &&
                    (ep.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK)
                    address = ep.bEndpointAddress;
            }
        }
        libusb_free_config_descriptor(config);
        return address;
    }

    bool initTried_ = false;
    libusb_context *context_ = nullptr;
    libusb_device **list_ = nullptr;
    int count_ = 0;
    libusb_device_handle *handle_ = nullptr;
    bool claimed_ = false;
    uint8_t endpoint_ = 0;
};

} // namespace

Backend &LibusbBackend()
{
    static Libusb backend;
    return backend;
}

} // namespace usb
