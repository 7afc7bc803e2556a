#include "scenes/catalog.h"

#include "engine/core/runtime.h"
#include "scenes/demo/demo_scene.h"

namespace scenes {

const std::vector<GameEntry>& games() {
    static const std::vector<GameEntry> list = {
        {"Demo", "Demo", "a small scene that exercises the engine core and the object pool", {"Demo"}},
    };
    return list;
}

const GameEntry* find_game(const std::string& name) {
    for (const auto& g : games())
        if (g.name == name) return &g;
    return nullptr;
}

const GameEntry& default_game() { return games().front(); }

void register_all(engine::Runtime& runtime) { demo::register_scenes(runtime); }

}  // namespace scenes
