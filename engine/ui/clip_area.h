#pragma once

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

class Object;

// Pointers reach the elements below this object only inside its rectangle, so rows scrolled
// out of a list's viewport cannot be pressed.
class ClipArea : public Component {
public:
    // Whether every enabled clip area at and above the object lets the screen point through.
    static bool lets_through(const Object& object, Vec2 screen);
};

}  // namespace engine
