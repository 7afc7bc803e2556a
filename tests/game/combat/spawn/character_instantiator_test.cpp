#include "game/combat/spawn/character_instantiator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/mode_manager.h"
#include "game/flow/game_manager.h"

using namespace engine;
using Mode = Mode_Manager::Mode;

namespace {

// A hero template as the carousel hands it over: tagged for the other side until placed.
Prefab hero(const std::string& name, bool melee = true) {
    // melee is captured by value because the build function runs later, after hero() has returned.
    return {name, [melee](Object& root) {
                auto& tag = root.add<Info_TAG>();
                // Role and faction start at values a placed hero must not have, so finding Player
                // and 0 afterwards proves that placement wrote both.
                tag.roletype = Info_TAG::role::Enemy;
                tag.factionID = 3;
                // Only the maximum is set. A current health of 250 later can then only come from
                // healing up to this hero's own maximum.
                root.add<AI_Health>().maxHealth = 250.0f;
                if (melee) root.add<Custom_Combo_AI_Type_1>();
            }};
}

// Sets up the game type, the player point and the placer, but no Mode_Manager. Tests that place a
// hero in the fight game add one themselves.
struct HeroStage {
    HeroStage(Runtime& rt, GameType type, bool enable = true) {
        rt.create_object("GameManager").add<GameManager>().gameType = type;
        Object& point = rt.create_object("PlayerPoint");
        point.transform().set_position(Vec3{2, 0, -3});
        // A quarter turn, so that a copy left at the default rotation would fail the check.
        point.transform().set_rotation(maths::euler(0.0f, 90.0f, 0.0f));
        placer = &rt.create_object("Placer").add<CharacterInstantiator>();
        placer->playerPoint = &point;
        placer->enable_ai_when_instantia = enable;
    }
    CharacterInstantiator* placer = nullptr;
};

}  // namespace

TEST(HeroPlacement, TheHeroStandsAtThePointAsThePlayerFullyHealedInBothFighterGames) {
    for (const GameType type : {GameType::Velmora_Quillet, GameType::Harvoc_Fight}) {
        SCOPED_TRACE(static_cast<int>(type));
        Runtime rt;
        rt.create_object("Modes").add<Mode_Manager>();
        HeroStage stage(rt, type);
        stage.placer->InstantiatePlayerCharacter(hero("Knight"));
        Object* placed = stage.placer->playerObject.get();
        ASSERT_NE(placed, nullptr);
        EXPECT_LT(maths::distance(placed->transform().position(), Vec3{2, 0, -3}), 1e-5f);
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped before comparing with 1.
        EXPECT_GT(std::abs(glm::dot(placed->transform().rotation(), maths::euler(0.0f, 90.0f, 0.0f))),
                  0.9999f);
        EXPECT_EQ(placed->get<Info_TAG>()->roletype, Info_TAG::role::Player);
        EXPECT_EQ(placed->get<Info_TAG>()->factionID, 0);
        EXPECT_EQ(placed->get<AI_Health>()->currentHealth, 250.0f);
        EXPECT_TRUE(placed->get<Custom_Combo_AI_Type_1>()->on_off);
    }
}

TEST(HeroPlacement, ASecondHeroReplacesTheFirst) {
    Runtime rt;
    HeroStage stage(rt, GameType::Velmora_Quillet);
    stage.placer->InstantiatePlayerCharacter(hero("Knight"));
    // This Ref is a second handle on the first hero. It turns false once that object is destroyed,
    // which a raw pointer could not show.
    Ref<Object> first = stage.placer->playerObject;
    stage.placer->InstantiatePlayerCharacter(hero("Archer"));
    // Gives the old hero's destruction a frame to take effect before the scene is counted.
    rt.run_frames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(stage.placer->playerObject);
    EXPECT_EQ(stage.placer->playerObject->name(), "Archer");
    // Each hero carries one tag, so a single tag in the scene means that no earlier copy is left
    // behind.
    EXPECT_EQ(rt.find_all<Info_TAG>().size(), 1u);
}

TEST(HeroPlacement, TheBrainWakesOnlyWhenAskedAndNeverInTheFightGamesChallenge) {
    struct Case {
        const char* name;
        GameType type;
        Mode mode;
        bool enable;
        bool on;
    };
    // The rows vary game, mode and request. Challenge keeps the brain asleep in the fight game
    // although it was asked for, but makes no difference in the hero game, where only the request
    // counts.
    for (const Case c :
         {Case{"hero game, asked", GameType::Velmora_Quillet, Mode::Challenge, true, true},
          Case{"hero game, not asked", GameType::Velmora_Quillet, Mode::Farming, false, false},
          Case{"fight game farming", GameType::Harvoc_Fight, Mode::Farming, true, true},
          Case{"fight game farming, not asked", GameType::Harvoc_Fight, Mode::Farming, false, false},
          Case{"fight game challenge", GameType::Harvoc_Fight, Mode::Challenge, true, false}}) {
        SCOPED_TRACE(c.name);
        Runtime rt;
        rt.create_object("Modes").add<Mode_Manager>().currentMode = c.mode;
        HeroStage stage(rt, c.type, c.enable);
        stage.placer->InstantiatePlayerCharacter(hero("Knight"));
        Object& placed = *stage.placer->playerObject;
        EXPECT_EQ(placed.get<Info_TAG>()->roletype, Info_TAG::role::Player) << "tagged whatever the mode";
        EXPECT_EQ(placed.get<Custom_Combo_AI_Type_1>()->on_off, c.on);
    }
}

TEST(HeroPlacement, ABrawlerHeroWakesInTheFightGameOnly) {
    // Tag and health are included because placement throws without them. The brain is the slender
    // type alone, with no combo brain beside it.
    const Prefab brawler{"Brawler", [](Object& root) {
                             root.add<Info_TAG>();
                             root.add<AI_Health>();
                             root.add<Custom_Slender_AI_IO_Type_1>();
                         }};
    struct Case {
        GameType type;
        Mode mode;
        bool on;
    };
    for (const Case c : {Case{GameType::Harvoc_Fight, Mode::Farming, true},
                         Case{GameType::Harvoc_Fight, Mode::Challenge, false},
                         Case{GameType::Velmora_Quillet, Mode::Farming, false}}) {
        // Packs both values into one label for failure messages: type 2 with mode 1 would read 21.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + static_cast<int>(c.mode));
        Runtime rt;
        rt.create_object("Modes").add<Mode_Manager>().currentMode = c.mode;
        HeroStage stage(rt, c.type);
        stage.placer->InstantiatePlayerCharacter(brawler);
        EXPECT_EQ(stage.placer->playerObject->get<Custom_Slender_AI_IO_Type_1>()->on_off, c.on);
    }
}

TEST(HeroPlacement, TheHeroGameLogsTheCopyAndItsBrain) {
    Runtime rt;
    HeroStage stage(rt, GameType::Velmora_Quillet);
    LogCapture log;
    stage.placer->InstantiatePlayerCharacter(hero("Knight"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "Knight"));
    // The prefix runs straight into the component's text, with no space between, and the match
    // depends on that exact form.
    EXPECT_TRUE(log.contains(LogLevel::Info, "dcscdschdsiocjndsKnight (Custom_Combo_AI_Type_1)"));
    EXPECT_TRUE(log.contains(LogLevel::Info, "enable"));

    // Without clearing, the "enable" logged for the knight would still be there and fail the last
    // check.
    log.clear();
    stage.placer->InstantiatePlayerCharacter(hero("Monk", false));
    // The monk has no combo brain. The prefix is logged all the same, but nothing is switched on,
    // so "enable" must be absent.
    EXPECT_TRUE(log.contains(LogLevel::Info, "dcscdschdsiocjnds"));
    EXPECT_FALSE(log.contains(LogLevel::Info, "enable"));
}

TEST(HeroPlacement, OtherGamesPlaceNothingAndTheFightGameNeedsItsModeManager) {
    for (const GameType type : {GameType::Prendak_3D_Shooting_Gun, GameType::Velmora_Dustrel}) {
        Runtime rt;
        HeroStage stage(rt, type);
        stage.placer->InstantiatePlayerCharacter(hero("Knight"));
        EXPECT_FALSE(stage.placer->playerObject);
        // Searching by name as well rules out a copy that was made but never stored in
        // playerObject.
        EXPECT_EQ(rt.find_object("Knight"), nullptr);
    }
    Runtime rt;
    HeroStage stage(rt, GameType::Harvoc_Fight);
    // The stage holds no Mode_Manager, so the fight game fails at placement instead of assuming a
    // mode.
    EXPECT_THROW(stage.placer->InstantiatePlayerCharacter(hero("Knight")), MissingReferenceError);
}

TEST(HeroPlacement, ATemplateWithoutTagOrHealthIsANullReference) {
    Runtime rt;
    HeroStage stage(rt, GameType::Velmora_Quillet);
    // The build function adds nothing, so the copy exists but has neither of the components that
    // placement writes to.
    EXPECT_THROW(stage.placer->InstantiatePlayerCharacter(Prefab{"Bare", [](Object&) {}}),
                 NullReferenceError);
}
