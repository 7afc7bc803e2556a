#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/core/singleton.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace engine

class Customizable_Selection_With_Save_Load;
class Equipment_UI_Manager;

// The mystery chest of a shooter level: a panel that slides in when the player comes near,
// a rewarded ad that shakes the chest open, and one prize drawn from the chest's own rarity
// selection and shown in the equipment window. It also returns other chest widgets to their
// places.
class Chest_Manager : public Singleton<Chest_Manager> {
public:
    struct Chest {
        engine::Ref<engine::Object> chest_ui_root;
        engine::Ref<engine::Object> chest_scale_up_object;
        engine::Ref<engine::Object> chest_object;
        engine::Ref<engine::Animator> animator;
        std::string open_animation_name = "OPEN";
        std::string idle_animation_name = "IDLE";
        engine::Vec3 originalScale{1.0f};
        engine::Vec2 originalPosition{0.0f};
    };

    // Receives the chest's enlarged display once the reward has come.
    engine::Ref<engine::Object> chest_equip_canvas;
    engine::Ref<engine::RectTransform> chest_showing_point;
    float fade_out_duration = 0.2f;
    // Its items are equipment item names.
    engine::Ref<Customizable_Selection_With_Save_Load> myster_chest_selection;
    // The window itself is reached through its singleton.
    engine::Ref<Equipment_UI_Manager> equipment_UI_Manager;
    engine::Ref<engine::Object> mystery_chest_panel;
    engine::Ref<engine::Button> mystery_chest_watch_ad_button;
    engine::Ref<engine::CanvasGroup> blur_bg_canvasgroup;
    engine::Ref<engine::Object> myster_chest_object;
    engine::Ref<engine::Object> mystery_chest_scale_up_object;
    std::vector<Chest> chests;

    void on_show_mystery_chest_panel();
    void OnRewarded_mystery_chest();
    void on_prepare_open_mystery_chest(engine::Object* chest);
    void open_mystery_chest_animation();
    void on_open_mystery_chest();
    void close_();
    void play_open_chest_animation(const Chest& chest);
    void fade_out(engine::CanvasGroup& group);
    void show_blur_ui_bg_();
    void hide_blur_ui_bg_();

    void start() override;
    void on_destroy() override;

private:
    engine::Routine grant();

    uint64_t reward_subscription_ = 0;
    bool subscribed_ = false;
};
