/*
 * Checks the easing curves at their ends, at chosen points between and where they overshoot. Ends
 * are compared exactly, while inner points allow a tolerance of 1e-6.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// The loop below casts 0 up to this value to Ease, so an ease added after it would go untested.
constexpr Ease kLast = Ease::InOutBounce;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
    for (int i = 0; i <= static_cast<int>(kLast); ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(ease_name(e)));
        EXPECT_EQ(ease_value(e, 0.0f), 0.0f);
        EXPECT_EQ(ease_value(e, 1.0f), 1.0f);
        // Out of range input is clamped rather than extrapolated.
        EXPECT_EQ(ease_value(e, -0.5f), 0.0f);
        EXPECT_EQ(ease_value(e, 1.5f), 1.0f);
        // Names must map back to the same ease, which also rules out two eases sharing a name. The
        // lookup is case-sensitive, as "outquad" shows.
        EXPECT_EQ(ease_from_name(ease_name(e)), e);
    }
    EXPECT_EQ(ease_from_name("outquad"), std::nullopt);
}

TEST(Ease, MidpointsHaveTheirShape) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For InOutCubic at 0.75 the second half gives 1 - (2 - 1.5)^3 / 2 = 0.9375. InBounce mirrors
    // OutBounce, so their values at 0.5 add up to 1: 0.234375 + 0.765625.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.75f, 0.9375f}, {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},    {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutSine, 0.5f, 0.5f},      {Ease::OutSine, 0.5f, 0.70710677f},
        {Ease::InExpo, 0.5f, 0.03125f},     {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutCirc, 0.5f, 0.5f},      {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ease_name(c.ease)));
        EXPECT_NEAR(ease_value(c.ease, c.t), c.expected, 1e-6f);
    }
}

TEST(Ease, BackAndElasticOvershootTheirEnds) {
    EXPECT_LT(ease_value(Ease::InBack, 0.3f), 0.0f);
    EXPECT_GT(ease_value(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_GT(ease_value(Ease::OutElastic, 0.1f), 1.0f);
    EXPECT_LT(ease_value(Ease::InElastic, 0.9f), 0.0f);
    // A larger overshoot pulls further; zero turns InBack into a plain cubic.
    EXPECT_LT(ease_value(Ease::InBack, 0.3f, 3.0f), ease_value(Ease::InBack, 0.3f));
    // With no overshoot the result is 0.5 cubed, 0.125.
    EXPECT_NEAR(ease_value(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);
}

}  // namespace
