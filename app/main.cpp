// arena: the command-line runner. Builds a Runtime, registers every game's scenes, loads the
// chosen game's first scene (or the one asked for) and steps it.

#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/line_output.h"
#include "app/play_arguments.h"
#include "app/stop_signals.h"
#include "app/window_play.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/store_service.h"
#include "scenes/catalog.h"
#include "scenes/play_watcher.h"

namespace {

// Exit statuses besides 0, and 128 + the signal number for a run stopped by a signal.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// The run played to its end, but its saves could only be kept in memory and are gone.
constexpr int kExitSavesLost = 3;
constexpr int kExitSignalBase = 128;

struct PlayOptions {
    std::optional<std::string> game;
    std::optional<std::string> scene;
    std::string seconds_text = "10";
    std::string seed_text = "24301";
    std::optional<std::string> save_dir;
    bool quiet = false;
    bool realtime = false;
    bool autopilot = true;
    bool seconds_given = false;
};

std::string known_games() {
    std::string known;
    for (const auto& g : scenes::games()) known += (known.empty() ? "" : ", ") + g.name;
    return known;
}

std::string counted(std::size_t n, std::string_view thing) {
    return fmt::format("{} {}{}", n, thing, n == 1 ? "" : "s");
}

std::string signal_name(int signal_number) {
    switch (signal_number) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
    }
    return fmt::format("signal {}", signal_number);
}

// The scenes a launch of the game registers, which may be more than it lists: the debug scenes
// are reached only by name. Read from a launch of its own that keeps nothing and plays nothing.
std::vector<std::string> registered_scenes(const scenes::GameEntry& game) {
    engine::Runtime runtime;
    scenes::register_game(runtime, game);
    return runtime.scenes().scene_names();
}

int usage_error(const std::string& message) {
    std::cerr << "arena: " << message << "\n";
    return kExitUsage;
}

int play(const PlayOptions& options, WindowPlayOptions& window) {
    const scenes::GameEntry* game = options.game ? scenes::find_game(*options.game) : &scenes::default_game();
    if (!game)
        return usage_error(
            fmt::format("--game must name a game, not '{}' (known games: {})", *options.game, known_games()));
    double seconds = 0.0;
    if (auto error = arena_app::parse_seconds(options.seconds_text, seconds)) return usage_error(*error);
    uint64_t seed = 0;
    if (auto error = arena_app::parse_seed(options.seed_text, seed)) return usage_error(*error);
    if (options.save_dir && options.save_dir->empty())
        return usage_error("--save-dir must name a directory, not be empty");
    const std::string first_scene = options.scene.value_or(game->first_scene);
    if (options.scene)
        if (auto error = arena_app::check_scene(*options.scene, game->name, registered_scenes(*game)))
            return usage_error(*error);
    if (window.requested) {
        window.game = game->name;
        window.scene = first_scene;
        // In a window, play goes on until the window closes unless a length is asked for.
        window.seconds = options.seconds_given ? seconds : 0.0;
        window.seed = seed;
        window.save_dir = options.save_dir.value_or(std::string());
        window.quiet = options.quiet;
        window.autopilot = options.autopilot;
        return play_in_window(window);
    }

    engine::log::set_console(true);
    engine::log::set_game_console(!options.quiet);
    const engine::LogTally tally;
    arena_app::LineOutput out;
    const arena_app::StopSignals stop;

    engine::RuntimeSettings settings;
    settings.seed = seed;
    // Each game keeps its own saves, as each is its own app on a device: the games share key
    // names ("coins", ...) that must not carry over from one to another.
    settings.save_dir = options.save_dir ? std::filesystem::path(*options.save_dir)
                                         : engine::SaveStore::default_dir() / game->name;
    const std::filesystem::path save_dir = settings.save_dir;
    engine::Runtime runtime(settings);
    // Opened before anything runs: a directory another launch holds is refused, not shared.
    if (const auto& in_use = engine::save_store(runtime).dir_in_use()) {
        std::cerr << "arena: " << *in_use << "; not starting.\n";
        return 1;
    }
    scenes::register_game(runtime, *game, options.autopilot);
    const std::unique_ptr<scenes::PlayWatcher> watcher = scenes::make_watcher(*game);
    if (!runtime.scenes().load(first_scene)) return kExitFailure;

    constexpr double kStep = 1.0 / 60.0;
    // A progress line every ten seconds of play, counted in frames: summed frame times drift
    // from the multiple of ten they should reach.
    constexpr uint64_t kProgressFrames = 600;
    const auto frames = static_cast<uint64_t>(std::ceil(seconds / kStep - 1e-9));
    const auto wall_start = std::chrono::steady_clock::now();
    for (uint64_t f = 0; f < frames && !runtime.app().quit_requested(); ++f) {
        if (stop.received() != 0) break;
        runtime.step(kStep);
        if (watcher) watcher->frame(runtime);
        if (options.realtime) {
            const auto due = wall_start + std::chrono::duration<double>(static_cast<double>(f + 1) * kStep);
            std::this_thread::sleep_until(due);
        }
        if ((f + 1) % kProgressFrames == 0) {
            std::string line =
                fmt::format("[progress] {:.1f}s of {:.1f}s, frame {}, scene '{}'", runtime.unscaled_time(),
                            seconds, runtime.frame_count(), runtime.scenes().active_name());
            line += watcher ? ": " + watcher->progress(runtime)
                            : fmt::format(", {} objects", runtime.object_count());
            // Nobody reads on: the run ends as it would on a stop signal.
            if (!out.line(line)) break;
        }
    }
    // A signal that comes later finds the run ending anyway.
    const int stopped_by = stop.received();
    // The run ends as an application does: every script hears of the quit and saves what it keeps.
    if (!runtime.app().quit_requested()) runtime.app().quit();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();

    const engine::SaveStore& store = engine::save_store(runtime);
    const bool saves_lost = store.is_in_memory();
    out.line(fmt::format(
        "[summary] game '{}', scene '{}': {} frames, {:.2f}s game time, {:.2f}s simulated real time; {} "
        "objects alive; {} ({}, {})",
        game->name, runtime.scenes().active_name(), runtime.frame_count(), runtime.time(),
        runtime.unscaled_time(), runtime.object_count(), counted(tally.lines(), "log line"),
        counted(tally.count(engine::LogLevel::Warning), "warning"),
        counted(tally.count(engine::LogLevel::Error), "error")));
    if (watcher)
        for (const std::string& line : watcher->summary(runtime)) out.line("[summary] " + line);
    out.line(saves_lost ? fmt::format("[summary] saves: memory only, none kept (\"{}\": {})",
                                      save_dir.string(), store.fallback_reason())
                        : fmt::format("[summary] saves: {}", save_dir.string()));
    if (stopped_by != 0) out.line(fmt::format("[summary] stopped by {}", signal_name(stopped_by)));
    // The only line that differs between two runs of one seed on the same saves.
    out.line(fmt::format("[summary] wall time: {:.3f}s", wall));

    if (stopped_by != 0) return kExitSignalBase + stopped_by;
    if (out.failed()) {
        if (out.error() == EPIPE) return kExitSignalBase + SIGPIPE;
        std::cerr << fmt::format("arena: cannot write to standard output ({})\n", std::strerror(out.error()));
        return kExitFailure;
    }
    return saves_lost ? kExitSavesLost : 0;
}

int list_scenes() {
    engine::log::set_console(false);
    for (const auto& game : scenes::games()) {
        // Each game is registered in a launch of its own, as it would be built on its own.
        engine::Runtime runtime;
        scenes::register_game(runtime, game);
        std::cout << fmt::format("{}: {} (starts in '{}'; {})\n", game.name, game.summary, game.first_scene,
                                 counted(runtime.scenes().scene_names().size(), "scene"));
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
    play_cmd->add_option("--scene", options.scene,
                         "scene of the game to start in, as `arena scenes` lists them (default: the "
                         "game's first scene)");
    play_cmd->add_option(
        "--seconds", options.seconds_text,
        fmt::format("seconds of play, above 0 and at most {:g} (default 10)", arena_app::kMaxSeconds));
    play_cmd->add_option("--seed", options.seed_text,
                         "seed of the random source, a whole number from 0 to 2^64-1 (default 24301)");
    play_cmd->add_option("--save-dir", options.save_dir,
                         "directory of the game's save store (default: one per game under the user's data "
                         "directory)");
    play_cmd->add_flag("--quiet", options.quiet,
                       "leave out the games' own log lines; the engine's warnings and errors still show");
    play_cmd->add_flag(
        "--no-autopilot", [&options](std::int64_t) { options.autopilot = false; },
        "run the scenes without the demo player that presses the buttons");
    play_cmd->add_flag("--realtime", options.realtime,
                       "step at wall-clock pace instead of as fast as possible");
    WindowPlayOptions window;
    add_window_options(*play_cmd, window);

    auto* scenes_cmd = app.add_subcommand("scenes", "list the games and their registered scenes");

    // A first word that is no subcommand is named as such, not reported as a missing subcommand.
    if (argc > 1) {
        const std::string_view first = argv[1];
        if (!first.empty() && first.front() != '-' && first != play_cmd->get_name() &&
            first != scenes_cmd->get_name())
            return usage_error(fmt::format("unknown subcommand '{}' (subcommands: play, scenes)", first));
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help goes to standard output with status 0; every parse error is a usage error.
        if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
        std::cerr << "arena: " << e.what() << "\nRun with --help for more information.\n";
        return kExitUsage;
    }
    try {
        options.seconds_given = play_cmd->count("--seconds") > 0;
        if (*play_cmd) return play(options, window);
        if (*scenes_cmd) return list_scenes();
    } catch (const std::exception& e) {
        std::cerr << "arena: " << e.what() << "\n";
        return kExitFailure;
    }
    return 0;
}
