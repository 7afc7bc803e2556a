/*
 * Drives a ThumbStick with scripted touches and checks its value and the place of its handle. The
 * value is the touch's offset from the pad's centre divided by the radius of 100, held to length
 * 1, with dead zone, axis limit and snapping applied to it. StickScene::touch() plays a script and
 * runs as many frames as it lasts, so a finger can stay down from one script to the next.
 */
#include "engine/ui/thumb_stick.h"

#include <gtest/gtest.h>

#include "ui_scene.h"

using namespace engine;

namespace {

// A 200 x 200 stick with its centre at (200, 200) and a handle in the middle.
struct StickScene : UiScene {
    StickScene() : pad(element("pad", {{100, 100}, {200, 200}})), stick(pad.add<ThumbStick>()) {
        pad.add<Image>();
        handle = element("handle", {{0, 0}, {40, 40}}, &pad).get<RectTransform>();
        // With centred anchors and pivot, an anchored position of (0, 0) is the middle of the pad,
        // so the handle's offset can be compared with the stick's directly.
        handle->set_anchors({0.5f, 0.5f}, {0.5f, 0.5f});
        handle->set_pivot({0.5f, 0.5f});
        stick.set_handle(handle);
        // The tests drive the stick by touch alone.
        input.set_mouse_present(false);
    }
    void touch(InputScript script) {
        input.feed().play(script);
        rt.run_frames(script.length());
    }
    Object& pad;
    ThumbStick& stick;
    RectTransform* handle = nullptr;
};

}  // namespace

TEST(ThumbStick, PressAndDragSetTheValueAndReleaseCentresIt) {
    StickScene s;
    InputScript press;
    press.at(0).touch_begin(0, {250, 200});
    s.touch(press);
    EXPECT_EQ(s.stick.value(), Vec2(0.5f, 0.0f));
    EXPECT_EQ(s.handle->anchored_position(), Vec2(50, 0));

    InputScript drag;
    // The offset (0, 300) is three radii long and is shortened to (0, 1).
    drag.at(0).touch_move(0, {200, 500});  // far outside: length held at 1
    s.touch(drag);
    EXPECT_FLOAT_EQ(s.stick.vertical(), 1.0f);
    EXPECT_FLOAT_EQ(s.stick.horizontal(), 0.0f);

    InputScript lift;
    lift.at(0).touch_end(0);
    s.touch(lift);
    EXPECT_EQ(s.stick.value(), Vec2(0.0f));
    EXPECT_EQ(s.handle->anchored_position(), Vec2(0, 0));
}

// Offsets are in radii. (210, 210) is (0.1, 0.1), about 0.14 long and so within the dead zone of
// 0.2. (230, 290) is (0.3, 0.9), of which an axis limit keeps one part. (230, 140) is (0.3, -0.6),
// and snapping takes each part to its sign.
TEST(ThumbStick, DeadZoneAxisLimitAndSnapping) {
    const struct {
        float dead_zone;
        StickAxes axes;
        bool snap;
        Vec2 at;
        Vec2 value;
    } cases[] = {
        {0.2f, StickAxes::Both, false, {210, 210}, {0, 0}},
        {0.0f, StickAxes::HorizontalOnly, false, {230, 290}, {0.3f, 0}},
        {0.0f, StickAxes::VerticalOnly, false, {230, 290}, {0, 0.9f}},
        {0.0f, StickAxes::Both, true, {230, 140}, {1, -1}},
    };
    for (const auto& c : cases) {
        StickScene s;
        s.stick.set_dead_zone(c.dead_zone);
        s.stick.set_axes(c.axes);
        s.stick.set_snap(c.snap, c.snap);
        InputScript press;
        press.at(0).touch_begin(0, c.at);
        s.touch(press);
        EXPECT_NEAR(s.stick.horizontal(), c.value.x, 1e-5f) << c.at.x << "," << c.at.y;
        EXPECT_NEAR(s.stick.vertical(), c.value.y, 1e-5f) << c.at.x << "," << c.at.y;
    }
}
