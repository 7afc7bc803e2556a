#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/errors.h"
#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"
#include "engine/core/type_name.h"

using namespace engine;

namespace outer::inner {
struct Named {};
}  // namespace outer::inner

TEST(Maths, RoundHalfToEvenSaturating) {
    struct Case {
        float in;
        int32_t out;
    };
    const Case cases[] = {{0.5f, 0},
                          {1.5f, 2},
                          {2.5f, 2},
                          {-0.5f, 0},
                          {-1.5f, -2},
                          {2.4999998f, 2},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
                          {-3e10f, std::numeric_limits<int32_t>::min()}};
    for (const auto& c : cases) EXPECT_EQ(maths::round_to_int(c.in), c.out) << c.in;
    EXPECT_EQ(maths::saturating_add(std::numeric_limits<int32_t>::max(), 1),
              std::numeric_limits<int32_t>::max());
}

TEST(Maths, EulerReadBackAndLookRotation) {
    const Vec3 in{30.0f, 200.0f, 350.0f};
    // Angles must read back between 0 and 360: 350 returns as 350, not as the equal turn -10.
    const Vec3 out = maths::to_euler(maths::euler(in));
    EXPECT_NEAR(out.x, 30.0f, 1e-3f);
    EXPECT_NEAR(out.y, 200.0f, 1e-3f);
    EXPECT_NEAR(out.z, 350.0f, 1e-3f);
    // Yaw 90 turns forward (+Z) to +X.
    const Vec3 f = maths::euler(0, 90, 0) * maths::kForward;
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(f.z, 0.0f, 1e-5f);
    const Quat q = maths::look_rotation(Vec3{1, 0, 1});
    const Vec3 fwd = q * maths::kForward;
    EXPECT_NEAR(fwd.x, std::sqrt(0.5f), 1e-5f);
    // A zero vector has no direction to look along, so the result falls back to no rotation.
    EXPECT_EQ(maths::look_rotation(Vec3{0.0f}), maths::kIdentity);
    EXPECT_NEAR(maths::angle(maths::rotate_towards(maths::kIdentity, maths::euler(0, 90, 0), 30.0f),
                             maths::kIdentity),
                30.0f, 1e-3f);
}

TEST(Maths, SmallHelpers) {
    EXPECT_FLOAT_EQ(maths::move_towards(0.0f, 10.0f, 3.0f), 3.0f);
    // A full step would reach 12; the move stops at the target instead of passing it.
    EXPECT_FLOAT_EQ(maths::move_towards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_TRUE(maths::approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(maths::approximately(1.0f, 1.001f));
    // The short way from 350 to 10 is +20, so halfway is 350 + 10 = 360. The result is not wrapped
    // back to 0.
    EXPECT_FLOAT_EQ(maths::lerp_angle(350.0f, 10.0f, 0.5f), 360.0f);
    // A vector this short counts as having no direction and gives zero, not a unit vector.
    EXPECT_EQ(maths::normalize_safe(Vec3{1e-6f, 0, 0}), Vec3{0.0f});
    float vel = 0.0f;
    EXPECT_FLOAT_EQ(maths::smooth_damp(1.0f, 2.0f, vel, 0.0f, 0.0f), 1.0f) << "a paused frame moves nothing";
    for (float x : {0.0f, 0.3f, 17.7f, -4.2f}) {
        const float n = maths::perlin_noise(x, x * 0.5f);
        EXPECT_GE(n, 0.0f);
        EXPECT_LE(n, 1.0f);
    }
    EXPECT_FLOAT_EQ(maths::perlin_noise(std::numeric_limits<float>::infinity(), 0.0f), 0.5f);
    const float huge = maths::perlin_noise(3e38f, -3e38f);  // beyond any integer range
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, 1.0f);
    EXPECT_FLOAT_EQ(maths::perlin_noise(1.25f, 2.5f), maths::perlin_noise(1.25f + 256.0f, 2.5f - 512.0f))
        << "the lattice repeats every 256 cells";
}

TEST(Random, RangesAndSeeds) {
    Random a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const float f = a.range(2.0f, 3.0f);
        EXPECT_GE(f, 2.0f);
        EXPECT_LE(f, 3.0f);
        // The integer range leaves out its upper end, unlike the float check above, which allows
        // 3.0.
        const int32_t n = a.range(0, 3);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 3);
        EXPECT_LE(glm::length(a.inside_unit_sphere()), 1.0f);
    }
    // An empty integer range returns its lower end.
    EXPECT_EQ(b.range(5, 5), 5);
    Random c(42), d(42);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(c.next_u64(), d.next_u64());
}

TEST(Random, ASeedGivesTheSameDrawsAsEver) {
    // Saved play depends on these: a change to the mapping from bits to ranges shows here.
    Random r(42);
    EXPECT_EQ(r.next_u64(), 1546998764402558742ull);
    EXPECT_FLOAT_EQ(r.value(), 0.378980249f);
    EXPECT_FLOAT_EQ(r.range(-2.0f, 3.0f), 1.40021729f);
    EXPECT_EQ(r.range(0, 7), 4);
    EXPECT_EQ(r.range(-100, 100), -24);
    const Vec3 v = r.inside_unit_sphere();
    EXPECT_FLOAT_EQ(v.x, 0.539479017f);
    EXPECT_FLOAT_EQ(v.y, 0.438517213f);
    EXPECT_FLOAT_EQ(v.z, 0.700016975f);
    const Quat q = r.rotation();
    EXPECT_FLOAT_EQ(q.w, -0.423022866f);
    EXPECT_FLOAT_EQ(q.z, -0.359309375f);
}

TEST(Random, AScriptAnswersInOrderRecordsTheBoundsThenHandsBackToTheGenerator) {
    using Kind = RandomScript::Kind;
    Random r(42);
    Random untouched(42);
    RandomScript& script = r.script();
    script.ints({2, -1}).floats({0.25f, 1.0f, -0.5f});
    EXPECT_EQ(r.range(0, 3), 2);
    EXPECT_EQ(r.range(5, 5), 5) << "nothing to choose: no answer taken";
    EXPECT_EQ(r.range(-1, 1), -1);
    EXPECT_EQ(r.value(), 0.25f);
    EXPECT_EQ(r.range(3.0f, 1.0f), 1.0f) << "float bounds in either order, both ends included";
    EXPECT_EQ(r.range(-1.0f, 1.0f), -0.5f);
    EXPECT_EQ(script.remaining(), 0u);
    EXPECT_EQ(r.range(0, 1000), untouched.range(0, 1000)) << "then the generator, as if never scripted";
    EXPECT_EQ(script.requests(), (std::vector<RandomScript::Request>{{Kind::Int, 0, 3},
                                                                     {Kind::Int, 5, 5},
                                                                     {Kind::Int, -1, 1},
                                                                     {Kind::Float, 0, 1},
                                                                     {Kind::Float, 3, 1},
                                                                     {Kind::Float, -1, 1},
                                                                     {Kind::Int, 0, 1000}}));

    const Random copy = r;
    EXPECT_EQ(&r.script(), &script) << "the script stays in place";
    r.stop_script();
    Random copied = copy;
    EXPECT_EQ(r.next_u64(), copied.next_u64()) << "a copy carries the generator only";
}

TEST(Random, AScriptedAnswerOfTheWrongKindOrOutsideTheBoundsIsRefused) {
    struct Case {
        const char* name;
        bool int_answer;
        double answer;
    };
    const Case cases[] = {
        {"a float for an integer range", false, 1.0},
        {"an integer at the excluded upper end", true, 3.0},
        {"an integer below the range", true, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Random r;
        if (c.int_answer)
            r.script().ints({static_cast<int32_t>(c.answer)});
        else
            r.script().floats({static_cast<float>(c.answer)});
        EXPECT_THROW(r.range(0, 3), Error);
    }
    Random r;
    r.script().floats({1.5f});
    EXPECT_THROW(r.range(0.0f, 1.0f), Error);
}

TEST(Text, FloatAndNumberForms) {
    EXPECT_EQ(text::float_text(87.5f), "87.5");
    EXPECT_EQ(text::float_text(100.0f), "100");
    EXPECT_EQ(text::float_text(-0.5f), "-0.5");
    // 2.25 is exact in binary, so this is a true tie and goes to the even digit: 2.2, not 2.3.
    EXPECT_EQ(text::fixed(2.25, 1), "2.2");
    EXPECT_EQ(text::zero_pad(5, 2), "05");
    EXPECT_EQ(text::first_digit_run("Level_12b3"), std::optional<std::string>("12"));
    EXPECT_EQ(text::first_digit_run("none"), std::nullopt);
    // One above the int32_t maximum: out of range means no value, not a clamped one.
    EXPECT_EQ(text::parse_int32("2147483648"), std::nullopt);
    EXPECT_EQ(text::parse_int32("-12"), std::optional<int32_t>(-12));
    EXPECT_EQ(text::parse_int32("12x"), std::nullopt);
    EXPECT_EQ(short_type_name<outer::inner::Named>(), "Named");
}

TEST(Transforms, ParentKeepsWorldPlacementAndChildrenKeepOrder) {
    Runtime rt;
    Object& parent = rt.create_object("p");
    parent.transform().set_position(Vec3{10, 0, 0});
    parent.transform().set_rotation(maths::euler(0, 90, 0));
    Object& child = rt.create_object("c");
    child.transform().set_position(Vec3{10, 0, 5});
    child.set_parent(&parent);
    EXPECT_NEAR(glm::distance(child.transform().position(), Vec3(10, 0, 5)), 0.0f, 1e-4f);
    // The world offset from the parent is (0, 0, 5). Yaw 90 turns the parent's +X to world -Z, so
    // that offset is -5 along its local x.
    EXPECT_NEAR(child.transform().local_position().x, -5.0f, 1e-4f);
    Object& second = rt.create_object("second", &parent);
    EXPECT_EQ(parent.children(), (std::vector<Object*>{&child, &second}));
    second.set_as_first_sibling();
    EXPECT_EQ(parent.child(0), &second);
    // Passing false keeps the local values, so the old local x of -5 now becomes the world x.
    child.set_parent(nullptr, false);
    EXPECT_NEAR(child.transform().position().x, -5.0f, 1e-4f);
}

// Setting both at once walks the parent chain once; it must land on exactly the values the two
// separate calls give, under turned, scaled and nested parents.
TEST(Transforms, PositionAndRotationTogetherMatchSeparateCallsExactly) {
    Runtime rt;
    Object& root = rt.create_object("root");
    root.transform().set_position(Vec3{3, -2, 7});
    root.transform().set_rotation(maths::euler(Vec3{10, 35, -20}));
    root.transform().set_local_scale(Vec3{2, 0.5f, 1.5f});
    Object& mid = rt.create_object("mid", &root);
    mid.transform().set_local_position(Vec3{1, 2, 3});
    mid.transform().set_local_rotation(maths::euler(Vec3{-45, 12, 80}));
    Object* parents[] = {nullptr, &root, &mid};
    const Vec3 p{4.5f, -1.25f, 9};
    const Quat q = maths::euler(Vec3{33, -71, 5});
    for (Object* parent : parents) {
        Object& a = rt.create_object("a", parent);
        Object& b = rt.create_object("b", parent);
        a.transform().set_position(p);
        a.transform().set_rotation(q);
        const uint64_t before = b.transform().version();
        b.transform().set_position_and_rotation(p, q);
        EXPECT_EQ(a.transform().local_position(), b.transform().local_position());
        EXPECT_EQ(a.transform().local_rotation(), b.transform().local_rotation());
        EXPECT_NE(b.transform().version(), before);
    }
}
