#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumns, FixedRows };

// Children in cells of one size, in sibling order: from the start corner along the start axis,
// then on to the next row (or column). Without a constraint, as many cells fit across as the
// group is wide (tall, for a vertical start axis), at least one. The block of used cells sits
// in the group by the child alignment. With fit_to_children the group grows or shrinks to its
// rows (or columns, for a vertical start axis).
class GridLayout : public LayoutGroup {
public:
    Vec2 cell_size() const { return cell_; }
    void set_cell_size(Vec2 size);
    Vec2 spacing() const { return spacing_; }
    void set_spacing(Vec2 spacing);
    GridCorner start_corner() const { return corner_; }
    void set_start_corner(GridCorner corner);
    GridAxis start_axis() const { return axis_; }
    void set_start_axis(GridAxis axis);
    GridConstraint constraint() const { return constraint_; }
    int constraint_count() const { return count_; }
    // Counts below 1 are taken as 1.
    void set_constraint(GridConstraint constraint, int count = 1);
    bool fit_to_children() const { return fit_; }
    void set_fit_to_children(bool on);

    // Columns and rows the current children fill.
    int columns() const { return columns_; }
    int rows() const { return rows_; }

protected:
    void arrange(const std::vector<RectTransform*>& children) override;

private:
    Vec2 cell_{100.0f};
    Vec2 spacing_{0.0f};
    GridCorner corner_ = GridCorner::UpperLeft;
    GridAxis axis_ = GridAxis::Horizontal;
    GridConstraint constraint_ = GridConstraint::Flexible;
    int count_ = 1;
    bool fit_ = false;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace engine
