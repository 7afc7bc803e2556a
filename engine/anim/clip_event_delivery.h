#pragma once

namespace engine {

class Object;
struct ClipEvent;

// Calls a clip event's handler on every component of `target` that registers its name, in
// component order, enabled or not. An event with an argument calls the int form where a
// component has one and the plain form otherwise (the argument is dropped); an event without
// one calls the plain form, or the int form with 0 when that is all the component has. Each
// component gets at most one call per event. An event with a text calls the text form, or the
// plain form when that is all a component has. Returns how many components were called.
int deliver_clip_event(Object& target, const ClipEvent& event);

}  // namespace engine
