#pragma once

#include <vector>

#include "engine/core/maths.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;
class Collider;
class Component;
class Object;
class Runtime;

// Reads what a launch shows into a draw list, touching nothing: the main camera's view (each
// enabled renderer's shape flat-shaded in its material's colour, lines and trails, particle
// systems at their emitters, the floating damage numbers facing the camera), then every root
// screen canvas in sort order, in hierarchy order, with the masks of its clip areas. Inactive
// objects and disabled components are left out.
//
// A renderer's shape is its mesh when that names a built-in shape ("Cube", "Sphere",
// "Capsule", "Plane", "Quad"), otherwise its object's colliders, otherwise its bounds. Objects
// that carry solid colliders and no renderer at all are drawn too, in a colour of their layer,
// so scenes built without any look of their own can still be seen.
class SceneCollector {
public:
    explicit SceneCollector(Runtime& runtime);

    bool draw_bare_colliders = true;

    void collect(DrawList& out);

    // The colour of objects drawn from bare colliders, by layer (0-31).
    static Color stand_in_color(int layer);
    // The projection a display draws the camera's view with: world to clip space, agreeing with
    // the camera's own world_to_screen.
    static Mat4 view_projection(const Camera& camera);

private:
    void collect_world(const Camera& camera, DrawList& out);
    void collect_interface(DrawList& out);
    void shape_of_renderer(const Component& renderer, const Color& color, DrawList& out);
    bool shape_of_collider(const Collider& collider, const Color& color, DrawList& out);
    void walk_interface(const Object& object, PixelRect scissor, DrawList& out);

    // Emits the faces of a convex shape around `centre`, oriented outward, facing ones only.
    void convex(const Vec3& centre, const Color& color, DrawList& out);
    // Emits faces as given, each turned toward the camera.
    void open_faces(const Color& color, DrawList& out);

    Runtime& runtime_;
    Vec3 eye_{0.0f};
    Vec3 view_forward_{0.0f, 0.0f, 1.0f};
    bool orthographic_ = false;
    std::vector<Vec3> scratch_;
    std::vector<Vec3> points_;
    std::vector<Vec2> rim_;
};

}  // namespace engine
