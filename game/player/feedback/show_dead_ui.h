#pragma once

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/player/controller/death_view_ports.h"

namespace engine {
class CanvasGroup;
class Object;
}  // namespace engine

// The first-person death screen: after a pause a dark layer fades in, then the death panel.
class Show_Dead_UI : public SingletonThrough<Show_Dead_UI, DeadPanelPort> {
public:
    // Inactive until a death.
    engine::Ref<engine::Object> dead_ui_canvas;
    engine::Ref<engine::CanvasGroup> darkCanvasGroup;
    engine::Ref<engine::CanvasGroup> deadPanelCanvasGroup;
    float fadeDuration = 1.0f;
    float delay_start_time = 2.0f;

    void ShowDeadPanel() override;
    void hide_dead_ui();

private:
    engine::Routine show();

    engine::RoutineHandle showing_;
};
