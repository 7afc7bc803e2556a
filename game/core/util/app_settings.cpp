/*
 * Each script makes one application-wide setting in start() and does no work per frame.
 */
#include "game/core/util/app_settings.h"

#include "engine/core/app.h"
#include "engine/core/runtime.h"

void KeepScreenAwake::start() { runtime().app().set_sleep_timeout(engine::Application::kNeverSleep); }

void UnlockFrameRate::start() { runtime().app().set_target_frame_rate(Mobile_targetFrameRate); }
