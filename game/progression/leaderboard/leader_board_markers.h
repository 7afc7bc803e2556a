#pragma once

#include "engine/core/component.h"

// Markers that tell the parts of a leaderboard row apart; they carry nothing.
class Leader_Board_Me : public engine::Component {};
class Empty : public engine::Component {};
class Rank_Text : public engine::Component {};
class Name_Text : public engine::Component {};
class Leader_Board_Icon : public engine::Component {};
