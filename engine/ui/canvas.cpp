/*
 * Registers a canvas with the interface system while it is enabled, fits root screen canvases to
 * the screen and works out which canvas governs another. The root, sorting and mode queries all
 * climb through parent_canvas on each call, so they follow the current hierarchy and enabled
 * states without a cache to refresh.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

void Canvas::set_mode(CanvasMode mode) {
    if (mode_ == mode) return;
    mode_ = mode;
    // A disabled canvas only stores the change; on_enable does the fitting later.
    if (active_and_enabled()) fit_to_screen();
}

void Canvas::set_scale_factor(float factor) {
    // fit_to_screen divides by the factor, so a refused value leaves the previous one in place.
    if (!std::isfinite(factor) || factor <= 0.0f) return;
    scale_factor_ = factor;
    if (active_and_enabled()) fit_to_screen();
}

void Canvas::set_world_camera(Component* camera, RayCaster caster) {
    camera_.reset(camera);
    caster_ = std::move(caster);
}

RectTransform& Canvas::rect() const { return ensure_rect(object()); }

Vec2 Canvas::screen_size() const { return InputState::of(runtime()).screen_size(); }

Canvas* Canvas::parent_canvas() const {
    // Starts above this object, so a canvas never finds itself, and passes over disabled canvases
    // to reach the next enabled one.
    for (Object* o = object().parent(); o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && canvas->active_and_enabled())
                return canvas;
    return nullptr;
}

bool Canvas::is_root() const { return parent_canvas() == nullptr; }

Canvas& Canvas::root_canvas() {
    Canvas* c = this;
    while (Canvas* up = c->parent_canvas()) c = up;
    return *c;
}

Canvas& Canvas::sorting_canvas() {
    Canvas* c = this;
    // Climbs until a canvas overrides sorting or has no enabled canvas above it, whichever comes
    // first.
    while (!c->override_sorting_) {
        Canvas* up = c->parent_canvas();
        if (!up) break;
        c = up;
    }
    return *c;
}

CanvasMode Canvas::effective_mode() { return root_canvas().mode_; }

std::optional<ScreenRay> Canvas::ray_through(Vec2 screen) const {
    // The cast is needed only because root_canvas returns a mutable reference; nothing is changed
    // through it.
    const Canvas& root = const_cast<Canvas*>(this)->root_canvas();
    // World x and y are screen pixels here, so the screen point is itself the ray's origin.
    if (root.mode_ == CanvasMode::Screen)
        return ScreenRay{Vec3{screen.x, screen.y, 0.0f}, maths::kForward, true};
    // Both are required, as calling an empty std::function would throw.
    if (!root.camera_ || !root.caster_) return std::nullopt;
    return root.caster_(screen);
}

void Canvas::fit_to_screen() {
    if (mode_ != CanvasMode::Screen || !is_root()) return;
    RectTransform& r = rect();
    const Vec2 screen = screen_size();
    // With a 1920x1080 screen and a factor of 2 the rectangle is 960x540, the scale of 2 brings it
    // back to 1920x1080, and the position becomes (960, 540).
    r.set_size_delta(screen / scale_factor_);
    transform().set_local_scale(Vec3{scale_factor_, scale_factor_, 1.0f});
    transform().set_rotation(maths::kIdentity);
    transform().set_position(Vec3{screen * 0.5f, 0.0f});
}

void Canvas::awake() { ensure_rect(object()); }

void Canvas::on_enable() {
    UiSystem::of(runtime()).add_canvas(*this);
    fit_to_screen();
}

void Canvas::on_disable() {
    // The system is looked up and may be absent, in which case there is no list to leave.
    if (auto* ui = runtime().find_system<UiSystem>()) ui->remove_canvas(*this);
}

}  // namespace engine
