#pragma once

#include "engine/ui/layout_group.h"

namespace engine {

// Children in a row or a column, in sibling order, `spacing` apart.
//
// Along each axis a layout either controls its children's size or leaves it alone. A
// controlled child gets its preferred size (its LayoutElement's, else 0), squeezed toward its
// minimum when room runs short; room left over goes to the children in proportion to their
// flexible size. Expanding an axis counts every child as at least 1 flexible there. A child
// whose size is left alone keeps it and sits in its share by the child alignment.
// With fit_to_children the group's own length along the main axis becomes that of its
// children, padding included.
class LinearLayout : public LayoutGroup {
public:
    float spacing() const { return spacing_; }
    void set_spacing(float spacing);
    bool control_child_width() const { return control_[0]; }
    bool control_child_height() const { return control_[1]; }
    void set_control_child_size(bool width, bool height);
    bool expand_child_width() const { return expand_[0]; }
    bool expand_child_height() const { return expand_[1]; }
    void set_expand_child_size(bool width, bool height);
    bool fit_to_children() const { return fit_; }
    void set_fit_to_children(bool on);

protected:
    // 0: children left to right; 1: top to bottom.
    explicit LinearLayout(int main_axis) : axis_(main_axis) {}
    void arrange(const std::vector<RectTransform*>& children) override;

private:
    struct Sizes {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
    };
    Sizes sizes_of(const RectTransform& child, int axis) const;

    int axis_;
    float spacing_ = 0.0f;
    bool control_[2] = {false, false};
    bool expand_[2] = {false, false};
    bool fit_ = false;
    std::vector<Sizes> main_;
};

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(0) {}
};

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(1) {}
};

}  // namespace engine
