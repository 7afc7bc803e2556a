/*
 * Tests scene loading by registered name, both direct and asynchronous. The fixture registers two
 * builder functions and records the name passed with each scene_loaded signal. A test asks for a
 * load, steps the runtime so that it takes effect, then looks at the active name, the surviving
 * objects and the recorded names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Asks for its object to outlive scene loads, if keep is set by the time awake runs. The builder
// sets keep after add returns, so this relies on awake running later than add.
class Marker : public Script {
public:
    void awake() override {
        if (keep) object().keep_alive();
    }
    bool keep = false;
};

struct Scenes : ::testing::Test {
    Runtime rt;
    std::vector<std::string> loaded;
    // Declared last and so destroyed first, before the list its handler writes to.
    Connection conn;
    void SetUp() override {
        rt.scenes().register_scene("A", [](Runtime& r) {
            r.create_object("a-object").add<Marker>();
            r.create_object("keeper").add<Marker>().keep = true;
        });
        rt.scenes().register_scene("B", [](Runtime& r) { r.create_object("b-object"); });
        conn = rt.scenes().scene_loaded.connect([this](const Scene& s, LoadMode) { loaded.push_back(s.name); });
    }
};

}  // namespace

TEST_F(Scenes, FirstSceneRaisesLoadedAndKeepAliveSurvivesALoad) {
    ASSERT_TRUE(rt.scenes().load("A"));
    rt.step(1.0 / 60);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A"}));
    EXPECT_EQ(rt.scenes().active_name(), "A");
    // Ref turns false once its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<Object> a = rt.find_object("a-object");
    Ref<Object> keeper = rt.find_object("keeper");
    rt.scenes().load("B");
    rt.step(1.0 / 60);
    EXPECT_EQ(rt.scenes().active_name(), "B");
    EXPECT_FALSE(a);
    EXPECT_TRUE(keeper);
    EXPECT_NE(rt.find_object("b-object"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Scenes, HeldActivationStopsAtNinetyPercentUntilAllowed) {
    auto op = rt.scenes().load_async("B");
    ASSERT_TRUE(op);
    op->set_allow_activation(false);
    // Ten frames are more than the load needs; progress still holds at 0.9 and no loaded signal is
    // raised while activation is held.
    rt.run_frames(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->is_done());
    EXPECT_TRUE(loaded.empty());
    op->set_allow_activation(true);
    rt.step(1.0 / 60);
    EXPECT_TRUE(op->is_done());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"B"}));
}

TEST_F(Scenes, UnknownNameIsRefusedWithAnErrorAndNoChange) {
    LogCapture log;
    rt.scenes().load("A");
    rt.step(1.0 / 60);
    EXPECT_FALSE(rt.scenes().load("Nowhere"));
    // The asynchronous form reports refusal with a null operation, so callers must check it before
    // use.
    EXPECT_EQ(rt.scenes().load_async("Nowhere"), nullptr);
    // A further frame shows that the refused loads left nothing queued that could replace A.
    rt.step(1.0 / 60);
    EXPECT_EQ(rt.scenes().active_name(), "A");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Scene 'Nowhere' couldn't be loaded because it has not been registered."));
}
