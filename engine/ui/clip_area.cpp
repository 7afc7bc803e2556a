/*
 * Checks a screen point against the clip areas from an object upwards, where a single miss is
 * enough to reject it.
 */
#include "engine/ui/clip_area.h"

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool ClipArea::lets_through(const Object& object, Vec2 screen) {
    for (const Object* o = &object; o; o = o->parent()) {
        const auto* clip = o->get<ClipArea>();
        if (!clip || !clip->active_and_enabled()) continue;
        const auto* rect = o->get<RectTransform>();
        // A clip area on an object without a RectTransform clips nothing.
        if (rect && !rect->contains_screen_point(screen)) return false;
    }
    return true;
}

}  // namespace engine
