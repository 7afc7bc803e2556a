/*
 * Exercises the two ways a pooled copy goes back, at once and after a delay counted in game time,
 * along with the clinging copies that must go back with it. The Returns fixture sets up a pooler
 * with one Body and two Shards; take() leases a copy and out() counts those in play under a tag.
 * The last test works without the fixture, on an object that has no pool info.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/return_to_pooler.h"
#include "game/core/pool/return_to_pooler_after_time.h"

using namespace engine;
using Tessaline::ObjectPooler;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// "Body" copies carry both return components and can hold clinging "Shard" copies.
Prefab body_prefab() {
    return {"Body", [](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = "Body";
                root.add<Return_to_pooler>().poolTag = "Body";
                root.add<Return_to_pooler_after_time>();
                root.add<Pool_Object_Attach_Handler>();
            }};
}

Prefab shard_prefab() {
    return {"Shard", [](Object& root) { root.add<Pool_Object_Info>().pool_object_pool_tag = "Shard"; }};
}

struct Returns : ::testing::Test {
    Runtime rt;
    ObjectPooler* pooler = nullptr;

    void SetUp() override {
        rt.begin_batch();
        pooler = &rt.create_object("Pooler").add<ObjectPooler>();
        pooler->pools = {{"Body", body_prefab(), 1, false, 0}, {"Shard", shard_prefab(), 2, false, 0}};
        rt.end_batch();
        rt.step(kFrame);
    }
    Object& take(const std::string& tag) {
        Object* o = pooler->GetFromPool(tag, Vec3{0.0f}, maths::kIdentity);
        EXPECT_NE(o, nullptr);
        return *o;
    }
    std::size_t out(const std::string& tag) { return pooler->activeObjects[tag].size(); }
};

}  // namespace

TEST_F(Returns, TimedReturnWaitsTheFullDelayAndRestartsOnEveryCall) {
    Object& body = take("Body");
    auto& timer = *body.get<Return_to_pooler_after_time>();
    EXPECT_FLOAT_EQ(timer.delay, 3.0f);
    timer.start_delay_remove();
    rt.run_for(1.5, kFrame);
    timer.start_delay_remove();  // halfway: the whole delay again
    // 1.5 + 2.9 = 4.4 s since the first call, well past the 3 s delay, so the body is still out
    // only because the second call restarted the countdown.
    rt.run_for(2.9, kFrame);
    EXPECT_EQ(out("Body"), 1u);
    timer.reset();  // back to a full wait, still counting
    EXPECT_TRUE(timer.start_);
    rt.run_for(2.9, kFrame);
    EXPECT_EQ(out("Body"), 1u);
    // 2.9 + 0.2 = 3.1 s since reset(), just past the full delay.
    rt.run_for(0.2, kFrame);
    EXPECT_EQ(out("Body"), 0u);
    EXPECT_FALSE(body.active_self());
    EXPECT_FALSE(timer.start_);
}

TEST_F(Returns, TimedReturnStandsStillWhileTheGameIsPaused) {
    take("Body").get<Return_to_pooler_after_time>()->start_delay_remove();
    rt.set_time_scale(0.0f);
    // Ten seconds of frames against a 3 s delay: the countdown has to run on scaled time to
    // survive this.
    rt.run_for(10.0, kFrame);
    EXPECT_EQ(out("Body"), 1u);
    rt.set_time_scale(1.0f);
    // The pause began before any frame was counted, so the whole delay is still to run.
    rt.run_for(3.1, kFrame);
    EXPECT_EQ(out("Body"), 0u);
}

// A copy that went back some other way while its countdown ran is a new lease when it comes out
// again: the old countdown must not send the new user's copy back early.
TEST_F(Returns, AnEarlierLeasesCountdownDoesNotEndTheNextLease) {
    Object& body = take("Body");
    body.get<Return_to_pooler_after_time>()->start_delay_remove();
    rt.run_for(2.0, kFrame);
    body.get<Return_to_pooler>()->return_now();
    Object& again = take("Body");
    ASSERT_EQ(&again, &body);
    // The old lease had used 2 s, so a surviving countdown would fire about 1 s into these 4, and
    // one restarted at the hand-out would fire after 3.
    rt.run_for(4.0, kFrame);
    EXPECT_EQ(out("Body"), 1u);
    EXPECT_TRUE(again.active_self());
}

TEST_F(Returns, BothReturnsTakeTheClingingObjectsAlong) {
    // Both passes share one pooler, so the timed pass begins with the Body that the immediate pass
    // gave back.
    for (bool timed : {false, true}) {
        SCOPED_TRACE(timed ? "timed" : "at once");
        Object& body = take("Body");
        Object& shard = take("Shard");
        shard.set_parent(&body);
        body.get<Pool_Object_Attach_Handler>()->OnAttach(shard);
        if (timed) {
            body.get<Return_to_pooler_after_time>()->start_delay_remove();
            rt.run_for(3.1, kFrame);
        } else {
            body.get<Return_to_pooler>()->return_now();
        }
        EXPECT_EQ(out("Body"), 0u);
        EXPECT_EQ(out("Shard"), 0u);
        // A return has to undo both steps above: the shard goes back under its original parent and
        // the handler forgets it.
        EXPECT_EQ(shard.parent(), shard.get<Pool_Object_Info>()->originalParent.get());
        EXPECT_TRUE(body.get<Pool_Object_Attach_Handler>()->attachedPoolObjects.empty());
    }
}

TEST(ReturnsWithoutAPool, ACopyWithoutPoolInfoLeavesPlayWithAWarning) {
    LogCapture log;
    Runtime rt;
    Object& stray = rt.create_object("Stray");
    auto& timer = stray.add<Return_to_pooler_after_time>();
    timer.delay = 0.5f;
    timer.start_delay_remove();
    rt.run_for(0.6, kFrame);
    // With no tag to return under, the copy is simply deactivated, and the warning names the
    // object.
    EXPECT_FALSE(stray.active_self());
    EXPECT_TRUE(
        log.contains(LogLevel::Warning, "Stray has no Pool_Object_Info to go back to its pool with."));
}
