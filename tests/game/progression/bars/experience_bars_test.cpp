#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/bars/level_rule.h"
#include "game/progression/skills/skill_point_manager.h"

using namespace engine;
using Slider_Bar = Exp_UI_Bar_2D_Space_Slider_Manager;
using Image_Bar = Exp_UI_Bar_2D_Space_Manager;

namespace {

// At this step a sweep of 0.2 s takes about ten frames.
constexpr double kFrame = 0.02;

TEST(LevelRule, TotalsTurnIntoLevelsWithTheSinglePrecisionRequirements) {
    struct Case {
        int32_t total, level, current, max;
    };
    // Each total is spent on one requirement after another. 1320 is 600 + 720, which gives level 3
    // with nothing left over; 19262 is the sum of the first eleven requirements, which gives level
    // 12.
    for (const Case c : {Case{0, 1, 0, 600}, Case{599, 1, 599, 600}, Case{600, 2, 0, 720},
                         Case{1320, 3, 0, 864}, Case{19262, 12, 0, 4449}}) {
        SCOPED_TRACE(c.total);
        const auto d = level_rule::derive(c.total, 600, 1.2f);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(d.current, c.current);
        EXPECT_EQ(d.max, c.max);
    }
    std::vector<int32_t> requirements{600};
    // Each requirement grows from the previous one after its fraction was cut off: 864 times 1.2
    // is 1036.8 and becomes 1036, and the next is 1243, from 1036. Rounding to nearest instead
    // would shift every later level boundary.
    while (requirements.size() < 14)
        requirements.push_back(level_rule::next_requirement(requirements.back(), 1.2f));
    EXPECT_EQ(requirements, (std::vector<int32_t>{600, 720, 864, 1036, 1243, 1491, 1789, 2146, 2575, 3090,
                                                  3708, 4449, 5338, 6405}));
}

TEST(LevelRule, RulesThatCannotClimbAreRefusedAndNoTotalLoopsForEver) {
    EXPECT_FALSE(level_rule::valid(0, 1.2f));
    EXPECT_FALSE(level_rule::valid(-5, 1.2f));
    EXPECT_FALSE(level_rule::valid(600, 0.9f));
    // NaN compares false with any bound, so a check written only as "less than 1" would let it
    // through.
    EXPECT_FALSE(level_rule::valid(600, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(level_rule::valid(1, 1.0f));
    // With every level costing 1, this total would reach level 2147483648, one more than an
    // int32_t can hold.
    const auto flat = level_rule::derive(std::numeric_limits<int32_t>::max(), 1, 1.0f);
    EXPECT_EQ(flat.level, std::numeric_limits<int32_t>::max()) << "saturates instead of counting 2^31 levels";
    const auto top = level_rule::derive(std::numeric_limits<int32_t>::max(), 600, 1.2f);
    EXPECT_GT(top.level, 12);
    EXPECT_GE(top.max, top.current);

    Runtime rt;
    save_store(rt).save("Player_exptotalExp", int32_t{5000});
    LogCapture log;
    rt.begin_batch();
    auto& bar = rt.create_object("Bar").add<Slider_Bar>();
    // Set inside the batch so that the bar wakes with the bad value. The fallback rule then
    // applies to the stored 5000: five requirements take 4463, leaving level 6.
    bar.initialMaxExp = 0;
    rt.end_batch();
    EXPECT_TRUE(log.contains(
        LogLevel::Error, "Experience rule refused (first requirement 0, growth 1.2); using 600 and 1.2."));
    EXPECT_EQ(bar.level, 6);
}

// A shooter HUD: the game manager (saving allowed), skill points and both bars with their texts.
struct Bars : ::testing::Test {
    Runtime rt;
    GameManager* game = nullptr;
    SkillPointManager* points = nullptr;
    Slider_Bar* slider_bar = nullptr;
    Image_Bar* image_bar = nullptr;
    Slider* slider = nullptr;
    Image* fill = nullptr;
    AudioSource* sound = nullptr;
    std::vector<int32_t> announced;
    Connection watch;

    // Builds everything in one batch so that references and switches are in place before the
    // components wake. Tests that need stored values save them before calling this.
    void build(bool allow_save = true, bool auto_save = false) {
        rt.begin_batch();
        game = &rt.create_object("GameManager").add<GameManager>();
        game->allow_save = allow_save;
        points = &rt.create_object("Points").add<SkillPointManager>();
        Object& s = rt.create_object("SliderBar");
        slider_bar = &s.add<Slider_Bar>();
        slider = &rt.create_object("Slider", &s).add<Slider>();
        slider_bar->expBarSlider = slider;
        slider_bar->expBarText = &rt.create_object("Text", &s).add<Text>();
        slider_bar->levelText = &rt.create_object("Level", &s).add<Text>();
        sound = &s.add<AudioSource>();
        slider_bar->level_up_audio = sound;
        Object& i = rt.create_object("ImageBar");
        image_bar = &i.add<Image_Bar>();
        fill = &rt.create_object("Fill", &i).add<Image>();
        image_bar->expBarImage = fill;
        image_bar->expBarText = &rt.create_object("Text", &i).add<Text>();
        image_bar->auto_save = auto_save;
        rt.end_batch();
        // Connected after the batch, so a level restored while loading is not recorded as
        // announced.
        watch = slider_bar->OnLevelChanged.connect([this](int32_t level) { announced.push_back(level); });
    }
    std::string slider_text() const { return slider_bar->expBarText->text(); }
};

TEST_F(Bars, AStoredTotalDecidesTheLevelWhateverLevelAndRequirementWereStored) {
    auto& store = save_store(rt);
    // 1320 pays for 600 and 720 exactly, so level 3 with 0 of 864 must win over the contradictory
    // 9 and 5 stored beside it.
    store.save("Player_exptotalExp", int32_t{1320});
    store.save("Player_explevel", int32_t{9});
    store.save("Player_expmaxExp", int32_t{5});
    build();
    EXPECT_EQ(slider_bar->level, 3);
    EXPECT_EQ(slider_text(), "0 / 864");
    EXPECT_EQ(slider_bar->levelText->text(), "Lvl: 3");
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_EQ(image_bar->level, 1) << "the image bar keeps keys of its own";
}

TEST_F(Bars, TheSliderEaseEndsWhenItsStepsFallBelowTheFloatSpacingNearTheTarget) {
    build();
    slider_bar->AddExp(300);
    // Just outside the tolerance of 0.5, where a step at 240 frames a second no longer moves the
    // value: without its guard the ease would run for ever.
    float near = 0.5f;
    // Floats just above 0.5 lie 2^-24 apart, so 25 steps give an offset of about 1.5 millionths,
    // just beyond the millionth at which the ease stops.
    for (int i = 0; i < 25; ++i) near = std::nextafter(near, 1.0f);
    slider->set_value(near);
    // The frame cap turns an endless ease into a failed check instead of a hanging test.
    for (int i = 0; i < 240 && slider_bar->lerpCoroutine.running(); ++i) rt.step(1.0 / 240.0);
    EXPECT_FALSE(slider_bar->lerpCoroutine.running());
    EXPECT_EQ(slider->value(), 0.5f);
}

TEST_F(Bars, OneGainOverTwoRequirementsPaysOnePointAtOnceAndOneAfterTheSweep) {
    build();
    slider_bar->AddExp(599);
    rt.run_for(10.0, kFrame);  // the ease closes in geometrically until it is within a millionth
    ASSERT_NEAR(slider->value(), 599.0f / 600.0f, 1e-4f);

    slider_bar->AddExp(801);  // 1400 in all: level 3 with 80 of 864
    // Only the first requirement is settled inside the call: 1400 - 600 leaves 800 of 720 at level
    // 2. The second point is paid when the sweep ends, leaving 80 of 864.
    EXPECT_EQ(points->skillPoints, 1);
    EXPECT_EQ(announced, (std::vector<int32_t>{2}));
    EXPECT_EQ(sound->play_count(), 1);
    int frames = 0;
    while (points->skillPoints < 2 && frames < 30) {
        rt.step(kFrame);
        ++frames;
    }
    // Ten frames are expected; one either way allows for rounding in the summed frame times.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11) << "a sweep lasts 0.2 s";
    EXPECT_EQ(announced.size(), 1u) << "further levels of one gain are not announced";
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    rt.run_for(10.0, kFrame);
    EXPECT_EQ(slider_bar->level, 3);
    EXPECT_EQ(slider_text(), "80 / 864");
    EXPECT_FLOAT_EQ(slider->value(), 80.0f / 864.0f);
    EXPECT_FALSE(slider_bar->lerpCoroutine.running());

    image_bar->AddExp(1400);
    EXPECT_EQ(image_bar->level, 3);
    // Both bars pay into the same manager, so the two points from the slider bar are still
    // counted.
    EXPECT_EQ(points->skillPoints, 4) << "the image bar pays both levels within the call";
    EXPECT_FLOAT_EQ(fill->fill_amount(), 80.0f / 864.0f);
}

TEST_F(Bars, AGainWhileLevelsArePendingStartsTheLevelUpAgain) {
    build();
    slider_bar->AddExp(1400);
    rt.step(kFrame);
    // The first gain left level 2 with 800 of 720. Adding 10 makes 810, and the new call settles
    // that requirement at once: level 3, 90 of 864, with a second sound and announcement. The
    // interrupted sweep must not pay its point as well, so the total stays at 2.
    slider_bar->AddExp(10);  // 800 of 720 still pending
    EXPECT_EQ(sound->play_count(), 2);
    EXPECT_EQ(announced, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(points->skillPoints, 2);
    rt.run_for(0.1, kFrame);
    slider_bar->AddExp(4);  // during the last sweep: the ease takes over
    rt.run_for(10.0, kFrame);
    EXPECT_EQ(slider_text(), "94 / 864");
    EXPECT_NEAR(slider->value(), 94.0f / 864.0f, 1e-6f);
    EXPECT_EQ(points->skillPoints, 2);

    // 94 + 770 is 864, so meeting a requirement exactly is enough to level up.
    slider_bar->AddExp(770);  // exactly the requirement
    EXPECT_EQ(slider_bar->level, 4);
}

TEST_F(Bars, WithoutSkillPointsTheSliderBarStillLevelsUpAndSaysSo) {
    build();
    // Removed after building, so the bar has to cope with a manager that disappears during play.
    rt.destroy_now(points->object());
    LogCapture log;
    slider_bar->AddExp(600);
    EXPECT_EQ(slider_bar->level, 2);
    EXPECT_TRUE(log.contains("SkillPointManager reference not found"));
}

TEST_F(Bars, TheSliderBarSavesOnlyWhenAllowedAndTheImageBarOnlyWithItsAutoSave) {
    build(false, false);
    slider_bar->AddExp(700);
    image_bar->AddExp(700);
    // Eleven seconds outlast the ten-second save interval, and pause and quit follow, so each of
    // these occasions is shown to write nothing.
    rt.run_for(11.0, 0.1);
    rt.app().pause(true);
    rt.app().quit();
    auto& store = save_store(rt);
    EXPECT_FALSE(store.has("Player_exptotalExp"));
    EXPECT_FALSE(store.has("totalExp"));

    game->allow_save = true;
    // Losing focus is enough to save once the game manager allows it. The 700 gained earlier is
    // stored with its level 2 and requirement 720.
    rt.app().focus(false);
    EXPECT_EQ(store.load("Player_exptotalExp", int32_t{0}), 700);
    EXPECT_EQ(store.load("Player_explevel", int32_t{0}), 2);
    EXPECT_EQ(store.load("Player_expmaxExp", int32_t{0}), 720);
}

TEST(ImageBarAutoSave, WritesAtItsFirstFrameAndEveryTenSecondsWhateverTheSwitch) {
    Runtime rt;
    rt.begin_batch();
    // Saving is forbidden here, yet the image bar is expected to write: its auto_save does not
    // consult the game manager.
    rt.create_object("GameManager").add<GameManager>().allow_save = false;
    auto& bar = rt.create_object("ImageBar").add<Image_Bar>();
    bar.auto_save = true;
    rt.end_batch();
    LogCapture log;
    // The first frame already saves, so the gain of 50 below reaches the store only with the
    // second save, ten seconds on.
    rt.step(0.1);
    EXPECT_EQ(log.count("save"), 1u);
    bar.AddExp(50);
    rt.run_for(10.0, 0.1);
    EXPECT_EQ(log.count("save"), 2u);
    EXPECT_EQ(save_store(rt).load("totalExp", int32_t{0}), 50);
    // Cleared while the timer is running; three more intervals must pass without another write.
    bar.auto_save = false;
    rt.run_for(30.0, 0.1);
    EXPECT_EQ(log.count("save"), 2u);
}

}  // namespace

// The slider bar's totals are written with each gain, in the frame whose level-up saved its skill
// point: a crash cannot take the experience back and leave the point to be paid again.
TEST_F(Bars, TheSliderBarSavesEachGainBesideTheSkillPointItPays) {
    build();
    auto& store = save_store(rt);
    slider_bar->AddExp(100);
    EXPECT_EQ(store.load("Player_exptotalExp", int32_t{0}), 100);
    slider_bar->AddExp(600);
    EXPECT_EQ(store.load("Player_exptotalExp", int32_t{0}), 700);
    EXPECT_EQ(store.load("SkillPoints", int32_t{0}), 1);
}
