// arena: the command-line runner. Builds a Runtime, registers every game's scenes, loads the
// chosen game's first scene and steps it.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/window_play.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "scenes/catalog.h"
#include "scenes/play_watcher.h"

namespace {

struct PlayOptions {
    std::string game;
    double seconds = 10.0;
    uint64_t seed = 0x5EEDu;
    std::string save_dir;
    bool quiet = false;
    bool realtime = false;
    bool autopilot = true;
};

// Counts log lines by level for the summary, whatever the console shows.
class LogCounter {
public:
    std::size_t warnings() const { return capture_.texts(engine::LogLevel::Warning).size(); }
    std::size_t errors() const { return capture_.texts(engine::LogLevel::Error).size(); }
    std::size_t lines() const { return capture_.lines().size(); }

private:
    engine::LogCapture capture_;
};

int play(const PlayOptions& options) {
    const scenes::GameEntry* game =
        options.game.empty() ? &scenes::default_game() : scenes::find_game(options.game);
    if (!game) {
        std::string known;
        for (const auto& g : scenes::games()) known += (known.empty() ? "" : ", ") + g.name;
        std::cerr << fmt::format("arena: unknown game '{}' (known games: {})\n", options.game, known);
        return 2;
    }
    if (!(options.seconds > 0.0) || !std::isfinite(options.seconds)) {
        std::cerr << "arena: --seconds must be a positive number\n";
        return 2;
    }

    engine::log::set_console(!options.quiet);
    LogCounter counter;

    engine::RuntimeSettings settings;
    settings.seed = options.seed;
    // Each game keeps its own saves, as each is its own app on a device: the games share key
    // names ("coins", ...) that must not carry over from one to another.
    settings.save_dir = options.save_dir.empty() ? engine::SaveStore::default_dir() / game->name
                                                 : std::filesystem::path(options.save_dir);
    engine::Runtime runtime(settings);
    // Opened before anything runs: a directory another launch holds is refused, not shared.
    if (const auto& in_use = engine::save_store(runtime).dir_in_use()) {
        std::cerr << "arena: " << *in_use << "; not starting.\n";
        return 1;
    }
    scenes::register_game(runtime, *game, options.autopilot);
    const std::unique_ptr<scenes::PlayWatcher> watcher = scenes::make_watcher(*game);
    if (!runtime.scenes().load(game->first_scene)) return 1;

    constexpr double kStep = 1.0 / 60.0;
    const auto frames = static_cast<uint64_t>(std::ceil(options.seconds / kStep - 1e-9));
    const auto wall_start = std::chrono::steady_clock::now();
    constexpr double kProgressEvery = 10.0;
    double next_progress = kProgressEvery;
    for (uint64_t f = 0; f < frames && !runtime.app().quit_requested(); ++f) {
        runtime.step(kStep);
        if (watcher) watcher->frame(runtime);
        if (options.realtime) {
            const auto due = wall_start + std::chrono::duration<double>(static_cast<double>(f + 1) * kStep);
            std::this_thread::sleep_until(due);
        }
        if (runtime.unscaled_time() + 1e-9 >= next_progress) {
            std::string line =
                fmt::format("[progress] {:.1f}s of {:.1f}s, frame {}, scene '{}'", runtime.unscaled_time(),
                            options.seconds, runtime.frame_count(), runtime.scenes().active_name());
            line += watcher ? ": " + watcher->progress(runtime)
                            : fmt::format(", {} objects", runtime.object_count());
            std::cout << line << "\n" << std::flush;
            next_progress += kProgressEvery;
        }
    }
    // The run ends as an application does: every script hears of the quit and saves what it keeps.
    if (!runtime.app().quit_requested()) runtime.app().quit();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
    std::cout << fmt::format(
        "[summary] game '{}', scene '{}': {} frames, {:.2f}s game time, {:.2f}s simulated real time; {} "
        "objects "
        "alive; {} log lines ({} warnings, {} errors)\n",
        game->name, runtime.scenes().active_name(), runtime.frame_count(), runtime.time(),
        runtime.unscaled_time(), runtime.object_count(), counter.lines(), counter.warnings(),
        counter.errors());
    if (watcher)
        for (const std::string& line : watcher->summary(runtime)) std::cout << "[summary] " << line << "\n";
    // The only line that differs between two runs of one seed.
    std::cout << fmt::format("[summary] wall time: {:.3f}s\n", wall) << std::flush;
    return 0;
}

int list_scenes() {
    engine::log::set_console(false);
    for (const auto& game : scenes::games()) {
        // Each game is registered in a launch of its own, as it would be built on its own.
        engine::Runtime runtime;
        scenes::register_game(runtime, game);
        std::cout << fmt::format("{}: {} (starts in '{}'; {} scenes)\n", game.name, game.summary,
                                 game.first_scene, runtime.scenes().scene_names().size());
        for (const auto& scene : game.scenes) std::cout << "  " << scene << "\n";
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"arena: plays the games of this code base headless, on the engine layer"};
    app.require_subcommand(1);

    PlayOptions options;
    auto* play_cmd = app.add_subcommand("play", "play a game headless and print its log and a summary");
    play_cmd->add_option("--game", options.game,
                         "game to play (default: " + scenes::default_game().name + ")");
    play_cmd->add_option("--seconds", options.seconds, "seconds of play (default 10)");
    play_cmd->add_option("--seed", options.seed, "seed of the random source");
    play_cmd->add_option("--save-dir", options.save_dir,
                         "directory of the game's save store (default: one per game under the user's data "
                         "directory)");
    play_cmd->add_flag("--quiet", options.quiet, "print only progress and the summary");
    play_cmd->add_flag(
        "--no-autopilot", [&options](std::int64_t) { options.autopilot = false; },
        "run the scenes without the demo player that presses the buttons");
    play_cmd->add_flag("--realtime", options.realtime,
                       "step at wall-clock pace instead of as fast as possible");
    WindowPlayOptions window;
    add_window_options(*play_cmd, window);

    auto* scenes_cmd = app.add_subcommand("scenes", "list the games and their registered scenes");

    CLI11_PARSE(app, argc, argv);
    try {
        if (*play_cmd && window.requested) {
            window.game = options.game;
            window.seconds = play_cmd->count("--seconds") ? options.seconds : 0.0;
            window.seed = options.seed;
            window.save_dir = options.save_dir;
            window.quiet = options.quiet;
            window.autopilot = options.autopilot;
            return play_in_window(window);
        }
        if (*play_cmd) return play(options);
        if (*scenes_cmd) return list_scenes();
    } catch (const std::exception& e) {
        std::cerr << "arena: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
