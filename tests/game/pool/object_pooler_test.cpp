/*
 * Exercises an object pool end to end: filling, hand-out, growth, return, reset, and the handler
 * that gives attached copies back when their carrier goes. Apart from the Instance test, each case
 * builds a pooler with make and asks for copies through get, so make has to come first. Results
 * are read from counters on the copies, the pooler's queues and the captured log. A returned copy
 * joins the back of its queue, so the order of returns decides which copy the next request yields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pool_object_info.h"

using namespace engine;
using Tessaline::ObjectPooler;

namespace {

// Counts lifecycle calls on a pooled copy. The recorded position starts at -1, so a later reading
// of 0 proves that on_enable ran and saw the origin.
struct Probe : Script {
    int awakes = 0, enables = 0, starts = 0;
    Vec3 position_at_enable{-1.0f};
    void awake() override { ++awakes; }
    void on_enable() override {
        ++enables;
        position_at_enable = transform().position();
    }
    void start() override { ++starts; }
};

struct Hooked : Script, Tessaline::IPooledObject {
    int requested = 0, discarded = 0;
    void OnRequestedFromPool() override { ++requested; }
    void DiscardToPool() override { ++discarded; }
};

// The lambda captures the tag by value because it runs when a copy is built, by which time the
// caller's string may be gone.
Prefab prefab(const std::string& tag) {
    return {tag, [tag](Object& root) {
                root.add<Pool_Object_Info>().pool_object_pool_tag = tag;
                root.add<Probe>();
                root.runtime().create_object("child", &root);
            }};
}

struct Pools : ::testing::Test {
    // Declared before the runtime, so it is already capturing when the runtime is constructed and
    // is destroyed after it.
    LogCapture log;
    Runtime rt;
    ObjectPooler* pooler = nullptr;

    ObjectPooler& make(std::vector<ObjectPooler::Pool> pools, bool debug = true) {
        rt.begin_batch();  // as a scene build: the pool list is set before awake
        auto& p = rt.create_object("Pooler").add<ObjectPooler>();
        p.pools = std::move(pools);
        p.isDebug = debug;
        rt.end_batch();
        pooler = &p;
        return p;
    }
    // Dereferences the pointer that make sets. The position differs from the origin, so a copy
    // that was not placed would show.
    Object* get(const std::string& tag) { return pooler->GetFromPool(tag, Vec3{1, 2, 3}, maths::kIdentity); }
};

}  // namespace

TEST_F(Pools, FilledCopiesAreInactiveAwokenOnceAndNotStarted) {
    make({{"A", prefab("A"), 2, false, 0}});
    auto& queue = pooler->poolDictionary["A"];
    ASSERT_EQ(queue.size(), 2u);
    // An idle copy is awake but inactive. The frame stepped inside the loop gives start a chance
    // to run, so a count of 0 means inactivity held it back.
    for (auto& ref : queue) {
        EXPECT_FALSE(ref->active_self());
        EXPECT_EQ(ref->parent()->name(), "A_Pool");
        EXPECT_EQ(ref->get<Pool_Object_Info>()->originalParent.get(), ref->parent());
        EXPECT_EQ(ref->get<Probe>()->awakes, 1);
        rt.step(1.0 / 60);
        EXPECT_EQ(ref->get<Probe>()->starts, 0);
    }
}

TEST_F(Pools, HandOutIsFirstInFirstOutAndActivatesBeforePlacing) {
    make({{"A", prefab("A"), 2, false, 0}});
    Object* a = get("A");
    Object* b = get("A");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->active_in_hierarchy());
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(a->get<Probe>()->position_at_enable, Vec3(0.0f)) << "enable runs before the copy is moved";
    EXPECT_EQ(get("A"), nullptr);
    EXPECT_TRUE(log.contains("You have no object left on your pool: A."));
    // Returning b before a reverses the first hand-out order, so the next two requests must give b
    // and then a.
    pooler->ReturnToPool("A", *b);
    pooler->ReturnToPool("A", *a);
    EXPECT_EQ(get("A"), b);
    EXPECT_EQ(get("A"), a);
}

TEST_F(Pools, GrowthIsCountedAcrossPoolsTogether) {
    make({{"A", prefab("A"), 0, true, 3}, {"B", prefab("B"), 0, true, 3}, {"C", prefab("C"), 0, false, 3}});
    struct Step {
        const char* tag;
        bool granted;
    };
    // The growth limit of 3 is compared with one counter for the whole pooler. A, A and B use it
    // up, so B is refused after a single copy of its own, and A is refused too. C may not grow at
    // all, hence its different message.
    const Step steps[] = {{"A", true}, {"A", true}, {"B", true}, {"B", false}, {"A", false}, {"C", false}};
    for (const auto& s : steps) EXPECT_EQ(get(s.tag) != nullptr, s.granted) << s.tag;
    EXPECT_EQ(pooler->extensionSize, 3);
    EXPECT_EQ(log.count("A pool incremented!"), 2u);
    EXPECT_TRUE(log.contains("You have no room left for extension on your pool: B."));
    EXPECT_TRUE(log.contains("You have no object left on your pool: C."));
}

TEST_F(Pools, NoLimitMeansUnboundedGrowthAndGrownCopiesAreWired) {
    make({{"A", prefab("A"), 0, true, 0}});
    Object* last = nullptr;
    // A limit of 0 switches the cap off: twenty requests on a pool filled with no copies must all
    // succeed.
    for (int i = 0; i < 20; ++i) ASSERT_NE(last = get("A"), nullptr);
    EXPECT_EQ(last->parent()->name(), "A_Pool");
    EXPECT_EQ(last->get<Pool_Object_Info>()->originalParent.get(), last->parent());
    EXPECT_EQ(last->get<Probe>()->enables, 1) << "a grown copy is not deactivated before hand-out";
}

TEST_F(Pools, UnknownTagsLogOnlyWithDebugAndLeaveTheObjectAlone) {
    // Debug starts off, so the failed request must leave the log empty; the same request is
    // repeated with it on.
    make({{"A", prefab("A"), 1, false, 0}}, false);
    EXPECT_EQ(get("Nope"), nullptr);
    EXPECT_TRUE(log.empty());
    pooler->isDebug = true;
    EXPECT_EQ(get("Nope"), nullptr);
    EXPECT_TRUE(log.contains("Pool tag not found!"));
    Object* a = get("A");
    // Moved away from the hand-out position, so that a return under a wrong tag would be noticed
    // if it deactivated or moved the object.
    a->transform().set_position(Vec3{9, 9, 9});
    pooler->ReturnToPool("Nope", *a);
    EXPECT_TRUE(a->active_self());
    EXPECT_EQ(a->transform().position(), Vec3(9, 9, 9));
    pooler->ResetPool("Nope");
    EXPECT_TRUE(log.contains("Couldn't reset the pool 'Nope': Pool tag not found!"));
    EXPECT_THROW(pooler->ReturnToPool(ObjectPooler::UntypedTag{std::string("A")}, *a), NotImplementedError);
}

TEST_F(Pools, InstanceCreatesAnEmptyPoolerOnceWhenNoneExists) {
    // The fixture's own pooler pointer stays null here, so the test calls the created instance
    // directly instead of using get.
    ObjectPooler& made = ObjectPooler::Instance();
    EXPECT_EQ(made.object().name(), "ObjectPooler");
    EXPECT_TRUE(made.poolDictionary.empty());
    EXPECT_EQ(&ObjectPooler::Instance(), &made);
    EXPECT_EQ(made.GetFromPool("A", Vec3{0.0f}, maths::kIdentity), nullptr);
}

TEST_F(Pools, DoubleReturnIsIgnoredSoNothingIsQueuedTwice) {
    make({{"A", prefab("A"), 1, false, 0}});
    Object* a = get("A");
    pooler->ReturnToPool("A", *a);
    // The copy is already idle. A second entry in the queue would let two callers hold the same
    // object, so the size must stay 1.
    pooler->ReturnToPool("A", *a);
    EXPECT_EQ(pooler->poolDictionary["A"].size(), 1u);
    EXPECT_TRUE(log.contains("Object A is not handed out from the pool: A."));
}

TEST_F(Pools, ReturnPutsTheCopyBackHomeAndDestroyedEntriesAreSkipped) {
    make({{"A", prefab("A"), 2, false, 0}});
    Object& carrier = rt.create_object("carrier");
    Object* a = get("A");
    // Reparenting imitates a copy attached to something in the scene; the return has to undo it.
    // The queue then holds the second copy followed by a, which is why the next request yields the
    // other one.
    a->set_parent(&carrier);
    pooler->ReturnToPool("A", *a);
    EXPECT_EQ(a->parent()->name(), "A_Pool");
    Object* b = get("A");  // the other idle copy
    rt.destroy_now(*b);    // lost while idle would be the worry; lost while out is the same entry
    Object* again = get("A");
    EXPECT_EQ(again, a);
    EXPECT_EQ(get("A"), nullptr);
}

TEST_F(Pools, HooksOfPooledObjectsAreCalledAndForgotten) {
    make({{"H", Prefab{"H", [](Object& root) { root.add<Hooked>(); }}, 1, false, 0}});
    Object* h = get("H");
    auto* hooks = h->get<Hooked>();
    EXPECT_EQ(hooks->requested, 1);
    EXPECT_EQ(pooler->reset_hook_count(), 1u);
    pooler->ResetAllPools();
    // The copy is discarded once by each reset: ResetAllPools brings the count to 1 and ResetPool
    // to 2, with no new hand-out between them.
    EXPECT_EQ(hooks->discarded, 1);
    pooler->ResetPool("H");
    EXPECT_EQ(hooks->discarded, 2);
    EXPECT_TRUE(pooler->activeObjects["H"].empty());
}

TEST_F(Pools, AttachHandlerReturnsOnlyItsOwnLeases) {
    make({{"Fx", prefab("Fx"), 2, false, 0}});
    Object& carrier = rt.create_object("enemy");
    auto& handler = carrier.add<Pool_Object_Attach_Handler>();
    Object* fx = get("Fx");
    fx->set_parent(&carrier);
    handler.OnAttach(*fx);
    // Attaching the same object twice must leave a single entry.
    handler.OnAttach(*fx);
    EXPECT_EQ(handler.attachedPoolObjects.size(), 1u);

    // It goes back on its own timer and is handed out again to someone else.
    pooler->ReturnToPool("Fx", *fx);
    get("Fx");  // the other copy
    // With two copies, the returned one waits behind the idle one, so only the second request
    // gives fx again. The handler still lists it from the earlier hand-out, and clearing must drop
    // that entry without returning the object.
    Object* reused = get("Fx");
    ASSERT_EQ(reused, fx);
    handler.clear_all_attach_pool_object();
    EXPECT_TRUE(fx->active_self()) << "not taken from its new user";
    EXPECT_EQ(pooler->activeObjects["Fx"].size(), 2u);
    EXPECT_TRUE(handler.attachedPoolObjects.empty());
}

TEST_F(Pools, AttachedObjectsSurviveTheirCarriersDestruction) {
    make({{"Fx", prefab("Fx"), 1, false, 0}});
    Object& carrier = rt.create_object("enemy");
    Object& collider = rt.create_object("collider", &carrier);
    carrier.add<Pool_Object_Attach_Handler>();
    // Held as a Ref because the object could die with the carrier, and the check after the step
    // needs a handle that can tell.
    Ref<Object> fx = get("Fx");
    fx->set_parent(&collider);
    carrier.get<Pool_Object_Attach_Handler>()->OnAttach(*fx);
    // The copy hangs two levels down, under the collider. It must be moved back to its pool before
    // the carrier's hierarchy is torn down in the following step, or it would be destroyed too.
    rt.destroy(carrier);
    rt.step(1.0 / 60);
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->active_self());
    EXPECT_EQ(fx->parent()->name(), "Fx_Pool");
    EXPECT_EQ(get("Fx"), fx.get());
}
