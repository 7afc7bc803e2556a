#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/screen_ray.h"

namespace engine {

class RectTransform;

enum class CanvasMode {
    Screen,  // laid over the screen in pixels; the canvas fills the screen
    World,   // a rectangle in the world, seen through a camera
};

// The root of an interface: the canvas decides how screen points reach its elements and where
// its elements sort against other canvases. A canvas below another one belongs to it unless it
// overrides sorting, in which case it sorts on its own order.
//
// A root screen canvas lays its rectangle over the whole screen (screen size / scale factor,
// scaled back up by the scale factor) and keeps it there when the screen changes; its world
// position is the screen centre, so world x and y of its elements are screen pixels.
// A world canvas needs a camera to be reached by pointers: set_world_camera gives it the
// camera and the function that turns screen points into that camera's rays.
class Canvas : public Component {
public:
    using RayCaster = std::function<std::optional<ScreenRay>(Vec2 screen)>;

    CanvasMode mode() const { return mode_; }
    void set_mode(CanvasMode mode);
    int sort_order() const { return sort_order_; }
    void set_sort_order(int order) { sort_order_ = order; }
    bool override_sorting() const { return override_sorting_; }
    void set_override_sorting(bool on) { override_sorting_ = on; }
    float scale_factor() const { return scale_factor_; }
    // Interface pixels per screen pixel; zero, negative and non-finite values are refused.
    void set_scale_factor(float factor);

    Component* world_camera() const { return camera_.get(); }
    void set_world_camera(Component* camera, RayCaster caster);

    // The canvas's own rectangle.
    RectTransform& rect() const;
    Vec2 screen_size() const;

    // No enabled canvas above this one.
    bool is_root() const;
    Canvas& root_canvas();
    // The canvas whose order this one's elements sort by: itself when root or overriding.
    Canvas& sorting_canvas();
    // The mode that decides how points reach this canvas: its root's.
    CanvasMode effective_mode();

    // The line of sight through a screen point for this canvas's elements.
    std::optional<ScreenRay> ray_through(Vec2 screen) const;

    // Fits a root screen canvas to the screen; the interface system calls it when the screen
    // changes.
    void fit_to_screen();

    void awake() override;
    void on_enable() override;
    void on_disable() override;

private:
    friend class UiSystem;
    Canvas* parent_canvas() const;

    CanvasMode mode_ = CanvasMode::Screen;
    int sort_order_ = 0;
    bool override_sorting_ = false;
    float scale_factor_ = 1.0f;
    Ref<Component> camera_;
    RayCaster caster_;
    std::size_t registry_slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
