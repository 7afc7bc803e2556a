#include "scenes/fpgame/fp_rig.h"

#include "engine/anim/animator_controller.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/ui/img_color_blender.h"
#include "game/player/controller/finger_area_detect.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"
#include "game/player/controller/joystick.h"
#include "game/player/feedback/get_hurt_screen.h"
#include "game/player/feedback/show_dead_ui.h"

using namespace engine;

namespace scenes::fpgame {

std::shared_ptr<AnimatorController> body_controller() {
    auto c = std::make_shared<AnimatorController>("Body");
    for (const char* name : {"Idle", "Crouch", "ClimbLadder", "TurningRight", "TurningLeft", "Jump", "Run",
                             "BACKWARD", "WALK_LEFT", "WALK_RIGHT", "RUN"})
        c->add_bool(name);
    for (const char* name : {"Movement", "ClimbSpeed", "AnimationSpeed", "X", "Y", "SPEED", "Footstep"})
        c->add_float(name);
    c->add_state("Stand", AnimationClip("Stand", 1.0f, true));
    AnimationClip walk("Walk", 0.8f, true);
    walk.add_event(0.1f, "SendEvent", std::string("Footstep"))
        .add_event(0.6f, "SendEvent", std::string("Footstep"));
    c->add_state("Walk", walk);
    c->add_transition("Stand", "Walk").when_not("Idle");
    c->add_transition("Walk", "Stand").when("Idle");
    return c;
}

namespace {

RectTransform& rect_at(Object& o, Vec2 centre, Vec2 size) {
    RectTransform& r = ensure_rect(o);
    r.set_anchors({0.0f, 0.0f}, {0.0f, 0.0f});
    r.set_size(size);
    r.set_anchored_position(centre);
    return r;
}

}  // namespace

FpTouchControls touch_controls(Runtime& rt) {
    FpTouchControls made;
    Object& canvas = rt.create_object("Touch_Controls");
    canvas.add<Canvas>();
    made.canvas = &canvas;
    Object& back = rt.create_object("Joystick", &canvas);
    rect_at(back, {300.0f, 300.0f}, {200.0f, 200.0f});
    back.add<Image>();
    Object& handle = rt.create_object("Handle", &back);
    Object& zone = rt.create_object("RunZone", &canvas);
    rect_at(zone, {300.0f, 500.0f}, {200.0f, 100.0f});
    made.stick = &back.add<FixedJoystick>();
    made.stick->background = &ensure_rect(back);
    made.stick->handle = &rect_at(handle, {0.0f, 0.0f}, {80.0f, 80.0f});
    made.run_zone = &zone.add<FingerAreaDetect>();
    made.stick->fingerAreaDetect = made.run_zone;
    made.stick->finger_drag_detect_Area = &ensure_rect(zone);
    return made;
}

FpScreens fp_screens(Runtime& rt) {
    FpScreens made;
    Object& hud = rt.create_object("HUD");
    auto& bar = hud.add<Health_UI_Bar_2D_Space_Manager>();
    made.bar = &bar;
    made.bar_front = &rt.create_object("Health_Front", &hud).add<Image>();
    bar.health_bar_image = made.bar_front;
    bar.health_fade_bar_image = &rt.create_object("Health_Fade", &hud).add<Image>();
    bar.health_bar_Text = &rt.create_object("Health_Text", &hud).add<Text>();

    Object& overlay_root = rt.create_object("Hurt_Screen");
    made.hurt = &overlay_root.add<Get_Hurt_Screen>();
    made.overlay = &rt.create_object("Hurt_Overlay", &overlay_root).add<Image>();
    made.overlay->set_color({0.8f, 0.0f, 0.0f, 0.0f});
    made.hurt->screen_get_hurt_image = made.overlay;

    Object& dead_root = rt.create_object("Dead_Screen");
    made.dead_ui = &dead_root.add<Show_Dead_UI>();
    made.dead_canvas = &rt.create_object("Dead_Canvas", &dead_root);
    made.dark = &rt.create_object("Dark", made.dead_canvas).add<CanvasGroup>();
    Object& panel_object = rt.create_object("Dead_Panel", made.dead_canvas);
    made.panel = &panel_object.add<CanvasGroup>();
    made.dark->set_alpha(0.0f);
    made.panel->set_alpha(0.0f);
    made.panel->set_blocks_raycasts(false);
    rt.create_object("Title", &panel_object).add<Text>().set_text("You died");
    Object& retry = rt.create_object("Retry_Button", &panel_object);
    made.retry = &retry.add<Button>();
    // The retry glow swings between two warm colours.
    auto& glow = retry.add<Img_ColorBlender>();
    glow.image = &retry.add<Image>();
    glow.color1 = {1.0f, 0.45f, 0.1f, 1.0f};
    glow.color2 = {1.0f, 0.85f, 0.3f, 1.0f};
    made.dead_ui->dead_ui_canvas = made.dead_canvas;
    made.dead_ui->darkCanvasGroup = made.dark;
    made.dead_ui->deadPanelCanvasGroup = made.panel;
    made.dead_canvas->set_active(false);
    return made;
}

}  // namespace scenes::fpgame
