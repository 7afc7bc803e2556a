// The runner's own windowed path, end to end: `arena play --window --screenshot` writes frame N
// as a PNG and ends the run as a quit.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

std::string run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    return out;
}

}  // namespace

TEST(RunnerScreenshot, WritesTheAskedFrameAndQuits) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display";
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "arena-runner-screenshot";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path png = dir / "frame.png";
    // The drawing library frees part of its state only as it is unloaded at exit, where a leak
    // checker in the child would take it for a leak of ours.
    const std::string out =
        run(std::string("ASAN_OPTIONS=detect_leaks=0 '") + ARENA_BINARY +
            "' play --game Harvoc_Fight --window --screenshot '" + png.string() +
            "' --frames 12 --quiet --save-dir '" + (dir / "saves").string() + "' 2>&1; echo \"exit=$?\"");
    EXPECT_NE(out.find("exit=0"), std::string::npos) << out;
    EXPECT_NE(out.find(": 12 frames in a window"), std::string::npos) << out;
    EXPECT_NE(out.find("[summary] screenshot of frame 12: " + png.string()), std::string::npos) << out;
    std::ifstream file(png, std::ios::binary);
    std::array<char, 8> signature{};
    file.read(signature.data(), signature.size());
    EXPECT_EQ(std::string(signature.data(), 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_GT(std::filesystem::file_size(png), 1000u);
    // The quit saved the launch's store.
    EXPECT_TRUE(std::filesystem::exists(dir / "saves"));

    // A screenshot needs the frame it shows.
    const std::string refused = run(std::string("'") + ARENA_BINARY + "' play --window --screenshot '" +
                                    png.string() + "' --quiet 2>&1; echo \"exit=$?\"");
    EXPECT_NE(refused.find("exit=2"), std::string::npos) << refused;
}
