#include "app/window_play.h"

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "app/stop_signals.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/render/display_module.h"
#include "engine/render/draw_list.h"
#include "engine/render/scene_collector.h"
#include "engine/render/window_input.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "scenes/catalog.h"
#include "scenes/play_watcher.h"

namespace {

// Keys no game reads: the runner's own.
constexpr engine::Key kOverlayKey = engine::Key::F3;
constexpr engine::Key kHoldKey = engine::Key::F4;
constexpr engine::Key kStepKey = engine::Key::F5;
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// What the runner shows over the game, and the hold and single step it offers.
struct Overlay {
    bool shown = false;
    bool held = false;
    bool step_once = false;
    double frame_ms = 0.0;

    void draw(engine::Runtime& rt, bool autopilot, engine::DrawList& frame) const {
        if (!shown) return;
        const std::string lines[] = {
            fmt::format("frame {:.2f} ms  (#{})", frame_ms, rt.frame_count()),
            fmt::format("scene '{}'", rt.scenes().active_name()),
            fmt::format("time scale {}", rt.time_scale()),
            fmt::format("{}{}", held ? "held (F5 steps one frame)" : "running (F4 holds)",
                        rt.app().paused() ? ", application paused" : ""),
            fmt::format("autopilot {}", autopilot ? "plays" : "off: you play"),
        };
        constexpr float kLine = 20.0f, kPad = 8.0f, kWidth = 330.0f;
        const float top = static_cast<float>(frame.height) - kPad;
        const float height = kLine * static_cast<float>(std::size(lines)) + 2.0f * kPad;
        frame.add_quad({{kPad, top - height}, {kWidth, height}}, {0.0f, 0.0f, 0.0f, 0.7f});
        float y = top - kPad - kLine;
        for (const std::string& line : lines) {
            frame.add_label(line, {{2.0f * kPad, y}, {kWidth - 2.0f * kPad, kLine}}, 14,
                            {1.0f, 1.0f, 0.6f, 1.0f}, engine::Alignment::MiddleLeft);
            y -= kLine;
        }
    }
};

}  // namespace

void add_window_options(CLI::App& play, WindowPlayOptions& options) {
    auto* window = play.add_flag(
        "--window", options.requested,
        "play in a window with keyboard and mouse, in real time (until it closes, or --seconds)");
    play.add_option("--screenshot", options.screenshot,
                    "with --window: draw frame --frames into this PNG, then quit")
        ->needs(window);
    play.add_option("--frames", options.frames, "with --window: play this many frames, then quit")
        ->needs(window);
    play.add_option("--device", options.mobile,
                    "with --window: desktop (keyboard and mouse) or mobile (the left button is a finger)")
        ->transform(
            CLI::CheckedTransformer(std::map<std::string, bool>{{"desktop", false}, {"mobile", true}}))
        ->needs(window);
}

int play_in_window(const WindowPlayOptions& options) {
    const scenes::GameEntry* game =
        options.game.empty() ? &scenes::default_game() : scenes::find_game(options.game);
    if (!game) {
        std::cerr << fmt::format("arena: unknown game '{}'\n", options.game);
        return 2;
    }
    if (options.frames < 0 || (!options.screenshot.empty() && options.frames < 1)) {
        std::cerr << "arena: --screenshot needs --frames N (N at least 1): the frame it shows\n";
        return 2;
    }

    std::string error;
    const std::unique_ptr<engine::DisplayModule> module = engine::DisplayModule::load(&error);
    if (!module) {
        std::cerr << "arena: --window: " << error << "\n";
        return 1;
    }
    engine::DisplaySettings display_settings;
    display_settings.width = options.width;
    display_settings.height = options.height;
    display_settings.title = "arena: " + game->name;
    display_settings.font_path = kFont;
    std::unique_ptr<engine::Display> display = module->open(display_settings, &error);
    if (!display) {
        std::cerr << "arena: --window: " << error << "\n";
        return 1;
    }

    engine::log::set_console(true);
    engine::log::set_game_console(!options.quiet);
    const arena_app::StopSignals stop;
    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    settings.save_dir = options.save_dir.empty() ? engine::SaveStore::default_dir() / game->name
                                                 : std::filesystem::path(options.save_dir);
    settings.platform = options.mobile ? engine::Platform::Android : engine::Platform::Desktop;
    engine::Runtime runtime(settings);
    // As headless: a directory another launch holds is refused, not shared.
    if (const auto& in_use = engine::save_store(runtime).dir_in_use()) {
        std::cerr << "arena: " << *in_use << "; not starting.\n";
        return 1;
    }
    runtime.app().set_screen_size(display->width(), display->height());
    engine::InputState::of(runtime).set_screen_size(display->width(), display->height());
    scenes::register_game(runtime, *game, options.autopilot);
    const std::unique_ptr<scenes::PlayWatcher> watcher = scenes::make_watcher(*game);
    if (!runtime.scenes().load(options.scene.empty() ? game->first_scene : options.scene)) return 1;

    engine::WindowInput input(runtime, options.mobile);
    engine::SceneCollector collector(runtime);
    engine::DrawList frame;
    std::vector<engine::WindowEvent> events;
    Overlay overlay;
    const auto wall_start = std::chrono::steady_clock::now();
    auto next_due = wall_start;
    int exit_code = 0;
    bool pointer_visible = true;

    while (!runtime.app().quit_requested() && stop.received() == 0) {
        events.clear();
        display->poll(events);
        for (const engine::WindowEvent& e : events) {
            if (e.kind == engine::WindowEventKind::KeyDown && e.key == kOverlayKey) {
                overlay.shown = !overlay.shown;
            } else if (e.kind == engine::WindowEventKind::KeyDown && e.key == kHoldKey) {
                overlay.held = !overlay.held;
            } else if (e.kind == engine::WindowEventKind::KeyDown && e.key == kStepKey) {
                overlay.step_once = overlay.held;
            } else if ((e.kind == engine::WindowEventKind::KeyDown ||
                        e.kind == engine::WindowEventKind::KeyUp) &&
                       (e.key == kOverlayKey || e.key == kHoldKey || e.key == kStepKey)) {
                continue;
            } else {
                input.apply(e);
            }
        }
        if (input.close_requested()) break;

        // A game with no frame rate of its own runs at 60.
        const int fps = runtime.app().target_frame_rate();
        const double step = 1.0 / (fps > 0 ? fps : 60);
        const auto started = std::chrono::steady_clock::now();
        // A minimised window stands still, as a paused application does.
        if ((!overlay.held || overlay.step_once) && !runtime.app().paused()) {
            runtime.step(step);
            if (watcher) watcher->frame(runtime);
            overlay.step_once = false;
        }
        const engine::CursorLock lock = runtime.app().cursor_lock();
        const bool locked = lock == engine::CursorLock::Locked;
        input.set_pointer_locked(locked);
        display->set_pointer_locked(locked);
        display->set_pointer_confined(lock == engine::CursorLock::Confined);
        if (runtime.app().cursor_visible() != pointer_visible) {
            pointer_visible = runtime.app().cursor_visible();
            display->set_pointer_visible(pointer_visible);
        }

        collector.collect(frame);
        overlay.draw(runtime, options.autopilot, frame);
        display->draw(frame);
        const auto frame_count = static_cast<int>(runtime.frame_count());
        if (!options.screenshot.empty() && frame_count >= options.frames) {
            const std::vector<uint8_t> pixels = display->read_pixels();
            if (!module->write_png(options.screenshot, pixels.data(), display->width(), display->height(),
                                   &error)) {
                std::cerr << "arena: --screenshot: " << error << "\n";
                exit_code = 1;
            }
        }
        display->present();
        overlay.frame_ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

        if (options.frames > 0 && frame_count >= options.frames) break;
        if (options.seconds > 0.0 && runtime.unscaled_time() + 1e-9 >= options.seconds) break;
        next_due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(step));
        const auto now = std::chrono::steady_clock::now();
        // Far behind (a stall, a debugger) starts the pacing afresh instead of racing to catch up.
        if (now - next_due > std::chrono::milliseconds(250)) next_due = now;
        std::this_thread::sleep_until(next_due);
    }
    // Closing the window, the last frame or the time running out ends play as quitting the
    // application does: every script hears of it and saves what it keeps.
    if (!runtime.app().quit_requested()) runtime.app().quit();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::cout << fmt::format(
        "[summary] game '{}', scene '{}': {} frames in a window ({}), {:.2f}s game time\n", game->name,
        runtime.scenes().active_name(), runtime.frame_count(), display->renderer_name(), runtime.time());
    if (watcher)
        for (const std::string& line : watcher->summary(runtime)) std::cout << "[summary] " << line << "\n";
    const int stopped_by = stop.received();
    if (stopped_by != 0) exit_code = 128 + stopped_by;
    if (!options.screenshot.empty() && exit_code == 0)
        std::cout << fmt::format("[summary] screenshot of frame {}: {}\n", options.frames,
                                 options.screenshot);
    std::cout << fmt::format("[summary] wall time: {:.3f}s\n", wall) << std::flush;
    return exit_code;
}
