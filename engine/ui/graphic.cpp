/*
 * Connects a graphic to its rectangle, its canvas and the groups above it, and keeps it in the
 * interface system's list from enable to disable.
 */
#include "engine/ui/graphic.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

// Climbs the ancestors on every call, so callers needing it repeatedly should keep the result.
float Graphic::effective_alpha() const { return color_.a * CanvasGroup::effect_at(object()).alpha; }

RectTransform& Graphic::rect() const { return ensure_rect(object()); }

// Searched for each time instead of stored, so it follows reparenting.
Canvas* Graphic::canvas() const { return object().get_in_parent<Canvas>(); }

void Graphic::awake() { ensure_rect(object()); }

void Graphic::on_enable() { UiSystem::of(runtime()).add_graphic(*this); }

void Graphic::on_disable() {
    if (auto* ui = runtime().find_system<UiSystem>()) ui->remove_graphic(*this);
}

}  // namespace engine
