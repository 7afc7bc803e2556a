#pragma once

#include <cstdint>
#include <string>

namespace CLI {
class App;
}

// The runner's windowed play: the game in a window at its target frame rate in real time, the
// window's keyboard and mouse as its devices.
struct WindowPlayOptions {
    bool requested = false;  // --window
    std::string game;
    // The scene to start in; empty for the game's first scene.
    std::string scene;
    // Seconds of play; zero or less plays until the window closes.
    double seconds = 0.0;
    uint64_t seed = 0x5EEDu;
    std::string save_dir;
    bool quiet = false;
    bool autopilot = true;
    bool mobile = false;
    // Frames to play, then quit; with a screenshot, the frame drawn into it. Zero for no limit.
    int frames = 0;
    std::string screenshot;
    int width = 1280;
    int height = 720;
};

// Adds --window, --screenshot, --frames and --device to the play command; the last three need
// --window.
void add_window_options(CLI::App& play, WindowPlayOptions& options);

// Exit status as the headless play's; 1 with a message when no window can be opened.
int play_in_window(const WindowPlayOptions& options);
