// The main program binds every function by library file and function name at
// its first call; the pointer types come from the public header.
#include "fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

template <class F>
F bind(void *library, const char *name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

TEST(Binding, EveryFunctionResolvesByName) {
    void *library = dlopen(OUT7090_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    EXPECT_NE(bind<decltype(&DrawLa)>(library, "DrawLa"), nullptr);
    EXPECT_NE(bind<decltype(&statedraw)>(library, "statedraw"), nullptr);
    EXPECT_NE(bind<decltype(&SearchVdata)>(library, "SearchVdata"), nullptr);
    EXPECT_NE(bind<decltype(&vc_savedata)>(library, "vc_savedata"), nullptr);
    EXPECT_NE(bind<decltype(&vc_loaddata)>(library, "vc_loaddata"), nullptr);

    const auto levels = bind<decltype(&GetVbarData)>(library, "GetVbarData");
    ASSERT_NE(levels, nullptr);
    fixture::CaptureRecord rec(19, 0);
    rec.plane(4)[9] = 0x02;
    uint8_t codes[70] = {};
    codes[3] = 30 + 33;
    uint8_t out[70] = {}, spare[70] = {};
    EXPECT_EQ(levels(codes, rec.board_class(), rec.la_ports.data(), rec.plane0(), rec.plane(1), rec.plane(2),
                     rec.plane(3), 9, out, spare),
              0);
    EXPECT_EQ(out[3], 1);
    dlclose(library);
}

} // namespace
