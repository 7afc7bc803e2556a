// Each game launched on a save store full of values it never writes itself: extreme integers,
// empty and huge texts and lists, names of nothing, and every key holding the wrong type. A
// save file is outside input, so whatever it holds, the game must neither fault nor lock the
// player out: it warns and plays on from the nearest sound value.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/save_store.h"
#include "engine/store/save_value.h"
#include "engine/store/store_service.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/flow/level_manager_in_game.h"
#include "game/progression/equipment/equipment_stats.h"
#include "scenes/catalog.h"
#include "scenes/fpgame/fp_round.h"
#include "scenes/play_watcher.h"
#include "tests/fixtures/play_loop.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

using fixtures::kPlayFrame;
using fixtures::play_settings;

enum class Kind { Int32, Int64, Bool, Text, TextList, TextIntMap, TextBoolMap, IntBoolMap, StatRecords };

struct Key {
    std::string name;
    Kind kind;
    // The names a list or map of this key holds in play (skills, heroes, items, stat keys).
    std::vector<std::string> names = {};
};

struct GameKeys {
    std::string game;
    std::vector<Key> keys;
    // True once play stands in a scene where the player plays (not a menu, not a loading screen).
    std::function<bool(engine::Runtime&)> playable;
};

// Keys numbered from `first` to `last`, as the games build them.
void numbered(std::vector<Key>& keys, const std::string& prefix, int first, int last, Kind kind,
              const std::string& suffix = "") {
    for (int i = first; i <= last; ++i) keys.push_back({prefix + std::to_string(i) + suffix, kind});
}

void named(std::vector<Key>& keys, const std::vector<std::string>& names, const std::string& suffix,
           Kind kind, const std::string& prefix = "") {
    for (const std::string& name : names) keys.push_back({prefix + name + suffix, kind});
}

// The keys each game reads or writes: those a normal run leaves in its store, and those the game's
// code asks for only on some paths (a level's record, a hero's ad count). The store check after
// every launch below fails on any key a game wrote that this table does not list.
std::vector<GameKeys> game_keys() {
    std::vector<GameKeys> games;

    {
        const std::vector<std::string> skills = {"Absolute_Zero", "Careless", "Extra_Draw", "Overload",
                                                 "Ricochet"};
        const std::vector<std::string> guns = {"Desert_Eagle", "Revolver", "PB"};
        std::vector<Key> keys = {{"levelID", Kind::Int32},
                                 {"coins", Kind::Int32},
                                 {"SkillPoints", Kind::Int32},
                                 {"Player_explevel", Kind::Int32},
                                 {"Player_expmaxExp", Kind::Int32},
                                 {"Player_exptotalExp", Kind::Int32},
                                 {"Player_progressstage", Kind::Int32},
                                 {"Player_progresscheckingpoint", Kind::Bool},
                                 {"Player_progresstotalProgress_value", Kind::Int32},
                                 {"Player_progressmax_progress_value", Kind::Int32},
                                 {"lock_last_time_random_skill", Kind::Bool},
                                 {"LastItemNames", Kind::TextList, skills},
                                 {"learnedSkills", Kind::TextIntMap, skills},
                                 {"currentEquipment", Kind::TextList, guns}};
        numbered(keys, "levelID_", 1, 5, Kind::Int32);
        named(keys, skills, "_obtainedCount", Kind::Int32);
        named(keys, skills, "_stock", Kind::Int32);
        named(keys, {"Health", "AttackPower", "ReloadSpeed"}, "_level", Kind::Int32);
        named(keys, {"Health", "AttackPower", "ReloadSpeed"}, "_price", Kind::Int32);
        named(keys, guns, "_level", Kind::Int32);
        for (const std::string& gun : guns)
            keys.push_back(
                {"stats_" + gun, Kind::StatRecords, {"AttackPower", "BulletCount_Per_Magazine", "Health"}});
        games.push_back({"Prendak_3D_Shooting_Gun", keys, [](engine::Runtime& rt) {
                             return rt.scenes().active_name().starts_with("Level_") &&
                                    rt.find_first<Level_Manager_In_Game>() != nullptr;
                         }});
    }
    {
        std::vector<Key> keys = {{"current_Level", Kind::Text},
                                 {"me_spawn_index", Kind::Int32},
                                 {"totalExp", Kind::Int32},
                                 {"level", Kind::Int32},
                                 {"maxExp", Kind::Int32}};
        numbered(keys, "Level_", 1, 5, Kind::Bool);
        numbered(keys, "Tutorial_Level_", 1, 5, Kind::Bool);
        numbered(keys, "LeaderBoard_Random_Name", 0, 49, Kind::Text);
        numbered(keys, "LeaderBoard_Random_Country", 0, 49, Kind::Text);
        games.push_back({"Velmora_Dustrel", keys, [](engine::Runtime& rt) {
                             return rt.scenes().active_name().starts_with("Level_") &&
                                    rt.find_first<Fight>() != nullptr;
                         }});
    }
    // A hero of the player's on the field and a monster on the farm.
    const auto farm_playable = [](engine::Runtime& rt) {
        const MonsterSpawner* spawner = rt.find_first<MonsterSpawner>();
        const CharacterInstantiator* placer = rt.find_first<CharacterInstantiator>();
        return spawner != nullptr && spawner->currentSpawnCount > 0 && placer != nullptr &&
               placer->playerObject.get() != nullptr;
    };
    const auto hero_keys = [](const std::vector<std::string>& heroes) {
        std::vector<Key> keys = {{"coins", Kind::Int32},
                                 {"gems", Kind::Int32},
                                 {"_evolution_level", Kind::Int32},
                                 {"_upgrade_level", Kind::Int32},
                                 {"SelectedCharacterIndex", Kind::Int32},
                                 {"free_upgrade_point", Kind::Int32},
                                 {"UnlockedCharacters", Kind::TextBoolMap, heroes}};
        named(keys, heroes, "_level", Kind::Int32);
        named(keys, heroes, "_adWatchCount", Kind::Int32);
        return keys;
    };
    {
        std::vector<Key> keys = hero_keys({"Knight", "Viking", "Samurai"});
        named(keys, {"Shield_Bash", "Axe_Spin", "Iaido"}, "_level", Kind::Int32);
        keys.push_back({"FirstTimeOpenDailyReward", Kind::Int64});
        keys.push_back({"LastActionTimeDailyReward", Kind::Int64});
        keys.push_back({"claimStatus", Kind::IntBoolMap});
        games.push_back({"Velmora_Quillet", keys, farm_playable});
    }
    {
        std::vector<Key> keys = hero_keys({"Brute", "Titan"});
        keys.push_back({"level_index", Kind::Int32});
        keys.push_back({"currentLevel", Kind::Int32});
        numbered(keys, "level_completed_", 1, 5, Kind::Bool);
        games.push_back({"Harvoc_Fight", keys, farm_playable});
    }
    {
        std::vector<Key> keys = {{"current_Level", Kind::Text}};
        numbered(keys, "FP_Arena_", 1, 3, Kind::Bool);
        numbered(keys, "Level_", 1, 3, Kind::Bool);
        games.push_back({"Useless", keys, [](engine::Runtime& rt) {
                             return rt.scenes().active_name().starts_with("Level_") &&
                                    rt.find_first<scenes::fpgame::FpArenaRound>() != nullptr;
                         }});
    }
    return games;
}

constexpr int32_t kInts[] = {std::numeric_limits<int32_t>::min(), -1, 0, std::numeric_limits<int32_t>::max()};
constexpr int64_t kLongs[] = {std::numeric_limits<int64_t>::min(), -1, 0,
                              std::numeric_limits<int64_t>::max()};
constexpr std::size_t kHuge = 10'000;
const std::string kNothing = "Nothing_Goes_By_This_Name";

// One launch's worth of hostile values. Launches 0 to 3 take each integer extreme in turn, with
// empty, huge and unknown texts and lists spread over them; the last one writes every key with a
// type it is never written with.
struct Variant {
    int index = 0;
    bool wrong_types = false;

    int32_t int32() const { return kInts[index % 4]; }
    int64_t int64() const { return kLongs[index % 4]; }
    bool flag() const { return index % 2 == 0; }
    std::string text() const {
        if (index % 3 == 0) return {};
        if (index % 3 == 1) return std::string(kHuge, 'W');
        return kNothing;
    }
    // Lists are huge in launches 1 and 2, empty in launch 4, and hold the game's own names
    // otherwise, so that the extreme integers also meet the names the game knows.
    bool huge() const { return index == 1 || index == 2; }
    bool empty() const { return index == 4; }
};

std::string entry_name(const Key& key, std::size_t i) {
    const std::size_t known = key.names.size();
    if (i < known) return key.names[i];
    // Numbered first, so that the stores' and maps' name comparisons part at once.
    return std::to_string(i) + "_" + kNothing;
}

std::size_t list_size(const Key& key, const Variant& v) {
    if (v.empty()) return 0;
    return v.huge() ? kHuge : key.names.size() + 1;
}

void write_hostile(engine::SaveStore& store, const Key& key, const Variant& v) {
    if (v.wrong_types) {
        if (key.kind == Kind::Text)
            store.save(key.name, int32_t{7});
        else
            store.save(key.name, std::string_view{"not what was saved here"});
        return;
    }
    const std::size_t n = list_size(key, v);
    switch (key.kind) {
        case Kind::Int32:
            store.save(key.name, v.int32());
            break;
        case Kind::Int64:
            store.save(key.name, v.int64());
            break;
        case Kind::Bool:
            store.save(key.name, v.flag());
            break;
        case Kind::Text:
            store.save(key.name, std::string_view{v.text()});
            break;
        case Kind::TextList: {
            engine::TextList list;
            // Real names over and over: a list naming one item ten thousand times.
            for (std::size_t i = 0; i < n; ++i)
                list.push_back(key.names.empty() ? entry_name(key, i) : key.names[i % key.names.size()]);
            if (n > 0 && !v.huge()) list.back() = kNothing;
            store.save(key.name, list);
            break;
        }
        case Kind::TextIntMap: {
            engine::TextIntMap map;
            for (std::size_t i = 0; i < n; ++i) map.insert_or_assign(entry_name(key, i), v.int32());
            store.save(key.name, map);
            break;
        }
        case Kind::TextBoolMap: {
            engine::TextBoolMap map;
            for (std::size_t i = 0; i < n; ++i) map.insert_or_assign(entry_name(key, i), v.flag());
            store.save(key.name, map);
            break;
        }
        case Kind::IntBoolMap: {
            engine::IntBoolMap map;
            if (!v.empty()) map.insert_or_assign(v.int32(), true);
            for (std::size_t i = 0; i < n; ++i) map.insert_or_assign(static_cast<int32_t>(i), v.flag());
            store.save(key.name, map);
            break;
        }
        case Kind::StatRecords: {
            std::vector<Equipment_Stats::StatEntry> rows;
            for (std::size_t i = 0; i < n; ++i)
                rows.push_back(
                    {i < key.names.size() ? key.names[i] : entry_name(key, i), v.int32(), v.int32()});
            store.save(key.name, rows);
            break;
        }
    }
}

// Every key in the store file, read past the store so that nothing the game wrote is missed.
std::set<std::string> stored_keys(const std::filesystem::path& dir) {
    std::set<std::string> keys;
    sqlite3* db = nullptr;
    const std::string file = (dir / engine::SaveStore::file_name).string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key FROM entries", -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW)
                keys.insert(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    return keys;
}

struct LaunchResult {
    bool reached_play = false;
    std::vector<std::string> errors;
    std::vector<std::string> unlisted_keys;
};

LaunchResult launch_on_hostile_store(const GameKeys& game, const Variant& v) {
    fixtures::TempSaveDir dir;
    {
        engine::SaveStore store(dir.path());
        for (const Key& key : game.keys) write_hostile(store, key, v);
    }
    LaunchResult result;
    {
        engine::LogCapture capture;
        engine::Runtime rt(play_settings(dir));
        const scenes::GameEntry* entry = scenes::find_game(game.game);
        scenes::register_game(rt, *entry);
        std::unique_ptr<scenes::PlayWatcher> watcher = scenes::make_watcher(*entry);
        if (rt.scenes().load(entry->first_scene)) {
            for (int i = 0; i < static_cast<int>(60.0 / kPlayFrame); ++i) {
                rt.step(kPlayFrame);
                if (watcher) watcher->frame(rt);
                result.reached_play = result.reached_play || game.playable(rt);
            }
        }
        rt.app().quit();
        result.errors = capture.texts(engine::LogLevel::Error);
    }
    std::set<std::string> listed;
    for (const Key& key : game.keys) listed.insert(key.name);
    for (const std::string& key : stored_keys(dir.path()))
        if (!listed.contains(key)) result.unlisted_keys.push_back(key);
    return result;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "\n  " + line.substr(0, 200);
    return text;
}

// One launch of one game per test, so that the launches run side by side.
class HostileSaves : public testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(HostileSaves, PlaysWithoutErrorsFromAStoreOfValuesTheGameNeverWrites) {
    const auto& [name, launch] = GetParam();
    for (const GameKeys& game : game_keys()) {
        if (game.game != name) continue;
        const Variant v{launch % 5, launch == 5};
        SCOPED_TRACE(v.wrong_types ? std::string("every key of the wrong type")
                                   : "integers at " + std::to_string(v.int32()) + ", texts of " +
                                         std::to_string(v.text().size()) + " characters, lists " +
                                         (v.empty()  ? "empty"
                                          : v.huge() ? "of 10000 entries"
                                                     : "of real names"));
        const LaunchResult result = launch_on_hostile_store(game, v);
        EXPECT_TRUE(result.reached_play) << "play never reached a playable scene";
        EXPECT_TRUE(result.errors.empty()) << "error lines:" << joined(result.errors);
        EXPECT_TRUE(result.unlisted_keys.empty())
            << "the game wrote keys this test gives no hostile value:" << joined(result.unlisted_keys);
        return;
    }
    FAIL() << "no key table for " << name;
}

INSTANTIATE_TEST_SUITE_P(Launches, HostileSaves,
                         testing::Combine(testing::Values("Prendak_3D_Shooting_Gun", "Velmora_Dustrel",
                                                          "Velmora_Quillet", "Harvoc_Fight", "Useless"),
                                          testing::Range(0, 6)),
                         [](const testing::TestParamInfo<HostileSaves::ParamType>& info) {
                             return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param));
                         });

// The overflows found by hand, each from one extreme value beside an otherwise fresh store (the
// launches above give every key the same extreme, so a farm kind of -2147483648 hides the count
// that overflowed next to a real kind). Under the sanitizers an overflow ends the run.
TEST(HostileSaves, OneExtremeCountBesideAFreshStorePlaysOn) {
    struct Case {
        std::string game;
        std::string key;
        int32_t value;
        // Whether the value is one the game must notice (a step of the farm, a count below 0).
        bool warned;
    };
    const std::vector<Case> cases = {
        {"Prendak_3D_Shooting_Gun", "Ricochet_obtainedCount", std::numeric_limits<int32_t>::max(), false},
        {"Velmora_Quillet", "_upgrade_level", std::numeric_limits<int32_t>::min(), true},
        {"Harvoc_Fight", "_upgrade_level", std::numeric_limits<int32_t>::min(), true},
        // The autopilot comes to the ad-unlocked hero after about 75 s.
        {"Velmora_Quillet", "Samurai_adWatchCount", std::numeric_limits<int32_t>::min(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game + ": " + c.key + " = " + std::to_string(c.value));
        fixtures::TempSaveDir dir;
        {
            engine::SaveStore store(dir.path());
            store.save(c.key, c.value);
        }
        engine::LogCapture capture;
        {
            engine::Runtime rt(play_settings(dir));
            const scenes::GameEntry* entry = scenes::find_game(c.game);
            scenes::register_game(rt, *entry);
            ASSERT_TRUE(rt.scenes().load(entry->first_scene));
            fixtures::play_until(
                rt, [](engine::Runtime&) {}, 120.0, [] { return false; });
        }
        EXPECT_TRUE(capture.texts(engine::LogLevel::Error).empty())
            << joined(capture.texts(engine::LogLevel::Error));
        if (c.warned) {
            const std::vector<std::string> warnings = capture.texts(engine::LogLevel::Warning);
            EXPECT_TRUE(std::any_of(warnings.begin(), warnings.end(), [&](const std::string& line) {
                return line.find(c.key) != std::string::npos;
            })) << "the extreme value went unnoticed";
        }
    }
}

// The lock-outs found by hand: each saved selection names nothing of the game, and play starts
// at the nearest real one while the store keeps the saved value until the game saves its own.
struct LockOut {
    std::string game;
    std::function<void(engine::SaveStore&)> write;
    std::string warning;
    std::function<bool(engine::Runtime&)> started;
    std::function<bool(engine::SaveStore&)> store_kept;
};

TEST(HostileSaves, ASelectionOfNothingStartsPlayAtTheNearestRealOne) {
    std::vector<LockOut> cases;
    // The shooter has levels 1 to 5.
    for (const int32_t id : {999, 0, 6, -3})
        cases.push_back({"Prendak_3D_Shooting_Gun", [id](engine::SaveStore& s) { s.save("levelID", id); },
                         "Saved \"levelID\" = " + std::to_string(id) + " names no level; level 1 is played.",
                         [](engine::Runtime& rt) {
                             const auto* level = rt.find_first<Level_Manager_In_Game>();
                             return rt.scenes().active_name() == "Level_1" && level &&
                                    level->currentLevel == 1;
                         },
                         [id](engine::SaveStore& s) { return s.load("levelID", int32_t{0}) == id; }});
    const std::vector<LockOut> others = {
        {"Velmora_Dustrel",
         [](engine::SaveStore& s) { s.save("current_Level", std::string_view{"Level_99"}); },
         "Saved \"current_Level\" = \"Level_99\" names no level; Level_1 is played.",
         [](engine::Runtime& rt) { return rt.scenes().active_name() == "Level_1" && rt.find_first<Fight>(); },
         [](engine::SaveStore& s) { return s.load("current_Level", std::string_view{}) == "Level_99"; }},
        {"Velmora_Quillet", [](engine::SaveStore& s) { s.save("_evolution_level", int32_t{99}); },
         "Saved \"_evolution_level\" = 99 names no farm kind; kind 3 is farmed.",
         [](engine::Runtime& rt) {
             const MonsterSpawner* spawner = rt.find_first<MonsterSpawner>();
             return spawner && spawner->currentSpawnCount > 0 && spawner->objectPoolerName == "Ogre";
         },
         [](engine::SaveStore& s) { return s.load("_evolution_level", int32_t{0}) == 99; }},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    for (const LockOut& c : cases) {
        SCOPED_TRACE(c.warning);
        fixtures::TempSaveDir dir;
        {
            engine::SaveStore store(dir.path());
            c.write(store);
        }
        engine::LogCapture capture;
        engine::Runtime rt(play_settings(dir));
        const scenes::GameEntry* entry = scenes::find_game(c.game);
        scenes::register_game(rt, *entry);
        ASSERT_TRUE(rt.scenes().load(entry->first_scene));
        EXPECT_TRUE(fixtures::play_until(
            rt, [](engine::Runtime&) {}, 30.0, [&] { return c.started(rt); }))
            << "still in " << rt.scenes().active_name();
        EXPECT_GE(capture.count(c.warning), 1u) << joined(capture.texts(engine::LogLevel::Warning));
        EXPECT_TRUE(capture.texts(engine::LogLevel::Error).empty())
            << joined(capture.texts(engine::LogLevel::Error));
        EXPECT_TRUE(c.store_kept(engine::save_store(rt)));
    }
}

}  // namespace
