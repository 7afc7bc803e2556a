#include "scenes/dustrel/dustrel_throws.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/damage_numbers.h"
#include "engine/media/audio_source.h"
#include "engine/media/particle_system.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/combat/pooler_object_reset.h"
#include "game/combat/projectiles/arrow_controller.h"
#include "game/combat/projectiles/brick_controller.h"
#include "game/combat/projectiles/spawn_object_in_front_of_camera_with_formation.h"
#include "game/combat/projectiles/touch_input_manager.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"
#include "game/core/util/destroy_after_time.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"
#include "scenes/dustrel/dustrel_brawler.h"
#include "scenes/dustrel/leaderboard_rows.h"

using namespace engine;

namespace scenes::dustrel {

namespace {

// Fast enough to cross the arena from the camera before its own gravity pulls it short.
constexpr float kThrowSpeed = 45.0f;
// A level's supply: twenty volleys of three. The pool does not grow during play.
constexpr int32_t kThrownPerLevel = 60;
constexpr int32_t kSoundsPerTag = 5;
constexpr float kThrownRadius = 0.15f;
// The layer of the thrown: a volley aimed at one point must not knock itself out of the air.
constexpr int kThrownLayer = 9;
constexpr const char* kXpStyle = "xp";
constexpr const char* kBrickSound = "Brick_Hit_Sound";
constexpr const char* kSpearSound = "Spear_Hit_Sound";

void thrown_body(Object& root) {
    root.set_layer(kThrownLayer);
    root.add<Pool_Object_Info>();
    root.add<SphereCollider>().set_radius(kThrownRadius);
    auto& body = root.add<RigidBody>();
    body.set_use_gravity(false);
    body.set_continuous(true);
    root.add<Pooler_Object_Reset>();
}

// The dust of a brick's strike, gone after a moment.
Prefab brick_impact() {
    return {"Brick_Impact", [](Object& root) {
                root.add<ParticleSystem>().main_module().duration = 0.5f;
                root.add<DestroyAfterTime>().delay = 0.5f;
            }};
}

Prefab brick() {
    return {kBrickTag, [](Object& root) {
                thrown_body(root);
                auto& b = root.add<BrickController>();
                b.shootForce = kThrowSpeed;
                b.target_layer = 1u << kBrawlerLayer;
                b.damage_text_pro_Prefab = kXpStyle;
                b.impact_sound_pool_tag = kBrickSound;
                b.impact_fx = brick_impact();
            }};
}

Prefab spear() {
    return {kSpearTag, [](Object& root) {
                thrown_body(root);
                auto& s = root.add<ArrowController>();
                s.shootForce = kThrowSpeed;
                // The arena's floor is on the default layer.
                s.groundLayer = 1u << 0;
                s.damage_text_pro_Prefab = kXpStyle;
                s.impact_sound_pool_tag = kSpearSound;
            }};
}

Prefab sound(const char* tag) {
    return {tag, [](Object& root) {
                root.add<Pool_Object_Info>();
                root.add<AudioSource>();
            }};
}

Exp_UI_Bar_2D_Space_Manager& experience_bar(Runtime& rt, Object& canvas) {
    Object& holder = ui_element(rt, "Exp_Image_Bar", {{660, 1000}, {600, 40}}, &canvas);
    auto& bar = holder.add<Exp_UI_Bar_2D_Space_Manager>();
    bar.auto_save = true;
    auto& fill = ui_element(rt, "Fill", {{0, 0}, {600, 40}}, &holder).add<Image>();
    fill.set_fill_amount(0.0f);
    bar.expBarImage = &fill;
    bar.expBarText = &ui_element(rt, "Exp_Text", {{0, 0}, {600, 40}}, &holder).add<Text>();
    bar.levelText = &ui_element(rt, "Level_Text", {{-80, 0}, {80, 40}}, &holder).add<Text>();
    return bar;
}

}  // namespace

ThrowRig build_throws(Runtime& rt, Object& camera, const std::string& thrown) {
    const bool bricks = thrown == kBrickTag;
    PhysicsLayers& layers = PhysicsWorld::of(rt).layers();
    layers.set_name(kBrawlerLayer, "Brawler");
    layers.set_name(kThrownLayer, "Thrown");
    layers.set_collides(kThrownLayer, kThrownLayer, false);
    auto& pooler = rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
    pooler.pools = {{thrown, bricks ? brick() : spear(), kThrownPerLevel, false, 0},
                    {kBrickSound, sound(kBrickSound), kSoundsPerTag, false, 0},
                    {kSpearSound, sound(kSpearSound), kSoundsPerTag, false, 0}};
    rt.create_object("Sound_Pool").add<SimultaneousSounds_Pool_Manager>();
    const Color gold{1.0f, 0.85f, 0.2f, 1.0f};
    DamageNumbers::of(rt).define_style(kXpStyle,
                                       {0.8f, Vec3{0.0f, 1.0f, 0.0f}, 1.0f, gold, 0.3f, 0, "", "", false});

    ThrowRig rig;
    auto& launcher =
        rt.create_object("Thrower", &camera).add<Spawn_Object_In_Front_Of_Camera_With_Formation>();
    launcher.object_pooler_name = thrown;
    // Neighbours on a ring far enough apart that their bodies do not touch at the launch.
    launcher.solid_circle_distance = 4.0f * kThrownRadius;
    launcher.hollow_circle_distance = 4.0f * kThrownRadius;
    rig.launcher = &launcher;

    UiSystem::of(rt);
    Object& canvas = rt.create_object("Throw_Canvas");
    canvas.add<Canvas>().fit_to_screen();
    Object& area = ui_element(rt, "Shooting_Area", {{0, 0}, {1920, 1080}}, &canvas);
    rig.area = &area.add<TouchInputManager>();
    rig.area->shootingAreaImage = &area.add<Image>();
    // The area takes the touches over the whole screen and shows nothing of its own.
    rig.area->shootingAreaImage->set_alpha(0.0f);
    // The aim passes through a volley still in the air.
    rig.area->ignore_ray_cast_layer = 1u << kThrownLayer;
    rig.experience = &experience_bar(rt, canvas);
    return rig;
}

}  // namespace scenes::dustrel
