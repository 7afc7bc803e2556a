// Every game class is carried by some scene of some game, or listed below with the reason none
// is. The scenes are played, not only built: pools, spawners and the splash and loading chains
// make many of a game's objects in its first seconds, and a few classes are made by code in play.
//
// The classes compared are read from the game's headers at build time
// (tests/scenes/game_classes.cmake): every class deriving, at any depth, from an engine component
// kind or a game template that makes one, so a class added to game/ is compared without anyone
// listing it here. A class counts as carried when an object of some scene, at some point of its
// play, holds a component (or an animator holds a state behaviour) of exactly that type; a class
// that is only ever a base is carried through its derived classes and needs its place on the
// first list.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "coverage/game_classes.h"
#include "engine/anim/animator.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/type_name.h"
#include "scenes/catalog.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

// Classes no scene carries by their own type, for good.
const std::map<std::string_view, std::string_view> kNoSceneNeeded = {
    // Templates: their instances are the managers' own types.
    {"Singleton", "template base of every manager"},
    {"SingletonThrough", "template base of the managers that lower layers reach through a port"},
    {"Wallet", "template base of CoinManager and GemManager"},
    {"RewardedPlacement", "template base of the rewarded placements"},
    // Base classes, abstract or shared.
    {"FactionBrain", "base of Custom_Combo_AI_Type_1 and Custom_Range_AI_Type_1"},
    {"ChaserBrain", "base of Custom_Melee_AI_1 and Custom_Melee_AI_2"},
    {"BodyAnimatorBase", "base of BodyAnimator and BodyAnimator_Third_Person"},
    {"DailyRewardPanel", "base of Daily_Reward_Type_1 and Daily_Reward_Type_2"},
    {"Joystick", "base of FixedJoystick"},
    {"CreepLoot", "abstract base of Loot_Manager, as the creeps and the pool see it"},
    {"ShooterPlayerHealth", "abstract base of Player_Health, as the fighters and the gun see it"},
    {"PooledCopyReset", "abstract base of Pooler_Object_Reset, as the spawners see it"},
    {"GameIdentity", "base of GameManager, as the layers below the game flow see it"},
    {"CameraShakerPort", "abstract base of CameraShaker, as the hit feedback sees it"},
    // Ports: what a lower layer may call of a manager above it, the manager's own base.
    {"AbsoluteZeroPort", "port of Absolute_Zero"},
    {"BlockPort", "port of Block_Manager"},
    {"CoverLoadingPort", "port of Loading_And_Disappear"},
    {"DeadPanelPort", "port of Show_Dead_UI"},
    {"EquipmentSlotsPort", "port of Equipment_Manager"},
    {"ExperienceBarPort", "port of Exp_UI_Bar_2D_Space_Manager"},
    {"ExtraDrawPort", "port of Extra_Draw"},
    {"FallingCameraPort", "port of Camera_Dead"},
    {"FarmLevelsPort", "port of Upgrade_And_Envolution_Manager"},
    {"HurtScreenPort", "port of Get_Hurt_Screen"},
    {"LevelInGamePort", "port of Level_Manager_In_Game"},
    {"LevelNumberPort", "port of Level_Manager"},
    {"LevelSingleScenePort", "port of LevelManager_Single_Scene_Type"},
    {"LevelTransitionPort", "port of LevelManager_TransitionType"},
    {"PlayGatePort", "port of Loading_Manager_Type2"},
    {"PlayerCharacterPort", "port of CharacterInstantiator"},
    {"PlayerHealthPort", "port of HealthManager"},
    {"ReviveWindowPort", "port of Revive_Manager"},
    {"RicochetPort", "port of Pistol_Manager"},
    {"SkillLevelsPort", "port of Skill_Manager"},
    {"SpaceHealthBarPort", "port of Health_UI_Bar_2D_Space_Manager"},
    {"StatsPort", "port of Stats_Manager"},
    {"WeaponAmmoPort", "port of Ammo_Manager"},
};

// Not yet in a scene: classes a game's scenes should carry and do not yet. Each comes off as its
// scene lands (the test names any that a scene now carries); none is added.
const std::set<std::string_view> kNotYetInAScene = {
    "Apply_One_Time_Damage_To_AI_Check_By_Trigger",
    "Auto_Camrail_TargetBinder",
    "Auto_Init_AI",
    "BodyAnimator_Third_Person",
    "CameraCollision_Avoidance",
    "Camrail_Manager",
    "ChestShake",
    "Chest_Manager",
    "Equipment_Display",
    "Equipment_Display_Manager",
    "Equipment_UI_Manager",
    "Iron_Chain",
    "Mystery_Chest_And_Target_Distance_Check",
    "OnCompleteEvent",
    "Pellix_MysteryChest_Reward",
    "Ragdoll_On_Off",
    "Raw_Image_Object_Manager",
    "RaycastShooter",
    "Third_Person_Animation",
    "Third_Person_Avoidence",
    "Third_Person_Foot_Step",
    "Toast_Component",
    "Trigger_Detection",
    "UIScaleBounce_Up",
};

constexpr double kFrame = 1.0 / 60.0;
// Game seconds per scene: long enough for the start-up chains, the first waves and the pools.
constexpr double kSecondsPerScene = 30.0;
// A scene held at time scale 0 (a pause nobody answers) still ends.
constexpr double kRealSecondsPerScene = 45.0;
// A tenth of a second between looks: a hit effect or a toast lives longer than that.
constexpr int kFramesPerLook = 6;

struct Sighting {
    const std::type_info* type;
    // Where it was first seen, "game/scene".
    std::string where;
};

// Kept by type while playing, named once at the end: naming every component at every look would
// cost more than playing the scenes.
using Carried = std::map<std::type_index, Sighting>;

void note(Carried& carried, const std::type_info& type, const std::string& where) {
    carried.try_emplace(std::type_index(type), Sighting{&type, where});
}

// Every object, active or not: a closed window, a pooled copy or a beaten enemy is carried too.
void look(const engine::Runtime& runtime, Carried& carried, const std::string& where) {
    runtime.for_each_object([&](const engine::Object& object) {
        for (const auto& component : object.components()) {
            note(carried, typeid(*component), where);
            if (const auto* animator = dynamic_cast<const engine::Animator*>(component.get()))
                for (const engine::StateBehaviour* behaviour : animator->all_behaviours())
                    note(carried, typeid(*behaviour), where);
        }
    });
}

// Each game in a launch of its own, as each is its own build; its scenes one after another, as
// the registry lists them, the debug scenes included. A scene may load the next on its own.
Carried play_every_scene() {
    Carried carried;
    for (const scenes::GameEntry& game : scenes::games()) {
        fixtures::TempSaveDir dir;
        engine::RuntimeSettings settings;
        settings.seed = 11;
        settings.save_dir = dir.path();
        engine::Runtime runtime(settings);
        scenes::register_game(runtime, game, true);
        for (const std::string& scene : runtime.scenes().scene_names()) {
            const std::string where = game.name + "/" + scene;
            EXPECT_TRUE(runtime.scenes().load(scene)) << where;
            const double game_end = runtime.time() + kSecondsPerScene;
            const double real_end = runtime.unscaled_time() + kRealSecondsPerScene;
            for (int frame = 1; runtime.time() < game_end && runtime.unscaled_time() < real_end; ++frame) {
                runtime.step(kFrame);
                if (frame % kFramesPerLook == 0) look(runtime, carried, where);
            }
        }
    }
    return carried;
}

// The scenes' own lines are not what this test reads, and there are many.
class QuietConsole {
public:
    QuietConsole() : was_(engine::log::console()) { engine::log::set_console(false); }
    ~QuietConsole() { engine::log::set_console(was_); }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;

private:
    bool was_;
};

TEST(SceneCoverage, EveryGameClassIsInASceneOrListedWithItsReason) {
    const QuietConsole quiet;
    std::map<std::string, std::string> carried;
    for (const auto& [index, sighting] : play_every_scene())
        carried.try_emplace(engine::short_type_name(*sighting.type), sighting.where);

    const std::set<std::string_view> classes(coverage::kGameClasses.begin(), coverage::kGameClasses.end());
    for (std::string_view name : classes) {
        const auto seen = carried.find(std::string(name));
        const auto no_scene = kNoSceneNeeded.find(name);
        const bool not_yet = kNotYetInAScene.count(name) > 0;
        if (seen == carried.end()) {
            EXPECT_TRUE(no_scene != kNoSceneNeeded.end() || not_yet) << name << ": no scene carries it";
        } else if (no_scene != kNoSceneNeeded.end()) {
            ADD_FAILURE() << name << " is listed as needing no scene (" << no_scene->second << "), but "
                          << seen->second << " carries it";
        } else if (not_yet) {
            ADD_FAILURE() << name << " is listed as not yet in a scene, but " << seen->second
                          << " carries it: take it off the list";
        }
    }
    // A renamed or removed class leaves no entry behind.
    for (const auto& [name, reason] : kNoSceneNeeded)
        EXPECT_TRUE(classes.count(name) > 0) << name << " is listed (" << reason << ") but is no game class";
    for (std::string_view name : kNotYetInAScene)
        EXPECT_TRUE(classes.count(name) > 0)
            << name << " is listed as not yet in a scene but is no game class";
}

}  // namespace
