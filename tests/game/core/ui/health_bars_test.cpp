#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/particle_system.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/ai_health_creep.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/health_bar_3d_space_manager.h"
#include "game/combat/ai/health_bar_world_space_manager.h"
#include "game/combat/ai/health_ui_bar_2d_ui_slider_manager.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/ai/pvp_2d_health_bar.h"
#include "game/flow/game_manager.h"
#include "game/player/controller/health_manager.h"
#include "game/player/controller/health_ui_bar_2d_space_manager.h"

using namespace engine;

namespace {

// Binary-exact frames, so "half the bar per second" lands on exact values.
constexpr double kFrame = 1.0 / 64.0;

// Used by the tests of bars whose init picks its health source by game type, and called before
// that init.
void game(Runtime& rt, GameType type) { rt.create_object("GameManager").add<GameManager>().gameType = type; }

struct SliderPair {
    Slider* front;
    Slider* fade;
    Text* text;
};

SliderPair sliders(Runtime& rt, Object& bar) {
    SliderPair p{&rt.create_object("front", &bar).add<Slider>(),
                 &rt.create_object("fade", &bar).add<Slider>(), &rt.create_object("text", &bar).add<Text>()};
    // Both sliders start full, so the first hit leaves the fade bar a distance to trail.
    p.front->set_value(1.0f);
    p.fade->set_value(1.0f);
    return p;
}

// Works for any bar with these three field names; the bar types need no common base for it.
template <class Bar>
Bar& with_sliders(Bar& bar, const SliderPair& p) {
    bar.health_bar_slider = p.front;
    bar.health_fade_bar_slider = p.fade;
    bar.health_bar_Text = p.text;
    return bar;
}

// A HUD slider bar of the shooter, set up with a maximum of 100.
struct SliderBar {
    explicit SliderBar(Runtime& rt) {
        game(rt, GameType::Prendak_3D_Shooting_Gun);
        Object& o = rt.create_object("hud");
        w = sliders(rt, o);
        bar = &with_sliders(o.add<Health_UI_Bar_2D_ui_Slider_Manager>(), w);
        rt.step(kFrame);
        // For the shooter the argument becomes the maximum. SliderBarInitByGameType passes 5 under
        // two other game types and sees it ignored.
        bar->init(100.0f);
    }
    SliderPair w;
    Health_UI_Bar_2D_ui_Slider_Manager* bar;
};

// Current and maximum health are set apart, so a bar's text shows whether it took both. Bars find
// a fighter by its role; the object name only helps in reading.
Object& fighter(Runtime& rt, Info_TAG::role role, float current, float maximum) {
    Object& o = rt.create_object(role == Info_TAG::role::Player ? "hero" : "rival");
    o.add<Info_TAG>().roletype = role;
    AI_Health& h = o.add<AI_Health>();
    h.currentHealth = current;
    h.maxHealth = maximum;
    return o;
}

}  // namespace

TEST(HealthBars, DamageSlidesTheFadeBarAtHalfTheBarPerSecondInOneRoutine) {
    Runtime rt;
    SliderBar s(rt);
    rt.run_frames(4, kFrame);
    // The number of routines alive before the first hit, against which one running trail and its
    // end are measured.
    const std::size_t idle = rt.routines().live_count();

    s.bar->Apply_Damage_to_2d_health_bar_slider(30.0f);
    s.bar->Apply_Damage_to_2d_health_bar_slider(20.0f);  // a second quick hit replaces the routine
    EXPECT_FLOAT_EQ(s.w.front->value(), 0.5f);
    EXPECT_EQ(rt.routines().live_count(), idle + 1);
    EXPECT_EQ(s.w.text->text(), "50/100");

    // Each start and each frame moves by 0.5 x 1/64; 1 - 0.5 takes 64 moves in all.
    rt.run_frames(30, kFrame);
    // Two starts and 30 frames make 32 moves of 1/128 each, so the fade bar stands at 0.75.
    EXPECT_FLOAT_EQ(s.w.fade->value(), 1.0f - 32.0f / 128.0f);

    rt.set_time_scale(0.0f);
    rt.run_frames(20, kFrame);
    EXPECT_FLOAT_EQ(s.w.fade->value(), 1.0f - 32.0f / 128.0f) << "time scale 0 holds the slide";
    rt.set_time_scale(1.0f);

    // 32 moves are left to reach 0.5 and 40 frames run, so the fade bar must also stop there and
    // not slide past the front.
    rt.run_frames(40, kFrame);
    EXPECT_FLOAT_EQ(s.w.fade->value(), 0.5f);
    EXPECT_EQ(rt.routines().live_count(), idle) << "the routine ends once the bars meet";

    // 50 + 30 = 80 of 100. The next heal asks for 50 but only 20 is missing, so health ends at
    // 100.
    s.bar->Heal(30);
    EXPECT_FLOAT_EQ(s.w.front->value(), 0.8f);
    EXPECT_FLOAT_EQ(s.w.fade->value(), 0.8f) << "a heal carries the fade bar up at once";
    s.bar->Heal(50);
    EXPECT_FLOAT_EQ(s.bar->currentHealth, 100.0f) << "a heal adds at most the missing health";
}

TEST(HealthBars, OverkillDrivesTheFrontToZeroAndTheTrailStillEnds) {
    Runtime rt;
    SliderBar s(rt);
    const std::size_t idle = rt.routines().live_count();
    // 100 - 105 leaves -5 in currentHealth, while the text and the front slider stop at 0. Once
    // health is below zero, further damage is ignored.
    s.bar->Apply_Damage_to_2d_health_bar_slider(105.0f);
    EXPECT_FLOAT_EQ(s.bar->currentHealth, -5.0f);
    EXPECT_EQ(s.w.text->text(), "0/100");
    EXPECT_FLOAT_EQ(s.w.front->value(), 0.0f);
    s.bar->Apply_Damage_to_2d_health_bar_slider(10.0f);
    EXPECT_FLOAT_EQ(s.bar->currentHealth, -5.0f) << "no damage below 0";

    // The fade bar has the whole width to cover, which takes 2 s at half the bar per second.
    rt.run_for(2.5, kFrame);
    EXPECT_FLOAT_EQ(s.w.fade->value(), 0.0f);
    EXPECT_EQ(rt.routines().live_count(), idle);

    s.bar->resetHealth();
    EXPECT_EQ(s.w.text->text(), "100/100");
    EXPECT_FLOAT_EQ(s.w.fade->value(), 1.0f);
}

// The other bars show the negative value the slider HUD bar hides.
TEST(HealthBars, TextsOfEachBarAfterOverkill) {
    Runtime rt;
    game(rt, GameType::Prendak_3D_Shooting_Gun);
    Object& w_obj = rt.create_object("world");
    SliderPair ww = sliders(rt, w_obj);
    auto& world = with_sliders(w_obj.add<Health_Bar_World_Space_Manager>(), ww);
    // The other two bars get only a current health here, so the 100 after the slash in their texts
    // is their default maximum.
    world.currentHealth = world.maxHealth = 100.0f;
    Object& p_obj = rt.create_object("pvp");
    SliderPair pw = sliders(rt, p_obj);
    auto& pvp = with_sliders(p_obj.add<PVP_2D_Health_Bar>(), pw);
    pvp.currentHealth = 100.0f;
    Object& i_obj = rt.create_object("fps_hud");
    auto& image_bar = i_obj.add<Health_UI_Bar_2D_Space_Manager>();
    image_bar.health_bar_Text = &rt.create_object("text", &i_obj).add<Text>();
    image_bar.currentHealth = 100;

    // Fractions are kept in the text: 100 - 12.5 shows as 87.5, and 92.5 more gives -5. No frame
    // runs in this test, so the damage calls themselves must write the texts.
    world.apply_damage(12.5f);
    EXPECT_EQ(ww.text->text(), "87.5/100");
    world.apply_damage(92.5f);
    pvp.apply_Damage_to_2d_health_bar(105.0f);
    image_bar.Apply_Damage_to_2d_health_bar(105);
    EXPECT_EQ(ww.text->text(), "-5/100");
    EXPECT_EQ(pw.text->text(), "-5/100");
    EXPECT_EQ(image_bar.health_bar_Text->text(), "-5/100");
}

TEST(HealthBars, ImageBarTakesTheHealthManagerAndFillsByFloatingPointShare) {
    Runtime rt;
    Object& player = rt.create_object("player");
    auto& manager = player.add<Brask::Player::HealthManager>();
    manager.health = 87;
    manager.maximumHealth = 100;
    Object& o = rt.create_object("fps_hud");
    auto& bar = o.add<Health_UI_Bar_2D_Space_Manager>();
    bar.health_bar_image = &rt.create_object("front", &o).add<Image>();
    bar.health_fade_bar_image = &rt.create_object("fade", &o).add<Image>();
    bar.health_bar_Text = &rt.create_object("text", &o).add<Text>();

    bar.init_health_bar_2d();
    EXPECT_EQ(bar.health_bar_Text->text(), "87/100");
    EXPECT_EQ(bar.health_manager.get(), &manager);
    bar.UpdateHealthBar();
    // Health is a whole number on this bar, and 87 / 100 in integer division would be 0, so the
    // share has to be computed in floating point.
    EXPECT_FLOAT_EQ(bar.health_bar_image->fill_amount(), 0.87f);
    EXPECT_FLOAT_EQ(bar.get_health_percentage(), 0.87f);

    // 87 - INT32_MAX is -2147483560, which still fits in 32 bits. Subtracting it once more would
    // not, but the second hit changes nothing because health is already below 0.
    bar.Apply_Damage_to_2d_health_bar(INT32_MAX);
    EXPECT_EQ(bar.currentHealth, 87 - INT32_MAX) << "saturating, not wrapping";
    bar.Apply_Damage_to_2d_health_bar(INT32_MAX);
    EXPECT_EQ(bar.currentHealth, 87 - INT32_MAX) << "nothing below 0";
    rt.run_for(2.5, kFrame);
    EXPECT_FLOAT_EQ(bar.health_fade_bar_image->fill_amount(), 0.0f);

    // Takes the player away without waiting for a frame, so the next init finds no health manager
    // and falls back to the bar's own maximum of 100.
    rt.destroy_now(player);
    LogCapture log;
    bar.init_health_bar_2d();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Player health is null use debugg maxHealth instead"));
    EXPECT_EQ(bar.health_bar_Text->text(), "100/100");
}

TEST(HealthBars, ThreeDBarRoundsHalfToEvenScalesAlongXAndSizesTheBurst) {
    Runtime rt;
    Object& root = rt.create_object("bar_root");
    Object& changer = rt.create_object("changer", &root);
    // y and z differ from 1, so the later checks can tell that only x follows the health.
    changer.transform().set_local_scale({1.0f, 0.25f, 3.0f});
    auto& bar = root.add<Health_Bar_3D_Space_Manager>();
    bar.health_bar_root = &root;
    bar.health_bar_changer = &changer;
    bar.health_lose = &rt.create_object("burst", &root).add<ParticleSystem>();
    Object& creep = rt.create_object("creep");
    creep.add<AI_Health_Creep>().maxHealth = 80.0f;
    bar.aI_Health_Creeps = creep.get<AI_Health_Creep>();
    bar.init_3d_health_bar();
    ASSERT_FLOAT_EQ(bar.health, 80.0f);

    struct Hit {
        float damage;
        float health_after;
    };
    // Halves go to the even neighbour: 80 - 2.5 = 77.5 gives 78, 78 - 3.5 = 74.5 gives 74 where
    // rounding up would give 75, and 74 - 0.5 = 73.5 gives 74. Negative damage heals: 74 + 1.5 =
    // 75.5 gives 76. Rounding the damage first, to 2, 4, 0 and -2, leads to the same numbers.
    for (const Hit& h : {Hit{2.5f, 78.0f}, Hit{3.5f, 74.0f}, Hit{0.5f, 74.0f}, Hit{-1.5f, 76.0f}}) {
        bar.takeDamage(h.damage);
        EXPECT_FLOAT_EQ(bar.health, h.health_after) << "damage " << h.damage;
    }
    EXPECT_FLOAT_EQ(changer.transform().local_scale().x, 76.0f / 80.0f);
    EXPECT_FLOAT_EQ(changer.transform().local_scale().y, 0.25f);
    EXPECT_FLOAT_EQ(changer.transform().local_scale().z, 3.0f);
    bar.takeDamage(2.5f);
    // 2.5 / 80 x 1.2 = 0.0375. A damage rounded to 2 would give 0.03 instead.
    EXPECT_FLOAT_EQ(bar.health_lose->main_module().start_size, 2.5f / 80.0f * 1.2f)
        << "sized by the raw damage";
    EXPECT_TRUE(bar.health_lose->is_playing());

    // More than the health that is left, and this bar stops at exactly 0, where the slider bar
    // above goes on to -5.
    bar.takeDamage(100.0f);
    EXPECT_TRUE(bar.isdead);
    EXPECT_FLOAT_EQ(bar.health, 0.0f);
    EXPECT_FALSE(changer.active_self()) << "the changer goes at once";
    bar.takeDamage(5.0f);
    EXPECT_FLOAT_EQ(bar.health, 0.0f);
    // Follows the root without keeping it in play, so it turns false when the delayed destruction
    // happens: not yet after 0.9 s, but by 1.1 s.
    Ref<Object> alive(root);
    rt.run_for(0.9, kFrame);
    EXPECT_TRUE(alive) << "the root stays for a second";
    rt.run_for(0.2, kFrame);
    EXPECT_FALSE(alive);
}

TEST(HealthBars, ThreeDBarWithNoOriginalHealthWritesNoNonFiniteScale) {
    Runtime rt;
    Object& root = rt.create_object("bar_root");
    Object& changer = rt.create_object("changer", &root);
    auto& bar = root.add<Health_Bar_3D_Space_Manager>();
    bar.health_bar_changer = &changer;
    bar.health_lose = &rt.create_object("burst", &root).add<ParticleSystem>();
    // Both the scale and the burst size are shares of original_health, so a zero here would put an
    // infinity or NaN into them if it were divided by. The x scale has to stay at 1.
    bar.original_health = 0.0f;
    bar.takeDamage(-3.0f);
    EXPECT_FLOAT_EQ(changer.transform().local_scale().x, 1.0f);
    EXPECT_TRUE(std::isfinite(bar.health_lose->main_module().start_size));
}

TEST(HealthBars, WorldBarIsHiddenUntilHitAndAKillingHitFadesItOutWhateverTheSpeeds) {
    Runtime rt;
    game(rt, GameType::Prendak_3D_Shooting_Gun);
    Object& creep = rt.create_object("creep");
    creep.add<Custom_Combo_AI_Type_1>();
    auto& health = creep.add<AI_Health_Creep>();
    health.init_ai_health();
    Object& bar_obj = rt.create_object("bar", &creep);
    SliderPair w = sliders(rt, bar_obj);
    // init_when_start and the references must be set before the start hooks read them, hence the
    // batch. The step that follows then sets the bar up, hidden and full.
    rt.begin_batch();
    auto& bar = with_sliders(bar_obj.add<Health_Bar_World_Space_Manager>(), w);
    auto& group = bar_obj.add<CanvasGroup>();
    bar.canvasGroup = &group;
    bar.aI_Health_Creep = &health;
    bar.init_when_start = true;
    bar.show_speed = 2.0f;  // slower in than out: the fade-in must not outlast the kill's fade-out
    bar.hide_speed = 0.5f;
    rt.end_batch();
    rt.step(kFrame);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(w.text->text(), "100/100");

    bar.apply_damage(40.0f);
    rt.run_for(1.0, kFrame);
    // show_speed is a duration: 1 s out of 2 gives half the alpha. Each frame adds 1/128, so the
    // tolerance of 0.02 covers about two frames.
    EXPECT_NEAR(group.alpha(), 0.5f, 0.02f) << "fading in over show_speed";
    // 40 + 60 = 100 kills. The fade-in still had 1 s to go, so if it kept running beside the
    // shorter fade-out it would bring the dead bar back into view.
    bar.apply_damage(60.0f);
    rt.run_for(3.0, kFrame);
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);

    bar.apply_damage(5.0f);  // a dead bar only starts its hide fade again
    EXPECT_FLOAT_EQ(bar.currentHealth, 0.0f);

    bar.apply_damage(0.0f);
    // No frame runs between here and the checks, so reset() itself must restore the text and the
    // front slider and leave the bar hidden.
    bar.reset();
    EXPECT_FLOAT_EQ(group.alpha(), 0.0f);
    EXPECT_EQ(w.text->text(), "100/100");
    EXPECT_FLOAT_EQ(w.front->value(), 1.0f);
}

TEST(HealthBars, WorldBarInitFollowsTheGameType) {
    struct Case {
        GameType type;
        bool fighter;
        bool creep;
        float expected_max;
        bool debug;
        bool warns;
    };
    const Case cases[] = {
        {GameType::Prendak_3D_Shooting_Gun, true, true, 60.0f, false, false},  // the creep's
        {GameType::Prendak_3D_Shooting_Gun, true, false, 7.0f, false, false},  // unchanged
        {GameType::Velmora_Quillet, true, true, 40.0f, false, false},          // the fighter wins
        {GameType::Velmora_Quillet, false, true, 60.0f, false, false},
        {GameType::Velmora_Quillet, false, false, 100.0f, true, true},
        {GameType::Harvoc_Fight, true, true, 7.0f, false, false},
    };
    for (const Case& c : cases) {
        Runtime rt;
        game(rt, c.type);
        Object& o = rt.create_object("bar");
        auto& bar = o.add<Health_Bar_World_Space_Manager>();
        // 7 is neither the fighter's 40, the creep's 60 nor the debug 100, so finding it
        // afterwards means that init left the bar alone.
        bar.currentHealth = bar.maxHealth = 7.0f;
        if (c.fighter) {
            bar.playerHealth = &rt.create_object("f").add<AI_Health>();
            bar.playerHealth->maxHealth = 40.0f;
        }
        if (c.creep) {
            bar.aI_Health_Creep = &rt.create_object("c").add<AI_Health_Creep>();
            bar.aI_Health_Creep->maxHealth = 60.0f;
        }
        LogCapture log;
        bar.init();
        // Compares the current health with the expected maximum, because init also fills the bar.
        EXPECT_FLOAT_EQ(bar.currentHealth, c.expected_max) << static_cast<int>(c.type);
        EXPECT_EQ(bar.isDebugMode, c.debug);
        EXPECT_EQ(log.contains(LogLevel::Warning,
                               "Player and Enemy health are both null, using debug maxHealth instead"),
                  c.warns);
    }
}

TEST(HealthBars, SliderBarInitByGameType) {
    {
        Runtime rt;
        game(rt, GameType::Harvoc_Fight);
        // The enemy is created first, so a bar that took the first fighter it met would show 10/50
        // and not the player's 70/90.
        fighter(rt, Info_TAG::role::Enemy, 10.0f, 50.0f);
        fighter(rt, Info_TAG::role::Player, 70.0f, 90.0f);
        Object& o = rt.create_object("hud");
        SliderPair w = sliders(rt, o);
        auto& bar = with_sliders(o.add<Health_UI_Bar_2D_ui_Slider_Manager>(), w);
        LogCapture log;
        bar.init(5.0f);
        EXPECT_EQ(w.text->text(), "70/90");
        EXPECT_TRUE(log.contains(LogLevel::Info, "70"));
    }
    {
        Runtime rt;
        game(rt, GameType::Velmora_Quillet);
        // Only an enemy exists, and this bar does not accept it in place of the player: it warns
        // and uses its own 100.
        fighter(rt, Info_TAG::role::Enemy, 10.0f, 50.0f);
        Object& o = rt.create_object("hud");
        SliderPair w = sliders(rt, o);
        auto& bar = with_sliders(o.add<Health_UI_Bar_2D_ui_Slider_Manager>(), w);
        LogCapture log;
        bar.init(5.0f);
        EXPECT_TRUE(log.contains(LogLevel::Warning, "Player health is null, using debugg maxHealth instead"));
        EXPECT_TRUE(bar.isDebugMode);
        EXPECT_EQ(w.text->text(), "100/100");
    }
}

TEST(HealthBars, FightBarBindsByRoleAndFallsBackToItsOwnMaximum) {
    Runtime rt;
    fighter(rt, Info_TAG::role::Player, 30.0f, 120.0f);
    Object& o = rt.create_object("pvp_enemy");
    SliderPair w = sliders(rt, o);
    auto& bar = with_sliders(o.add<PVP_2D_Health_Bar>(), w);
    bar.roletype = Info_TAG::role::Enemy;
    const std::size_t idle = rt.routines().live_count();
    LogCapture log;
    // The one fighter present is a Player and the bar wants an Enemy, so nothing binds. The notice
    // is logged at Info level here, not as a warning.
    bar.init_pvp2d_health_bar();
    EXPECT_TRUE(log.contains(LogLevel::Info, "Player health is null, using debug maxHealth instead"));
    EXPECT_EQ(w.text->text(), "100/100");

    Object& rival = fighter(rt, Info_TAG::role::Enemy, 30.0f, 120.0f);
    // A second init replaces the fallback with the rival that exists by now: 30 / 120 = 0.25 on
    // both sliders, set directly and without starting a trail.
    bar.init_pvp2d_health_bar();
    EXPECT_EQ(bar.aI_Health.get(), rival.get<AI_Health>());
    EXPECT_EQ(w.text->text(), "30/120");
    EXPECT_FLOAT_EQ(w.front->value(), 0.25f);
    EXPECT_FLOAT_EQ(w.fade->value(), 0.25f) << "both ends at once";
    EXPECT_EQ(rt.routines().live_count(), idle) << "nothing trails";
}

TEST(HealthBars, TestKeyJLowersTheBarsAndTheirHealthWhenAsked) {
    Runtime rt;
    game(rt, GameType::Velmora_Quillet);
    Object& rival = fighter(rt, Info_TAG::role::Enemy, 50.0f, 50.0f);
    Object& o = rt.create_object("pvp");
    SliderPair w = sliders(rt, o);
    auto& bar = with_sliders(o.add<PVP_2D_Health_Bar>(), w);
    bar.roletype = Info_TAG::role::Enemy;
    // With this flag the key lowers the bound fighter's health as well as the bar, which is why
    // both are checked.
    bar.apply_debugg_damage_to_2d_health = true;
    bar.init_pvp2d_health_bar();
    rt.step(kFrame);
    InputState::of(rt).feed().tap(Key::J);
    // Two frames pass after a single tap, yet health drops by 10 just once, from 50 to 40.
    rt.run_frames(2, kFrame);
    EXPECT_FLOAT_EQ(bar.currentHealth, 40.0f);
    EXPECT_FLOAT_EQ(rival.get<AI_Health>()->currentHealth, 40.0f);
}
