#include "engine/render/display_module.h"

#include <dlfcn.h>

#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kModuleFile = "libarena_display.so";

void set(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

}  // namespace

DisplayModule::~DisplayModule() {
    if (handle_) dlclose(handle_);
}

std::filesystem::path DisplayModule::default_path() {
    if (const char* file = std::getenv("ARENA_DISPLAY_MODULE"); file && *file) return file;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return kModuleFile;
    const std::filesystem::path beside_lib = exe.parent_path().parent_path() / "lib" / kModuleFile;
    if (std::filesystem::exists(beside_lib, ec)) return beside_lib;
    return exe.parent_path() / kModuleFile;
}

std::unique_ptr<DisplayModule> DisplayModule::load(std::string* error) {
    return load_from(default_path(), error);
}

std::unique_ptr<DisplayModule> DisplayModule::load_from(const std::filesystem::path& file,
                                                        std::string* error) {
    std::unique_ptr<DisplayModule> module(new DisplayModule());
    module->handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle_) {
        const char* why = dlerror();
        set(error, "cannot load the window module " + file.string() + ": " + (why ? why : "unknown reason"));
        return nullptr;
    }
    module->open_ = reinterpret_cast<OpenDisplay>(dlsym(module->handle_, kOpenDisplaySymbol));
    module->write_png_ = reinterpret_cast<PngWriter>(dlsym(module->handle_, kWritePngSymbol));
    if (!module->open_ || !module->write_png_) {
        set(error, "the window module " + file.string() + " lacks its entry points");
        return nullptr;
    }
    return module;
}

std::unique_ptr<Display> DisplayModule::open(const DisplaySettings& settings, std::string* error) const {
    std::string why;
    std::unique_ptr<Display> display(open_(&settings, &why));
    if (!display) set(error, why.empty() ? "no window could be opened" : why);
    return display;
}

bool DisplayModule::write_png(const std::string& path, const uint8_t* rgba, int width, int height,
                              std::string* error) const {
    return write_png_(path.c_str(), rgba, width, height, error);
}

}  // namespace engine
