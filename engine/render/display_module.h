#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/display.h"

namespace engine {

// The window module, loaded at run time: only a process that asks for a window maps the window
// system, the drawing library and the font library. It stays loaded while this object lives;
// displays it opened must be gone before it.
class DisplayModule {
public:
    ~DisplayModule();
    DisplayModule(const DisplayModule&) = delete;
    DisplayModule& operator=(const DisplayModule&) = delete;

    // The module next to the program (../lib/ from its directory, then its directory), or the
    // file named by ARENA_DISPLAY_MODULE. Null with a reason in `error` when it cannot be loaded.
    static std::unique_ptr<DisplayModule> load(std::string* error);
    static std::unique_ptr<DisplayModule> load_from(const std::filesystem::path& file, std::string* error);
    // Where load() looks first.
    static std::filesystem::path default_path();

    // Null with a reason when no window can be opened (no display, no drawing context).
    std::unique_ptr<Display> open(const DisplaySettings& settings, std::string* error) const;
    bool write_png(const std::string& path, const uint8_t* rgba, int width, int height,
                   std::string* error) const;

private:
    DisplayModule() = default;

    void* handle_ = nullptr;
    OpenDisplay open_ = nullptr;
    PngWriter write_png_ = nullptr;
};

}  // namespace engine
