#include "game/combat/pooler_object_reset.h"

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/creep_loot.h"
#include "game/combat/ai/custom_combo_ai_attack_type_1.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_range_ai_type_1.h"
#include "game/combat/ai/extra_combo.h"
#include "game/combat/ai/field_of_view.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/patrol.h"
#include "game/combat/ai/ragdoll_manager.h"
#include "game/combat/gun/pistol_bullet.h"
#include "game/combat/projectiles/arrow_controller.h"
#include "game/core/ui/move_and_fade_text.h"

void Pooler_Object_Reset::reset_pool_object(const std::string& pooler_tag) {
    if (pooler_tag == "UI_Float_Text") {
        reset_float_text();
    } else if (pooler_tag == "Spear") {
        reset_spear();
    } else if (pooler_tag == "Troll") {
        reset_melee_creep(true);
    } else if (pooler_tag == "Camera_Man_Melee_AI_1 " || pooler_tag == "Zombie_Speaker") {
        reset_melee_creep(false);
    } else if (pooler_tag == "Reset_Camera_Man_Range_AI_1") {
        reset_range_creep();
    } else if (pooler_tag == "Pistol_Bullet") {
        reset_bullet();
    }
    // "Brick" and every other tag: a reused brick lies where it landed, as any unknown copy.
}

// A creep copy missing one of its parts still gets the rest of its reset; the gap is scene data
// to mend, so it is reported rather than left to stop the spawn.
void Pooler_Object_Reset::missing(const char* component) const {
    engine::log::warning(object().name() + " has no " + component + " to reset.");
}

void Pooler_Object_Reset::reset_float_text() {
    if (auto* text = get<engine::Text>()) text->set_alpha(1.0f);
    transform().set_local_position(engine::Vec3{0.0f});
    if (auto* fade = get<MoveAndFadeText>()) fade->elapsedTime = 0.0f;
}

void Pooler_Object_Reset::reset_spear() {
    auto* arrow = object().get_in_children<ArrowController>(true);
    if (!arrow) return missing("ArrowController");
    arrow->hasCollided = false;
    // A spear's first throw comes before its own start has taken the body.
    if (!arrow->rb) arrow->rb = arrow->get<engine::RigidBody>();
    if (arrow->rb) arrow->rb->set_kinematic(false);
    arrow->initial_force();
}

void Pooler_Object_Reset::revive_creep_body() {
    if (auto* health = object().get_in_children<AI_Health_Creep>(true))
        health->init_ai_health();
    else
        missing("AI_Health_Creep");
    if (auto* loot = get<CreepLoot>())
        loot->init_loot();
    else
        missing("Loot_Manager");
    if (auto* agent = get<engine::NavAgent>())
        agent->set_enabled(true);
    else
        missing("NavAgent");
}

void Pooler_Object_Reset::restore_creep_frame() {
    if (auto* extra = get<Extra_combo>()) extra->hit = 0;
    if (auto* animator = get<engine::Animator>())
        animator->set_enabled(true);
    else
        missing("Animator");
    if (auto* ragdoll = get<RagdollManager>())
        ragdoll->reset();
    else
        missing("RagdollManager");
    if (auto* bar = object().get_in_children<Health_Bar_World_Space_Manager>(true))
        bar->reset();
    else
        missing("Health_Bar_World_Space_Manager");
}

void Pooler_Object_Reset::reset_melee_creep(bool patrol) {
    revive_creep_body();
    if (auto* attack = get<Custom_Combo_AI_Attack_Type_1>())
        attack->reset();
    else
        missing("Custom_Combo_AI_Attack_Type_1");
    if (auto* brain = get<Custom_Combo_AI_Type_1>())
        brain->reset();
    else
        missing("Custom_Combo_AI_Type_1");
    if (patrol) {
        if (auto* p = get<Patrol>())
            p->reset();
        else
            missing("Patrol");
    } else {
        // The cone its death switched off; it may sit on the creep or on its eyes below it.
        auto* view = get<FieldOfView>();
        if (!view) view = object().get_in_children<FieldOfView>(true);
        if (view)
            view->set_enabled(true);
        else
            missing("FieldOfView");
    }
    restore_creep_frame();
}

void Pooler_Object_Reset::reset_range_creep() {
    revive_creep_body();
    if (auto* brain = get<Custom_Range_AI_Type_1>())
        brain->reset();
    else
        missing("Custom_Range_AI_Type_1");
    if (auto* attack = get<Custom_Combo_AI_Attack_Type_1>())
        attack->reset();
    else
        missing("Custom_Combo_AI_Attack_Type_1");
    if (auto* view = object().get_in_children<FieldOfView>(true))
        view->set_enabled(true);
    else
        missing("FieldOfView");
    restore_creep_frame();
}

void Pooler_Object_Reset::reset_bullet() {
    if (auto* bullet = get<Pistol_Bullet>())
        bullet->reset();
    else
        missing("Pistol_Bullet");
}
