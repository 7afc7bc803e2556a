#include <gtest/gtest.h>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/core/stayward.h"
#include "game/flow/game_manager.h"

using namespace engine;

namespace Brask::Test {
// Sits in a namespace so that the expected message can show the qualifiers dropped from the type
// name.
class Namespaced : public Singleton<Namespaced> {};
}  // namespace Brask::Test

// Several tests share this type, which works because a new Runtime forgets the instance found in
// the last one.
class Plain : public Singleton<Plain> {};

TEST(Singleton, MissingManagerRaisesWithTheShortTypeName) {
    Runtime rt;
    try {
        Brask::Test::Namespaced::Instance();
        FAIL() << "expected a missing-reference error";
    } catch (const MissingReferenceError& e) {
        EXPECT_STREQ(e.what(), "The singleton reference to a Namespaced does not found!");
    }
    EXPECT_FALSE(Brask::Test::Namespaced::HasReference());
}

TEST(Singleton, FindOrLogGivesTheManagerOrLogsTheMissingLineAtItsLevel) {
    Runtime rt;
    {
        LogCapture log;
        EXPECT_EQ(Plain::find_or_log(LogLevel::Warning, "No plain manager."), nullptr);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_EQ(log.lines()[0].text, "No plain manager.");
    }
    auto& m = rt.create_object("m").add<Plain>();
    LogCapture log;
    EXPECT_EQ(Plain::find_or_log(LogLevel::Error, "No plain manager."), &m);
    EXPECT_TRUE(log.lines().empty());
}

TEST(Singleton, InactiveObjectsAreNotFoundUntilActivated) {
    Runtime rt;
    Object& o = rt.create_object("m");
    o.set_active(false);
    auto& m = o.add<Plain>();
    // This failed lookup must not be remembered, since the same question has to succeed after
    // activation.
    EXPECT_FALSE(Plain::HasReference());
    o.set_active(true);
    EXPECT_TRUE(Plain::HasReference());
    EXPECT_EQ(&Plain::Instance(), &m);
}

TEST(Singleton, FirstListedStaysCachedUntilDestroyedThenTheOtherIsFound) {
    Runtime rt;
    auto& first = rt.create_object("a").add<Plain>();
    auto& second = rt.create_object("b").add<Plain>();
    EXPECT_EQ(&Plain::Instance(), &first);
    first.object().set_active(false);
    EXPECT_EQ(&Plain::Instance(), &first) << "cached until destroyed, not until deactivated";
    // The first component is already inactive here and still cached; only its destruction lets the
    // lookup move on to the second.
    rt.destroy(first.object());
    rt.step(1.0 / 60);
    EXPECT_EQ(&Plain::Instance(), &second);
}

TEST(Singleton, ManagerReplacedByASceneLoadIsFoundAnew) {
    Runtime rt;
    rt.scenes().register_scene("One", [](Runtime& r) { r.create_object("gm").add<GameManager>(); });
    rt.scenes().register_scene("Two", [](Runtime& r) {
        r.create_object("gm").add<GameManager>().gameType = GameType::Harvoc_Fight;
    });
    rt.scenes().load("One");
    rt.step(1.0 / 60);
    // Scene One leaves gameType at its default and Two sets another, so the value tells which
    // manager was found.
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Velmora_Quillet);
    rt.scenes().load("Two");
    rt.step(1.0 / 60);
    EXPECT_EQ(GameManager::Instance().gameType, GameType::Harvoc_Fight);
}

TEST(Singleton, ANewRuntimeIsANewLaunch) {
    {
        // The inner scope ends the first Runtime before the second one exists.
        Runtime rt;
        rt.create_object("a").add<Plain>();
        EXPECT_TRUE(Plain::HasReference());
    }
    Runtime fresh;
    EXPECT_FALSE(Plain::HasReference());
}

TEST(Stayward, KeepsItsObjectAcrossALoad) {
    Runtime rt;
    rt.scenes().register_scene("One", [](Runtime& r) {
        r.create_object("kept").add<Stayward>();
        r.create_object("gone");
    });
    rt.scenes().register_scene("Two", [](Runtime&) {});
    rt.scenes().load("One");
    rt.step(1.0 / 60);
    // A Ref tests false once its object is destroyed, so holding both across the load shows which
    // one survived.
    Ref<Object> kept = rt.find_object("kept");
    Ref<Object> gone = rt.find_object("gone");
    rt.scenes().load("Two");
    rt.step(1.0 / 60);
    EXPECT_TRUE(kept);
    EXPECT_FALSE(gone);
}

TEST(GameManager, CheckGameTypeOverEveryValue) {
    Runtime rt;
    auto& gm = rt.create_object("gm").add<GameManager>();
    const GameType all[] = {GameType::Velmora_Quillet, GameType::Useless, GameType::Prendak_3D_Shooting_Gun,
                            GameType::Velmora_Dustrel, GameType::Harvoc_Fight};
    for (GameType build : all) {
        gm.gameType = build;
        // 25 comparisons, of which exactly the five with equal values must be true.
        for (GameType asked : all) EXPECT_EQ(gm.checkGameType(asked), asked == build);
    }
    // Pins the number behind the name, so inserting an enumerator ahead of it without explicit
    // values fails here.
    EXPECT_EQ(static_cast<int32_t>(GameType::Harvoc_Fight), 4);
}
