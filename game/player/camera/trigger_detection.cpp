/*
 * Keeps isInTrigger current from the trigger callbacks; a stay call after an exit sets it again.
 */
#include "game/player/camera/trigger_detection.h"

void Trigger_Detection::on_trigger_enter(engine::Collider& /*other*/) { isInTrigger = true; }
void Trigger_Detection::on_trigger_stay(engine::Collider& /*other*/) { isInTrigger = true; }
void Trigger_Detection::on_trigger_exit(engine::Collider& /*other*/) { isInTrigger = false; }
