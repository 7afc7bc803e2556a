/*
 * Passes its own object to the shared Camrail_Manager on each enable.
 */
#include "game/player/camera/auto_camrail_target_binder.h"

#include "engine/core/object.h"
#include "game/player/camera/camrail_manager.h"

void Auto_Camrail_TargetBinder::on_enable() { Camrail_Manager::Instance().bindCameraToTarget(object()); }
