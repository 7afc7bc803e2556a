#pragma once

#include <cstdint>

namespace engine {
class Runtime;
}  // namespace engine
class DailyRewardPanel;
class Time_Manager;

namespace scenes::quillet {

// Gives a daily-reward panel its clock, its four time texts and seven slots "Day_1" … "Day_7"
// a period apart, each with its lock, its claimed mark and a claim button that stays off until
// the server time says the slot is due. Slot indices start at first_index: panels that share one
// claim record keep apart by their indices.
void daily_panel_slots(engine::Runtime& rt, DailyRewardPanel& panel, Time_Manager& clock, int32_t period_seconds,
                       int32_t first_index);

}  // namespace scenes::quillet
