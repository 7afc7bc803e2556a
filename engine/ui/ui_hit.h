#pragma once

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class Canvas;
class Graphic;

// One interface element under a screen point.
struct UiHit {
    Ref<Graphic> graphic;
    Ref<Object> object;
    Ref<Canvas> canvas;  // the canvas it sorts in
    Vec3 world_position{0.0f};
    float distance = 0.0f;  // along the line of sight
    int sort_order = 0;
};

}  // namespace engine
