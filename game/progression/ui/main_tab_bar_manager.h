#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/script.h"

namespace engine {
class Button;
class Object;
}  // namespace engine
class Exp_UI_Bar_2D_Space_Slider_Manager;

// One entry of the main button bar.
struct ButtonPair {
    // What the main button does: "Hero_Manager", "Action2" or "Boost".
    std::string action_name;
    engine::Ref<engine::Button> mainButton;
    // Used only with use_close_Button.
    engine::Ref<engine::Button> closeMainButton;
    // The panel "Hero_Manager" opens and the close button hides.
    engine::Ref<engine::Object> open_object;
    // Shown instead of the main button while locked.
    engine::Ref<engine::Button> lockButton;
    // Main and close buttons take turns as the panel opens and closes.
    bool use_close_Button = false;
    // The experience level from which the main button is available.
    int32_t unlockLevel = 0;
};

// The hero-fight scene's main button bar: each entry unlocks at an experience
// level and runs a named action.
class Main_Tab_Bar_Manager : public engine::Script {
public:
    engine::Ref<Exp_UI_Bar_2D_Space_Slider_Manager> expManager;
    std::vector<ButtonPair> buttonPair;

    void start() override;

    void HandleLevelChanged(int32_t newLevel);
    void OnMainButtonClick(ButtonPair& pair);
    void OnCloseMainButtonClick(ButtonPair& pair);
    void ExecuteAction(ButtonPair& pair);
    void OnBoostButtonClick();
};
