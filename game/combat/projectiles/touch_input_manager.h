#pragma once

#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class Image;
struct PointerEvent;
}  // namespace engine

// The shooting area: a tap or a drag released over it throws the formation launch at the world
// point under the finger.
class TouchInputManager : public engine::Script {
public:
    // The image whose rectangle counts as the shooting area.
    engine::Ref<engine::Image> shootingAreaImage;
    bool isDragging = false;
    // Layers the aim ray passes through.
    engine::LayerMask ignore_ray_cast_layer = 0;

    void on_pointer_down(const engine::PointerEvent& event) override;
    void on_drag(const engine::PointerEvent& event) override;
    void on_pointer_up(const engine::PointerEvent& event) override;

private:
    bool over_area(const engine::PointerEvent& event) const;
};
