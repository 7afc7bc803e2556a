#include "game/core/flow/level_manager.h"

#include "engine/store/store_service.h"

namespace {
constexpr const char* kLevelKey = "levelID";
}

void Level_Manager::start() { LoadLevelData(); }

void Level_Manager::LoadLevelData() {
    engine::SaveStore& store = engine::save_store(runtime());
    // With nothing stored, levelID keeps the value it already has.
    if (store.has(kLevelKey)) levelID = store.load(kLevelKey, levelID);
}

void Level_Manager::SaveLevelData(int32_t levelid) { engine::save_store(runtime()).save(kLevelKey, levelid); }
