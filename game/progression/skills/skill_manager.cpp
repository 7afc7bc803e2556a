#include "game/progression/skills/skill_manager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"

namespace {

constexpr const char* kLearnedSkillsKey = "learnedSkills";

// A gun skill takes levels 1 to 3; any other stored level leaves its current one alone.
template <class Skill>
void push_leveled(const engine::TextIntMap& learned, const char* name) {
    const auto it = learned.find(name);
    // An unlearned skill is left as it stands: this switches on_off on and never off.
    if (it == learned.end() || !Skill::HasReference()) return;
    Skill& skill = Skill::Instance();
    skill.on_off = true;
    if (it->second >= 1 && it->second <= 3) skill.current_level = it->second;
}

}  // namespace

void Skill_Manager::awake() { LoadSkills(); }

int32_t Skill_Manager::getSkillLevel(const std::string& skillName) const {
    const auto it = learnedSkills.find(skillName);
    return it == learnedSkills.end() ? 0 : it->second;
}

// awake loads without pushing, so the gun gets its levels from this call or from a later
// SaveSkill.
void Skill_Manager::set_up_skill_manager() {
    LoadSkills();
    UpdateSkill();
}

void Skill_Manager::LoadSkills() {
    engine::SaveStore& store = engine::save_store(runtime());
    // With nothing stored, the list and the map stay as they are instead of being cleared.
    if (!store.has(kLearnedSkillsKey)) return;
    learnedSkills = store.load(kLearnedSkillsKey, learnedSkills);
    skills.clear();
    for (const auto& [name, level] : learnedSkills) skills.push_back({name, level});
}

void Skill_Manager::SaveSkill(const std::string& skillName, int32_t level) {
    const auto it = std::find_if(skills.begin(), skills.end(),
                                 [&](const SkillData& s) { return s.skillName == skillName; });
    // The level is the new total and not an increment: saving 2 over 1 leaves 2.
    if (it != skills.end())
        it->obtainedCount = level;
    else
        skills.push_back({skillName, level});
    // Must come before the save and the push, because both read the map.
    SyncDictionary();
    engine::save_store(runtime()).save(kLearnedSkillsKey, learnedSkills);
    UpdateSkill();
}

void Skill_Manager::SyncDictionary() {
    learnedSkills = engine::TextIntMap{};
    for (const SkillData& s : skills) learnedSkills.insert_or_assign(s.skillName, s.obtainedCount);
}

void Skill_Manager::UpdateSkill() {
    // A scene without the gun (a menu with a chest) has nothing to push into; the take that
    // led here must still be saved.
    if (RicochetPort::HasReference()) {
        const auto ricochet = learnedSkills.find("Ricochet");
        const bool on = ricochet != learnedSkills.end();
        RicochetPort::Instance().set_ricochet(on, on ? ricochet->second : 0);
    }
    push_leveled<ExtraDrawPort>(learnedSkills, "Extra_Draw");
    push_leveled<AbsoluteZeroPort>(learnedSkills, "Absolute_Zero");
}

void Skill_Manager::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::S))
        engine::log::info("Overload level: " + std::to_string(getSkillLevel("Overload")));
}
