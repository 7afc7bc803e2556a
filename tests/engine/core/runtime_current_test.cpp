// Which Runtime is current: the one stepped or torn down while that goes on, else the newest
// alive, whatever order Runtimes come and go in.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/runtime.h"

using namespace engine;

namespace {

// Runs a callback from its hooks, so a test can look at the current Runtime from inside a frame
// or a teardown.
class Hook : public Script {
public:
    std::function<void()> on_update;
    std::function<void()> on_gone;
    void update() override {
        if (on_update) on_update();
    }
    void on_destroy() override {
        if (on_gone) on_gone();
    }
};

}  // namespace

TEST(CurrentRuntime, TheNewestAliveWhicheverOfTwoGoesFirst) {
    for (bool newest_first : {true, false}) {
        SCOPED_TRACE(newest_first ? "newest destroyed first" : "oldest destroyed first");
        ASSERT_EQ(Runtime::current_or_null(), nullptr);
        auto older = std::make_unique<Runtime>();
        auto newer = std::make_unique<Runtime>();
        Runtime* const survivor = newest_first ? older.get() : newer.get();
        EXPECT_EQ(Runtime::current_or_null(), newer.get());
        older->step(1.0 / 60);
        EXPECT_EQ(Runtime::current_or_null(), newer.get()) << "a step hands current back";

        (newest_first ? newer : older).reset();
        EXPECT_EQ(Runtime::current_or_null(), survivor);
        EXPECT_EQ(&Runtime::current(), survivor);
        survivor->step(1.0 / 60);
        EXPECT_EQ(Runtime::current_or_null(), survivor);

        (newest_first ? older : newer).reset();
        EXPECT_EQ(Runtime::current_or_null(), nullptr);
        EXPECT_THROW(Runtime::current(), Error);
    }
}

TEST(CurrentRuntime, StepsAndTeardownsSwitchToTheirOwnAndGiveBackWhatIsStillAlive) {
    auto stepped = std::make_unique<Runtime>();
    auto other = std::make_unique<Runtime>();
    std::unique_ptr<Runtime> made;
    std::vector<Runtime*> seen;
    const auto look = [&] { seen.push_back(Runtime::current_or_null()); };

    // The other Runtime's objects see it while it is torn down inside a hook of the stepped one,
    // and the stepped one is current again once that is over; a Runtime made inside the step
    // becomes current only when the step is over.
    Runtime* const other_was = other.get();  // compared, never used once it is gone
    other->create_object("watcher").add<Hook>().on_gone = look;
    bool first_frame = true;
    stepped->create_object("hook").add<Hook>().on_update = [&] {
        look();
        if (!first_frame) return;
        first_frame = false;
        other.reset();
        look();
        made = std::make_unique<Runtime>();
        look();
    };
    stepped->step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<Runtime*>{stepped.get(), other_was, stepped.get(), stepped.get()}));
    EXPECT_EQ(Runtime::current_or_null(), made.get());

    seen.clear();
    made.reset();
    EXPECT_EQ(Runtime::current_or_null(), stepped.get());
    stepped->step(1.0 / 60);
    EXPECT_EQ(seen, (std::vector<Runtime*>{stepped.get()}));
    stepped.reset();
    EXPECT_EQ(Runtime::current_or_null(), nullptr);
}
