#pragma once

#include "game/core/singleton.h"

namespace Brask::Player {

// The first-person player's health, a singleton on the player object.
class HealthManager : public Singleton<HealthManager> {};

}  // namespace Brask::Player
