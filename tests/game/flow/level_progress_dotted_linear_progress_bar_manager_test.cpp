#include "game/flow/level_progress_dotted_linear_progress_bar_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace engine;

namespace {

constexpr double kFrame = 0.05;
using Bar = LevelProgress_Dotted_Linear_Progress_Bar_Manager;

// A row of five dots, each with its own animator, and the level text; started.
Bar& build_row(Runtime& rt) {
    auto controller = std::make_shared<AnimatorController>("Dot");
    controller->add_state("Pulse");
    Object& row = rt.create_object("LevelRow");
    Bar& bar = row.add<Bar>();
    for (int i = 0; i < 5; ++i) {
        Object& dot = rt.create_object("Dot" + std::to_string(i), &row);
        bar.progressCircles.emplace_back(&dot.add<Image>());
        bar.circleAnimators.emplace_back(&dot.add<Animator>(controller));
    }
    bar.levelText = &rt.create_object("LevelText", &row).add<Text>();
    rt.step(kFrame);
    return bar;
}

// 'p' passed, 'c' current, 'u' upcoming, '?' any other colour; then the dots whose animator is on.
std::string row_of(const Bar& bar) {
    std::string out;
    for (const auto& dot : bar.progressCircles) {
        const Color c = dot->color();
        out += c == bar.passedColor ? 'p' : c == bar.currentColor ? 'c' : c == bar.upcomingColor ? 'u' : '?';
    }
    out += ' ';
    for (std::size_t i = 0; i < bar.circleAnimators.size(); ++i)
        if (bar.circleAnimators[i]->enabled()) out += std::to_string(i);
    return out;
}

TEST(DottedLevelBar, ShowsTheSavedLevelWithinItsLengthAndStartsOverAfterTheLastDot) {
    struct Case {
        int32_t level;
        const char* row;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "cuuuu 0", "Level: 1"}, Case{3, "pppcu 3", "Level: 4"}, Case{7, "ppcuu 2", "Level: 8"},
          Case{10, "cuuuu 0", "Level: 11"}, Case{-3, "uuuuu ", "Level: -2"}}) {
        SCOPED_TRACE(c.level);
        Runtime rt;
        save_store(rt).save("currentLevel", c.level);
        Bar& bar = build_row(rt);
        EXPECT_EQ(row_of(bar), c.row);
        EXPECT_EQ(bar.levelText->text(), c.text);
    }
}

TEST(DottedLevelBar, APassMovesOnAndIsSavedWhileSavingIsOn) {
    for (bool saving : {true, false}) {
        SCOPED_TRACE(saving);
        Runtime rt;
        Bar& bar = build_row(rt);
        bar.enable_save_progress = saving;
        bar.PassLevel();
        InputState::of(rt).feed().tap(Key::P);
        rt.step(kFrame);
        EXPECT_EQ(bar.getCurrentLevel(), 2);
        EXPECT_EQ(row_of(bar), "ppcuu 2");
        EXPECT_EQ(save_store(rt).load("currentLevel", int32_t{-1}), saving ? 2 : -1);
        bar.save();
        EXPECT_EQ(save_store(rt).load("currentLevel", int32_t{-1}), 2);
    }
}

TEST(DottedLevelBar, ARowWithoutDotsOrAnimatorsStillCountsLevels) {
    Runtime rt;
    Bar& bar = rt.create_object("Empty").add<Bar>();
    rt.step(kFrame);
    bar.PassLevel();
    EXPECT_EQ(save_store(rt).load("currentLevel", int32_t{-1}), 1);
}

}  // namespace
