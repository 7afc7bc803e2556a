#include "scenes/harvoc/fight_stage.h"

#include <algorithm>

#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/combat/spawn/ragdoll_on_off.h"
#include "game/combat/spawn/ui_controll_hf.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/wallet/gem_manager.h"

namespace scenes::harvoc {

namespace {

bool challenge() { return Mode_Manager::Instance().currentMode == Mode_Manager::Mode::Challenge; }

// A panel that is not set, or that has no slider on its object, is passed over quietly.
void slide(const engine::Ref<engine::RectTransform>& panel, bool away) {
    if (!panel) return;
    auto* slider = panel->get<UISlide_InOut>();
    if (!slider) return;
    if (away)
        slider->SlideTo();
    else
        slider->SlideBack();
}

}  // namespace

void FightStage::awake() {
    // The name must match the event in the cover's animation clip, which is how the call arrives
    // while the cover is full.
    expose("on_loading_cover", [this] { on_loading_cover(); });
}

void FightStage::start() {
    GemManager::Instance().init();
    // The farm first: the spawner takes its tag and its limit from it.
    Upgrade_And_Envolution_Manager::Instance().init();
    MonsterSpawner::Instance().init();
    Mode_Manager::Instance().init();
    LevelManager_Single_Scene_Type::Instance().init_level_manager();
    HeroSelectionManager::Instance().init();
    // The scene opens on the farm: the fight button and the rival's panel wait off screen.
    if (!challenge()) {
        slide(UI_Controll_HF::Instance().fight_button_ui, true);
        slide(UI_Controll_HF::Instance().enemy_info_ui, true);
    } else {
        place_rival();
    }
    place_hero();
}

void FightStage::update() {
    if (rival_ && !rival_limp_ && rival_->get<AI_Health>()->isDead) {
        rival_limp_ = true;
        rivals_fallen_ = engine::maths::saturating_add(rivals_fallen_, 1);
        if (auto* ragdoll = rival_->get<Ragdoll_On_Off>()) ragdoll->ToggleRagdoll(true);
    }
    engine::Object* hero = CharacterInstantiator::Instance().playerObject.get();
    if (hero == bound_hero_.get() && rival_.get() == bound_rival_.get()) return;
    // The fighters replaced leave at the end of the frame they were replaced in.
    if (!settling_) {
        settling_ = true;
        return;
    }
    settling_ = false;
    bound_hero_ = hero;
    bound_rival_ = rival_;
    bind_bars();
}

void FightStage::on_loading_cover() {
    MonsterSpawner& spawner = MonsterSpawner::Instance();
    if (challenge()) {
        spawner.StopSpawningEnemies();
        // The fight button is wanted again in the ring, wherever the farm left it.
        slide(UI_Controll_HF::Instance().fight_button_ui, false);
        place_rival();
    } else {
        remove_rival();
        spawner.StartSpawningEnemies();
    }
    place_hero();
}

void FightStage::next_fight() {
    place_rival();
    place_hero();
}

// A chosen index outside the carousel, or an entry without a prefab, leaves the present hero as it
// is.
void FightStage::place_hero() {
    HeroSelectionManager& carousel = HeroSelectionManager::Instance();
    const int32_t chosen = carousel.selectedCharacterIndex;
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= carousel.monsters.size()) return;
    const engine::Prefab& hero = carousel.monsters[static_cast<std::size_t>(chosen)].monsterPrefab;
    if (hero) CharacterInstantiator::Instance().InstantiatePlayerCharacter(hero);
}

void FightStage::remove_rival() {
    if (engine::Object* old = rival_.get()) runtime().destroy(*old);
    rival_.reset();
}

void FightStage::place_rival() {
    remove_rival();
    if (rivals.empty() || !rivalPoint) return;
    const int32_t level = LevelManager_Single_Scene_Type::Instance().currentLevelIndex;
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(level, int32_t{1}) - 1), rivals.size() - 1);
    engine::Object& rival = runtime().instantiate(
        rival_prefab(rivals[index]), rivalPoint->transform().position(), rivalPoint->transform().rotation());
    auto* tag = rival.get<Info_TAG>();
    tag->roletype = Info_TAG::role::Enemy;
    tag->factionID = kMonsterFaction;
    rival.get<AI_Health>()->init();
    rival_ = &rival;
    rival_limp_ = false;
}

void FightStage::bind_bars() {
    if (bound_hero_) bound_hero_->get<AI_Health>()->Bind_2d_ui_pvp_HealthBar();
    if (bound_rival_) bound_rival_->get<AI_Health>()->Bind_2d_ui_pvp_HealthBar();
    if (bound_rival_) {
        GameManager::Instance().init_2d_pvp_health_bar();
    } else if (bound_hero_) {
        // On the farm only the hero's bar has someone to show.
        if (PVP_2D_Health_Bar* bar = bound_hero_->get<AI_Health>()->pVP_2D_Health_Bar.get())
            bar->init_pvp2d_health_bar();
    }
    if (bound_hero_ && Health_UI_Bar_2D_ui_Slider_Manager::HasReference())
        Health_UI_Bar_2D_ui_Slider_Manager::Instance().init(0.0f);
}

}  // namespace scenes::harvoc
