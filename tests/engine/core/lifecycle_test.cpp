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
    rt.step(0.016);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:update", "p:late", "p:disable", "p:destroy"}));
}

TEST(Lifecycle, InstantiateRunsAwakeAndEnableInsideTheCall) {
    Journal j;  // outlives the runtime, whose teardown still runs hooks
    Runtime rt;
    Prefab prefab{"thing", [&](Object& root) {
                      auto& p = root.add<Probe>();
                      p.journal = &j;
                  }};
    rt.instantiate(prefab);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p:awake", "p:enable"}));
}
