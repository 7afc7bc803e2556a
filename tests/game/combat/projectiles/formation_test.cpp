// The formation launcher and the shooting area that throws with it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/pointer_event.h"
#include "engine/media/camera.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/combat/projectiles/spawn_object_in_front_of_camera_with_formation.h"
#include "game/combat/projectiles/touch_input_manager.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pooler_object_naming.h"

using namespace engine;
using Launcher = Spawn_Object_In_Front_Of_Camera_With_Formation;

namespace {

// Steps of 0.02 s, so a timed launch can come up to one step late.
constexpr double kFrame = 1.0 / 50.0;

// A main camera at the origin looking along +z, a launcher of "Brick" and a pool of `amount`
// bricks that does not grow.
struct Range {
    // Stays the first member, so that it is destroyed last; the two pointers below refer to
    // objects it holds.
    Runtime rt;
    Camera* camera = nullptr;
    Launcher* launcher = nullptr;

    explicit Range(int32_t amount = 20) {
        rt.begin_batch();
        Object& eye = rt.create_object("Camera");
        // The launcher is not handed a camera, so the tag marks this one as the main camera.
        eye.set_tag("MainCamera");
        camera = &eye.add<Camera>();
        auto& pooler = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
        pooler.pools = {
            {"Brick", {"Brick", [](Object& o) { o.add<Pooler_Object_Naming>(); }}, amount, false, 0}};
        launcher = &rt.create_object("Launcher").add<Launcher>();
        launcher->object_pooler_name = "Brick";
        // Off by default here, so that directions can be checked exactly; the recoil test turns it
        // back on.
        launcher->use_recoil = false;
        rt.end_batch();
    }

    // Finds bricks by the naming component that the pool's setup function adds. The tests expect
    // only thrown bricks from a pool of 20, so this relies on find_all passing over those still
    // waiting. The order of the result is not relied on.
    std::vector<Object*> launched() const {
        std::vector<Object*> out;
        for (Pooler_Object_Naming* n : rt.find_all<Pooler_Object_Naming>()) out.push_back(&n->object());
        return out;
    }
};

// Each expected point is met by exactly one launched object.
void expect_positions(const std::vector<Object*>& got, const std::vector<Vec3>& expected) {
    ASSERT_EQ(got.size(), expected.size());
    for (const Vec3& e : expected) {
        // Counting the matches also catches two bricks on one point. With equal sizes and distinct
        // points, one match each means a full pairing.
        int matches = 0;
        for (const Object* o : got)
            if (glm::distance(o->transform().position(), e) < 1e-4f) ++matches;
        EXPECT_EQ(matches, 1) << e.x << " " << e.y << " " << e.z;
    }
}

}  // namespace

// Radius = spacing / (2 sin(pi / n)). For 2 it is 0.2 / 2 = 0.1, for 6 it is 0.2 / (2 x 0.5) =
// 0.2. With 0 or 1 there is no neighbour and the formula would divide by zero or nearly so, hence
// the plain 0.
TEST(Formation, CircleRadiusForNeighboursSpacedApart) {
    EXPECT_FLOAT_EQ(Launcher::CalculateCircleRadius(0, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(Launcher::CalculateCircleRadius(1, 0.2f), 0.0f);
    EXPECT_FLOAT_EQ(Launcher::CalculateCircleRadius(2, 0.2f), 0.1f);
    EXPECT_NEAR(Launcher::CalculateCircleRadius(6, 0.2f), 0.2f, 1e-6f);
}

// One at the centre, then the second ring's slots at 0, 90, 180 and 270 degrees.
TEST(Formation, SolidRingsFillFromTheCentreOutward) {
    struct Case {
        int32_t n;
        std::vector<Vec3> expected;
    };
    // The formation stands 1 unit in front of the camera, which is at the origin.
    const Vec3 c{0.0f, 0.0f, 1.0f};
    const float r = 0.1f;  // the second ring: 0.2 / (2 sin(pi / 2))
    // The slots run up, right, down, left. Three bricks take the centre and the first two slots,
    // so a part-filled ring is not spread out evenly.
    for (const Case& k :
         {Case{1, {c}}, Case{3, {c, c + Vec3{0, r, 0}, c + Vec3{r, 0, 0}}},
          Case{5, {c, c + Vec3{0, r, 0}, c + Vec3{r, 0, 0}, c + Vec3{0, -r, 0}, c + Vec3{-r, 0, 0}}}}) {
        SCOPED_TRACE(k.n);
        Range range;
        // The expected points use world axes, which is right only while the camera's right is +x.
        ASSERT_NEAR(range.camera->transform().right().x, 1.0f, 1e-6f);
        range.launcher->numberofObjects_to_spawn_each_time = k.n;
        LogCapture log;
        range.launcher->spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(
            Vec3{0.0f, 0.0f, 11.0f});
        expect_positions(range.launched(), k.expected);
        // The limit allows about 2.5 degrees. A brick 0.1 off the axis that aims at a point 10
        // units ahead turns by only about 0.6.
        for (const Object* o : range.launched()) EXPECT_GT(o->transform().forward().z, 0.999f);
        EXPECT_TRUE(log.contains("Number of objects to spawn: ss " + std::to_string(k.n)));
        EXPECT_TRUE(log.contains("Solid circle distance: 0.2"));
    }
}

TEST(Formation, ASlotThePoolCannotFillIsSkippedWithoutCounting) {
    // Two bricks and no growth, so the third slot gets nothing from the pool.
    Range range(2);
    range.launcher->numberofObjects_to_spawn_each_time = 3;
    range.launcher->spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(Vec3{0.0f, 0.0f, 11.0f});
    EXPECT_EQ(range.launched().size(), 2u);
}

// Every object of the ring flies parallel, at the aim point raised by the up offset.
TEST(Formation, HollowRingFliesParallelAtTheRaisedAimPoint) {
    Range range;
    range.launcher->numberofObjects_to_spawn_each_time = 4;
    // The aim is given at y -1, and raising it by 1 brings it level with the ring's centre, so the
    // flight is straight along +z.
    range.launcher->aim_target_point_up_offsetAmount = 1.0f;
    range.launcher->spawn_multiple_obj_and_aim_to_target_arranged_in_a_hollow_circle(
        Vec3{0.0f, -1.0f, 11.0f});
    // Four neighbours 0.2 apart: 0.2 / (2 x 0.7071) = 0.141.
    const float r = 0.2f / (2.0f * std::sin(3.14159265f / 4.0f));
    const Vec3 c{0.0f, 0.0f, 1.0f};
    expect_positions(range.launched(),
                     {c + Vec3{0, r, 0}, c + Vec3{r, 0, 0}, c + Vec3{0, -r, 0}, c + Vec3{-r, 0, 0}});
    // The limit of about 0.26 degrees is tight enough to tell the cases apart: a brick aiming from
    // its own slot would turn by about 0.8 degrees, and an ignored up offset would tilt the flight
    // by about 5.7.
    for (const Object* o : range.launched()) EXPECT_GT(o->transform().forward().z, 0.99999f);
}

TEST(Formation, RecoilTurnsEachLaunchByAtMostItsAngle) {
    Range range;
    range.launcher->use_recoil = true;
    range.launcher->maxRecoilAngle = 2.0f;
    range.launcher->numberofObjects_to_spawn_each_time = 9;
    range.launcher->spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(Vec3{0.0f, 0.0f, 11.0f});
    // A random turn can be too small to see on a single brick, so one visibly turned brick among
    // the nine is enough.
    bool turned = false;
    for (const Object* o : range.launched()) {
        const float cos_angle = o->transform().forward().z;
        // Three axes of 2 degrees each stay well within 4 degrees of the aim.
        EXPECT_GT(cos_angle, std::cos(4.0f * 3.14159265f / 180.0f));
        turned = turned || cos_angle < 0.99999f;
    }
    EXPECT_TRUE(turned);
}

TEST(Formation, SequentialNamesAreGivenOncePerCopy) {
    Range range(2);
    range.launcher->sequentially_naming = true;
    range.launcher->numberofObjects_to_spawn_each_time = 2;
    range.launcher->spawn_multiple_obj_and_aim_to_target_arranged_in_a_solid_circle(Vec3{0.0f, 0.0f, 11.0f});
    std::vector<std::string> names;
    for (Object* o : range.launched()) names.push_back(o->name());
    // Sorted because the search promises no order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Brick1", "Brick2"}));
    // Offers the same copies a second time. They already have their names, so the counter must
    // stay at 3, the next free number after 1 and 2.
    for (Object* o : range.launched()) range.launcher->set_sequentially_name(*o);
    EXPECT_EQ(range.launcher->nextSequentialNumber, 3);
}

TEST(Formation, TimedLaunchesOneEveryInterval) {
    Range range;
    range.launcher->spawn_by_time = true;
    // Launches fall at 1, 2 and 3 s. None comes at the start, which would make four.
    range.rt.run_for(3.1, kFrame);
    ASSERT_EQ(range.launched().size(), 3u);
    for (const Object* o : range.launched()) EXPECT_NEAR(o->transform().position().z, 1.0f, 1e-5f);
}

namespace {

// A screen canvas whose left half (x below 960 of 1920) is the shooting area.
struct Area {
    Range range;
    TouchInputManager* touch = nullptr;

    Area() {
        // One brick per throw, so the number of bricks equals the number of throws.
        range.launcher->numberofObjects_to_spawn_each_time = 1;
        Runtime& rt = range.rt;
        Object& canvas = rt.create_object("Canvas");
        canvas.add<Canvas>();
        Object& area = rt.create_object("ShootingArea", &canvas);
        RectTransform& rect = ensure_rect(area);
        // Both anchors sit at the canvas corner, so the position below is measured from there: 480
        // plus or minus half of 960 spans x 0 to 960.
        rect.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.set_size({960.0f, 1080.0f});
        rect.set_anchored_position({480.0f, 540.0f});
        touch = &area.add<TouchInputManager>();
        // The image on the same object gives the manager the rectangle it tests releases against.
        touch->shootingAreaImage = &area.add<Image>();
    }
    // Makes an event that carries only a screen position; its other fields keep their defaults.
    PointerEvent at(Vec2 p) const {
        PointerEvent e;
        e.position = p;
        return e;
    }
};

}  // namespace

TEST(ShootingArea, AReleaseOutsideThrowsOnlyAfterADragInside) {
    Area a;
    const Vec2 inside{400.0f, 540.0f};
    const Vec2 outside{1500.0f, 540.0f};
    a.touch->on_pointer_down(a.at(inside));
    // A press that slides out without a drag event throws nothing.
    a.touch->on_pointer_up(a.at(outside));
    EXPECT_TRUE(a.range.launched().empty());
    a.touch->on_pointer_down(a.at(inside));
    a.touch->on_drag(a.at(inside));
    a.touch->on_pointer_up(a.at(outside));
    EXPECT_EQ(a.range.launched().size(), 1u);
    // A release inside needs neither a press nor a drag of its own.
    a.touch->on_pointer_up(a.at(inside));
    EXPECT_EQ(a.range.launched().size(), 2u);
}

// On empty sky the aim is 10 units along the tap's ray; on a wall, where the ray meets it.
TEST(ShootingArea, ATapAimsAtWhatItsRayMeetsOrTenUnitsOut) {
    for (const bool wall : {false, true}) {
        SCOPED_TRACE(wall);
        Area a;
        if (wall) {
            Object& w = a.range.rt.create_object("Wall");
            w.transform().set_position(Vec3{0.0f, 0.0f, 30.0f});
            w.add<BoxCollider>().set_size(Vec3{100.0f, 100.0f, 1.0f});
        }
        // Inside the area but away from the screen's centre, so the ray is slanted and a launch
        // straight ahead would fail.
        const Vec2 tap{300.0f, 700.0f};
        const Ray ray = a.range.camera->ray_through_screen_point(tap);
        // The wall is 1 thick around z 30, so its front face is at 29.5. Dividing the depth by the
        // ray's z gives the distance along the slanted ray, while the 10 for empty sky is already
        // measured along it.
        const float along = wall ? (29.5f - ray.origin.z) / ray.direction.z : 10.0f;
        const Vec3 aim = ray.origin + ray.direction * along;
        a.touch->on_pointer_up(a.at(tap));
        ASSERT_EQ(a.range.launched().size(), 1u);
        // Measured from the brick's starting point, 1 unit in front of the camera, and not from
        // the camera; the two directions differ for a slanted ray.
        const Vec3 expected = maths::normalize_safe(aim - Vec3{0.0f, 0.0f, 1.0f});
        EXPECT_GT(glm::dot(a.range.launched()[0]->transform().forward(), expected), 0.99999f);
    }
}
