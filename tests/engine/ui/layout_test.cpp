/*
 * Checks the linear and grid layouts by comparing the position and size of their children with
 * sums worked out by hand. Each test builds a UiScene, puts plain elements under a layout and
 * triggers the layout, either at once with rebuild() or by stepping the runtime, which applies
 * pending changes by the end of the frame. Positions are measured from the layout's top-left
 * corner with y pointing down, so the expected values read in the order in which the children are
 * placed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/grid_layout.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/linear_layout.h"
#include "ui_scene.h"

using namespace engine;

namespace {

// Top-left corner of a child in its layout's space, measured right and down from the layout's
// own top-left corner.
Vec2 offset_in(const RectTransform& layout, const RectTransform& child) {
    // Corner 1 is the top left. World y points up, so the subtraction for y is turned round to
    // make downward offsets positive.
    const Vec3 layout_tl = layout.world_corners()[1];
    const Vec3 child_tl = child.world_corners()[1];
    return Vec2{child_tl.x - layout_tl.x, layout_tl.y - child_tl.y};
}

// A list of 300 x 400 with count rows, all created at the same spot, so any spacing between them
// is the work of the layout. The scene owns the objects; the pointers here are valid only while it
// lives.
struct Rows {
    explicit Rows(UiScene& s, int count, Vec2 size = {100, 100}) {
        list = &s.element("list", {{100, 100}, {300, 400}});
        for (int i = 0; i < count; ++i)
            rows.push_back(s.element("row" + std::to_string(i), {{0, 0}, size}, list).get<RectTransform>());
    }
    Object* list;
    std::vector<RectTransform*> rows;
};

}  // namespace

TEST(VerticalLayout, StacksChildrenInSiblingOrderByTheEndOfTheFrame) {
    UiScene s;
    Rows r(s, 3, {100, 50});
    auto& layout = r.list->add<VerticalLayout>();
    // The first value is the left padding and the third the top. Rows of 50 with a gap of 2 then
    // start at 10, 62 and 114.
    layout.set_padding({5, 0, 10, 0});
    layout.set_spacing(2);
    const RectTransform& list = *r.list->get<RectTransform>();
    s.rt.step(0.016);
    EXPECT_EQ(offset_in(list, *r.rows[0]), Vec2(5, 10));
    EXPECT_EQ(offset_in(list, *r.rows[1]), Vec2(5, 62));
    EXPECT_EQ(offset_in(list, *r.rows[2]), Vec2(5, 114));

    // Reordered, hidden and grown children are laid out again by the end of the next frame.
    struct Reorder : Script {
        Object* last = nullptr;
        Object* hidden = nullptr;
        RectTransform* grown = nullptr;
        void update() override {
            last->set_as_first_sibling();
            hidden->set_active(false);
            grown->set_height(80);
        }
    };
    auto& reorder = s.rt.create_object("reorder").add<Reorder>();
    reorder.last = &r.rows[2]->object();
    reorder.hidden = &r.rows[1]->object();
    reorder.grown = r.rows[2];
    struct Peek : Script {
        const RectTransform* list = nullptr;
        const RectTransform* row = nullptr;
        // A value that no placed row has here, so the check fails if the routine never runs.
        Vec2 seen{-1};
        RoutineHandle h;
        void start() override {
            // The pointer is passed as an argument because a coroutine keeps its parameters in its
            // own frame. A capture would live in the temporary lambda, which is gone by the time
            // the routine resumes.
            h = start_routine([](Peek* self) -> Routine {
                co_await end_of_frame();
                self->seen = offset_in(*self->list, *self->row);
            }(this));
        }
    };
    auto& peek = s.rt.create_object("peek").add<Peek>();
    peek.list = &list;
    peek.row = r.rows[0];
    s.rt.step(0.016);
    reorder.set_enabled(false);
    // The grown row comes first at 10, the hidden one takes no room, not even its gap, and the old
    // first row follows at 10 + 80 + 2 = 92.
    EXPECT_EQ(offset_in(list, *r.rows[2]), Vec2(5, 10));
    EXPECT_EQ(offset_in(list, *r.rows[0]), Vec2(5, 92));
    EXPECT_EQ(peek.seen, Vec2(5, 92));  // already placed when end-of-frame routines run
}

// Runs on a HorizontalLayout that sets the size of its children. Each child first gets its
// preferred or minimum width, then the remainder is divided by flexible width: 220 gives 55 and
// 165, and the third child ends at 20 + 165 = 185. Expanding is on for height only, so every child
// is 400 high and the first keeps its 60.
TEST(VerticalLayout, ControlledSizesShareTheRoomByFlexibleSize) {
    UiScene s;
    Rows r(s, 3);
    auto& layout = r.list->add<HorizontalLayout>();
    layout.set_control_child_size(true, true);
    layout.set_expand_child_size(false, true);
    r.rows[0]->object().add<LayoutElement>().set_preferred_width(60);
    auto& grow = r.rows[1]->object().add<LayoutElement>();
    grow.set_flexible_width(1);
    auto& grow_more = r.rows[2]->object().add<LayoutElement>();
    grow_more.set_flexible_width(3);
    grow_more.set_min_width(20);
    layout.rebuild();
    // 300 wide: 60 preferred + 20 minimum, 220 left over, shared 1:3.
    EXPECT_EQ(r.rows[0]->size(), Vec2(60, 400));
    EXPECT_EQ(r.rows[1]->size(), Vec2(55, 400));
    EXPECT_EQ(r.rows[2]->size(), Vec2(185, 400));
    EXPECT_EQ(offset_in(*r.list->get<RectTransform>(), *r.rows[2]), Vec2(115, 0));

    // A flexible width animated by a tab bar takes effect at the next frame.
    grow.set_flexible_width(3);
    // No rebuild() this time: the changed element must trigger the layout by itself. The shares
    // are now 3:3, so the same 220 splits into 110 and 110.
    s.rt.step(0.016);
    EXPECT_FLOAT_EQ(r.rows[1]->size().x, 110.0f);
}

TEST(VerticalLayout, FitToChildrenSizesTheList) {
    UiScene s;
    Rows r(s, 4, {300, 40});
    auto& layout = r.list->add<VerticalLayout>();
    layout.set_padding({0, 0, 10, 10});
    layout.set_spacing(5);
    layout.set_fit_to_children(true);
    RectTransform& list = *r.list->get<RectTransform>();
    list.set_pivot({0.5f, 1.0f});  // grows downward from its top edge
    // Read after the pivot is set, so the comparison below covers the resize alone. With the pivot
    // on the top edge, shrinking from 400 to 195 must move only the bottom edge.
    const float top = list.world_corners()[1].y;
    layout.rebuild();
    EXPECT_EQ(list.size().y, 4 * 40 + 3 * 5 + 20.0f);
    EXPECT_EQ(list.world_corners()[1].y, top);
    EXPECT_EQ(offset_in(list, *r.rows[3]), Vec2(0, 10 + 3 * 45.0f));

    // An ignored child drops out of the sum together with its gap: 120 + 10 + 20 = 150.
    r.rows[3]->object().add<LayoutElement>().set_ignore_layout(true);
    s.rt.step(0.016);
    EXPECT_EQ(list.size().y, 3 * 40 + 2 * 5 + 20.0f);
}

// In 230 x 170 there is room for two columns (100 + 10 + 100 = 210) and exactly three rows (3 * 50
// + 2 * 10 = 170). The corner decides where child 0 goes and the axis whether rows or columns fill
// up first. The spare 20 units of width stay on the right even for UpperRight, whose first cell is
// at 110 and not 130.
TEST(GridLayout, CellsFollowSiblingOrderFromTheStartCorner) {
    const struct {
        GridCorner corner;
        GridAxis axis;
        std::vector<Vec2> offsets;  // of children 0..4, cells of 100 x 50 with 10 spacing
    } cases[] = {
        {GridCorner::UpperLeft, GridAxis::Horizontal, {{0, 0}, {110, 0}, {0, 60}, {110, 60}, {0, 120}}},
        {GridCorner::UpperRight, GridAxis::Horizontal, {{110, 0}, {0, 0}, {110, 60}, {0, 60}, {110, 120}}},
        {GridCorner::LowerLeft, GridAxis::Horizontal, {{0, 120}, {110, 120}, {0, 60}, {110, 60}, {0, 0}}},
        {GridCorner::UpperLeft, GridAxis::Vertical, {{0, 0}, {0, 60}, {0, 120}, {110, 0}, {110, 60}}},
    };
    for (const auto& c : cases) {
        UiScene s;
        Object& grid_object = s.element("grid", {{0, 0}, {230, 170}});
        std::vector<RectTransform*> kids;
        // The slots start at 1 x 1, so the size check further down shows that the cell size
        // replaces their own.
        for (int i = 0; i < 5; ++i)
            kids.push_back(
                s.element("slot" + std::to_string(i), {{0, 0}, {1, 1}}, &grid_object).get<RectTransform>());
        auto& grid = grid_object.add<GridLayout>();
        grid.set_cell_size({100, 50});
        grid.set_spacing({10, 10});
        grid.set_start_corner(c.corner);
        grid.set_start_axis(c.axis);
        grid.rebuild();
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(offset_in(*grid_object.get<RectTransform>(), *kids[i]), c.offsets[i])
                << "corner " << static_cast<int>(c.corner) << " axis " << static_cast<int>(c.axis) << " slot "
                << i;
            EXPECT_EQ(kids[i]->size(), Vec2(100, 50));
        }
    }
}

TEST(GridLayout, ConstraintsAndFitting) {
    UiScene s;
    Object& grid_object = s.element("grid", {{0, 0}, {500, 100}});
    for (int i = 0; i < 7; ++i) s.element("slot" + std::to_string(i), {{0, 0}, {1, 1}}, &grid_object);
    auto& grid = grid_object.add<GridLayout>();
    grid.set_cell_size({100, 100});
    // Five cells of 100 fit across 500, so seven children need two rows, even though the height of
    // 100 has room for one.
    grid.rebuild();
    EXPECT_EQ(grid.columns(), 5);
    EXPECT_EQ(grid.rows(), 2);
    grid.set_constraint(GridConstraint::FixedColumns, 3);
    grid.set_fit_to_children(true);
    grid.set_padding({0, 0, 4, 6});
    s.rt.step(0.016);
    EXPECT_EQ(grid.columns(), 3);
    EXPECT_EQ(grid.rows(), 3);
    // Seven children in three columns make three rows: 3 * 100 + 4 + 6 = 310. With a fixed column
    // count the fitting changes the height and leaves the width at 500.
    EXPECT_EQ(grid_object.get<RectTransform>()->size(), Vec2(500, 310));
}
