// The window module's entry points refuse a reader built from other
// declarations, and serve one built from the same.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/window/Window.h"

namespace divan {
namespace {

TEST(WindowModule, EntryPointsServeOnlyTheSameInterface) {
    void* module = dlopen(DIVAN_BINARY_DIR "/divan-window.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto draw = reinterpret_cast<decltype(&divanDrawType)>(dlsym(module, "divanDrawType"));
    auto open = reinterpret_cast<decltype(&divanOpenWindow)>(dlsym(module, "divanOpenWindow"));
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(open, nullptr);
    const Console console;
    std::vector<std::uint32_t> pixels;
    for (int other : {kWindowModuleAbi ^ 1, kWindowModuleAbi + 1000, 0}) {
        std::string error;
        EXPECT_FALSE(draw(other, &console, 640, 400, &pixels, &error)) << other;
        EXPECT_NE(error.find("another build"), std::string::npos) << error;
        error.clear();
        EXPECT_EQ(open(other, nullptr, &error), nullptr) << other;
        EXPECT_NE(error.find("another build"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(draw(kWindowModuleAbi, &console, 640, 400, &pixels, &error)) << error;
    EXPECT_EQ(pixels.size(), 640u * 400u);
    dlclose(module);
}

}  // namespace
}  // namespace divan
