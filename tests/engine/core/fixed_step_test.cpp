#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/runtime.h"

using namespace engine;

namespace {

class FixedCounter : public Script {
public:
    int steps = 0;
    void fixed_update() override { ++steps; }
};

}  // namespace

// At the default 0.02 s, 60 Hz frames run five fixed steps in six frames; set to the frame
// length, every frame runs exactly one, however long the run (no drift from rounding).
TEST(FixedStep, LengthDecidesStepsPerFrame) {
    for (const double length : {0.02, 1.0 / 60.0}) {
        Runtime rt;
        rt.set_fixed_delta_time(length);
        auto& counter = rt.create_object("Counter").add<FixedCounter>();
        rt.step(1.0 / 60.0);  // start runs ahead of the first fixed step
        counter.steps = 0;
        rt.run_frames(600, 1.0 / 60.0);
        EXPECT_EQ(counter.steps, length == 0.02 ? 500 : 600) << length;
        EXPECT_FLOAT_EQ(rt.fixed_delta_time(), static_cast<float>(length));
    }
}

TEST(FixedStep, NonPositiveOrNonFiniteLengthIsRefused) {
    Runtime rt;
    rt.set_fixed_delta_time(0.01);
    for (const double bad : {0.0, -0.02, std::numeric_limits<double>::infinity(), std::nan("")}) {
        rt.set_fixed_delta_time(bad);
        EXPECT_FLOAT_EQ(rt.fixed_delta_time(), 0.01f) << bad;
    }
}
