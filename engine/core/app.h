#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace engine {

class Runtime;

enum class Platform { Desktop, Android, IPhone };
enum class CursorLock { None, Locked, Confined };

// Application services: pause, focus and quit notifications delivered to scripts, and the
// settings a game may make of its host (frame rate, screen sleep, cursor).
class Application {
public:
    explicit Application(Runtime& runtime) : runtime_(runtime) {}

    Platform platform() const { return platform_; }
    void set_platform(Platform platform) { platform_ = platform; }
    bool is_mobile() const { return platform_ != Platform::Desktop; }

    int target_frame_rate() const { return target_frame_rate_; }
    void set_target_frame_rate(int fps) { target_frame_rate_ = fps; }
    // Seconds before the screen dims; -1 means never.
    int sleep_timeout() const { return sleep_timeout_; }
    void set_sleep_timeout(int seconds) { sleep_timeout_ = seconds; }
    static constexpr int kNeverSleep = -1;
    bool run_in_background() const { return run_in_background_; }
    void set_run_in_background(bool on) { run_in_background_ = on; }
    CursorLock cursor_lock() const { return cursor_lock_; }
    void set_cursor_lock(CursorLock lock) { cursor_lock_ = lock; }
    bool cursor_visible() const { return cursor_visible_; }
    void set_cursor_visible(bool visible) { cursor_visible_ = visible; }

    // The screen (or window) in pixels, which cameras and interface layout read.
    int screen_width() const { return screen_width_; }
    int screen_height() const { return screen_height_; }
    // Sizes below one pixel are refused.
    void set_screen_size(int width, int height);

    bool paused() const { return paused_; }
    bool focused() const { return focused_; }
    // Host events: each delivers on_pause / on_focus to every active script.
    void pause(bool paused);
    void focus(bool focused);
    // Delivers on_quit to every active script; the runner stops after the frame.
    void quit();
    bool quit_requested() const { return quit_requested_; }

    // Wall clock (local "now"); tests may replace it.
    std::chrono::system_clock::time_point now() const { return clock_ ? clock_() : std::chrono::system_clock::now(); }
    void set_clock(std::function<std::chrono::system_clock::time_point()> clock) { clock_ = std::move(clock); }

private:
    Runtime& runtime_;
    Platform platform_ = Platform::Desktop;
    int target_frame_rate_ = -1;
    int sleep_timeout_ = -2;
    bool run_in_background_ = false;
    CursorLock cursor_lock_ = CursorLock::None;
    bool cursor_visible_ = true;
    int screen_width_ = 1920;
    int screen_height_ = 1080;
    bool paused_ = false;
    bool focused_ = true;
    bool quit_requested_ = false;
    std::function<std::chrono::system_clock::time_point()> clock_;
};

}  // namespace engine
