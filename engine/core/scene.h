#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"

namespace engine {

class Runtime;

struct Scene {
    std::string name;
    int handle = 0;
    int build_index = -1;
};

enum class LoadMode { Single };

using SceneBuilder = std::function<void(Runtime&)>;

// A background scene load. Progress climbs to 0.9 and holds there while activation is not
// allowed; once allowed, the scene activates at the next scene phase and progress reads 1.
class AsyncLoad {
public:
    float progress() const { return progress_; }
    bool is_done() const { return done_; }
    bool allow_activation() const { return allow_activation_; }
    void set_allow_activation(bool allow) { allow_activation_ = allow; }
    const std::string& scene_name() const { return scene_; }

private:
    friend class SceneManager;
    std::string scene_;
    float progress_ = 0.0f;
    bool allow_activation_ = true;
    bool done_ = false;
    int frames_loading_ = 0;
};

// Scene registry and loading. A load replaces every open scene: the old scenes' objects go
// (keep-alive ones stay), the new scene is built (awake, on_enable), then scene-loaded is raised.
class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void register_scene(std::string name, SceneBuilder builder);
    bool has_scene(std::string_view name) const;
    std::vector<std::string> scene_names() const;
    int build_index(std::string_view name) const;

    // Loads at the next scene phase. Unknown names are refused with a logged error.
    bool load(std::string_view name);
    std::shared_ptr<AsyncLoad> load_async(std::string_view name);

    const Scene* active_scene() const { return active_ ? &*active_ : nullptr; }
    std::string active_name() const { return active_ ? active_->name : std::string(); }

    // Frames an asynchronous load spends before reaching 0.9.
    void set_load_frames(int frames) { load_frames_ = frames < 1 ? 1 : frames; }

    Signal<const Scene&, LoadMode> scene_loaded;
    Signal<const Scene&> scene_unloaded;

    // Frame phase 3.
    void process();
    bool busy() const { return !queue_.empty(); }

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    const Entry* find(std::string_view name) const;
    void activate(const Entry& entry);

    Runtime& runtime_;
    std::vector<Entry> registry_;
    std::vector<std::shared_ptr<AsyncLoad>> queue_;
    std::unique_ptr<Scene> active_;
    int next_handle_ = 1;
    int load_frames_ = 3;
};

}  // namespace engine
