#pragma once

#include "engine/core/component.h"

namespace engine {

class Object;

// What the canvas groups at and above an object add up to.
struct GroupEffect {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks_raycasts = true;
};

// Fades and gates a whole subtree of the interface. Alphas multiply and the flags combine with
// every enabled group above, up to and including the first group that ignores its parents.
// A subtree that does not block raycasts lets pointers through to whatever lies below; one
// that is not interactable keeps its buttons, toggles and sliders from reacting.
class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void set_alpha(float alpha);
    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    bool blocks_raycasts() const { return blocks_raycasts_; }
    void set_blocks_raycasts(bool on) { blocks_raycasts_ = on; }
    bool ignore_parent_groups() const { return ignore_parent_groups_; }
    void set_ignore_parent_groups(bool on) { ignore_parent_groups_ = on; }

    // The combined effect of the enabled groups on the object and its ancestors.
    static GroupEffect effect_at(const Object& object);

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;
};

}  // namespace engine
