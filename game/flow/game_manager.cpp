#include "game/flow/game_manager.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/flow/transition_to_target_scene.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "game/progression/stats/upgrade_stats_manager.h"

void GameManager::reset_level() {}

void GameManager::awake() {
    if (init_when_awake) init();
}

void GameManager::on_enable() {
    scene_loaded_ = runtime().scenes().scene_loaded.connect(
        *this, [this](const engine::Scene&, engine::LoadMode) { init(); });
}

void GameManager::on_disable() { scene_loaded_.disconnect(); }

void GameManager::init() {
    if (!Instance().checkGameType(GameType::Prendak_3D_Shooting_Gun)) return;
    Equipment_Manager& equipment = Equipment_Manager::Instance();
    equipment.init();
    if (Upgrade_Stats_Manager::HasReference()) Upgrade_Stats_Manager::Instance().init();
    if (Stats_Manager::HasReference()) {
        Stats_Manager& stats = Stats_Manager::Instance();
        stats.UpdateEquipStatsBonus(equipment.totall_equipment_stats_bonus);
        stats.UpdatePowerLevel();
    }
    Ammo_Manager::Instance().init();
    Stats_Manager::Instance().SyncStatsFromList();
}

void GameManager::on_loading_end() {
    if (auto* transition = Transition_To_Target_Scene::find_or_log(
            engine::LogLevel::Error, "Missing reference Transition_To_Target_Scene"))
        transition->transition();
}

void GameManager::on_enter_level() {
    if (checkGameType(GameType::Harvoc_Fight)) init_2d_pvp_health_bar();
}

void GameManager::init_2d_pvp_health_bar() {
    for (PVP_2D_Health_Bar* bar : runtime().find_all<PVP_2D_Health_Bar>()) bar->init_pvp2d_health_bar();
}

bool GameManager::check_is_role_dead(Info_TAG::role roletype) const {
    for (AI_Health* health : runtime().find_all<AI_Health>()) {
        const Info_TAG* tag = health->get<Info_TAG>();
        if (tag && tag->roletype == roletype) return health->isDead;
    }
    return false;
}
