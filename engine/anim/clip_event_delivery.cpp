/*
 * Offers one clip event to the components of an object in turn, choosing the call form from the
 * payload the event carries and counting the components that took it.
 */
#include "engine/anim/clip_event_delivery.h"

#include "engine/anim/animation_clip.h"
#include "engine/core/object.h"

namespace engine {

int deliver_clip_event(Object& target, const ClipEvent& event) {
    // Tested before target is touched on each pass, since a handler may destroy the object.
    const Ref<Object> alive(target);
    int reached = 0;
    // Indexed, with the size read every pass: a handler may add components to the object.
    for (std::size_t i = 0; alive && i < target.components().size(); ++i) {
        Component* c = target.components()[i].get();
        if (!c || c->destroying()) continue;
        bool called = false;
        if (event.text) {
            // A handler that throws still counts as called, so its failure does not fall through
            // to the plain form.
            called = c->call_method(event.name, *event.text) || c->call_method(event.name);
        } else if (event.argument) {
            called = c->call_method(event.name, *event.argument) || c->call_method(event.name);
        } else {
            called = c->call_method(event.name) || c->call_method(event.name, 0);
        }
        if (called) ++reached;
    }
    return reached;
}

}  // namespace engine
