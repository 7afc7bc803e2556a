#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class SaveStore;
class Slider;
}  // namespace engine
class SkillPointManager;

// The steps the experience and stage bars share around level_rule.
namespace level_steps {

// A refused rule (see level_rule::valid) is logged as "<what> rule refused (...)" and replaced by
// the default one.
void ensure_valid_rule(std::string_view what, int32_t& initial, float& growth);

// One level up: the requirement's points leave the current ones and the next requirement follows.
void climb(int32_t& current, int32_t& level, int32_t& requirement, float growth);

// One skill point for a level up. Probed, not required: a scene without points still levels up,
// and says so. Null when there is none.
SkillPointManager* award_skill_point();

// The experience bars' three values under `prefix`; the level is written for the record only.
struct Totals {
    int32_t& total;
    int32_t& level;
    int32_t& requirement;
};
void load_totals(engine::SaveStore& store, const std::string& prefix, Totals totals, int32_t initial);
void save_totals(engine::SaveStore& store, const std::string& prefix, Totals totals);

// One frame of a bar's ease toward `target`: value += (target - value) x clamp01(rate x dt).
// True once the bar stands on the target. Near the target a step can fall below the float
// spacing there, so the value would stop just outside the tolerance and the ease never end: a
// step that no longer moves the bar also puts it on the target.
bool ease_bar(engine::Slider& bar, float target, float rate, float dt);

}  // namespace level_steps
