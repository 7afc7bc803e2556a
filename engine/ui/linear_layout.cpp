/*
 * Lays out children along one axis in two passes. In arrange, the first pass collects minimum,
 * preferred and flexible sizes through sizes_of into main_ and sums them; the sums decide how far
 * children shrink or what spare room they share. The second pass walks the same list with a cursor
 * and places each child. The setters record a value and bump the settings version, moving nothing
 * themselves.
 */
#include "engine/ui/linear_layout.h"

#include <algorithm>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void LinearLayout::set_spacing(float spacing) {
    spacing_ = spacing;
    settings_changed();
}

void LinearLayout::set_control_child_size(bool width, bool height) {
    control_[0] = width;
    control_[1] = height;
    settings_changed();
}

void LinearLayout::set_expand_child_size(bool width, bool height) {
    expand_[0] = width;
    expand_[1] = height;
    settings_changed();
}

void LinearLayout::set_fit_to_children(bool on) {
    fit_ = on;
    settings_changed();
}

LinearLayout::Sizes LinearLayout::sizes_of(const RectTransform& child, int axis) const {
    const LayoutElement* element = child.get<LayoutElement>();
    if (element && !element->enabled()) element = nullptr;
    Sizes s;
    if (control_[axis]) {
        s.min = element ? std::max(0.0f, element->min_size(axis)) : 0.0f;
        // Lifting preferred to at least min keeps the range ordered, as std::clamp in arrange
        // requires: min 30 with preferred 10 becomes 30 and 30.
        s.preferred = std::max(s.min, element ? element->preferred_size(axis) : 0.0f);
    } else {
        s.min = s.preferred = child.size()[axis];
    }
    s.flexible = element ? std::max(0.0f, element->flexible_size(axis)) : 0.0f;
    if (expand_[axis]) s.flexible = std::max(s.flexible, 1.0f);
    return s;
}

void LinearLayout::arrange(const std::vector<RectTransform*>& children) {
    const int along = axis_;
    const int across = 1 - axis_;
    const Padding& pad = padding();
    const Vec2 place = alignment_from_top_left(child_alignment());

    main_.clear();
    float total_min = 0.0f;
    float total_preferred = 0.0f;
    float total_flexible = 0.0f;
    for (const RectTransform* child : children) {
        main_.push_back(sizes_of(*child, along));
        total_min += main_.back().min;
        total_preferred += main_.back().preferred;
        total_flexible += main_.back().flexible;
    }
    // size() is unsigned, so an empty list must not reach the subtraction.
    const float gaps = children.empty() ? 0.0f : spacing_ * static_cast<float>(children.size() - 1);
    total_min += gaps;
    total_preferred += gaps;

    if (fit_) {
        RectTransform& own = own_rect();
        Vec2 size = own.size();
        size[along] = total_preferred + (along == 0 ? pad.left + pad.right : pad.top + pad.bottom);
        own.set_size(size);
    }
    // Read after the fit above, so room is the length just set.
    const Vec2 inner = inner_size();
    const float room = inner[along];

    // Squeeze from preferred toward minimum when short of room; share the rest when not.
    float squeeze = 1.0f;
    // Both totals hold the gaps, so gaps do not shrink. Minimums 20 and 20, preferred 60 and 100
    // and one gap of 10 total 50 and 170; room 110 gives 0.5, so cells of 40 and 60. Below the
    // total minimum the factor stops at 0 and children overflow.
    if (room < total_preferred && total_preferred > total_min)
        squeeze = maths::clamp01((room - total_min) / (total_preferred - total_min));
    const float spare = std::max(0.0f, room - total_preferred);

    float used = gaps;
    for (const Sizes& s : main_) {
        float cell = maths::lerp(s.min, s.preferred, squeeze);
        if (total_flexible > 0.0f) cell += spare * s.flexible / total_flexible;
        used += cell;
    }
    const Vec2 start_pad{pad.left, pad.top};
    // Unclaimed room shifts the whole run by the alignment; on overflow the shift is 0 and the run
    // starts at the padding.
    float cursor = start_pad[along] + std::max(0.0f, room - used) * place[along];

    for (std::size_t i = 0; i < children.size(); ++i) {
        RectTransform& child = *children[i];
        const Sizes& s = main_[i];
        // Must match the formula that summed used, or the run no longer fits its starting point.
        float cell = maths::lerp(s.min, s.preferred, squeeze);
        if (total_flexible > 0.0f) cell += spare * s.flexible / total_flexible;

        Vec2 size = child.size();
        Vec2 offset{0.0f};
        size[along] = control_[along] ? cell : size[along];
        offset[along] = cursor + (cell - size[along]) * place[along];

        const Sizes c = sizes_of(child, across);
        // An inner size of 50 with a range of 20 to 80 gives 50; 100 gives 80, and 10 gives 20,
        // which sticks out.
        if (control_[across])
            size[across] = c.flexible > 0.0f ? inner[across] : std::clamp(inner[across], c.min, c.preferred);
        offset[across] = start_pad[across] + (inner[across] - size[across]) * place[across];

        child.place_from_top_left(offset, size);
        cursor += cell + spacing_;
    }
}

}  // namespace engine
