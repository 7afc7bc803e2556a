/*
 * Works out the combined effect of canvas groups on request, by climbing from an object through
 * its ancestors.
 */
#include "engine/ui/canvas_group.h"

#include <cmath>

#include "engine/core/maths.h"
#include "engine/core/object.h"

namespace engine {

void CanvasGroup::set_alpha(float alpha) {
    // NaN keeps the old alpha; stored, it would turn every product in effect_at into NaN.
    if (!std::isnan(alpha)) alpha_ = maths::clamp01(alpha);
}

GroupEffect CanvasGroup::effect_at(const Object& object) {
    GroupEffect effect;
    for (const Object* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (const auto& c : o->components()) {
            const auto* group = dynamic_cast<const CanvasGroup*>(c.get());
            if (!group || !group->active_and_enabled()) continue;
            // Two groups at 0.5 give 0.25.
            effect.alpha *= group->alpha_;
            effect.interactable = effect.interactable && group->interactable_;
            effect.blocks_raycasts = effect.blocks_raycasts && group->blocks_raycasts_;
            // Only noted here, so other groups on the same object still count before the climb
            // ends.
            stop = stop || group->ignore_parent_groups_;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
