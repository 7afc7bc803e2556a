#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/input/key.h"

namespace engine {

struct DrawList;

enum class WindowEventKind : uint8_t {
    KeyDown,
    KeyUp,
    ButtonDown,
    ButtonUp,
    PointerMoved,  // position (pixels from the bottom-left) and motion (up is positive)
    Wheel,         // notches, positive away from the user
    FocusGained,
    FocusLost,
    Minimised,
    Restored,
    Resized,         // width, height
    CloseRequested,  // the window's close button, or the session asking the program to end
};

// What the window's devices and its manager did, as plain data. Keys the engine has no code for
// never show up.
struct WindowEvent {
    WindowEventKind kind = WindowEventKind::KeyDown;
    Key key = Key::A;
    MouseButton button = MouseButton::Left;
    Vec2 position{0.0f};
    Vec2 motion{0.0f};
    float wheel = 0.0f;
    int width = 0;
    int height = 0;
};

struct DisplaySettings {
    int width = 1280;
    int height = 720;
    std::string title = "arena";
    // A TrueType font file for every text.
    std::string font_path;
};

// A window with a drawing context: it draws draw lists, reads its frame back into a picture
// and reports what happened to it. Made by the display module, which holds everything that
// talks to the window system, so a process that never opens a window never loads any of it.
class Display {
public:
    virtual ~Display() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    // What draws: the driver's own description ("llvmpipe ...").
    virtual std::string renderer_name() const = 0;

    // Appends what happened since the last call.
    virtual void poll(std::vector<WindowEvent>& out) = 0;
    // Relative pointer: hidden, held in the window, reporting only motion.
    virtual void set_pointer_locked(bool locked) = 0;
    // Held inside the window, still moving freely there.
    virtual void set_pointer_confined(bool confined) = 0;
    virtual void set_pointer_visible(bool visible) = 0;

    // Draws a frame into the back buffer; present() shows it.
    virtual void draw(const DrawList& frame) = 0;
    // The frame drawn last, top row first, four bytes (RGBA) a pixel.
    virtual std::vector<uint8_t> read_pixels() = 0;
    // Waits until everything drawn so far is done (for timing).
    virtual void finish() = 0;
    virtual void present() = 0;
};

// Writes RGBA pixels, top row first, as a PNG; false with a reason when it cannot.
using PngWriter = bool (*)(const char* path, const uint8_t* rgba, int width, int height, std::string* error);

// The module's entry points, looked up by name.
inline constexpr const char* kOpenDisplaySymbol = "arena_open_display";
inline constexpr const char* kWritePngSymbol = "arena_write_png";
// Null with a reason in `error` when no window can be opened.
using OpenDisplay = Display* (*)(const DisplaySettings* settings, std::string* error);

}  // namespace engine
