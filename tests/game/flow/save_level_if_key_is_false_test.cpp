#include "game/flow/save_level_if_key_is_false.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"

using namespace engine;

namespace {

TEST(FirstPassRecord, TheFirstPassIsSavedAndLaterPassesOnlySaySo) {
    Runtime rt;
    auto& record = rt.create_object("LevelStatus").add<Save_Level_If_Key_Is_False>();
    EXPECT_FALSE(record.LoadLevelStatus("Stage_7"));
    LogCapture log;
    record.Save_LevelStatus("Stage_7");
    EXPECT_TRUE(record.LoadLevelStatus("Stage_7"));
    record.Save_LevelStatus("Stage_7");
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"恭喜！关卡 Stage_7 第一次通关。", "关卡 Stage_7 已经通关过了。"}));
    EXPECT_FALSE(record.LoadLevelStatus("Stage_8"));

    save_store(rt).save("Stage_9", false);
    record.Save_LevelStatus("Stage_9");
    EXPECT_TRUE(save_store(rt).load("Stage_9", false)) << "a key saved false is a first pass too";
}

}  // namespace
