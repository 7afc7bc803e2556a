/*
 * Looks up a tagged object once at start, then measures its distance on each update until it is
 * within reach and opens the chest panel.
 */
#include "game/progression/rewards/mystery_chest_and_target_distance_check.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/runtime.h"
#include "game/progression/rewards/chest_manager.h"

void Mystery_Chest_And_Target_Distance_Check::start() {
    target = runtime().find_with_tag(targetTag);
    if (!target) engine::log::warning("Target object with tag " + targetTag + " not found.");
}

void Mystery_Chest_And_Target_Distance_Check::update() {
    if (!target || hasLogged) return;
    if (engine::maths::distance(transform().position(), target->transform().position()) > reach) return;
    engine::log::info("Target is within reach!");
    // From here on the check at the top returns early, so the panel is not requested again.
    hasLogged = true;
    Chest_Manager::Instance().on_show_mystery_chest_panel();
}
