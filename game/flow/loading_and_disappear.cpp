#include "game/flow/loading_and_disappear.h"

#include "engine/anim/animator.h"
#include "game/combat/spawn/mode_manager.h"

void Loading_And_Disappear::awake() {
    expose("on_loading_cover", [this] { on_loading_cover(); });
}

void Loading_And_Disappear::start_loading() {
    // A sequence cut short by deactivating the cover no longer counts as under
    // way, or the mode switch would stay locked for the rest of the launch.
    if (isCoroutineRunning && cover_.running()) return;
    cover_ = start_routine(cover());
}

engine::Routine Loading_And_Disappear::cover() {
    isCoroutineRunning = true;
    if (animator) animator->set_trigger(showTriggerName);
    co_await engine::wait_seconds(delay);
    if (animator) animator->set_trigger(backTriggerName);
    isCoroutineRunning = false;
}

void Loading_And_Disappear::on_loading_cover() {
    Mode_Manager::Instance().handle_switch_model_when_loading();
}
