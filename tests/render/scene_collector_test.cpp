#include "engine/render/scene_collector.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/input/input_state.h"
#include "engine/media/camera.h"
#include "engine/media/line_renderer.h"
#include "engine/media/material.h"
#include "engine/media/particle_system.h"
#include "engine/media/renderer.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/clip_area.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

// An 800 x 600 launch with a main camera at the origin looking down +Z.
struct Stage {
    Runtime rt;
    Object& eye = rt.create_object("Main Camera");
    Camera& camera = eye.add<Camera>();
    SceneCollector collector{rt};
    DrawList frame;

    Stage() {
        rt.app().set_screen_size(800, 600);
        InputState::of(rt).set_screen_size(800, 600);
        eye.set_tag("MainCamera");
    }
    void collect() { collector.collect(frame); }

    Object& cube(const std::string& name, const Vec3& at, const Color& color) {
        Object& o = rt.create_object(name);
        o.transform().set_position(at);
        auto& r = o.add<MeshRenderer>();
        r.mesh = "Cube";
        r.own_material().set_color(color);
        return o;
    }

    // Every distinct triangle colour, ignoring shading: the colour over its largest channel.
    static Vec3 hue(const Color& c) {
        const float m = std::max({c.r, c.g, c.b, 1e-6f});
        return Vec3{c.r, c.g, c.b} / m;
    }
    bool all_triangles_of(const Color& base) const {
        if (frame.triangles.empty()) return false;
        for (const ColoredVertex& v : frame.triangles)
            if (glm::length(hue(v.color) - hue(base)) > 1e-3f) return false;
        return true;
    }

    Object& canvas() {
        Object& c = rt.create_object("Canvas");
        c.add<Canvas>();
        return c;
    }
    // A child rectangle covering `min`..`min + size` of an 800 x 600 screen canvas.
    Object& element(const std::string& name, Object& parent, Vec2 min, Vec2 size) {
        Object& o = rt.create_object(name, &parent);
        auto& r = ensure_rect(o);
        r.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r.set_pivot({0.0f, 0.0f});
        r.set_size_delta(size);
        r.set_anchored_position(min);
        return o;
    }
};

}  // namespace

TEST(SceneCollector, ItsProjectionAgreesWithTheCamerasOwn) {
    for (Projection projection : {Projection::Perspective, Projection::Orthographic}) {
        Stage s;
        s.camera.projection = projection;
        s.camera.set_viewport_rect({0.1f, 0.2f, 0.7f, 0.6f});
        s.eye.transform().set_position({1.0f, 2.0f, -10.0f});
        s.eye.transform().set_rotation(maths::euler(10.0f, 20.0f, 5.0f));
        s.collect();
        const SceneCollector::View& view = s.collector.view();
        ASSERT_TRUE(view.from_camera);
        for (const Vec3& local : {Vec3{0, 0, 5}, Vec3{1, -0.5f, 8}, Vec3{-2, 1.5f, 30}, Vec3{3, 2, 2}}) {
            const Vec3 world = s.eye.transform().transform_point(local);
            const Vec3 mine = view.to_screen(world), theirs = s.camera.world_to_screen(world);
            EXPECT_NEAR(mine.x, theirs.x, 0.01f);
            EXPECT_NEAR(mine.y, theirs.y, 0.01f);
            EXPECT_NEAR(mine.z, theirs.z, 1e-3f);
            // And the matrix a display draws with puts it at the same place.
            const Vec4 clip = s.frame.view_projection * Vec4{world, 1.0f};
            const Vec2 ndc = Vec2{clip} / clip.w;
            EXPECT_NEAR(s.frame.viewport.min.x + (ndc.x * 0.5f + 0.5f) * s.frame.viewport.size.x, theirs.x,
                        0.01f);
            EXPECT_LT(std::fabs(clip.z / clip.w), 1.0f);
        }
    }
}

TEST(SceneCollector, DrawsEnabledRenderersOnActiveObjectsInTheirMaterialsColour) {
    Stage s;
    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    Object& box = s.cube("Box", {0, 0, 5}, red);
    s.collect();
    EXPECT_TRUE(s.all_triangles_of(red));
    // Only the faces toward the camera: a cube straight ahead shows one face.
    EXPECT_EQ(s.frame.triangles.size(), 6u);
    // A face turned to the light is brighter than one turned away.
    EXPECT_GT(flat_shade(red, {0, 1, 0}, FlatLight{}).r, flat_shade(red, {0, -1, 0}, FlatLight{}).r);

    box.get<MeshRenderer>()->set_enabled(false);
    s.collect();
    EXPECT_TRUE(s.frame.triangles.empty());
    box.get<MeshRenderer>()->set_enabled(true);
    box.set_active(false);
    s.collect();
    EXPECT_TRUE(s.frame.triangles.empty());

    // Nothing of a shape wholly out of view is listed: behind the camera, or off to one side.
    box.set_active(true);
    for (const Vec3& away : {Vec3{0, 0, -5}, Vec3{40, 0, 5}, Vec3{0, 0, 2000}}) {
        box.transform().set_position(away);
        s.collect();
        EXPECT_TRUE(s.frame.triangles.empty()) << away.x << " " << away.z;
    }
    // One that reaches into view from beyond its edge is.
    box.transform().set_position({3.3f, 0, 5});
    s.collect();
    EXPECT_FALSE(s.frame.triangles.empty());
}

TEST(SceneCollector, ObjectsWithoutRenderersShowTheirSolidCollidersAndAgentsInStandInColours) {
    Stage s;
    Object& wall = s.rt.create_object("Wall");
    wall.set_layer(1);
    wall.transform().set_position({0, 0, 5});
    wall.add<BoxCollider>().set_size({2, 2, 0.5f});
    s.collect();
    EXPECT_TRUE(s.all_triangles_of(SceneCollector::stand_in_color(1)));

    // A trigger volume is invisible; a renderer's own colour wins over the stand-in.
    wall.get<BoxCollider>()->set_trigger(true);
    s.collect();
    EXPECT_TRUE(s.frame.triangles.empty());
    wall.get<BoxCollider>()->set_trigger(false);
    auto& r = wall.add<MeshRenderer>();
    r.own_material().set_color({0.1f, 0.9f, 0.1f, 1.0f});
    s.collect();
    EXPECT_TRUE(s.all_triangles_of({0.1f, 0.9f, 0.1f, 1.0f}));
    s.rt.destroy_now(wall);

    Object& fighter = s.rt.create_object("Fighter");
    fighter.set_tag("AI");
    fighter.transform().set_position({0, -1, 6});
    fighter.add<NavAgent>();
    s.collect();
    EXPECT_TRUE(s.all_triangles_of(SceneCollector::stand_in_color(0, "AI")));
    // Tagged things never take the ground's colour.
    EXPECT_NE(SceneCollector::stand_in_color(0, "AI"), SceneCollector::stand_in_color(0));
    EXPECT_NE(SceneCollector::stand_in_color(0, "Player"), SceneCollector::stand_in_color(0));
    for (int layer = 0; layer < 32; ++layer) {
        const Color c = SceneCollector::stand_in_color(layer, "Enemy");
        EXPECT_FALSE(c.r == c.g && c.g == c.b) << layer;
    }
}

TEST(SceneCollector, LinesParticlesAndDamageNumbersAreDrawnWhereTheyAre) {
    Stage s;
    auto& line = s.rt.create_object("Line").add<LineRenderer>();
    line.set_positions({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}});
    line.loop = true;
    auto& sparks = s.rt.create_object("Sparks").add<ParticleSystem>();
    sparks.transform().set_position({0, 0, 10});
    sparks.main_module().start_color = {1, 0.5f, 0, 1};
    s.rt.step(0.02);
    DamageNumbers::of(s.rt).define_style("damage", {});
    DamageNumber number = DamageNumbers::of(s.rt).spawn("damage", {0, 1, 8}, "-12");
    s.collect();

    ASSERT_EQ(s.frame.line_strips.size(), 1u);
    EXPECT_EQ(s.frame.line_strips[0], 4u);  // closed back to its start
    EXPECT_EQ(s.frame.line_vertices.back().position, Vec3(0, 0, 5));
    ASSERT_EQ(s.frame.points.size(), 1u);
    EXPECT_EQ(s.frame.points[0].color, Color(1, 0.5f, 0, 1));

    ASSERT_EQ(s.frame.interface_items.size(), 1u);
    const InterfaceItem& label = s.frame.interface_items[0];
    EXPECT_EQ(label.text, "-12");
    const Vec3 at = s.camera.world_to_screen(number.position());
    EXPECT_NEAR(label.rect.min.x, at.x, 0.01f);
    EXPECT_NEAR(label.rect.min.y, at.y, 0.01f);

    sparks.stop(true, ParticleStop::ClearParticles);
    line.set_enabled(false);
    number.remove();
    s.collect();
    EXPECT_TRUE(s.frame.points.empty());
    EXPECT_TRUE(s.frame.line_strips.empty());
    EXPECT_TRUE(s.frame.interface_items.empty());
}

TEST(SceneCollector, InterfaceDrawsInHierarchyOrderWithFillsGroupAlphaAndMasks) {
    Stage s;
    Object& canvas = s.canvas();
    Object& panel = s.element("Panel", canvas, {100, 100}, {200, 100});
    panel.add<CanvasGroup>().set_alpha(0.5f);
    panel.add<ClipArea>();
    auto& back = panel.add<Image>();
    back.set_color({0, 0, 1, 0.8f});
    auto& bar = s.element("Bar", panel, {0, 0}, {400, 50}).add<Image>();  // wider than its mask
    bar.set_kind(ImageKind::Filled);
    bar.set_fill_amount(0.25f);
    bar.set_color({1, 0, 0, 1});
    auto& label = s.element("Label", panel, {0, 50}, {200, 50}).add<Text>();
    label.set_text("<b>HP</b> 40");
    label.set_color({1, 1, 1, 1});
    Object& hidden = s.element("Hidden", panel, {0, 0}, {10, 10});
    hidden.add<Image>();
    hidden.set_active(false);
    Object& bare = s.element("Stamina", canvas, {500, 500}, {100, 20});
    auto& slider = bare.add<Slider>();
    slider.set_value(0.5f);
    s.rt.step(0.02);
    s.collect();

    // The blue panel, the red bar, the label, then the bare slider's track and fill.
    const auto& items = s.frame.interface_items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, InterfaceItem::Kind::Shape);
    EXPECT_EQ(items[0].count, 12u);
    const auto& v = s.frame.interface_vertices;
    EXPECT_EQ(v[0].color, Color(0, 0, 1, 0.4f));
    EXPECT_EQ(v[6].color, Color(1, 0, 0, 0.5f));
    float right = 0.0f;
    for (int i = 6; i < 12; ++i) right = std::max(right, v[i].position.x);
    EXPECT_FLOAT_EQ(right, 100.0f + 400.0f * 0.25f);
    for (int i : {0, 1}) {
        EXPECT_EQ(items[i].scissor.min, Vec2(100, 100));
        EXPECT_EQ(items[i].scissor.size, Vec2(200, 100));
    }
    EXPECT_EQ(items[1].kind, InterfaceItem::Kind::Label);
    EXPECT_EQ(items[1].text, "HP 40");
    EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);
    EXPECT_EQ(items[1].rect.min, Vec2(100, 150));
    // The slider is outside the mask, with its track and half its length filled.
    EXPECT_FALSE(items[2].scissor.clips());
    ASSERT_EQ(items[2].count, 12u);
    right = 0.0f;
    for (uint32_t i = items[2].first + 6; i < items[2].first + 12; ++i)
        right = std::max(right, v[i].position.x);
    EXPECT_FLOAT_EQ(right, 550.0f);

    // Nothing of a disabled canvas.
    canvas.get<Canvas>()->set_enabled(false);
    s.collect();
    EXPECT_TRUE(s.frame.interface_items.empty());
}

TEST(SceneCollector, ALaunchWithoutACameraIsSeenFromAnOverview) {
    Runtime rt;
    rt.app().set_screen_size(640, 480);
    Object& floor = rt.create_object("Floor");
    floor.add<BoxCollider>().set_size({20, 0.2f, 20});
    SceneCollector collector(rt);
    DrawList frame;
    collector.collect(frame);
    EXPECT_FALSE(collector.view().from_camera);
    EXPECT_FALSE(frame.triangles.empty());
    const Vec3 origin = collector.view().to_screen({0, 0, 0});
    EXPECT_GT(origin.z, 0.0f);
    EXPECT_NEAR(origin.x, 320.0f, 1.0f);
    EXPECT_GT(origin.y, 0.0f);
    EXPECT_LT(origin.y, 480.0f);
}
