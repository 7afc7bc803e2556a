#include "game/flow/reload_scene.h"

#include "engine/core/runtime.h"

void Reload_Scene::reload_scene() {
    engine::SceneManager& scenes = runtime().scenes();
    scenes.load(scenes.active_name());
}
