#include "game/combat/debug/debug_trigger.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "game/combat/ai/ai_health_creep.h"

void DebugTrigger::start() {
    if (debugButton) debugButton->add_listener(*this, [this] { OnDebugButtonClicked(); });
}

void DebugTrigger::OnDebugButtonClicked() {
    const float now = static_cast<float>(runtime().time());
    tapCount = engine::maths::saturating_add(tapCount, 1);
    if (tapCount == 1) timer = now;
    if (tapCount >= tapThreshold && now - timer <= timeThreshold) {
        TriggerDebugMethod();
        ResetTapCount();
        return;
    }
    // The late tap only closes the window; the next one opens a new one.
    if (now - timer > timeThreshold) ResetTapCount();
}

void DebugTrigger::TriggerDebugMethod() {
    for (AI_Health_Creep* creep : runtime().find_all<AI_Health_Creep>()) creep->applyDamage(99999.0f);
    engine::log::info("Debug method triggered. Applied 99999 damage to all creeps.");
}

void DebugTrigger::ResetTapCount() {
    tapCount = 0;
    timer = 0.0f;
}
