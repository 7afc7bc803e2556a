#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"
#include "game/combat/gun/absolute_zero.h"
#include "game/combat/gun/ammo_manager.h"
#include "game/combat/gun/extra_draw.h"
#include "game/combat/gun/pistol_manager.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/level_manager_single_scene_type.h"
#include "game/flow/level_manager_transition_type.h"
#include "game/flow/loading_and_disappear.h"
#include "game/flow/loading_manager_type2.h"
#include "game/flow/revive_manager.h"
#include "game/player/camera/camera_dead.h"
#include "game/player/combat_input/block_manager.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/show_dead_ui.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/skills/skill_manager.h"
#include "game/progression/stats/stats_manager.h"

using namespace engine;

namespace {

class TestPort : public Singleton<TestPort> {
public:
    virtual int answer() const = 0;
    static std::string singleton_name() { return "TestManager"; }
};

class TestManager : public SingletonThrough<TestManager, TestPort> {
public:
    int value = 0;
    int answer() const override { return value; }
};

// A port stands for its manager in the missing-reference error, so it must carry the manager's
// own short name, and the manager must be the port's kind.
template <class Port, class Manager>
void expect_stands_for() {
    static_assert(std::is_base_of_v<Port, Manager>);
    EXPECT_EQ(Port::singleton_name(), short_type_name<Manager>()) << short_type_name<Port>();
}

}  // namespace

TEST(SingletonThrough, EveryPortNamesItsManager) {
    expect_stands_for<GameIdentity, GameManager>();
    expect_stands_for<LevelInGamePort, Level_Manager_In_Game>();
    expect_stands_for<LevelTransitionPort, LevelManager_TransitionType>();
    expect_stands_for<ReviveWindowPort, Revive_Manager>();
    expect_stands_for<LevelSingleScenePort, LevelManager_Single_Scene_Type>();
    expect_stands_for<CoverLoadingPort, Loading_And_Disappear>();
    expect_stands_for<PlayGatePort, Loading_Manager_Type2>();
    expect_stands_for<LevelNumberPort, Level_Manager>();
    expect_stands_for<EquipmentSlotsPort, Equipment_Manager>();
    expect_stands_for<StatsPort, Stats_Manager>();
    expect_stands_for<SkillLevelsPort, Skill_Manager>();
    expect_stands_for<WeaponAmmoPort, Ammo_Manager>();
    expect_stands_for<ExtraDrawPort, Extra_Draw>();
    expect_stands_for<AbsoluteZeroPort, Absolute_Zero>();
    expect_stands_for<RicochetPort, Pistol_Manager>();
    expect_stands_for<ExperienceBarPort, Exp_UI_Bar_2D_Space_Manager>();
    expect_stands_for<PlayerCharacterPort, CharacterInstantiator>();
    expect_stands_for<PlayerHealthPort, Brask::Player::HealthManager>();
    expect_stands_for<FarmLevelsPort, Upgrade_And_Envolution_Manager>();
    expect_stands_for<DeadPanelPort, Show_Dead_UI>();
    expect_stands_for<FallingCameraPort, Camera_Dead>();
    expect_stands_for<SpaceHealthBarPort, Health_UI_Bar_2D_Space_Manager>();
    expect_stands_for<HurtScreenPort, Get_Hurt_Screen>();
    expect_stands_for<BlockPort, Block_Manager>();
}

TEST(SingletonThrough, AMissingManagerRaisesItsOwnErrorThroughEitherName) {
    Runtime rt;
    for (auto lookup : {+[] { TestManager::Instance(); }, +[] { TestPort::Instance(); }}) {
        try {
            lookup();
            FAIL() << "expected a missing-reference error";
        } catch (const MissingReferenceError& e) {
            EXPECT_STREQ(e.what(), "The singleton reference to a TestManager does not found!");
        }
    }
    EXPECT_FALSE(TestManager::HasReference());
}

// The manager and its port share one cached reference: whichever name found the manager first,
// the other keeps getting it after it is deactivated, as one singleton would.
TEST(SingletonThrough, ManagerAndPortShareOneCachedReference) {
    Runtime rt;
    auto& first = rt.create_object("a").add<TestManager>();
    auto& second = rt.create_object("b").add<TestManager>();
    first.value = 1;
    second.value = 2;
    EXPECT_EQ(&TestManager::Instance(), &first);
    first.object().set_active(false);
    EXPECT_EQ(TestPort::Instance().answer(), 1);
    rt.destroy(first.object());
    rt.step(1.0 / 60);
    EXPECT_EQ(TestPort::Instance().answer(), 2);
    EXPECT_EQ(&TestManager::Instance(), &second);
}
