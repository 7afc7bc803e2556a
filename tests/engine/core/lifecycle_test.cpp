#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

struct Journal {
    std::vector<std::string> lines;
};

class Probe : public Script {
public:
    // Hooks that run before this is set leave no trace, since note skips a null journal. For a
    // probe added to an active object that covers awake and on_enable.
    Journal* journal = nullptr;
    std::string label = "p";
    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }

private:
    void note(const char* what) {
        if (journal) journal->lines.push_back(label + ":" + what);
    }
};

}  // namespace

TEST(Lifecycle, HooksRunInOrderOverAnObjectsLife) {
    Journal j;  // outlives the runtime, whose teardown still runs hooks
    Runtime rt;
    Object& o = rt.create_object("o");
    auto& p = o.add<Probe>();
    p.journal = &j;
    // awake and on_enable ran inside add, before the journal was set.
    j.lines.clear();
    rt.step(0.016);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:start", "p:update", "p:late"}));
    j.lines.clear();
    rt.destroy(o);
    // The object lives through one more full frame, with update and late update; disable and
    // destroy follow at its end.
    rt.step(0.016);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:update", "p:late", "p:disable", "p:destroy"}));
}

TEST(Lifecycle, InstantiateRunsAwakeAndEnableInsideTheCall) {
    Journal j;  // outlives the runtime, whose teardown still runs hooks
    Runtime rt;
    // The journal is set after add, yet awake and enable are recorded: under instantiate they run
    // only after the builder has got that far. On an object that already exists and is active,
    // both run inside add.
    Prefab prefab{"thing", [&](Object& root) {
                      auto& p = root.add<Probe>();
                      p.journal = &j;
                  }};
    rt.instantiate(prefab);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:awake", "p:enable"}));
}

namespace {

class Spawner : public Script {
public:
    Journal* journal = nullptr;
    bool done = false;
    void update() override {
        // Without this guard each update would add one more probe.
        if (done) return;
        done = true;
        Object& o = runtime().create_object("late");
        auto& p = o.add<Probe>();
        p.journal = journal;
        p.label = "late";
    }
};

class Thrower : public Script {
public:
    void update() override { throw std::runtime_error("boom in update"); }
};

class Counter : public Script {
public:
    int updates = 0;
    void update() override { ++updates; }
};

}  // namespace

TEST(Lifecycle, ComponentEnabledDuringUpdateStartsNextFrame) {
    Journal j;
    Runtime rt;
    auto& s = rt.create_object("spawner").add<Spawner>();
    s.journal = &j;
    rt.step(0.016);  // spawner starts and, in its update, makes a probe
    EXPECT_TRUE(j.lines.empty()) << "no start, update or late update in the frame it was enabled";
    rt.step(0.016);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST(Lifecycle, ExceptionInOneHookEndsOnlyThatCall) {
    LogCapture log;
    Runtime rt;
    rt.create_object("a").add<Thrower>();
    auto& counter = rt.create_object("b").add<Counter>();
    // The thrower is not disabled by its exception: it throws again in each of the three frames,
    // giving three log lines, while the counter still gets its three updates.
    rt.run_frames(3);
    EXPECT_EQ(counter.updates, 3);
    EXPECT_EQ(log.count("boom in update"), 3u);
    EXPECT_TRUE(log.contains(LogLevel::Error, "boom in update"));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesAndReenableDoesNotRestart) {
    Journal j;
    Runtime rt;
    auto& p = rt.create_object("o").add<Probe>();
    p.journal = &j;
    rt.step(0.016);
    j.lines.clear();
    // The frame spent disabled adds no update lines. Once enabled again the probe goes straight to
    // update, because its start already ran in the first frame.
    p.set_enabled(false);
    rt.step(0.016);
    p.set_enabled(true);
    rt.step(0.016);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:disable", "p:enable", "p:update", "p:late"}));
}

TEST(Lifecycle, AwakeWaitsForActivationAndDestroyWithoutAwakeSkipsOnDestroy) {
    Journal j;
    Runtime rt;
    Object& parent = rt.create_object("parent");
    // The child's own flag is untouched; it is inactive through its parent. Its probe therefore
    // never awakes, and a component that never awoke gets no disable or destroy hook when the
    // parent takes the child with it.
    parent.set_active(false);
    Object& child = rt.create_object("child", &parent);
    auto& p = child.add<Probe>();
    p.journal = &j;
    EXPECT_TRUE(j.lines.empty());
    EXPECT_FALSE(child.active_in_hierarchy());
    rt.destroy(parent);
    rt.step(0.016);
    EXPECT_TRUE(j.lines.empty());
}

TEST(Refs, TestFalseOnceTheTargetIsDestroyed) {
    Runtime rt;
    Object& o = rt.create_object("o");
    Ref<Object> obj = o;
    // A reference to a component expires along with its object, though only the object is passed
    // to destroy.
    Ref<Counter> comp = o.add<Counter>();
    rt.destroy(o);
    EXPECT_TRUE(obj) << "destruction is deferred to the end of the frame";
    rt.step(0.016);
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_TRUE(obj.expired());
}

TEST(Destroy, DelayedDestroyFollowsGameTimeAndTakesChildren) {
    Runtime rt;
    Object& parent = rt.create_object("parent");
    Ref<Object> child = rt.create_object("child", &parent);
    rt.destroy(parent, 0.5);
    // 0.45 s is short of the 0.5 s delay, and the further 0.1 s passes it. Only the parent was
    // scheduled; the child goes with it.
    rt.run_for(0.45);
    EXPECT_TRUE(child);
    rt.run_for(0.1);
    EXPECT_FALSE(child);
}

TEST(Find, FirstAndAllInCreationOrderOnActiveObjectsOnly) {
    Runtime rt;
    auto& a = rt.create_object("a").add<Counter>();
    auto& b = rt.create_object("b").add<Counter>();
    auto& c = rt.create_object("c").add<Counter>();
    b.set_enabled(false);  // the enabled flag does not matter
    c.object().set_active(false);
    EXPECT_EQ(rt.find_first<Counter>(), &a);
    // c is left out because its object is inactive, while b stays in although the component is
    // disabled. Once a's object goes inactive too, the first match moves on to b.
    EXPECT_EQ(rt.find_all<Counter>(), (std::vector<Counter*>{&a, &b}));
    EXPECT_EQ(rt.find_first<Script>(), &a) << "derived types match a base lookup";
    a.object().set_active(false);
    EXPECT_EQ(rt.find_first<Counter>(), &b);
}

TEST(Find, EveryObjectSurveyIncludesInactiveRootsAndLeavesOutDestroyedOnes) {
    Runtime rt;
    Object& closed = rt.create_object("closed");
    closed.set_active(false);
    rt.create_object("under-closed", &closed);
    Object& gone = rt.create_object("gone");
    rt.destroy(gone);
    rt.step(1.0 / 60);
    std::vector<std::string> names;
    rt.for_each_object([&](const Object& o) { names.push_back(o.name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"closed", "under-closed"}));
}
