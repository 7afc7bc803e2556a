#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/alignment.h"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Base of the layouts that place an object's child rectangles. Children take part in sibling
// order while active, with a RectTransform, unless their LayoutElement ignores layout. Laid-out
// children are anchored to the group's top-left corner.
//
// A layout is rebuilt by the interface system before the end of every frame in which anything
// it depends on changed: its own size or settings, its children (added, removed, reordered,
// shown, hidden, resized) or their layout elements. rebuild() lays it out at once.
class LayoutGroup : public Component {
public:
    const Padding& padding() const { return padding_; }
    void set_padding(const Padding& padding);
    Alignment child_alignment() const { return alignment_; }
    void set_child_alignment(Alignment alignment);

    void rebuild();

    void on_enable() override;
    void on_disable() override;

protected:
    // Places the children that take part, in sibling order.
    virtual void arrange(const std::vector<RectTransform*>& children) = 0;
    RectTransform& own_rect() const;
    // The group's size less its padding.
    Vec2 inner_size() const;
    // For subclasses' setters.
    void settings_changed() { ++settings_version_; }

private:
    friend class UiSystem;
    uint64_t signature() const;

    Padding padding_;
    Alignment alignment_ = Alignment::UpperLeft;
    uint64_t settings_version_ = 0;
    uint64_t last_signature_ = 0;
    bool built_ = false;
    std::size_t registry_slot_ = static_cast<std::size_t>(-1);
    std::vector<RectTransform*> scratch_;
};

}  // namespace engine
