// The headless path must never map a window, drawing or font library: they come only with the
// window module, loaded for --window.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/runtime.h"
#include "engine/render/scene_collector.h"
#include "scenes/catalog.h"

namespace {

const char* const kWindowLibraries[] = {"libSDL2", "libGL.so", "libGLX", "libOpenGL", "libEGL", "libpng"};

std::string maps() {
    std::ifstream in("/proc/self/maps");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

}  // namespace

TEST(Headless, PlayingAndCollectingAFrameLoadsNoWindowLibrary) {
    engine::Runtime rt;
    scenes::register_game(rt, scenes::default_game());
    ASSERT_TRUE(rt.scenes().load(scenes::default_game().first_scene));
    rt.run_frames(30);
    engine::SceneCollector collector(rt);
    engine::DrawList frame;
    collector.collect(frame);
    const std::string mapped = maps();
    ASSERT_FALSE(mapped.empty());
    for (const char* library : kWindowLibraries)
        EXPECT_EQ(mapped.find(library), std::string::npos) << library;
}

TEST(Headless, TheRunnerLinksNoWindowLibrary) {
    const std::string needed = run(std::string("ldd '") + ARENA_BINARY + "' 2>&1");
    ASSERT_NE(needed.find("libc.so"), std::string::npos) << needed;
    for (const char* library : kWindowLibraries)
        EXPECT_EQ(needed.find(library), std::string::npos) << library;
}

TEST(Headless, AWindowWithoutADisplayEndsWithAMessageNotACrash) {
    const std::string out =
        run(std::string("env -u DISPLAY -u WAYLAND_DISPLAY LSAN_OPTIONS=suppressions=") +
            ARENA_LSAN_SUPPRESSIONS + " '" + ARENA_BINARY +
            "' play --window --frames 1 --quiet --save-dir /nonexistent-unused 2>&1; echo \"exit=$?\"");
    EXPECT_NE(out.find("arena: --window: no display"), std::string::npos) << out;
    EXPECT_NE(out.find("exit=1"), std::string::npos) << out;
}
