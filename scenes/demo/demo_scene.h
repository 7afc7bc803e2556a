#pragma once

namespace engine {
class Runtime;
}

namespace scenes::demo {

// "Demo": a pooler with one pool, a spawner that hands copies out and returns them on a timer,
// and a GameManager.
void register_scenes(engine::Runtime& runtime);

}  // namespace scenes::demo
