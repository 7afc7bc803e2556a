#include "scenes/fpgame/fp_rig.h"

#include "engine/anim/animator_controller.h"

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

}  // namespace scenes::fpgame
