/*
 * Casts into the interface at the mouse position and returns or logs the objects hit. The query
 * and the click logger share one helper that keeps the order of the raycast, and the logger takes
 * the first entry as the topmost.
 */
#include "game/core/ui/pointer_over_ui.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/ui_system.h"

namespace {

std::vector<engine::Ref<engine::Object>> objects_under_mouse(engine::Runtime& runtime) {
    const engine::Vec2 mouse = engine::InputState::of(runtime).mouse_position();
    std::vector<engine::Ref<engine::Object>> hits;
    for (const engine::UiHit& hit : engine::UiSystem::of(runtime).raycast_all(mouse))
        if (hit.object) hits.emplace_back(hit.object);
    return hits;
}

}  // namespace

std::vector<engine::Ref<engine::Object>> PointerOverUI::IsPointerOverUIObject() {
    auto hits = objects_under_mouse(runtime());
    if (log_object_name)
        for (const auto& hit : hits) engine::log::info("UI Object Name: " + hit->name());
    return hits;
}

void PointerOverUILogger::update() {
    if (!logOnLeftClick || !engine::InputState::of(runtime()).pressed(engine::MouseButton::Left)) return;
    const auto hits = objects_under_mouse(runtime());
    if (logTopUIOnly) {
        if (!hits.empty()) engine::log::info("Top UI Object Name: " + hits.front()->name());
        return;
    }
    for (const auto& hit : hits) engine::log::info("UI Object Name: " + hit->name());
}
