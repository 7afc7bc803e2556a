// Every game the runner lists starts in its first scene and plays a while cleanly.

#include "scenes/catalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "scenes/play_watcher.h"
#include "tests/fixtures/temp_save_dir.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSeconds = 20.0;

// The parameter is a game's name; the test looks the entry up again by that name.
class CatalogGame : public ::testing::TestWithParam<std::string> {};

TEST_P(CatalogGame, PlaysTwentySecondsWithItsAutopilotWithoutAWarningOrError) {
    const scenes::GameEntry* game = scenes::find_game(GetParam());
    ASSERT_NE(game, nullptr);
    // Created before the runtime, so that messages from its start-up and from registering the game
    // count as well.
    engine::LogCapture log;
    fixtures::TempSaveDir dir;
    engine::RuntimeSettings settings;
    // A fixed seed lets a failing run be repeated.
    settings.seed = 7;
    settings.save_dir = dir.path();
    engine::Runtime rt(settings);
    scenes::register_game(rt, *game);
    for (const std::string& scene : game->scenes) EXPECT_TRUE(rt.scenes().has_scene(scene)) << scene;
    ASSERT_TRUE(rt.scenes().load(game->first_scene));
    const auto watcher = scenes::make_watcher(*game);
    // Twenty seconds at 60 frames a second, about 1200 steps.
    for (int i = 0; i < static_cast<int>(kSeconds / kFrame); ++i) {
        rt.step(kFrame);
        // A game may come without a watcher; it is then stepped and judged by its log alone.
        if (watcher) watcher->frame(rt);
    }
    if (watcher) {
        EXPECT_FALSE(watcher->progress(rt).empty());
        EXPECT_FALSE(watcher->summary(rt).empty());
    }
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(log.texts(engine::LogLevel::Warning).empty())
        << "first warning: " << log.texts(engine::LogLevel::Warning).front();
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty())
        << "first error: " << log.texts(engine::LogLevel::Error).front();
}

std::vector<std::string> game_names() {
    std::vector<std::string> names;
    for (const auto& game : scenes::games()) names.push_back(game.name);
    return names;
}

// The game's name becomes the end of the test's name, so GoogleTest needs it to be unique and made
// of ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Games, CatalogGame, ::testing::ValuesIn(game_names()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
