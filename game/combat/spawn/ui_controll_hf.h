#pragma once

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class RectTransform;
}

// The fight scene's sliding panels; each rectangle carries its own UISlide_InOut.
class UI_Controll_HF : public Singleton<UI_Controll_HF> {
public:
    engine::Ref<engine::RectTransform> fight_button_ui;
    engine::Ref<engine::RectTransform> player_info_ui;
    engine::Ref<engine::RectTransform> enemy_info_ui;
    engine::Ref<engine::RectTransform> character_select_button_ui;

    // The fight button and the hero choice slide away while a fight runs.
    void set_on_fight_ui();
    void set_on_level_lose_continue_ui();
    void set_on_level_pass_continue_ui();
};
