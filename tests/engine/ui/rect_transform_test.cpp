/*
 * Pins the numbers of RectTransform: how anchors, pivot, size delta and anchored position give a
 * rectangle its size and place, and how a change to one rectangle reaches its descendants. Several
 * tests hang children under the 200 x 100 rectangle from parent_rect(), whose corners lie at
 * (-100, -50) and (100, 50), and the expected values follow from those corners. Results are read
 * straight after the setters, with no frame stepped in between.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "ui_scene.h"

using namespace engine;

namespace {

void expect_near(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// A 200 x 100 parent rectangle centred on its pivot at the origin.
RectTransform& parent_rect(Runtime& rt) {
    RectTransform& p = ensure_rect(rt.create_object("parent"));
    p.set_size_delta({200.0f, 100.0f});
    return p;
}

}  // namespace

// Size is the parent's size times the anchor span, plus the size delta: stretched both ways gives
// 200 - 20 by 100 - 10. The local position is the anchor point, taken at the pivot's share of the
// span and measured from the parent's pivot, plus the anchored position: the upper-right case
// gives (100 - 5, 50 - 5) = (95, 45).
TEST(RectTransform, SizeAndPlacementFollowAnchorsPivotAndAnchoredPosition) {
    const struct {
        const char* name;
        Vec2 anchor_min, anchor_max, pivot, size_delta, anchored;
        Vec2 size, local;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 20}, {10, 5}, {50, 20}, {10, 5}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {50, 20}, {0, 0}, {50, 20}, {-100, -50}},
        {"upper-right, inset", {1, 1}, {1, 1}, {1, 1}, {50, 20}, {-5, -5}, {50, 20}, {95, 45}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -10}, {0, 0}, {180, 90}, {0, 0}},
        {"stretched across, pivot low", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 30}, {0, 0}, {200, 30}, {0, 0}},
        {"stretched, pivot at corner", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {200, 100}, {-100, -50}},
    };
    for (const auto& c : cases) {
        Runtime rt;
        RectTransform& p = parent_rect(rt);
        RectTransform& r = ensure_rect(rt.create_object("child", &p.object()));
        r.set_anchors(c.anchor_min, c.anchor_max);
        r.set_pivot(c.pivot);
        r.set_size_delta(c.size_delta);
        r.set_anchored_position(c.anchored);
        EXPECT_EQ(r.size(), c.size) << c.name;
        EXPECT_EQ(Vec2(r.transform().local_position()), c.local) << c.name;
        EXPECT_EQ(r.anchored_position(), c.anchored) << c.name;
        // rect() is in the element's own space with the pivot at the origin, so its lower-left
        // corner is (-50, -20) in the upper-right case.
        EXPECT_EQ(r.rect().position, -c.pivot * c.size) << c.name;
    }
}

TEST(RectTransform, WorldCornersRunBottomLeftTopLeftTopRightBottomRight) {
    Runtime rt;
    RectTransform& r = ensure_rect(rt.create_object("r"));
    r.set_pivot({0.0f, 0.0f});
    r.set_size_delta({100.0f, 50.0f});
    r.transform().set_position({10.0f, 20.0f, 3.0f});
    auto c = r.world_corners();
    expect_near(c[0], {10, 20, 3}, "bottom-left");
    expect_near(c[1], {10, 70, 3}, "top-left");
    expect_near(c[2], {110, 70, 3}, "top-right");
    expect_near(c[3], {110, 20, 3}, "bottom-right");

    // Scale and rotation of the object carry the corners with them.
    r.transform().set_local_scale({2.0f, 2.0f, 1.0f});
    // Both act about the pivot at (10, 20): the top-left offset (0, 50) doubles to (0, 100), then
    // turns to (-100, 0), which gives (-90, 20).
    r.transform().set_rotation(maths::euler(0.0f, 0.0f, 90.0f));
    c = r.world_corners();
    expect_near(c[1], {-90, 20, 3}, "top-left turned");
    expect_near(c[2], {-90, 220, 3}, "top-right turned");
}

TEST(RectTransform, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    Runtime rt;
    RectTransform& p = parent_rect(rt);
    RectTransform& corner = ensure_rect(rt.create_object("corner", &p.object()));
    corner.set_anchors({1, 1}, {1, 1});
    corner.set_size_delta({10, 10});
    corner.set_anchored_position({-5, -5});
    RectTransform& fill = ensure_rect(rt.create_object("fill", &p.object()));
    fill.set_anchors({0, 0}, {1, 1});
    fill.set_size_delta({-20, -20});
    RectTransform& inner = ensure_rect(rt.create_object("inner", &fill.object()));
    inner.set_anchors({0, 0}, {0, 0});
    inner.set_pivot({0, 0});
    inner.set_size_delta({4, 4});

    // The parent's upper-right corner is now (200, 150), so corner's pivot lands on (195, 145),
    // and fill becomes 400 - 20 by 300 - 20. The resize has to pass through fill to reach inner.
    p.set_size_delta({400.0f, 300.0f});

    EXPECT_EQ(corner.anchored_position(), Vec2(-5, -5));
    expect_near(corner.transform().local_position(), {195, 145, 0}, "corner follows the upper-right");
    EXPECT_EQ(fill.size(), Vec2(380, 280));
    // The grandchild sits on the stretched child's lower-left corner, wherever that went.
    expect_near(inner.world_corners()[0], {-190, -140, 0}, "inner follows the stretched child");

    // A pivot change of the parent moves the parent, and the children with it.
    p.set_pivot({0.0f, 0.0f});
    EXPECT_EQ(corner.anchored_position(), Vec2(-5, -5));
    // The parent now spans (0, 0) to (400, 300). The centre of corner is at (395, 295), and half
    // its size of 10 reaches the parent's own corner.
    expect_near(corner.world_corners()[2], {400, 300, 0}, "corner on the moved parent");
}

TEST(RectTransform, KeepPlacementVariantsLeaveTheRectangleWhereItWas) {
    Runtime rt;
    RectTransform& p = parent_rect(rt);
    RectTransform& r = ensure_rect(rt.create_object("r", &p.object()));
    RectTransform& kid = ensure_rect(rt.create_object("kid", &r.object()));
    kid.set_size_delta({10, 10});
    r.set_anchors({0, 0}, {1, 0.5f});
    r.set_pivot({0, 0});
    r.set_size_delta({-40, 10});
    r.set_anchored_position({20, 5});
    const auto before = r.world_corners();
    const auto kid_before = kid.world_corners();

    r.set_pivot_keep_placement({0.5f, 0.5f});
    r.set_anchors_keep_placement({0.5f, 0.5f}, {0.5f, 0.5f});

    const auto after = r.world_corners();
    for (int i = 0; i < 4; ++i) expect_near(after[i], before[i], "corner");
    expect_near(kid.world_corners()[0], kid_before[0], "child stays too");
    // The rectangle runs from (-80, -45) to (80, 15) before and after. With point anchors the size
    // delta has to become the full 160 x 60, and the centre (0, -15) becomes the anchored
    // position.
    EXPECT_EQ(r.size(), Vec2(160, 60));
    EXPECT_EQ(r.anchored_position(), Vec2(0, -15));
}

TEST(RectTransform, PlaceFromTopLeftAnchorsToTheParentsUpperLeftCorner) {
    Runtime rt;
    RectTransform& p = parent_rect(rt);
    RectTransform& r = ensure_rect(rt.create_object("r", &p.object()));
    // The offset runs right and down from the parent's corner at (-100, 50), so the top-left lands
    // on (-90, 30); the size then leads to (-90 + 30, 30 - 40).
    r.place_from_top_left({10, 20}, {30, 40});
    const auto c = r.world_corners();
    expect_near(c[1], {-90, 30, 0}, "top-left");
    expect_near(c[3], {-60, -10, 0}, "bottom-right");
}

TEST(RectTransform, ScreenPointsMapOntoElementsOfAScreenCanvas) {
    UiScene s;
    Object& panel = s.element("panel", {{100, 100}, {200, 100}});
    const RectTransform& r = *panel.get<RectTransform>();
    const auto local = r.screen_to_local({150.0f, 120.0f});
    ASSERT_TRUE(local);
    EXPECT_EQ(*local, Vec2(50, 20));
    // The left and lower edges count as inside, the right and upper ones do not, so a point on the
    // border between two touching elements hits only one of them.
    const struct {
        Vec2 point;
        bool inside;
    } edges[] = {{{100, 100}, true},
                 {{299.5f, 199.5f}, true},
                 {{300, 150}, false},
                 {{150, 200}, false},
                 {{99.9f, 150}, false}};
    for (const auto& e : edges)
        EXPECT_EQ(r.contains_screen_point(e.point), e.inside) << e.point.x << "," << e.point.y;
}
