#pragma once

#include <string>

namespace engine {
class Object;
class Runtime;
}  // namespace engine
class Exp_UI_Bar_2D_Space_Manager;
class Spawn_Object_In_Front_Of_Camera_With_Formation;
class TouchInputManager;

namespace scenes::dustrel {

// Pool tags of what a level throws.
inline constexpr const char* kBrickTag = "Brick";
inline constexpr const char* kSpearTag = "Spear";

struct ThrowRig {
    TouchInputManager* area = nullptr;
    Spawn_Object_In_Front_Of_Camera_With_Formation* launcher = nullptr;
    Exp_UI_Bar_2D_Space_Manager* experience = nullptr;
};

// The throws of a level scene: the scene's pool (bricks or spears, `thrown`, and their impact
// sounds), the sound pool that plays them, the launcher just in front of `camera`, the shooting
// area over the screen that throws where it is tapped, and the experience bar bricks pay into.
ThrowRig build_throws(engine::Runtime& rt, engine::Object& camera, const std::string& thrown);

}  // namespace scenes::dustrel
