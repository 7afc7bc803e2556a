#pragma once

#include <string_view>
#include <vector>

#include "engine/core/maths.h"
#include "engine/render/draw_list.h"

namespace engine {

class Camera;
class Canvas;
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
// that carry solid colliders and no renderer at all are drawn too, in a colour of their layer and tag,
// so scenes built without any look of their own can still be seen; so are navigation agents
// (stopped or not) whose objects show nothing else, as upright capsules of their size. A launch without a
// camera is seen from an overview above the origin.
class SceneCollector {
public:
    // Where the frame was seen from: the main camera, or the overview a scene without any camera
    // is shown from.
    struct View {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool orthographic = false;
        float field_of_view = 60.0f;  // vertical, degrees
        float ortho_half_height = 5.0f;
        float near_clip = 0.3f;
        float far_clip = 1000.0f;
        float aspect = 16.0f / 9.0f;
        PixelRect viewport;
        bool from_camera = false;

        Mat4 view_projection() const;
        // Screen pixels from the bottom-left, and the distance in front in z.
        Vec3 to_screen(const Vec3& world) const;
    };

    explicit SceneCollector(Runtime& runtime);

    bool draw_bare_colliders = true;

    // How a slider without graphics of its own shows: a dark track, filled up to its value.
    static constexpr Color kSliderTrack{0.12f, 0.12f, 0.14f, 0.85f};
    static constexpr Color kSliderFill{0.85f, 0.85f, 0.85f, 1.0f};

    void collect(DrawList& out);

    // The colour of objects drawn without a renderer: by layer (0-31) for untagged objects, by
    // tag and layer for tagged ones.
    static Color stand_in_color(int layer, std::string_view tag = {});
    // The view of a camera; its projection agrees with the camera's own world_to_screen.
    static View view_of(const Camera& camera);
    // The view of the last frame collected.
    const View& view() const { return view_; }

private:
    void collect_world(DrawList& out);
    void collect_interface(DrawList& out);
    void shape_of_renderer(const Component& renderer, const Color& color, DrawList& out);
    bool shape_of_collider(const Collider& collider, const Color& color, DrawList& out);
    void walk_interface(const Object& object, PixelRect scissor, DrawList& out);

    // Whether a sphere reaches into the view.
    bool in_view(const Vec3& centre, float radius) const;
    void stand_in_capsule(const Vec3& centre, float radius, float height, const Color& color, DrawList& out);
    // Emits the faces of a convex shape around `centre`, oriented outward, facing ones only.
    void convex(const Vec3& centre, const Color& color, DrawList& out);
    // Emits faces as given, each turned toward the camera.
    void open_faces(const Color& color, DrawList& out);

    Runtime& runtime_;
    View view_;
    Vec3 eye_{0.0f};
    Vec3 view_forward_{0.0f, 0.0f, 1.0f};
    bool orthographic_ = false;
    Quat inverse_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec2 half_view_{1.0f};
    std::vector<Vec3> scratch_;
    std::vector<Vec3> points_;
    std::vector<Vec2> rim_;
    std::vector<Canvas*> roots_;
};

}  // namespace engine
