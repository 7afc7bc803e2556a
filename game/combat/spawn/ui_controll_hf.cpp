#include "game/combat/spawn/ui_controll_hf.h"

#include "game/combat/spawn/spawn_steps.h"
#include "game/core/ui/ui_slide_in_out.h"

using spawn_steps::panel_slider;

void UI_Controll_HF::set_on_fight_ui() {
    panel_slider(fight_button_ui, "fight_button_ui").SlideTo();
    panel_slider(character_select_button_ui, "character_select_button_ui").SlideTo();
}

void UI_Controll_HF::set_on_level_lose_continue_ui() {
    panel_slider(fight_button_ui, "fight_button_ui").SlideBack();
    panel_slider(character_select_button_ui, "character_select_button_ui").SlideBack();
}

void UI_Controll_HF::set_on_level_pass_continue_ui() {
    panel_slider(fight_button_ui, "fight_button_ui").SlideBack();
    panel_slider(character_select_button_ui, "character_select_button_ui").SlideBack();
}
