#include "game/player/feedback/show_dead_ui.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas_group.h"

void Show_Dead_UI::ShowDeadPanel() {
    if (dead_ui_canvas) dead_ui_canvas->set_active(true);
    if (deadPanelCanvasGroup) deadPanelCanvasGroup->set_blocks_raycasts(true);
    showing_.stop();
    showing_ = start_routine(show());
}

void Show_Dead_UI::hide_dead_ui() {
    // A screen hidden during its delay must not fade in afterwards.
    showing_.stop();
    if (darkCanvasGroup) darkCanvasGroup->set_alpha(0.0f);
    if (deadPanelCanvasGroup) deadPanelCanvasGroup->set_alpha(0.0f);
    if (dead_ui_canvas) dead_ui_canvas->set_active(false);
}

engine::Routine Show_Dead_UI::show() {
    co_await engine::wait_seconds(delay_start_time);
    // The dark layer, then, once it is fully dark, the panel. Both fades live in this one
    // routine, so hiding the screen stops whichever is running.
    const engine::Ref<engine::CanvasGroup> groups[] = {darkCanvasGroup, deadPanelCanvasGroup};
    for (const engine::Ref<engine::CanvasGroup>& fading : groups) {
        const double started = runtime().time();
        if (fadeDuration > 0.0f) {
            for (;;) {
                co_await engine::end_of_frame();
                const float t =
                    engine::maths::clamp01(static_cast<float>((runtime().time() - started) / fadeDuration));
                if (fading) fading->set_alpha(t);
                if (t >= 1.0f) break;
                co_await engine::next_frame();
            }
        }
        if (fading) fading->set_alpha(1.0f);
        if (!darkCanvasGroup || darkCanvasGroup->alpha() != 1.0f) co_return;
    }
}
