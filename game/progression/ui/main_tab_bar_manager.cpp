#include "game/progression/ui/main_tab_bar_manager.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"

namespace {

void show(const engine::Ref<engine::Button>& button, bool on) {
    if (button) button->object().set_active(on);
}

}  // namespace

void Main_Tab_Bar_Manager::start() {
    if (expManager) {
        expManager->OnLevelChanged.add(*this, [this](int32_t level) { HandleLevelChanged(level); });
        HandleLevelChanged(expManager->level);
    }
    for (std::size_t i = 0; i < buttonPair.size(); ++i) {
        ButtonPair& pair = buttonPair[i];
        // By index, so a listener never holds a record the list has moved.
        if (pair.mainButton)
            pair.mainButton->add_listener(*this, [this, i] {
                if (i < buttonPair.size()) OnMainButtonClick(buttonPair[i]);
            });
        if (pair.use_close_Button && pair.closeMainButton)
            pair.closeMainButton->add_listener(*this, [this, i] {
                if (i < buttonPair.size()) OnCloseMainButtonClick(buttonPair[i]);
            });
    }
}

void Main_Tab_Bar_Manager::HandleLevelChanged(int32_t newLevel) {
    for (ButtonPair& pair : buttonPair) {
        if (newLevel < pair.unlockLevel) {
            show(pair.lockButton, true);
            show(pair.mainButton, false);
        } else {
            show(pair.lockButton, false);
            show(pair.mainButton, true);
            if (pair.mainButton) pair.mainButton->set_interactable(true);
        }
        if (pair.use_close_Button) show(pair.closeMainButton, false);
    }
}

void Main_Tab_Bar_Manager::OnMainButtonClick(ButtonPair& pair) {
    engine::log::info("Action Name: " + pair.action_name);
    ExecuteAction(pair);
    if (pair.use_close_Button && pair.closeMainButton) {
        show(pair.mainButton, false);
        show(pair.closeMainButton, true);
    }
}

void Main_Tab_Bar_Manager::OnCloseMainButtonClick(ButtonPair& pair) {
    show(pair.closeMainButton, false);
    if (pair.open_object) pair.open_object->set_active(false);
    show(pair.mainButton, true);
    if (pair.mainButton) pair.mainButton->set_interactable(true);
}

void Main_Tab_Bar_Manager::ExecuteAction(ButtonPair& pair) {
    if (pair.action_name == "Hero_Manager") {
        Hero_Upgrade_Skill_Manager::Instance().update_SelectedHeroData();
        engine::log::info("Hero_Manager");
        if (pair.open_object) pair.open_object->set_active(true);
    } else if (pair.action_name == "Action2") {
        engine::log::info("Executing Action2");
    } else if (pair.action_name == "Boost") {
        // The button's own scene listeners do the work.
    } else {
        engine::log::warning("Unknown action: " + pair.action_name);
    }
}

void Main_Tab_Bar_Manager::OnBoostButtonClick() {}
