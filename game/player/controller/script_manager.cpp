/*
 * Raises both global script flags when the hub starts; they stay false before that.
 */
#include "game/player/controller/script_manager.h"

#include "engine/media/audio_source.h"
#include "engine/media/camera.h"

namespace Brask::Systems {

void ScriptManager::start() {
    ScriptEnabledGlobal = true;
    ScriptGlobalState = true;
}

}  // namespace Brask::Systems
