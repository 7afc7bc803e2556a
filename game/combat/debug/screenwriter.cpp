#include "game/combat/debug/screenwriter.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/combat/ai/custom_melee_ai_1.h"

void Screenwriter::awake() {
    expose("ChangeChaseDistance", [this] { ChangeChaseDistance(); });
}

void Screenwriter::start() { invoke("ChangeChaseDistance", 15.0); }

void Screenwriter::update() {
    if (!hasChangedChaseDistance) return;
    engine::log::info("chasedistance参数已经修改为99！");
    hasChangedChaseDistance = false;
}

void Screenwriter::ChangeChaseDistance() {
    Custom_Melee_AI_1* chaser = runtime().find_first<Custom_Melee_AI_1>();
    if (!chaser) return;
    chaser->chase_distance = 99.0f;
    hasChangedChaseDistance = true;
    if (!audio) return;
    audio->set_clip(laught_clip);
    audio->play();
}
