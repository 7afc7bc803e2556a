/*
 * Places children in a grid of equal cells. The setters store a value and report the change
 * through settings_changed, while arrange does the work: it decides how many cells go in a line,
 * derives the columns and rows, resizes the group if asked, and then positions each child. The
 * counts given by columns() and rows() are those of the last arrange.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// n cells take n * cell + (n - 1) * gap, so n is at most (room + gap) / (cell + gap). A room of
// 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3.
int fitting(float room, float cell, float gap) {
    // A gap negative enough to cancel the cell would make the divisor zero or negative.
    if (cell + gap <= 0.0f) return 1;
    // A hair of tolerance so that cells which exactly fill the room are not dropped by rounding.
    return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / (cell + gap))));
}

// Division rounded up: 7 cells at 3 per line need (7 + 2) / 3 = 3 lines.
int lines_for(int cells, int per_line) { return per_line > 0 ? (cells + per_line - 1) / per_line : 0; }

}  // namespace

void GridLayout::set_cell_size(Vec2 size) {
    cell_ = size;
    settings_changed();
}

void GridLayout::set_spacing(Vec2 spacing) {
    spacing_ = spacing;
    settings_changed();
}

void GridLayout::set_start_corner(GridCorner corner) {
    corner_ = corner;
    settings_changed();
}

void GridLayout::set_start_axis(GridAxis axis) {
    axis_ = axis;
    settings_changed();
}

void GridLayout::set_constraint(GridConstraint constraint, int count) {
    constraint_ = constraint;
    count_ = std::max(1, count);
    settings_changed();
}

void GridLayout::set_fit_to_children(bool on) {
    fit_ = on;
    settings_changed();
}

void GridLayout::arrange(const std::vector<RectTransform*>& children) {
    const int n = static_cast<int>(children.size());
    const bool across_first = axis_ == GridAxis::Horizontal;
    const Vec2 inner_before = inner_size();

    // Cells per line along the start axis.
    int per_line = 1;
    // A count fixed on the other axis has to be turned into a line length: 7 children in 2 fixed
    // rows, filled across, make lines of 4.
    switch (constraint_) {
        case GridConstraint::FixedColumns:
            per_line = across_first ? count_ : lines_for(n, count_);
            break;
        case GridConstraint::FixedRows:
            per_line = across_first ? lines_for(n, count_) : count_;
            break;
        case GridConstraint::Flexible:
            per_line = across_first ? fitting(inner_before.x, cell_.x, spacing_.x)
                                    : fitting(inner_before.y, cell_.y, spacing_.y);
            break;
    }
    // lines_for gives 0 when there are no children, and per_line is used as a divisor below.
    per_line = std::max(1, per_line);
    // Counts only used cells, so 2 children with room for 5 make 2 columns and the alignment acts
    // on that narrower block.
    const int along_count = std::min(per_line, n);
    const int line_count = lines_for(n, per_line);
    columns_ = across_first ? along_count : line_count;
    rows_ = across_first ? line_count : along_count;

    const Vec2 block{
        columns_ > 0 ? static_cast<float>(columns_) * cell_.x + static_cast<float>(columns_ - 1) * spacing_.x
                     : 0.0f,
        rows_ > 0 ? static_cast<float>(rows_) * cell_.y + static_cast<float>(rows_ - 1) * spacing_.y : 0.0f};
    const Padding& pad = padding();
    if (fit_) {
        RectTransform& own = own_rect();
        Vec2 size = own.size();
        // Only the size across the lines is changed. The size along them determined per_line in
        // the flexible case, so altering it here would contradict the count.
        if (across_first)
            size.y = block.y + pad.top + pad.bottom;
        else
            size.x = block.x + pad.left + pad.right;
        own.set_size(size);
    }
    // Read again because fitting may just have resized the group.
    const Vec2 inner = inner_size();
    // Shares out the free space by the alignment: an inner width of 300 around a block of 200,
    // centred, shifts it by 100 * 0.5 = 50. A block larger than the group makes the shift
    // negative.
    const Vec2 start = Vec2{pad.left, pad.top} + (inner - block) * alignment_from_top_left(child_alignment());
    const bool flip_x = corner_ == GridCorner::UpperRight || corner_ == GridCorner::LowerRight;
    const bool flip_y = corner_ == GridCorner::LowerLeft || corner_ == GridCorner::LowerRight;

    for (int i = 0; i < n; ++i) {
        int col = across_first ? i % per_line : i / per_line;
        int row = across_first ? i / per_line : i % per_line;
        // Mirrors within the used cells, so with 3 columns, column 0 becomes 2 and a short last
        // row still starts from the chosen corner.
        if (flip_x) col = columns_ - 1 - col;
        if (flip_y) row = rows_ - 1 - row;
        const Vec2 offset = start + Vec2{static_cast<float>(col) * (cell_.x + spacing_.x),
                                         static_cast<float>(row) * (cell_.y + spacing_.y)};
        children[static_cast<std::size_t>(i)]->place_from_top_left(offset, cell_);
    }
}

}  // namespace engine
