#pragma once

#include <memory>

class FingerAreaDetect;
class FixedJoystick;
class Get_Hurt_Screen;
class Health_UI_Bar_2D_Space_Manager;
class Show_Dead_UI;
namespace engine {
class AnimatorController;
class Button;
class CanvasGroup;
class Image;
class Object;
class Runtime;
}  // namespace engine

namespace scenes::fpgame {

// The first-person body's animator: every parameter the body animators write; standing ("Stand")
// and walking ("Walk"), each foot down of the walk raising the "Footstep" event.
std::shared_ptr<engine::AnimatorController> body_controller();

struct FpScreens {
    Health_UI_Bar_2D_Space_Manager* bar = nullptr;
    engine::Image* bar_front = nullptr;
    Get_Hurt_Screen* hurt = nullptr;
    engine::Image* overlay = nullptr;
    Show_Dead_UI* dead_ui = nullptr;
    engine::Object* dead_canvas = nullptr;
    engine::CanvasGroup* dark = nullptr;
    engine::CanvasGroup* panel = nullptr;
    engine::Button* retry = nullptr;
};

// The first-person player's screens: the HUD image bar with its fade and text, the red hurt
// overlay, and the hidden death screen (darkening, then the panel with its glowing retry button,
// which the scene binds).
FpScreens fp_screens(engine::Runtime& rt);

struct FpTouchControls {
    engine::Object* canvas = nullptr;
    FixedJoystick* stick = nullptr;
    FingerAreaDetect* run_zone = nullptr;
};

// The touch set under a new canvas "Touch_Controls": an on-screen stick "Joystick" centred at
// (300, 300), 200 px across, with its handle, and its run zone "RunZone" over x 200..400,
// y 450..550.
FpTouchControls touch_controls(engine::Runtime& rt);

}  // namespace scenes::fpgame
