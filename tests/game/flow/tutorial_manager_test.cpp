#include "game/flow/tutorial_manager.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"

using namespace engine;

namespace {

TEST(LevelHintDot, ShownOnEachLevelUntilViewedThereUnlessTheLevelIsListedWithout) {
    Runtime rt;
    for (const char* name : {"Level_1", "Level_2"}) rt.scenes().register_scene(name, [](Runtime&) {});
    rt.scenes().load("Level_1");
    rt.step(0.05);
    auto& tutorial = rt.create_object("Tutorial").add<Tutorial_Manager>();
    Object& dot = rt.create_object("Dot");
    tutorial.tutoria_dot = &dot.add<Image>();
    tutorial.levelTutorialInfos = {{"Level_3", false}, {"Level_4", true}};

    struct Case {
        const char* level;
        bool before;
        bool after;
    };
    for (const Case& c : {Case{"Level_1", false, true}, Case{"Level_4", false, true},
                          Case{"Level_3", true, true}, Case{"Level_3", false, false}}) {
        SCOPED_TRACE(c.level);
        dot.set_active(c.before);
        tutorial.initializeTutorial(c.level);
        EXPECT_EQ(dot.active_self(), c.after);
    }

    tutorial.MarkTutorialViewed();
    EXPECT_FALSE(dot.active_self());
    EXPECT_TRUE(save_store(rt).load("Tutorial_Level_1", false)) << "saved for the active scene";
    tutorial.initializeTutorial("Level_1");
    EXPECT_FALSE(dot.active_self());
    tutorial.initializeTutorial("Level_2");
    EXPECT_TRUE(dot.active_self());

    tutorial.tutorialKeyPrefix = "Hint_";
    save_store(rt).save("Hint_Level_2", true);
    tutorial.initializeTutorial("Level_2");
    EXPECT_FALSE(dot.active_self()) << "the prefix is a setting";
}

}  // namespace
