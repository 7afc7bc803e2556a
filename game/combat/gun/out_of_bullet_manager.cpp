#include "game/combat/gun/out_of_bullet_manager.h"

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/core/flow_ports.h"
#include "game/core/game_identity.h"
#include "game/core/loadout_ports.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/equipment_keys.h"
#include "game/services/ads/pellix_outofbullet_reward.h"

void Out_Of_Bullet_Manager::start() {
    if (retry_button) retry_button->add_listener(*this, [this] { on_out_of_bullet_button_click(); });
    if (refill_ad_button) refill_ad_button->add_listener(*this, [this] { on_refill_button_click(); });
    reward_subscription_ = Pellix_Outofbullet_Reward::OnRewarded().add(*this, [this] { OnRewarded(); });
    subscribed_ = true;
}

void Out_Of_Bullet_Manager::on_destroy() {
    // The id means something only after start() has run, so the flag keeps a manager destroyed
    // before that from removing a subscription it never made.
    if (subscribed_) Pellix_Outofbullet_Reward::OnRewarded().remove(reward_subscription_);
    subscribed_ = false;
}

void Out_Of_Bullet_Manager::on_out_of_bullet() {
    runtime().set_time_scale(0.0f);
    if (!out_of_bullet_window) return;
    if (auto* slide = out_of_bullet_window->get<UISlide_InOut_Screen_Center>()) slide->MoveToCenterOfScreen();
}

void Out_Of_Bullet_Manager::on_out_of_bullet_button_click() { LevelInGamePort::Instance().RetryGame(); }

void Out_Of_Bullet_Manager::on_refill_button_click() {
    Pellix_Outofbullet_Reward::Instance().ShowRewardedAd();
}

void Out_Of_Bullet_Manager::OnRewarded() { start_routine(HandleReward()); }

engine::Routine Out_Of_Bullet_Manager::HandleReward() {
    co_await engine::end_of_frame();
    current_refill_amount = engine::maths::saturating_add(current_refill_amount, 1);
    if (!GameIdentity::HasReference() ||
        !GameIdentity::Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun))
        co_return;
    Ammo_Manager::Instance().ResetWeaponBullet(
        EquipmentSlotsPort::Instance().getcurrent_EquipmentNameBySlot(Equipment_Slot_Key::Wepaon));
    if (out_of_bullet_window)
        if (auto* slide = out_of_bullet_window->get<UISlide_InOut_Screen_Center>())
            slide->MoveToOriginalPosition();
    runtime().set_time_scale(1.0f);
}
