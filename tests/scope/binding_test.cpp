// Both libraries in one process: each binds its own EndCapture, GetTrigStat
// and ForceTrigger, and the two USB backend tables are the same.
#include "backend_layout.h"
#include "scope_fixture.h"

#include <dlfcn.h>

namespace {

TEST(ScopeBinding, UsbBackendTableMatchesTheDriversTable) {
    EXPECT_EQ((SCOPE_BACKEND_LAYOUT(la7090_usb_backend)), DriverBackendLayout());
}

// This test program links out7090, so out7090's functions are in the global
// scope; the driver loaded beside it must still reach its own GetTrigStat
// from GetTrigStat1 (and so on), not out7090's of the same name.
TEST(ScopeBinding, DriverLoadedBesideTheOscilloscopeCallsItsOwnFunctions) {
    void *driver = dlopen(LA7090DLL_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(driver, nullptr) << dlerror();
    for (const char *name : {"GetTrigStat", "EndCapture", "ForceTrigger"}) {
        void *theirs = dlsym(driver, name);
        ASSERT_NE(theirs, nullptr) << name;
        EXPECT_NE(theirs, dlsym(RTLD_DEFAULT, name)) << name;
    }
    using Poll = uint8_t (*)(int32_t, const int16_t *, uint8_t *);
    using Force = void (*)(int32_t, const int16_t *, uint8_t *);
    const auto poll = reinterpret_cast<Poll>(dlsym(driver, "GetTrigStat1"));
    const auto force = reinterpret_cast<Force>(dlsym(driver, "ForceTrigger1"));
    ASSERT_NE(poll, nullptr);
    ASSERT_NE(force, nullptr);
    std::vector<int16_t> devpara(1101);
    std::vector<uint8_t> laports(1101);
    laports[23] = 128;
    force(0, devpara.data(), laports.data());
    EXPECT_EQ(poll(0, devpara.data(), laports.data()), 4) << "the driver's answer without a device";
    dlclose(driver);
}

TEST(ScopeBinding, OscilloscopeLoadedByNameResolvesEveryExport) {
    void *library = dlopen(OUT7090_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_EQ(reinterpret_cast<void *>(&GetTrigStat), dlsym(library, "GetTrigStat"));
    for (const char *name : {"FindHardware", "FindPort", "PowerOn", "PowerOff", "capture", "EndCapture",
                             "ForceTrigger", "TestAd", "buffer2display", "DrawXY", "Drawzoom", "Grid",
                             "Filter", "linedraw", "linedrawlogic", "SetPixeltest", "out7090_set_usb_backend",
                             "out7090_set_port_io", "out7090_set_tick"})
        EXPECT_NE(dlsym(library, name), nullptr) << name;
    dlclose(library);
}

} // namespace
