#include "game/flow/save_level_if_key_is_false.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"

void Save_Level_If_Key_Is_False::Save_LevelStatus(const std::string& levelKey) {
    if (LoadLevelStatus(levelKey)) {
        engine::log::info("关卡 " + levelKey + " 已经通关过了。");
        return;
    }
    engine::save_store(runtime()).save(levelKey, true);
    engine::log::info("恭喜！关卡 " + levelKey + " 第一次通关。");
}

bool Save_Level_If_Key_Is_False::LoadLevelStatus(const std::string& levelKey) {
    return engine::save_store(runtime()).load(levelKey, false);
}
