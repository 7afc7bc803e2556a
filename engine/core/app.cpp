/*
 * Records host state and passes pause, focus and quit on to the active scripts. Each hook runs
 * behind its own error boundary, so one that throws does not keep the others from being told.
 */
#include "engine/core/app.h"

#include "engine/core/guard.h"
#include "engine/core/runtime.h"

namespace engine {

void Application::set_screen_size(int width, int height) {
    if (width < 1 || height < 1) return;
    screen_width_ = width;
    screen_height_ = height;
}

void Application::pause(bool paused) {
    paused_ = paused;
    runtime_.for_each_active_script([&](Script& s) { guarded([&] { s.on_pause(paused); }); });
}

void Application::focus(bool focused) {
    focused_ = focused;
    runtime_.for_each_active_script([&](Script& s) { guarded([&] { s.on_focus(focused); }); });
}

void Application::quit() {
    // The flag is set before delivery, so a second request, even one made inside on_quit, delivers
    // nothing.
    if (quit_requested_) return;
    quit_requested_ = true;
    runtime_.for_each_active_script([&](Script& s) { guarded([&] { s.on_quit(); }); });
}

}  // namespace engine
