#include "game/progression/rewards/chest_manager.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/game_identity.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/progression/equipment/equipment_ui_manager.h"
#include "game/progression/equipment/raw_image_object_manager.h"
#include "game/progression/rewards/chest_shake.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/services/ads/pellix_mysterychest_reward.h"

namespace {
// Passed to the raw image manager as a lookup name, so the spelling has to match the one used
// there.
constexpr const char* kPreviewName = "Myster_Chest";
constexpr float kChestMoveSeconds = 0.5f;
}  // namespace

void Chest_Manager::start() {
    // The reward listener and the ad button are set up only when the placement already exists at
    // this point; one that appears later is not picked up.
    if (Pellix_MysteryChest_Reward::HasReference()) {
        reward_subscription_ =
            Pellix_MysteryChest_Reward::OnRewarded().add(*this, [this] { OnRewarded_mystery_chest(); });
        subscribed_ = true;
        if (mystery_chest_watch_ad_button) {
            engine::Ref<Pellix_MysteryChest_Reward> placement = Pellix_MysteryChest_Reward::Instance();
            // The button may be pressed long after this, so the listener holds a handle and checks
            // that the placement still exists.
            mystery_chest_watch_ad_button->add_listener(*this, [placement] {
                if (placement) placement->ShowRewardedAd();
            });
        }
    }
    // Has to run before play_open_chest_animation changes these values. A widget without a rect
    // keeps the defaults, scale 1 and position 0.
    for (Chest& chest : chests) {
        if (!chest.chest_scale_up_object) continue;
        const auto* rect = chest.chest_scale_up_object->get<engine::RectTransform>();
        if (!rect) continue;
        chest.originalScale = rect->transform().local_scale();
        chest.originalPosition = rect->anchored_position();
    }
}

void Chest_Manager::on_destroy() {
    // The signal is reached through the class, so the listener can be removed without asking for a
    // placement instance. The flag keeps an id that was never handed out from being removed.
    if (subscribed_) Pellix_MysteryChest_Reward::OnRewarded().remove(reward_subscription_);
    subscribed_ = false;
}

void Chest_Manager::on_show_mystery_chest_panel() {
    if (mystery_chest_panel)
        if (auto* slide = mystery_chest_panel->get<UISlide_InOut_Screen_Center>())
            slide->MoveToCenterOfScreen();
    show_blur_ui_bg_();
    Raw_Image_Object_Manager::Instance().activateRaw_Image_Object_by_name(kPreviewName);
}

void Chest_Manager::OnRewarded_mystery_chest() { start_routine(grant()); }

engine::Routine Chest_Manager::grant() {
    co_await engine::end_of_frame();
    if (!GameIdentity::HasReference() ||
        !GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun))
        co_return;
    on_prepare_open_mystery_chest(myster_chest_object.get());
    if (mystery_chest_watch_ad_button) mystery_chest_watch_ad_button->set_interactable(false);
    if (mystery_chest_scale_up_object && chest_equip_canvas)
        mystery_chest_scale_up_object->set_parent(chest_equip_canvas.get(), false);
    if (mystery_chest_panel) mystery_chest_panel->set_active(false);
}

void Chest_Manager::on_prepare_open_mystery_chest(engine::Object* chest) {
    if (!chest) return;
    if (auto* shake = chest->get<ChestShake>()) shake->ShakeChest();
}

void Chest_Manager::open_mystery_chest_animation() {
    if (!myster_chest_object) return;
    if (auto* animator = myster_chest_object->get<engine::Animator>()) animator->play("OPEN");
}

void Chest_Manager::on_open_mystery_chest() {
    hide_blur_ui_bg_();
    if (mystery_chest_scale_up_object) mystery_chest_scale_up_object->set_active(false);
    if (mystery_chest_panel)
        if (auto* group = mystery_chest_panel->get<engine::CanvasGroup>()) fade_out(*group);

    std::vector<std::string> names;
    if (myster_chest_selection) names = myster_chest_selection->GetRandomItemNames(1);
    // The list is empty when no selection is set. A selection with nothing left returns one empty
    // name instead, because it pads its offer to the requested count; the next check handles that.
    if (names.empty()) {
        engine::log::info("No items found.");
        return;
    }
    const std::string& name = names.front();
    if (name.empty()) {
        engine::log::info("Refreshed item: null - No item available or depleted.");
        return;
    }
    myster_chest_selection->GetItemStatusByName(name);
    Equipment_UI_Manager::Instance().show_ui(name);
    // Lowers the stock, saves it and lifts the selection's lock, so the next chest draws anew. The
    // same call sets the time scale back to 1 and spends a skill point where a SkillPointManager
    // exists.
    myster_chest_selection->ObtainItem(name);
}

void Chest_Manager::fade_out(engine::CanvasGroup& group) {
    // The fade starts from full alpha even if an earlier one left the group partly transparent.
    // Only the alpha changes; the object stays active.
    group.set_alpha(1.0f);
    // The group may be destroyed during the fade, so both tween functions go through a handle.
    engine::Ref<engine::CanvasGroup> target = group;
    engine::tween_float(
        runtime(), [target] { return target ? target->alpha() : 0.0f; },
        [target](float alpha) {
            if (target) target->set_alpha(alpha);
        },
        0.0f, fade_out_duration)
        .set_ease(engine::Ease::Linear)
        .set_target(group);
}

void Chest_Manager::show_blur_ui_bg_() {
    if (!blur_bg_canvasgroup) return;
    blur_bg_canvasgroup->set_interactable(true);
    blur_bg_canvasgroup->set_alpha(1.0f);
}

void Chest_Manager::hide_blur_ui_bg_() {
    if (!blur_bg_canvasgroup) return;
    blur_bg_canvasgroup->set_interactable(false);
    blur_bg_canvasgroup->set_alpha(0.0f);
}

// Sends every chest back to idle, including those that were not opened; for them the tweens lead
// to the values they already have.
void Chest_Manager::close_() {
    for (const Chest& chest : chests) {
        if (chest.animator) chest.animator->play(chest.idle_animation_name);
        if (!chest.chest_scale_up_object) continue;
        auto* rect = chest.chest_scale_up_object->get<engine::RectTransform>();
        if (!rect) continue;
        engine::Ref<engine::RectTransform> handle = rect;
        // The position tween is joined to the scale tween, so both run during the same half
        // second.
        engine::tween_sequence(runtime())
            .append(engine::tween_scale(rect->transform(), chest.originalScale, kChestMoveSeconds)
                        .set_ease(engine::Ease::OutBounce))
            .join(engine::tween_vec2(
                      runtime(),
                      [handle] { return handle ? handle->anchored_position() : engine::Vec2{0.0f}; },
                      [handle](engine::Vec2 p) {
                          if (handle) handle->set_anchored_position(p);
                      },
                      chest.originalPosition, kChestMoveSeconds)
                      .set_ease(engine::Ease::OutBounce)
                      .set_target(*rect))
            .set_target(*rect);
    }
}

void Chest_Manager::play_open_chest_animation(const Chest& chest) {
    if (chest.chest_ui_root) chest.chest_ui_root->set_as_last_sibling();
    if (!chest.chest_scale_up_object) return;
    auto* rect = chest.chest_scale_up_object->get<engine::RectTransform>();
    if (!rect) return;
    // Without a showing point the target is the present position, so the widget only grows.
    const engine::Vec3 to =
        chest_showing_point ? chest_showing_point->transform().position() : rect->transform().position();
    // The callback runs half a second later, when the chest entry may have changed or gone, so it
    // keeps its own copies of the handle and the name.
    engine::Ref<engine::Animator> animator = chest.animator;
    const std::string open = chest.open_animation_name;
    // The move and the growth run together, and the opening animation starts after both. The
    // growth is added to the present scale: from 1 it goes to 2, and a second call without
    // close_() in between would go on to 3.
    engine::tween_sequence(runtime())
        .append(
            engine::tween_position(rect->transform(), to, kChestMoveSeconds).set_ease(engine::Ease::OutQuad))
        .join(engine::tween_scale(rect->transform(), rect->transform().local_scale() + engine::Vec3{1.0f},
                                  kChestMoveSeconds)
                  .set_ease(engine::Ease::OutBounce))
        .append_callback([animator, open] {
            if (animator) animator->play(open);
        })
        .set_target(*rect);
}
