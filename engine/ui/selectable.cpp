/*
 * Tracks hover and left-button press as two flags that pointer events set and clear. Whether the
 * widget may act is worked out on request from its own flag, its active state and the canvas
 * groups, so nothing needs refreshing when a group changes.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::is_interactable() const {
    return interactable_ && active_and_enabled() && CanvasGroup::effect_at(object()).interactable;
}

bool Selectable::takes_pointer(PointerKind kind) const {
    switch (kind) {
        case PointerKind::Enter:
        case PointerKind::Exit:
        case PointerKind::Down:
        case PointerKind::Up:
        case PointerKind::Click:
            return true;
        default:
            return false;
    }
}

void Selectable::set_target_graphic(Graphic* graphic) { target_graphic_.reset(graphic); }

void Selectable::on_pointer_enter(const PointerEvent&) { hovered_ = true; }
void Selectable::on_pointer_exit(const PointerEvent&) { hovered_ = false; }

void Selectable::on_pointer_down(const PointerEvent& event) {
    if (event.button == MouseButton::Left && is_interactable()) held_down_ = true;
}

// Release does not ask is_interactable, so a press still ends if the widget was switched off
// meanwhile.
void Selectable::on_pointer_up(const PointerEvent& event) {
    if (event.button == MouseButton::Left) held_down_ = false;
}

// Clears both flags so that neither is carried over into the next enabling.
void Selectable::on_disable() {
    hovered_ = false;
    held_down_ = false;
}

}  // namespace engine
