#include "game/progression/bars/level_steps.h"

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/text.h"
#include "engine/store/save_store.h"
#include "engine/ui/slider.h"
#include "game/progression/bars/level_rule.h"
#include "game/progression/skills/skill_point_manager.h"

namespace level_steps {

void ensure_valid_rule(std::string_view what, int32_t& initial, float& growth) {
    if (level_rule::valid(initial, growth)) return;
    engine::log::error(std::string(what) + " rule refused (first requirement " + std::to_string(initial) +
                       ", growth " + engine::text::float_text(growth) + "); using 600 and 1.2.");
    initial = level_rule::kDefaultInitial;
    growth = level_rule::kDefaultGrowth;
}

void climb(int32_t& current, int32_t& level, int32_t& requirement, float growth) {
    current = engine::maths::saturating_sub(current, requirement);
    level = engine::maths::saturating_add(level, 1);
    requirement = level_rule::next_requirement(requirement, growth);
}

SkillPointManager* award_skill_point() {
    SkillPointManager* points =
        SkillPointManager::find_or_log(engine::LogLevel::Info, "SkillPointManager reference not found");
    if (points) points->AddSkillPoints(1);
    return points;
}

// Totals is passed by value but holds references, so these assignments land in the caller's
// fields. The prefix is joined without a separator: "Player_exp" gives "Player_exptotalExp".
void load_totals(engine::SaveStore& store, const std::string& prefix, Totals totals, int32_t initial) {
    totals.total = store.load(prefix + "totalExp", int32_t{0});
    totals.level = store.load(prefix + "level", int32_t{1});
    totals.requirement = store.load(prefix + "maxExp", initial);
}

void save_totals(engine::SaveStore& store, const std::string& prefix, Totals totals) {
    store.save(prefix + "totalExp", totals.total);
    store.save(prefix + "level", totals.level);
    store.save(prefix + "maxExp", totals.requirement);
}

bool ease_bar(engine::Slider& bar, float target, float rate, float dt) {
    const float value = bar.value();
    // The clamp keeps a long frame from overshooting. At rate 2 and a 0.1 s frame, a bar at 0
    // heading for 0.8 moves to 0.16.
    const float next = value + (target - value) * engine::maths::clamp01(dt * rate);
    // A frame with zero dt also leaves the value unchanged, but must not count as a stall, or a
    // paused game would snap the bar.
    const bool stalled = next == value && dt > 0.0f && rate > 0.0f;
    if (engine::maths::approximately(value, target) || stalled) {
        bar.set_value(target);
        return true;
    }
    bar.set_value(next);
    return false;
}

}  // namespace level_steps
