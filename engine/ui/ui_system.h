#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/core/maths.h"
#include "engine/input/key.h"
#include "engine/ui/pointer_router.h"
#include "engine/ui/ui_hit.h"

namespace engine {

class Canvas;
class Graphic;
class InputState;
class LayoutGroup;
class Object;
class Runtime;

// The interface of one launch: it knows the enabled canvases, graphics and layouts, finds what
// lies under a screen point, hands pointer events to widgets at the input phase (after the
// input snapshot) and rebuilds changed layouts after late_update, before the end of the frame.
// It answers the input module's "is the pointer over the interface".
//
// Raycasts see graphics that are raycast targets, enabled, under an enabled canvas, not under
// a canvas group that lets pointers through, and inside every clip area above them. Topmost first: screen
// canvases above world ones; then higher sort order; then, between world canvases, the nearer; then later in
// hierarchy order (children above parents, later siblings above earlier ones).
class UiSystem {
public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    static UiSystem& of(Runtime& runtime);

    std::vector<UiHit> raycast_all(Vec2 screen);
    std::optional<UiHit> raycast(Vec2 screen);
    bool over_interface(Vec2 screen);

    // Pixels a pressed pointer must travel before it starts a drag.
    float drag_threshold() const { return router_.drag_threshold(); }
    void set_drag_threshold(float pixels) { router_.set_drag_threshold(pixels); }
    // The object a pointer is over, and the one it pressed; for tests and the runner.
    Object* hovered(int pointer_id) const { return router_.hovered(pointer_id); }
    Object* pressed(int pointer_id, MouseButton button = MouseButton::Left) const {
        return router_.pressed(pointer_id, button);
    }

    // Rebuilds every layout whose inputs changed, parents before children.
    void rebuild_layouts();

    Runtime& runtime() const { return runtime_; }

    // Registration, from the components' enable and disable hooks.
    void add_graphic(Graphic& graphic);
    void remove_graphic(Graphic& graphic);
    void add_canvas(Canvas& canvas);
    void remove_canvas(Canvas& canvas);
    void add_layout(LayoutGroup& layout);
    void remove_layout(LayoutGroup& layout);
    std::size_t graphic_count() const { return graphics_.size(); }

private:
    void on_input();
    void fit_canvases();
    void collect(Vec2 screen, std::vector<UiHit>& out);
    bool above(const UiHit& a, const UiHit& b);
    bool drawn_after(const Object& a, const Object& b);

    Runtime& runtime_;
    InputState& input_;
    PointerRouter router_;
    std::vector<Graphic*> graphics_;
    std::vector<Canvas*> canvases_;
    std::vector<LayoutGroup*> layouts_;
    std::vector<LayoutGroup*> changed_;
    std::vector<UiHit> hits_;
    std::vector<const Object*> path_a_;
    std::vector<const Object*> path_b_;
    Vec2 fitted_screen_{0.0f};
};

}  // namespace engine
