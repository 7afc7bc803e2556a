#pragma once

#include "game/core/singleton.h"

// The farm's profit manager; it holds nothing yet and does nothing of its own.
class Profit_Manager : public Singleton<Profit_Manager> {};
