#include "engine/render/scene_collector.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/camera.h"
#include "engine/media/light.h"
#include "engine/media/line_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer.h"
#include "engine/media/trail_renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/plane_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/shape_meshes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Half the side of the square an endless plane is drawn as.
constexpr float kPlaneHalf = 200.0f;
// World height of a damage number of scale 1.
constexpr float kNumberHeight = 0.5f;
constexpr Color kOverviewSky{0.19f, 0.3f, 0.47f, 1.0f};

Vec3 abs3(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// Takes a shape built along +Y onto the collider's axis.
Vec3 along(const Vec3& p, Axis axis) {
    switch (axis) {
        case Axis::X:
            return {p.y, p.x, p.z};
        case Axis::Z:
            return {p.x, p.z, p.y};
        default:
            return p;
    }
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
    if (!a.clips()) return b;
    if (!b.clips()) return a;
    const Vec2 lo = glm::max(a.min, b.min);
    const Vec2 hi = glm::min(a.min + a.size, b.min + b.size);
    // An empty overlap still clips: everything.
    return {lo, glm::max(hi - lo, Vec2{0.0f, 1e-3f})};
}

PixelRect screen_rect(const RectTransform& rect) {
    const auto corners = rect.world_corners();
    const Vec2 lo = glm::min(Vec2{corners[0]}, Vec2{corners[2]});
    const Vec2 hi = glm::max(Vec2{corners[0]}, Vec2{corners[2]});
    return {lo, hi - lo};
}

Color with_alpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

// Whether anything at or below the object is drawn of its own: an enabled renderer or solid collider.
bool has_look(const Object& object) {
    if (!object.active_in_hierarchy()) return false;
    for (const auto& c : object.components()) {
        if (!c->enabled()) continue;
        if (dynamic_cast<const Renderer*>(c.get())) return true;
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && !collider->is_trigger())
            return true;
    }
    for (const Object* child : object.children())
        if (has_look(*child)) return true;
    return false;
}

}  // namespace

SceneCollector::SceneCollector(Runtime& runtime) : runtime_(runtime) {}

Color SceneCollector::stand_in_color(int layer, std::string_view tag) {
    // Far apart in hue for the low layers, where the games keep floors, walls, players and foes.
    static constexpr Color kByLayer[8] = {
        {0.55f, 0.55f, 0.5f, 1.0f},  // ground grey
        {0.9f, 0.2f, 0.15f, 1.0f},  {0.2f, 0.45f, 0.95f, 1.0f}, {0.95f, 0.75f, 0.1f, 1.0f},
        {0.2f, 0.8f, 0.3f, 1.0f},   {0.75f, 0.3f, 0.85f, 1.0f}, {0.1f, 0.8f, 0.8f, 1.0f},
        {0.95f, 0.5f, 0.1f, 1.0f},
    };
    // Tagged objects (players, fighters, foes) stand out from the untagged ground they share a
    // layer with; none of these is grey.
    static constexpr Color kByTag[6] = {
        {0.85f, 0.15f, 0.55f, 1.0f}, {0.1f, 0.65f, 0.95f, 1.0f}, {0.95f, 0.35f, 0.05f, 1.0f},
        {0.45f, 0.85f, 0.1f, 1.0f},  {0.55f, 0.2f, 0.95f, 1.0f}, {0.95f, 0.85f, 0.2f, 1.0f},
    };
    if (tag.empty() || tag == "Untagged") return kByLayer[static_cast<unsigned>(layer) % 8u];
    uint32_t h = 2166136261u;
    for (char c : tag) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return kByTag[(h + static_cast<uint32_t>(layer)) % 6u];
}

Mat4 SceneCollector::View::view_projection() const {
    // World to camera space: x right, y up, z forward.
    const Mat4 turn = glm::mat4_cast(maths::inverse(rotation));
    const Mat4 view = turn * glm::translate(Mat4{1.0f}, -position);
    const float n = near_clip, f = far_clip;
    Mat4 p{0.0f};
    if (orthographic) {
        const float h = ortho_half_height, w = h * aspect;
        p[0][0] = 1.0f / w;
        p[1][1] = 1.0f / h;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1.0f;
    } else {
        const float h = std::tan(field_of_view * 0.5f * maths::kDeg2Rad), w = h * aspect;
        p[0][0] = 1.0f / w;
        p[1][1] = 1.0f / h;
        // Forward is +z, so clip w is +z and depth runs -1 at the near plane to 1 at the far one.
        p[2][2] = (f + n) / (f - n);
        p[3][2] = -2.0f * f * n / (f - n);
        p[2][3] = 1.0f;
    }
    return p * view;
}

Vec3 SceneCollector::View::to_screen(const Vec3& world) const {
    const Vec4 clip = view_projection() * Vec4{world, 1.0f};
    const float depth = glm::dot(world - position, maths::rotate(rotation, maths::kForward));
    const float w = std::fabs(clip.w) < 1e-6f ? 1e-6f : clip.w;
    const Vec2 ndc{clip.x / w, clip.y / w};
    return {viewport.min.x + (ndc.x * 0.5f + 0.5f) * viewport.size.x,
            viewport.min.y + (ndc.y * 0.5f + 0.5f) * viewport.size.y, depth};
}

SceneCollector::View SceneCollector::view_of(const Camera& camera) {
    View v;
    v.position = camera.transform().position();
    v.rotation = camera.transform().rotation();
    v.orthographic = camera.projection == Projection::Orthographic;
    v.field_of_view = camera.field_of_view();
    v.ortho_half_height = camera.ortho_half_height();
    v.near_clip = camera.near_clip();
    v.far_clip = camera.far_clip();
    v.aspect = camera.aspect();
    const Vec4 r = camera.viewport_rect();
    const Vec2 screen{static_cast<float>(camera.screen_width()), static_cast<float>(camera.screen_height())};
    v.viewport = {Vec2{r.x, r.y} * screen, Vec2{r.z, r.w} * screen};
    v.from_camera = true;
    return v;
}

void SceneCollector::collect(DrawList& out) {
    out.clear();
    out.width = runtime_.app().screen_width();
    out.height = runtime_.app().screen_height();
    Camera* camera = Camera::main_camera(runtime_);
    if (!camera) {
        const std::vector<Camera*> all = Camera::all(runtime_);
        if (!all.empty()) camera = all.front();
    }
    if (camera) {
        view_ = view_of(*camera);
        out.clear_color = camera->background;
    } else {
        view_ = View{};
        const Vec3 eye{0.0f, 14.0f, -18.0f};
        const Vec3 forward = glm::normalize(Vec3{0.0f, 0.0f, 1.0f} - eye);
        const Vec3 right = glm::normalize(glm::cross(maths::kUp, forward));
        view_.position = eye;
        view_.rotation = glm::quat_cast(glm::mat3{right, glm::cross(forward, right), forward});
        view_.viewport = {{0.0f, 0.0f}, {static_cast<float>(out.width), static_cast<float>(out.height)}};
        view_.aspect = static_cast<float>(out.width) / static_cast<float>(std::max(out.height, 1));
        out.clear_color = kOverviewSky;
    }
    out.viewport = view_.viewport;
    collect_world(out);
    collect_interface(out);
}

void SceneCollector::collect_world(DrawList& out) {
    out.has_camera = true;
    out.view_projection = view_.view_projection();
    eye_ = view_.position;
    view_forward_ = maths::rotate(view_.rotation, maths::kForward);
    orthographic_ = view_.orthographic;
    inverse_rotation_ = maths::inverse(view_.rotation);
    if (orthographic_) {
        half_view_ = {view_.ortho_half_height * view_.aspect, view_.ortho_half_height};
    } else {
        const float h = std::tan(view_.field_of_view * 0.5f * maths::kDeg2Rad);
        half_view_ = {h * view_.aspect, h};
    }

    out.light = FlatLight{};
    for (const Light* light : runtime_.find_all<Light>()) {
        if (!light->enabled() || light->kind != LightKind::Directional) continue;
        out.light.direction = maths::normalize_safe(light->transform().forward());
        out.light.color = light->color * std::min(light->intensity(), 2.0f);
        break;
    }
    if (glm::dot(out.light.direction, out.light.direction) < 0.5f)
        out.light.direction = FlatLight{}.direction;
    out.light.direction = glm::normalize(out.light.direction);

    const float units_to_pixels =
        orthographic_ ? out.viewport.size.y / (2.0f * view_.ortho_half_height)
                      : out.viewport.size.y / (2.0f * std::tan(view_.field_of_view * 0.5f * maths::kDeg2Rad));
    // Sizes in pixels of something `world` units tall at a distance.
    auto pixels = [&](float world, float depth) {
        return orthographic_ ? world * units_to_pixels : world * units_to_pixels / depth;
    };
    for (Component* c : runtime_.find_all<Component>()) {
        // An agent stands for its object, stopped or not.
        if (auto* agent = dynamic_cast<NavAgent*>(c)) {
            const Object& o = agent->object();
            if (!draw_bare_colliders || has_look(o)) continue;
            const Vec3 feet = agent->transform().position();
            stand_in_capsule(feet + Vec3{0.0f, 0.5f * agent->height(), 0.0f}, agent->radius(),
                             agent->height(), stand_in_color(o.layer(), o.tag()), out);
            continue;
        }
        if (!c->enabled()) continue;
        if (auto* renderer = dynamic_cast<Renderer*>(c)) {
            const MaterialHandle& material = renderer->material_handle();
            shape_of_renderer(*renderer, material ? material->color() : Color{1.0f}, out);
        } else if (auto* collider = dynamic_cast<Collider*>(c)) {
            if (!draw_bare_colliders || collider->is_trigger() || collider->object().get<Renderer>())
                continue;
            shape_of_collider(*collider, stand_in_color(collider->object().layer(), collider->object().tag()),
                              out);
        } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
            points_ = line->world_positions();
            if (line->loop && points_.size() > 2) points_.push_back(points_.front());
            out.add_line_strip(points_, line->start_color, line->end_color);
        } else if (auto* trail = dynamic_cast<TrailRenderer*>(c)) {
            points_ = trail->positions();
            // Oldest first, so the end colour is at the object.
            out.add_line_strip(points_, trail->end_color, trail->start_color);
        } else if (auto* particles = dynamic_cast<ParticleSystem*>(c)) {
            if (!particles->is_alive()) continue;
            const Vec3 at = particles->transform().position();
            const float depth = glm::dot(at - eye_, view_forward_);
            if (!orthographic_ && depth <= view_.near_clip) continue;
            const auto& main = particles->main_module();
            out.points.push_back(
                {at, std::clamp(pixels(main.start_size, depth), 2.0f, 64.0f), main.start_color});
        }
    }

    if (const DamageNumbers* numbers = runtime_.find_system<DamageNumbers>()) {
        for (const DamageNumber& number : numbers->live()) {
            const Vec3 s = view_.to_screen(number.position());
            if (!orthographic_ && s.z <= view_.near_clip) continue;
            const float px = pixels(kNumberHeight * number.scale().y, s.z);
            out.add_label(number.text(), {Vec2{s.x, s.y}, Vec2{0.0f}},
                          std::clamp(static_cast<int>(px), 8, 96), with_alpha(number.color(), number.alpha()),
                          Alignment::MiddleCenter);
        }
    }
}

bool SceneCollector::in_view(const Vec3& centre, float radius) const {
    const Vec3 local = maths::rotate(inverse_rotation_, centre - eye_);
    if (local.z + radius < view_.near_clip || local.z - radius > view_.far_clip) return false;
    // Each side plane's distance grows with the slope of the side; the sphere must clear it whole.
    const float reach_x = orthographic_ ? half_view_.x : local.z * half_view_.x;
    const float reach_y = orthographic_ ? half_view_.y : local.z * half_view_.y;
    const float slack_x = orthographic_ ? radius : radius * std::sqrt(1.0f + half_view_.x * half_view_.x);
    const float slack_y = orthographic_ ? radius : radius * std::sqrt(1.0f + half_view_.y * half_view_.y);
    return std::fabs(local.x) <= reach_x + slack_x && std::fabs(local.y) <= reach_y + slack_y;
}

void SceneCollector::stand_in_capsule(const Vec3& centre, float radius, float height, const Color& color,
                                      DrawList& out) {
    if (!in_view(centre, std::max(radius, 0.5f * height))) return;
    const ShapeMeshes& shapes = ShapeMeshes::get();
    const float half_cap = std::max(0.0f, 0.5f * height - radius);
    scratch_.clear();
    for (std::size_t i = 0; i < shapes.sphere.size(); ++i) {
        const float lift = i < shapes.upper_count ? half_cap : -half_cap;
        scratch_.push_back(centre + shapes.sphere[i] * radius + Vec3{0, lift, 0});
    }
    for (std::size_t i = 0; i + 1 < shapes.equator.size(); ++i) {
        const Vec3 a = shapes.equator[i] * radius, b = shapes.equator[i + 1] * radius, up{0, half_cap, 0};
        for (const Vec3& p : {a - up, b - up, b + up, a - up, b + up, a + up}) scratch_.push_back(centre + p);
    }
    convex(centre, color, out);
}

void SceneCollector::shape_of_renderer(const Component& renderer, const Color& color, DrawList& out) {
    const Transform& t = renderer.transform();
    if (auto* r = dynamic_cast<const Renderer*>(&renderer); r && r->get<Collider>() == nullptr) {
        const Bounds b = r->bounds();
        if (!in_view(b.centre, glm::length(b.extents) + 1.0f)) return;
    }
    std::string_view mesh;
    if (auto* m = dynamic_cast<const MeshRenderer*>(&renderer)) mesh = m->mesh;
    if (auto* m = dynamic_cast<const SkinnedRenderer*>(&renderer)) mesh = m->mesh;
    const ShapeMeshes& shapes = ShapeMeshes::get();
    const Vec3 scale = t.lossy_scale();
    const Quat rotation = t.rotation();
    const Vec3 position = t.position();
    auto place = [&](const std::vector<Vec3>& unit, float factor) {
        scratch_.clear();
        for (const Vec3& p : unit) scratch_.push_back(position + maths::rotate(rotation, p * factor * scale));
    };
    if (mesh == "Cube") {
        place(shapes.cube, 1.0f);
        return convex(position, color, out);
    }
    if (mesh == "Sphere") {
        place(shapes.sphere, 0.5f);
        return convex(position, color, out);
    }
    if (mesh == "Plane" || mesh == "Quad") {
        const float h = mesh == "Plane" ? 5.0f : 0.5f;
        const Vec3 q[6] = {{-h, 0, -h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}};
        scratch_.clear();
        for (const Vec3& p : q) {
            // A quad stands facing -Z, a plane lies facing +Y.
            const Vec3 local = mesh == "Quad" ? Vec3{p.x, p.z, 0.0f} : p;
            scratch_.push_back(position + maths::rotate(rotation, local * scale));
        }
        return open_faces(color, out);
    }
    if (mesh == "Capsule") {
        scratch_.clear();
        const float radius = 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z));
        const float half_cap = std::max(0.0f, std::fabs(scale.y) - radius);
        for (std::size_t i = 0; i < shapes.sphere.size(); ++i) {
            const float lift = i < shapes.upper_count ? half_cap : -half_cap;
            scratch_.push_back(position +
                               maths::rotate(rotation, shapes.sphere[i] * radius + Vec3{0, lift, 0}));
        }
        for (std::size_t i = 0; i + 1 < shapes.equator.size(); ++i) {
            const Vec3 a = shapes.equator[i] * radius, b = shapes.equator[i + 1] * radius, up{0, half_cap, 0};
            for (const Vec3& p : {a - up, b - up, b + up, a - up, b + up, a + up})
                scratch_.push_back(position + maths::rotate(rotation, p));
        }
        return convex(position, color, out);
    }
    bool drawn = false;
    for (const auto& c : renderer.object().components())
        if (auto* collider = dynamic_cast<const Collider*>(c.get()); collider && collider->enabled())
            drawn = shape_of_collider(*collider, color, out) || drawn;
    if (drawn) return;
    const auto* r = dynamic_cast<const Renderer*>(&renderer);
    if (!r) return;
    scratch_.clear();
    const Vec3 centre = position + maths::rotate(rotation, r->local_bounds.centre * scale);
    for (const Vec3& p : shapes.cube)
        scratch_.push_back(centre + maths::rotate(rotation, p * 2.0f * r->local_bounds.extents * scale));
    convex(centre, color, out);
}

bool SceneCollector::shape_of_collider(const Collider& collider, const Color& color, DrawList& out) {
    // Shapes wholly outside the view cost nothing; endless planes are always in it.
    if (collider.in_world() && !dynamic_cast<const PlaneCollider*>(&collider)) {
        const Bounds b = collider.bounds();
        if (!in_view(b.centre, glm::length(b.extents))) return true;
    }
    const ShapeMeshes& shapes = ShapeMeshes::get();
    const Vec3 centre = collider.frame_position();
    const Quat rotation = collider.frame_rotation();
    const Vec3 scale = abs3(collider.transform().lossy_scale());
    scratch_.clear();
    auto capsule = [&](float radius, float height, Axis axis) {
        const float half_cap = std::max(0.0f, 0.5f * height - radius);
        for (std::size_t i = 0; i < shapes.sphere.size(); ++i) {
            const float lift = i < shapes.upper_count ? half_cap : -half_cap;
            scratch_.push_back(
                centre + maths::rotate(rotation, along(shapes.sphere[i] * radius + Vec3{0, lift, 0}, axis)));
        }
        for (std::size_t i = 0; i + 1 < shapes.equator.size(); ++i) {
            const Vec3 a = shapes.equator[i] * radius, b = shapes.equator[i + 1] * radius, up{0, half_cap, 0};
            for (const Vec3& p : {a - up, b - up, b + up, a - up, b + up, a + up})
                scratch_.push_back(centre + maths::rotate(rotation, along(p, axis)));
        }
        convex(centre, color, out);
    };
    if (auto* mover = dynamic_cast<const CharacterMover*>(&collider)) {
        capsule(mover->radius() * std::max(scale.x, scale.z), mover->height() * scale.y, Axis::Y);
    } else if (auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        const Vec3 size = box->size() * scale;
        for (const Vec3& p : shapes.cube) scratch_.push_back(centre + maths::rotate(rotation, p * size));
        convex(centre, color, out);
    } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        const float radius = sphere->radius() * std::max({scale.x, scale.y, scale.z});
        for (const Vec3& p : shapes.sphere) scratch_.push_back(centre + maths::rotate(rotation, p * radius));
        convex(centre, color, out);
    } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(&collider)) {
        const Axis axis = cap->direction();
        const float along_scale = axis == Axis::X ? scale.x : axis == Axis::Y ? scale.y : scale.z;
        const float across = axis == Axis::X   ? std::max(scale.y, scale.z)
                             : axis == Axis::Y ? std::max(scale.x, scale.z)
                                               : std::max(scale.x, scale.y);
        capsule(cap->radius() * across, cap->height() * along_scale, axis);
    } else if (dynamic_cast<const PlaneCollider*>(&collider)) {
        const float h = kPlaneHalf;
        for (const Vec3& p :
             {Vec3{-h, 0, -h}, Vec3{h, 0, h}, Vec3{h, 0, -h}, Vec3{-h, 0, -h}, Vec3{-h, 0, h}, Vec3{h, 0, h}})
            scratch_.push_back(centre + maths::rotate(rotation, p));
        open_faces(color, out);
    } else if (auto* mesh_collider = dynamic_cast<const MeshCollider*>(&collider)) {
        const auto& mesh = mesh_collider->mesh();
        if (!mesh) return false;
        for (uint32_t index : mesh->indices)
            scratch_.push_back(centre + maths::rotate(rotation, mesh->vertices[index] * scale));
        open_faces(color, out);
    } else {
        return false;
    }
    return true;
}

void SceneCollector::convex(const Vec3& centre, const Color& color, DrawList& out) {
    for (std::size_t i = 0; i + 2 < scratch_.size(); i += 3) {
        const Vec3 &a = scratch_[i], &b = scratch_[i + 1], &c = scratch_[i + 2];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 1e-12f)) continue;
        n /= len;
        const Vec3 mid = (a + b + c) / 3.0f;
        if (glm::dot(n, mid - centre) < 0.0f) n = -n;
        const Vec3 view = orthographic_ ? view_forward_ : mid - eye_;
        if (glm::dot(n, view) >= 0.0f) continue;
        const Color shaded = flat_shade(color, n, out.light);
        out.triangles.insert(out.triangles.end(), {{a, shaded}, {b, shaded}, {c, shaded}});
    }
}

void SceneCollector::open_faces(const Color& color, DrawList& out) {
    for (std::size_t i = 0; i + 2 < scratch_.size(); i += 3) {
        const Vec3 &a = scratch_[i], &b = scratch_[i + 1], &c = scratch_[i + 2];
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        if (!(len > 1e-12f)) continue;
        n /= len;
        const Vec3 view = orthographic_ ? view_forward_ : (a + b + c) / 3.0f - eye_;
        if (glm::dot(n, view) > 0.0f) n = -n;
        const Color shaded = flat_shade(color, n, out.light);
        out.triangles.insert(out.triangles.end(), {{a, shaded}, {b, shaded}, {c, shaded}});
    }
}

void SceneCollector::collect_interface(DrawList& out) {
    std::vector<Canvas*> roots;
    for (Canvas* canvas : runtime_.find_all<Canvas>())
        if (canvas->enabled() && canvas->is_root() && canvas->mode() == CanvasMode::Screen)
            roots.push_back(canvas);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sort_order() < b->sort_order(); });
    for (Canvas* canvas : roots) walk_interface(canvas->object(), {}, out);
}

void SceneCollector::walk_interface(const Object& object, PixelRect scissor, DrawList& out) {
    if (!object.active_in_hierarchy()) return;
    const auto* rect = object.get<RectTransform>();
    if (const auto* clip = object.get<ClipArea>(); clip && clip->enabled() && rect)
        scissor = intersect(scissor, screen_rect(*rect));
    for (const auto& c : object.components()) {
        if (!c->enabled() || !rect) continue;
        const PixelRect area = screen_rect(*rect);
        if (auto* text = dynamic_cast<const Text*>(c.get())) {
            out.add_label(text->plain_text(), area, text->font_size(),
                          with_alpha(text->color(), text->effective_alpha()), text->alignment(), scissor);
        } else if (auto* image = dynamic_cast<const Image*>(c.get())) {
            const Color color = with_alpha(image->color(), image->effective_alpha());
            const float fill = image->fill_amount();
            if (image->kind() != ImageKind::Filled || fill >= 1.0f) {
                out.add_quad(area, color, scissor);
            } else if (image->fill_method() == FillMethod::Horizontal) {
                out.add_quad({area.min, {area.size.x * fill, area.size.y}}, color, scissor);
            } else if (image->fill_method() == FillMethod::Vertical) {
                out.add_quad({area.min, {area.size.x, area.size.y * fill}}, color, scissor);
            } else if (fill > 0.0f) {
                // Radial fills sweep clockwise: a full turn from the top around the middle, half a
                // turn from the left around the bottom's middle, a quarter from the top around the
                // bottom-left corner.
                Vec2 origin = area.min + area.size * 0.5f;
                float start = 90.0f, sweep = 360.0f;
                if (image->fill_method() == FillMethod::Radial180) {
                    origin = {area.min.x + area.size.x * 0.5f, area.min.y};
                    start = 180.0f;
                    sweep = 180.0f;
                } else if (image->fill_method() == FillMethod::Radial90) {
                    origin = area.min;
                    start = 90.0f;
                    sweep = 90.0f;
                }
                rim_.clear();
                constexpr int kSteps = 64;
                const Vec2 lo = area.min, hi = area.min + area.size;
                for (int i = 0; i <= kSteps; ++i) {
                    const float deg = start - sweep * fill * static_cast<float>(i) / kSteps;
                    const Vec2 d{std::cos(deg * maths::kDeg2Rad), std::sin(deg * maths::kDeg2Rad)};
                    float t = 1e9f;
                    if (d.x > 1e-6f) t = std::min(t, (hi.x - origin.x) / d.x);
                    if (d.x < -1e-6f) t = std::min(t, (lo.x - origin.x) / d.x);
                    if (d.y > 1e-6f) t = std::min(t, (hi.y - origin.y) / d.y);
                    if (d.y < -1e-6f) t = std::min(t, (lo.y - origin.y) / d.y);
                    rim_.push_back(origin + d * std::max(0.0f, t));
                }
                out.add_fan(origin, rim_, color, scissor);
            }
        } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
            // A slider with graphics of its own shows through them; a bare one draws its track and fill.
            if (slider->fill_rect() || slider->handle_rect() || slider->target_graphic() ||
                object.get<Graphic>())
                continue;
            const float alpha = CanvasGroup::effect_at(object).alpha;
            out.add_quad(area, with_alpha(kSliderTrack, kSliderTrack.a * alpha), scissor);
            const float t = slider->normalized_value();
            PixelRect part = area;
            switch (slider->direction()) {
                case SliderDirection::LeftToRight:
                    part.size.x *= t;
                    break;
                case SliderDirection::RightToLeft:
                    part.min.x += area.size.x * (1.0f - t);
                    part.size.x *= t;
                    break;
                case SliderDirection::BottomToTop:
                    part.size.y *= t;
                    break;
                case SliderDirection::TopToBottom:
                    part.min.y += area.size.y * (1.0f - t);
                    part.size.y *= t;
                    break;
            }
            out.add_quad(part, with_alpha(kSliderFill, alpha), scissor);
        }
    }
    for (const Object* child : object.children()) walk_interface(*child, scissor, out);
}

}  // namespace engine
