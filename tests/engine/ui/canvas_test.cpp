#include "engine/ui/canvas.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "ui_scene.h"

using namespace engine;

TEST(Canvas, ScreenCanvasCoversTheScreenAndRefitsWhenItChanges) {
    UiScene s;
    RectTransform& root = s.canvas.rect();
    EXPECT_EQ(root.size(), Vec2(800, 600));
    EXPECT_EQ(Vec2(root.world_corners()[0]), Vec2(0, 0));
    EXPECT_EQ(Vec2(root.world_corners()[2]), Vec2(800, 600));

    Object& badge = s.element("badge", {{0, 0}, {10, 10}});
    RectTransform& top_right = *badge.get<RectTransform>();
    top_right.set_anchors({1, 1}, {1, 1});
    top_right.set_pivot({1, 1});
    top_right.set_anchored_position({0, 0});

    s.input.set_screen_size(1280, 720);
    s.rt.step(0.016);
    EXPECT_EQ(root.size(), Vec2(1280, 720));
    EXPECT_EQ(Vec2(top_right.world_corners()[2]), Vec2(1280, 720));

    // Twice the scale factor: half as many interface units, the same screen coverage.
    s.canvas.set_scale_factor(2.0f);
    EXPECT_EQ(root.size(), Vec2(640, 360));
    EXPECT_EQ(Vec2(root.world_corners()[2]), Vec2(1280, 720));
    s.canvas.set_scale_factor(0.0f);
    EXPECT_EQ(s.canvas.scale_factor(), 2.0f);
}

TEST(Canvas, NestedCanvasesSortByTheirOwnOrderOnlyWhenOverriding) {
    UiScene s;
    Object& inner = s.element("inner", {{0, 0}, {100, 100}});
    Canvas& nested = inner.add<Canvas>();
    EXPECT_FALSE(nested.is_root());
    EXPECT_EQ(&nested.root_canvas(), &s.canvas);
    EXPECT_EQ(&nested.sorting_canvas(), &s.canvas);
    nested.set_override_sorting(true);
    EXPECT_EQ(&nested.sorting_canvas(), &nested);
    // A nested canvas is laid out by its parent, not stretched over the screen.
    EXPECT_EQ(nested.rect().size(), Vec2(100, 100));
}

TEST(Canvas, WorldCanvasIsReachedThroughItsCamerasRays) {
    UiScene s;
    Object& board = s.rt.create_object("board");
    Canvas& world = board.add<Canvas>();
    world.set_mode(CanvasMode::World);
    world.rect().set_size_delta({4.0f, 2.0f});
    board.transform().set_position({0.0f, 1.0f, 10.0f});
    Image& face = s.rt.create_object("face", &board).add<Image>();
    face.rect().set_anchors({0, 0}, {1, 1});
    face.rect().set_size_delta({0, 0});

    // No camera: pointers cannot reach it.
    EXPECT_FALSE(s.ui.raycast({400, 300}).has_value());

    // A pinhole camera at the origin looking down +Z: a pixel is a hundredth of a unit at z = 1.
    struct Eye : Component {};
    auto& eye = s.rt.create_object("camera").add<Eye>();
    world.set_world_camera(&eye, [](Vec2 screen) {
        const Vec3 dir{(screen.x - 400.0f) / 100.0f, (screen.y - 300.0f) / 100.0f, 1.0f};
        return std::optional<ScreenRay>(ScreenRay{Vec3{0.0f}, glm::normalize(dir)});
    });
    EXPECT_EQ(world.world_camera(), &eye);
    const auto hit = s.ui.raycast({400.0f, 310.0f});  // (0, 1, 10) on the board's plane
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object.get(), &face.object());
    EXPECT_NEAR(hit->world_position.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit->world_position.z, 10.0f, 1e-4f);
    EXPECT_FALSE(s.ui.raycast({400.0f, 290.0f}).has_value());  // below the board's lower edge (y = 0)
}
