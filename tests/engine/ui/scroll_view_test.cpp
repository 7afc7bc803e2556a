/*
 * Checks how ScrollView turns a position from 0 to 1 into an offset of its content, and where that
 * offset stops. ListScene builds the nesting of viewport, content and rows, lets the layout size
 * the content to 1000, and steps one frame before a test looks at it. With a viewport of 300, 700
 * units stay hidden, and the expected row corners come from that figure.
 */
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/linear_layout.h"
#include "ui_scene.h"

using namespace engine;

namespace {

// A 200 x 300 viewport at (100, 100) over a list of 10 rows of 100, laid out from the top.
struct ListScene : UiScene {
    // The UiScene base is built first, so element() already has its canvas here. Members are
    // initialised in declaration order, so view must stay declared before scroll.
    ListScene() : view(element("view", {{100, 100}, {200, 300}})), scroll(view.add<ScrollView>()) {
        Object& content_object = element("content", {{0, 0}, {200, 0}}, &view);
        content = content_object.get<RectTransform>();
        // Anchoring and pivoting the content on the viewport's top edge makes it grow downwards as
        // rows are added, so row 0 stays at the top.
        content->set_anchors({0, 1}, {1, 1});
        content->set_pivot({0.5f, 1.0f});
        content->set_size_delta({0, 0});
        content->set_anchored_position({0, 0});
        auto& layout = content_object.add<VerticalLayout>();
        layout.set_fit_to_children(true);
        for (int i = 0; i < 10; ++i)
            rows.push_back(element("row" + std::to_string(i), {{0, 0}, {200, 100}}, &content_object)
                               .get<RectTransform>());
        scroll.set_content(content);
        scroll.set_horizontal(false);
        // The layout needs a frame to place the rows and fit the content; without it the content
        // would still have height 0.
        rt.step(1.0 / 60.0);
    }
    Object& view;
    ScrollView& scroll;
    RectTransform* content = nullptr;
    std::vector<RectTransform*> rows;
};

}  // namespace

TEST(ScrollView, NormalisedPositionMovesTheContentBehindTheViewport) {
    ListScene s;
    EXPECT_EQ(s.content->size(), Vec2(200, 1000));
    EXPECT_FLOAT_EQ(s.scroll.vertical_position(), 1.0f);
    // Row 0 sits at the top of the viewport.
    auto c = s.rows[0]->world_corners();
    EXPECT_EQ(Vec2(c[1]), Vec2(100, 400));
    EXPECT_EQ(Vec2(c[3]), Vec2(300, 300));

    std::vector<Vec2> seen;
    auto conn = s.scroll.on_value_changed().connect([&](Vec2 p) { seen.push_back(p); });
    // Position 1 is the top of the list and 0 the bottom. At 0 the content has risen by the full
    // 700, so row 0's top is at 400 + 700 = 1100; at 0.5 it is at 400 + 350 = 750.
    s.scroll.set_vertical_position(0.0f);
    // The bottom row now sits at the bottom of the viewport; 700 hidden above.
    c = s.rows[9]->world_corners();
    EXPECT_FLOAT_EQ(c[0].y, 100.0f);
    EXPECT_FLOAT_EQ(s.rows[0]->world_corners()[1].y, 1100.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], Vec2(0.0f, 0.0f));

    s.scroll.set_vertical_position(0.5f);
    EXPECT_FLOAT_EQ(s.rows[0]->world_corners()[1].y, 750.0f);
    s.scroll.set_vertical_position(7.0f);  // held within 0..1
    EXPECT_FLOAT_EQ(s.scroll.vertical_position(), 1.0f);
    s.scroll.set_vertical_position(1.0f);  // unchanged: no signal
    // The three signals are for 0, 0.5 and the 7 that was held to 1.
    EXPECT_EQ(seen.size(), 3u);

    const UiRect bounds = s.scroll.content_bounds();
    EXPECT_EQ(bounds.size, Vec2(200, 1000));
    EXPECT_EQ(s.scroll.viewport_bounds().size, Vec2(200, 300));
}

TEST(ScrollView, ScrollingStopsAtTheContentsEdges) {
    ListScene s;
    s.scroll.scroll_by({50.0f, 100.0f});  // horizontal is off
    EXPECT_FLOAT_EQ(s.rows[0]->world_corners()[1].x, 100.0f);
    // A positive y moves the content up: 100 of the 700 are used, which leaves 600 / 700.
    EXPECT_FLOAT_EQ(s.scroll.vertical_position(), 600.0f / 700.0f);
    s.scroll.scroll_by({0.0f, 5000.0f});
    EXPECT_FLOAT_EQ(s.scroll.vertical_position(), 0.0f);
    EXPECT_FLOAT_EQ(s.rows[9]->world_corners()[0].y, 100.0f);
    s.scroll.scroll_by({0.0f, -5000.0f});
    EXPECT_FLOAT_EQ(s.scroll.vertical_position(), 1.0f);
}

TEST(ScrollView, ContentNoLargerThanTheViewportDoesNotMove) {
    ListScene s;
    // Inactive rows drop out of the layout, so two rows of 100 remain in a viewport of 300 and
    // there is nothing to scroll.
    for (int i = 2; i < 10; ++i) s.rows[i]->object().set_active(false);
    s.rt.step(1.0 / 60.0);
    ASSERT_EQ(s.content->size().y, 200.0f);
    const Vec3 before = s.rows[0]->world_corners()[1];
    s.scroll.set_vertical_position(0.0f);
    s.scroll.scroll_by({0.0f, 80.0f});
    EXPECT_EQ(s.rows[0]->world_corners()[1], before);
    EXPECT_EQ(s.scroll.vertical_position(), 0.0f);
}
