/*
 * Makes a random player name in three steps: the flags for the four name shapes are drawn, then a
 * first name, a second first name and a last name are picked from the tables, and one of the
 * enabled shapes is chosen. The random numbers come from the runtime's generator through one
 * helper. Pressing G logs a sample name.
 */
#include "game/progression/leaderboard/random_name_generator.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"

int32_t Random_Name_Generator::draw_below(int32_t count) { return runtime().random().range(0, count); }

std::string Random_Name_Generator::pick(const std::vector<std::string>& table) {
    if (table.empty()) return {};
    // The length is the excluded upper bound, so it must be above zero; the empty table has
    // already returned.
    return table[static_cast<std::size_t>(draw_below(static_cast<int32_t>(table.size())))];
}

void Random_Name_Generator::SetRandomNameFormat() {
    useFirstNameOnly = draw_below(2) == 0;
    useFirstLastName = draw_below(2) == 0;
    useFirstLastFirstName = draw_below(2) == 0;
    useLastFirstName = draw_below(2) == 0;
    // All four tosses come up false about once in 16 times. One flag is then forced on, so that at
    // least one shape is enabled.
    if (useFirstNameOnly || useFirstLastName || useFirstLastFirstName || useLastFirstName) return;
    switch (draw_below(4)) {
        case 0:
            useFirstNameOnly = true;
            break;
        case 1:
            useFirstLastName = true;
            break;
        case 2:
            useFirstLastFirstName = true;
            break;
        default:
            useLastFirstName = true;
            break;
    }
}

std::string Random_Name_Generator::GenerateFirstName() {
    // Each table has the same chance whatever its length, so an entry of a 15-word table comes up
    // once in 90 draws and one of a 16-word table once in 96.
    switch (draw_below(6)) {
        case 0:
            return pick(moods);
        case 1:
            return pick(adjectives);
        case 2:
            return pick(noMeaningWords);
        case 3:
            return pick(trashWords);
        case 4:
            return pick(randomLetters);
        case 5:
            return pick(sentences);
        default:
            return "Unknown";
    }
}

std::string Random_Name_Generator::GenerateLastName() { return pick(lastNames); }

std::string Random_Name_Generator::GenerateRandomName() {
    SetRandomNameFormat();
    const std::string first = GenerateFirstName();
    const std::string second = GenerateFirstName();
    const std::string last = GenerateLastName();
    std::vector<std::string> candidates;
    // With only the first and last flags on, "Zor" and "Lee" give the candidates "Zor" and "Lee
    // Zor", each with an even chance.
    if (useFirstNameOnly) candidates.push_back(first);
    if (useFirstLastName) candidates.push_back(first + " " + last);
    if (useFirstLastFirstName) candidates.push_back(first + " " + last + " " + second);
    if (useLastFirstName) candidates.push_back(last + " " + first);
    if (candidates.empty()) return "No name format enabled";
    return candidates[static_cast<std::size_t>(draw_below(static_cast<int32_t>(candidates.size())))];
}

void Random_Name_Generator::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::G)) engine::log::info(GenerateRandomName());
}
