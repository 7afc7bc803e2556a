#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/handle_revive.h"
#include "game/combat/ai/info_tag.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/ui/ui_object_mover.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/countdown_timer.h"
#include "game/flow/game_manager.h"
#include "game/flow/level_manager_in_game.h"
#include "game/flow/player_health.h"
#include "game/flow/revive_manager.h"
#include "game/progression/rewards/sprite_look_at.h"
#include "game/progression/wallet/gem_manager.h"
#include "game/services/ads/pellix_revive_reward.h"
#include "tests/fixtures/feedback_scene.h"
#include "tests/fixtures/toast_stage.h"

using namespace engine;
using feedback_scene::kFrame;

namespace {

// The window's parking height. Closed is tested as exactly this value, and open as a y above -1,
// close to the centre at 0.
constexpr float kOffScreen = -2000.0f;
constexpr const char* kNoLevelManager = "The singleton reference to a Level_Manager_In_Game does not found!";

// The window the revive manager slides in, off screen until then.
Object& window(Runtime& rt) {
    Object& w = rt.create_object("Revive_Window");
    w.add<RectTransform>().set_anchored_position({0.0f, kOffScreen});
    return w;
}

float window_y(const Revive_Manager& m) {
    return m.revive_window->get<RectTransform>()->anchored_position().y;
}

// The bar and the count are children of the window. The slide takes 0.2 s, short enough to be over
// well before a test reads the window's position.
void wire_window(Runtime& rt, Revive_Manager& m) {
    Object& w = window(rt);
    w.add<UISlide_InOut_Screen_Center>().moveDuration = 0.2f;
    m.revive_window = &w;
    m.revive_time_slider = &rt.create_object("Bar", &w).add<Slider>();
    m.revive_reward_ad_avaliable_time_text = &rt.create_object("Count", &w).add<Text>();
}

// The shooter's player with a window wired to its revive manager.
struct Shooter {
    explicit Shooter(Runtime& rt) : p(rt, 2) {
        wire_window(rt, *p.revive);
        rt.step(kFrame);
    }
    // The player falls, and its health opens the window 2 s later.
    void fall(Runtime& rt) {
        p.health->takeDamage(1000.0f);
        // The extra 0.05 s carries the run past the 2 s delay, so the countdown has only just
        // begun when fall returns.
        rt.run_for(2.05, kFrame);
        // A failed ASSERT leaves fall but not the test that called it, which goes on with its next
        // line.
        ASSERT_TRUE(p.revive->countdownCoroutine.running());
    }
    feedback_scene::ShooterPlayer p;
};

// Raises the reward event directly, so a test needs no ad service or placement. The frame after it
// gives the listeners' work time to show.
void reward(Runtime& rt) {
    Pellix_Revive_Reward::OnRewarded().emit();
    rt.step(kFrame);
}

}  // namespace

TEST(ReviveWindow, TheCountdownShowsAHundredTenthsThenTheWindowLeavesAndTheLevelFails) {
    Runtime rt;
    Shooter s(rt);
    Revive_Manager& m = *s.p.revive;
    LogCapture log;
    // The window is opened by hand here, without a fall, so the object to revive has to be named
    // by hand too.
    m.revivve_object = s.p.rig.player;
    m.show_revive_window();
    EXPECT_TRUE(log.contains("Countdown started."));
    EXPECT_FLOAT_EQ(m.revive_time_slider->value(), 1.0f);

    std::vector<std::string> shown{m.revive_reward_ad_avaliable_time_text->text()};
    double elapsed = 0.0;
    // The 12 s cap makes a countdown that does not end fail the checks below instead of hanging
    // the test.
    while (!s.p.level->level_ended() && elapsed < 12.0) {
        rt.step(kFrame);
        elapsed += kFrame;
        const std::string& now = m.revive_reward_ad_avaliable_time_text->text();
        if (now != shown.back()) shown.push_back(now);
        if (elapsed > 1.0 && elapsed < 1.0 + kFrame) {
            EXPECT_GT(window_y(m), -1.0f) << "in the middle";
        }
    }
    // From 10.0 down to 0.1 in tenths makes 100 texts. The level ends before a 0.0 could be shown.
    ASSERT_EQ(shown.size(), 100u);
    EXPECT_EQ(shown.front(), "Countdown: 10.0");
    EXPECT_EQ(shown[1], "Countdown: 9.9");
    EXPECT_EQ(shown.back(), "Countdown: 0.1");
    // Each tenth waits for the first frame past it, so at 64 frames a second the run is a bit long.
    EXPECT_GE(elapsed, 10.0);
    // A tenth of a second is 6.4 frames, so each wait takes 7: 100 * 7 / 64 is about 10.94 s, just
    // under the bound.
    EXPECT_LT(elapsed, 11.0);
    // The bar shows the share of time left, and the last text stands for 0.1 of 10 seconds.
    EXPECT_NEAR(m.revive_time_slider->value(), 0.01f, 1e-4f);
    rt.run_for(0.5, kFrame);
    EXPECT_FLOAT_EQ(window_y(m), kOffScreen) << "back where it stood";
}

TEST(ReviveWindow, ARewardInTheShooterRevivesThePlayerAndFillsTheBarWithoutGems) {
    Runtime rt;
    Shooter s(rt);
    // The wallet is there only to prove that a reward in this game type leaves it empty.
    auto& gems = rt.create_object("Gems").add<GemManager>();
    s.fall(rt);
    // Three seconds use up part of the bar and the count, so the values checked after the reward
    // show a real reset.
    rt.run_for(3.0, kFrame);
    LogCapture log;
    reward(rt);
    EXPECT_TRUE(log.contains("Player has been rewarded."));
    EXPECT_FALSE(s.p.health->isDead);
    EXPECT_FALSE(s.p.revive->countdownCoroutine.running());
    EXPECT_FLOAT_EQ(s.p.revive->revive_time_slider->value(), 1.0f);
    EXPECT_EQ(s.p.revive->revive_reward_ad_avaliable_time_text->text(), "Countdown: 10.0");
    EXPECT_EQ(gems.gems, 0);
    // About 7 s of the countdown were left. Waiting 10 s shows that it was stopped, since it would
    // have ended the level by now.
    rt.run_for(10.0, kFrame);
    EXPECT_FLOAT_EQ(window_y(*s.p.revive), kOffScreen);
    EXPECT_FALSE(s.p.level->level_ended());
}

TEST(ReviveWindow, TwoOpeningsRunTwoCountdownsAndARewardStopsOnlyTheLater) {
    Runtime rt;
    Shooter s(rt);
    // The manager holds one countdown handle, so the second opening replaces the first one's
    // handle while that countdown keeps running. The reward can therefore stop just the later one.
    s.p.revive->show_revive_window();
    rt.run_for(3.0, kFrame);
    s.p.revive->show_revive_window();
    rt.run_for(1.0, kFrame);
    reward(rt);
    rt.run_for(5.5, kFrame);
    EXPECT_FALSE(s.p.level->level_ended());
    // The first countdown began 9.5 s ago and needs about 10.94 s, so it ends within these 1.5 s.
    // The second, begun 3 s later, could not have ended the level this early.
    rt.run_for(1.5, kFrame);
    EXPECT_TRUE(s.p.level->level_ended()) << "the first countdown still runs out";
}

TEST(ReviveWindow, OutsideTheShooterAndTheAllyGameARewardOnlyRefillsTheBar) {
    Runtime rt;
    rt.create_object("GameManager").add<GameManager>().gameType = GameType::Harvoc_Fight;
    auto& m = rt.create_object("Revive").add<Revive_Manager>();
    wire_window(rt, m);
    rt.step(kFrame);
    m.show_revive_window();
    rt.run_for(2.0, kFrame);
    // The capture starts after the window has opened, so the missing line below is about the
    // reward alone.
    LogCapture log;
    reward(rt);
    EXPECT_FALSE(log.contains("Player has been rewarded."));
    EXPECT_FALSE(m.countdownCoroutine.running());
    EXPECT_FLOAT_EQ(m.revive_time_slider->value(), 1.0f);
    rt.run_for(1.0, kFrame);
    // The countdown is stopped and nobody is revived, so neither of the two events that close the
    // window happens.
    EXPECT_GT(window_y(m), -1.0f) << "the window stays open";
}

TEST(ReviveWindow, ButtonsRetryAndAskForTheAdAndADestroyedManagerListensNoMore) {
    Runtime rt;
    install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    rt.create_object("GameManager").add<GameManager>().gameType = GameType::Prendak_3D_Shooting_Gun;
    rt.create_object("AdRevive").add<Pellix_Revive_Reward>();
    fixtures::ToastStage toasts(rt);  // where the placement says that no ad is ready
    auto& m = rt.create_object("Revive").add<Revive_Manager>();
    auto& retry = rt.create_object("Retry").add<Button>();
    auto& ad = rt.create_object("Ad").add<Button>();
    m.retry_button = &retry;
    m.revive_reward_ad_button = &ad;
    rt.step(kFrame);
    LogCapture log;
    retry.click();
    EXPECT_TRUE(log.empty()) << "no level manager: retry does nothing";
    ad.click();
    EXPECT_EQ(toasts.toast_count(), 1);
    EXPECT_TRUE(log.contains("Revive reward ad button clicked."));

    rt.create_object("Level").add<Level_Manager_In_Game>();
    retry.click();
    EXPECT_TRUE(log.contains("Retry Scene Name: "));

    EXPECT_EQ(Pellix_Revive_Reward::OnRewarded().size(), 1u);
    rt.destroy(m.object());
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("removed"));
    EXPECT_EQ(Pellix_Revive_Reward::OnRewarded().size(), 0u);
    EXPECT_EQ(retry.listener_count(), 0u);
}

namespace {

// A hero-fight ally that has fallen: its brain is off, and it carries the world countdown with
// its sprite and number; the revive window, gem wallet and gem fly are in the scene.
struct FallenAlly : ::testing::Test {
    Runtime rt;
    Revive_Manager* m = nullptr;
    GemManager* gems = nullptr;
    Object* ally = nullptr;
    Custom_Combo_AI_Type_1* brain = nullptr;
    CountdownTimer* timer = nullptr;
    Handle_Revive* handle = nullptr;
    Text* number = nullptr;

    void SetUp() override {
        rt.create_object("GameManager").add<GameManager>().gameType = GameType::Velmora_Quillet;
        rt.create_object("ObjectPooler").add<Tessaline::ObjectPooler>();
        gems = &rt.create_object("Gems").add<GemManager>();
        m = &rt.create_object("Revive").add<Revive_Manager>();
        wire_window(rt, *m);
        auto& fly = rt.create_object("GemFly").add<UIObjectMover>();
        fly.startTransform = &rt.create_object("GemStart");
        // Two flying gems are what the reward test later counts as two GemStart lines in the log.
        fly.numOfObjects = 2;
        m->gem_ui_mover = &fly;

        rt.begin_batch();
        ally = &rt.create_object("Ally");
        ally->add<Info_TAG>().roletype = Info_TAG::role::Player;
        brain = &ally->add<Custom_Combo_AI_Type_1>();
        Object& sprite = rt.create_object("ReviveSprite", ally);
        // The sprite starts hidden, so finding it active later proves that the countdown switched
        // it on.
        sprite.set_active(false);
        number = &rt.create_object("Number", ally).add<Text>();
        timer = &ally->add<CountdownTimer>();
        handle = &ally->add<Handle_Revive>();
        handle->sprite = &sprite;
        handle->countdownTimer = timer;
        handle->timerText = number;
        handle->custom_Combo_AI_IO_Type_1 = brain;
        rt.end_batch();
        rt.step(kFrame);
        // on_off is the sign of life in these tests: it goes off here, after the first frame, and
        // a revival is recognised by its being on again.
        brain->on_off = false;
    }
    // What the fallen ally's health does 2 s after its death.
    void open() {
        // The ally is named before the window opens, and the body's own countdown starts beside
        // the window's. Neither waits for the other.
        m->revivve_object = ally;
        m->show_revive_window();
        handle->StartReviveCountdown();
    }
};

}  // namespace

TEST_F(FallenAlly, ARewardRevivesItPaysGemsAndStopsItsWorldCountdown) {
    open();
    EXPECT_TRUE(handle->sprite->active_self());
    // The number is in place before any frame has run. It counts whole seconds, where the window
    // counts tenths.
    EXPECT_EQ(number->text(), "10");
    rt.run_for(3.0, kFrame);
    LogCapture log;
    reward(rt);
    EXPECT_TRUE(log.contains("Player has been rewarded."));
    EXPECT_EQ(log.count("GemStart"), 2u) << "the gem fly played";
    EXPECT_EQ(gems->gems, 20);
    EXPECT_TRUE(brain->on_off) << "revived";
    EXPECT_FALSE(timer->countdownCoroutine.running());
    EXPECT_FALSE(handle->sprite->active_self());
    EXPECT_FALSE(m->countdownCoroutine.valid()) << "stopped and forgotten";

    // Both countdowns had about 7 s left, so 10 s would let either one finish. With no level
    // manager in the scene, a window that ran out would log kNoLevelManager.
    rt.run_for(10.0, kFrame);
    EXPECT_FALSE(log.contains("Revive timer reached 0!"));
    EXPECT_FALSE(log.contains(LogLevel::Error, kNoLevelManager)) << "no failure follows";
    EXPECT_FLOAT_EQ(window_y(*m), kOffScreen);
}

TEST_F(FallenAlly, ABrawlerAllyIsRevivedByTheRewardToo) {
    auto& brawler = ally->add<Custom_Slender_AI_IO_Type_1>();
    // The new brain gets its first frame before it is switched off, the same order as in SetUp.
    rt.step(kFrame);
    brawler.on_off = false;
    open();
    reward(rt);
    EXPECT_TRUE(brawler.on_off);
    EXPECT_EQ(gems->gems, 20);
}

TEST_F(FallenAlly, LeftAloneItCountsDownOverItsBodyAndGetsUpAtZero) {
    open();
    std::vector<std::string> shown{number->text()};
    LogCapture log;
    // 704 frames make 11 s. The body's ten steps fit in, and so do the window's hundred waits of 7
    // frames, 700 in all.
    for (int i = 0; i < 64 * 11; ++i) {
        rt.step(kFrame);
        if (number->text() != shown.back()) shown.push_back(number->text());
    }
    // Zero is shown here, unlike in the window. The timer goes back to 10 afterwards but the text
    // stays at 0, or a twelfth entry would follow.
    EXPECT_EQ(shown, (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_TRUE(log.contains("Revive timer reached 0!"));
    EXPECT_TRUE(brain->on_off);
    EXPECT_FALSE(handle->sprite->active_self());
    EXPECT_FLOAT_EQ(timer->timer, 10.0f) << "held at the full time again";
    EXPECT_FALSE(timer->countdownCoroutine.running());
    // The window's own countdown ends at the same time; this scene has no level manager to fail.
    EXPECT_TRUE(log.contains(LogLevel::Error, kNoLevelManager));
    // Getting up by waiting pays nothing; the gems come with the reward.
    EXPECT_EQ(gems->gems, 0);
}

TEST_F(FallenAlly, TestKeysStartAndResetTheWorldCountdown) {
    // The key starts the body's countdown without the window. 1.1 s is just past the first whole
    // second, so the number reads 9.
    InputState::of(rt).feed().tap(Key::T);
    rt.run_for(1.1, kFrame);
    EXPECT_TRUE(handle->sprite->active_self());
    EXPECT_TRUE(timer->countdownCoroutine.running());
    EXPECT_EQ(number->text(), "9");
    InputState::of(rt).feed().tap(Key::R);
    rt.step(kFrame);
    EXPECT_FALSE(timer->countdownCoroutine.running());
    EXPECT_FLOAT_EQ(timer->timer, 10.0f);
}

TEST(SpriteLookAt, TurnsOnlyAboutTheVerticalAxis) {
    Runtime rt;
    Object& sprite = rt.create_object("Sprite");
    auto& look = sprite.add<SpriteLookAt>();
    rt.step(kFrame);
    const Quat rest = sprite.transform().rotation();
    Object& camera = rt.create_object("Camera");
    // High above and behind the sprite. A full look-at would tilt it upward, with a forward y of
    // 10 / sqrt(125), about 0.89; a turn about the vertical axis alone keeps y at 0 and leaves z
    // at -1.
    camera.transform().set_position({0.0f, 10.0f, -5.0f});
    rt.step(kFrame);
    EXPECT_EQ(sprite.transform().rotation(), rest) << "no target, no turn";
    look.target = &camera;
    rt.step(kFrame);
    const Vec3 forward = sprite.transform().rotation() * Vec3{0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
}
