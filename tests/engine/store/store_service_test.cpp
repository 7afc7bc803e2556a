/*
 * Checks that a runtime keeps saves in memory unless its settings name a directory, and that a
 * later runtime on the same directory reads them back. Each runtime has its own scope, so one is
 * gone before the next starts.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/runtime.h"
#include "engine/store/store_service.h"

using namespace engine;

TEST(StoreService, MemoryWithoutASaveDirAndTheDirectoryOtherwise) {
    {
        Runtime rt;
        EXPECT_TRUE(save_store().is_in_memory());
        save_store().save("coins", 5);
        EXPECT_EQ(&save_store(), &save_store(rt));
    }
    const auto dir = std::filesystem::temp_directory_path() / "arena-store-service-test";
    // The directory name is fixed, so leftovers from an interrupted run are cleared first.
    std::filesystem::remove_all(dir);
    {
        RuntimeSettings settings;
        settings.save_dir = dir;
        Runtime rt(settings);
        EXPECT_FALSE(save_store().is_in_memory());
        save_store().save("coins", 7);
    }
    {
        RuntimeSettings settings;
        settings.save_dir = dir;
        Runtime relaunch(settings);
        EXPECT_EQ(save_store().load("coins", 0), 7) << "a new launch on the same directory reads back";
    }
    std::filesystem::remove_all(dir);
}
