#include "engine/core/scene.h"

#include <fmt/format.h>

#include "engine/core/guard.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void SceneManager::register_scene(std::string name, SceneBuilder builder) {
    for (auto& e : registry_)
        if (e.name == name) {
            // Replacing in place keeps the entry's position, which is also its build index.
            e.builder = std::move(builder);
            return;
        }
    registry_.push_back({std::move(name), std::move(builder)});
}

const SceneManager::Entry* SceneManager::find(std::string_view name) const {
    for (const auto& e : registry_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::has_scene(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> SceneManager::scene_names() const {
    std::vector<std::string> out;
    for (const auto& e : registry_) out.push_back(e.name);
    return out;
}

int SceneManager::build_index(std::string_view name) const {
    for (std::size_t i = 0; i < registry_.size(); ++i)
        if (registry_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::load(std::string_view name) {
    auto op = load_async(name);
    if (!op) return false;
    // A direct load skips the background stage: it activates at the next scene phase.
    op->frames_loading_ = load_frames_;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::load_async(std::string_view name) {
    if (!find(name)) {
        log::engine_error(
            fmt::format("Scene '{}' couldn't be loaded because it has not been registered.", name));
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = std::string(name);
    queue_.push_back(op);
    return op;
}

void SceneManager::process() {
    // Loads run one after another, in request order.
    while (!queue_.empty()) {
        auto op = queue_.front();
        if (op->frames_loading_ < load_frames_) {
            ++op->frames_loading_;
            // With 3 load frames progress reads 0.3, 0.6, 0.9, and the third call goes on to
            // activate.
            op->progress_ = 0.9f * static_cast<float>(op->frames_loading_) / static_cast<float>(load_frames_);
        }
        // A front load that is still counting or held back also blocks those queued behind it.
        if (op->frames_loading_ < load_frames_ || !op->allow_activation_) return;
        // Popped before activation, so a direct load requested by the builder or a handler runs
        // later in this same loop.
        queue_.erase(queue_.begin());
        const Entry* entry = find(op->scene_);
        if (entry) activate(*entry);
        op->progress_ = 1.0f;
        op->done_ = true;
    }
}

void SceneManager::activate(const Entry& entry) {
    // Moved out first: active_scene() is null during teardown, while old stays valid for the
    // unloaded handlers.
    const std::unique_ptr<Scene> old = std::move(active_);
    runtime_.destroy_scene_objects();
    if (old) scene_unloaded.emit(*old);

    active_ = std::make_unique<Scene>(Scene{entry.name, next_handle_++, build_index(entry.name)});
    const Scene scene = *active_;
    runtime_.set_building_scene(scene.handle);
    runtime_.begin_batch();
    // A throwing builder must not skip end_batch(), or the batch would stay open.
    guarded([&] { entry.builder(runtime_); });
    runtime_.set_building_scene(0);
    runtime_.end_batch();
    scene_loaded.emit(scene, LoadMode::Single);
}

}  // namespace engine
