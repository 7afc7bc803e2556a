#include "game/flow/tutorial_phase_1.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/game_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/wallet/coin_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 32.0;

// The hero-fight scene as the tutorial sees it: the managers it switches, the
// wallet and the experience bar, and the tutorial's own panels, hands, buttons
// and cover. Panels slide on real time, as the scene has them, since the level
// steps stop play.
struct FirstPlay : ::testing::Test {
    Runtime rt;
    Tutorial_Phase_1* t = nullptr;
    GameManager* game = nullptr;
    CoinManager* coins = nullptr;
    Exp_UI_Bar_2D_Space_Slider_Manager* exp = nullptr;
    CharacterInstantiator* heroes = nullptr;
    MonsterSpawner* monsters = nullptr;
    Fight* fight = nullptr;
    Button* stats_show = nullptr;
    Button* monster_show = nullptr;
    RectTransform* tab_bar = nullptr;

    void SetUp() override {
        rt.begin_batch();
        Object& managers = rt.create_object("Managers");
        game = &managers.add<GameManager>();
        coins = &managers.add<CoinManager>();
        exp = &managers.add<Exp_UI_Bar_2D_Space_Slider_Manager>();
        heroes = &managers.add<CharacterInstantiator>();
        heroes->enable_ai_when_instantia = true;
        monsters = &managers.add<MonsterSpawner>();
        monsters->enable_ai_when_spawn = true;
        fight = &managers.add<Fight>();

        Object& root = rt.create_object("Tutorial");
        t = &root.add<Tutorial_Phase_1>();
        t->tutorial_object = &root;
        t->guide_content = &child(root, "Guide");
        t->uiText = &child(*t->guide_content, "Text").add<Text>();
        t->type_audio = &root.add<AudioSource>();
        t->type_audio->set_clip(make_audio_clip("Typing", 0.5f));
        t->continueButton = &child(*t->guide_content, "Continue").add<Button>();
        t->sentences = {"Hello", "你好", "Two", "Three", "Four", "Five", "Six"};
        t->typingSpeed = 0.0625f;
        Object& cover = child(root, "Cover");
        t->conver_canvas_998 = &cover.add<Canvas>();
        cover.set_active(false);
        Object& stats = panel(root, "StatsShow", &stats_show);
        t->show_upgrade_stats_button_object = &stats;
        t->upgrade_stats_show_button_hand = &hidden(root, "StatsShowHand");
        t->upgrade_stats_purchase_atk_button_hand = &hidden(root, "AtkHand");
        t->upgrade_stats_ui = &child(root, "StatsWindow");
        t->upgrade_stats_atk_content_mask_canvas = &child(*t->upgrade_stats_ui, "AtkMask").add<Canvas>();
        t->upgrade_atk_stats_purchase_button = &child(*t->upgrade_stats_ui, "AtkBuy").add<Button>();
        t->show_upgrade_monster_button_object = &panel(root, "MonsterShow", &monster_show);
        t->show_upgrade_monster_button_hand = &hidden(root, "MonsterShowHand");
        t->upgrade_monster_purchase_button_hand = &hidden(root, "MonsterBuyHand");
        t->upgrade_monster_ui = &child(root, "MonsterWindow");
        t->upgrade_monster_content_mask_canvas = &child(*t->upgrade_monster_ui, "MonsterMask").add<Canvas>();
        t->upgrade_monster_purchase_button = &child(*t->upgrade_monster_ui, "MonsterBuy").add<Button>();
        Object& tabs = panel(root, "MainTabBar", nullptr);
        t->main_tab_bar_object = &tabs;
        tab_bar = tabs.get<RectTransform>();
        rt.end_batch();
        rt.step(kFrame);
    }
    Object& child(Object& parent, const char* name) { return rt.create_object(name, &parent); }
    Object& hidden(Object& parent, const char* name) {
        Object& o = child(parent, name);
        o.set_active(false);
        return o;
    }
    Object& panel(Object& parent, const char* name, Button** button) {
        Object& o = child(parent, name);
        o.add<RectTransform>();
        o.add<UISlide_InOut>().ignoreTimeScale = true;
        Button& b = o.add<Button>();
        if (button) *button = &b;
        return o;
    }
    const std::string& text() const { return t->uiText->text(); }
    bool shown(const Ref<Object>& o) const { return o->active_self(); }
    static float y(const Object& o) { return o.get<RectTransform>()->anchored_position().y; }
    // Lets the sentence finish typing, then clicks on.
    void next() {
        rt.run_for(1.0, kFrame);
        t->continueButton->click();
    }
    void level(int32_t level) {
        exp->OnLevelChanged.emit(level);
        rt.run_for(0.5 + kFrame, kFrame);
    }
};

TEST_F(FirstPlay, ACompletedTutorialRemovesItselfAndLetsTheHeroFight) {
    save_store(rt).save("Tutorial_Completed", true);
    heroes->enable_ai_when_instantia = false;
    Ref<Object> tutorial = t->tutorial_object;
    t->init_tutorial();
    rt.step(kFrame);
    EXPECT_FALSE(tutorial);
    EXPECT_TRUE(game->allow_save);
    EXPECT_TRUE(heroes->enable_ai_when_instantia);
    EXPECT_TRUE(monsters->enable_ai_when_spawn) << "untouched";
}

TEST_F(FirstPlay, TheDialogueTypesOnRealTimeAndAClickWhileTypingOnlyFinishesTheSentence) {
    save_store(rt).save("Tutorial_Completed", false);
    rt.set_time_scale(0.0f);
    t->init_tutorial();
    EXPECT_FALSE(heroes->enable_ai_when_instantia);
    EXPECT_FALSE(monsters->enable_ai_when_spawn);
    EXPECT_TRUE(shown(t->upgrade_stats_show_button_hand));
    EXPECT_TRUE(t->isTyping);
    EXPECT_TRUE(t->type_audio->is_playing());
    rt.run_for(0.125, kFrame);
    EXPECT_EQ(text(), "Hel") << "one character at once, then one per 1/16 s of real time";
    t->continueButton->click();
    EXPECT_EQ(text(), "Hello");
    EXPECT_FALSE(t->isTyping);
    EXPECT_FALSE(t->type_audio->is_playing());
    EXPECT_EQ(t->talkCount, 0);
    rt.run_for(1.0, kFrame);
    EXPECT_EQ(text(), "Hello") << "the cut typing does not come back";

    t->continueButton->click();
    EXPECT_EQ(t->talkCount, 1);
    EXPECT_EQ(t->currentSentenceIndex, 1);
    EXPECT_EQ(text(), "你") << "whole characters, never part of one";
    rt.run_for(0.25, kFrame);
    EXPECT_EQ(text(), "你好");
    EXPECT_FALSE(t->isTyping);

    for (int i = 0; i < 3; ++i) next();
    EXPECT_EQ(t->currentSentenceIndex, 4);
    EXPECT_FALSE(fight->is_on_fight);
    next();
    EXPECT_EQ(t->talkCount, 5);
    EXPECT_EQ(t->currentSentenceIndex, 4) << "the fifth click starts the fight instead of a sentence";
    EXPECT_FALSE(shown(t->guide_content));
    EXPECT_TRUE(fight->is_on_fight);
    EXPECT_TRUE(heroes->enable_ai_when_instantia);
    EXPECT_TRUE(monsters->enable_ai_when_spawn);
    EXPECT_FALSE(game->allow_save);
}

TEST_F(FirstPlay, LevelStepsStopPlayPayAndWalkThroughBothUpgradesToTheEnd) {
    t->init_tutorial();
    rt.run_for(1.5, kFrame);
    EXPECT_FLOAT_EQ(y(*t->show_upgrade_stats_button_object.get()), 500.0f) << "slid away at the start";
    EXPECT_FLOAT_EQ(tab_bar->anchored_position().y, 500.0f);
    for (int i = 0; i < 5; ++i) next();
    ASSERT_TRUE(fight->is_on_fight);

    exp->OnLevelChanged.emit(2);
    rt.run_for(0.5 - kFrame, kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f) << "half a second of game time after the level-up";
    EXPECT_EQ(coins->coins, 0);
    rt.run_for(2.0 * kFrame, kFrame);
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f);
    EXPECT_EQ(coins->coins, 10);
    rt.run_for(1.5, kFrame);
    EXPECT_FLOAT_EQ(y(*t->show_upgrade_stats_button_object.get()), 0.0f) << "the stat button slides in";

    stats_show->click();
    EXPECT_FALSE(shown(t->upgrade_stats_show_button_hand));
    EXPECT_TRUE(shown(t->upgrade_stats_purchase_atk_button_hand));
    EXPECT_TRUE(t->conver_canvas_998->object().active_self());
    EXPECT_TRUE(t->upgrade_stats_atk_content_mask_canvas->override_sorting());
    t->upgrade_atk_stats_purchase_button->click();
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_FALSE(shown(t->upgrade_stats_ui));
    EXPECT_FALSE(shown(t->upgrade_stats_purchase_atk_button_hand));
    EXPECT_FALSE(t->conver_canvas_998->object().active_self());
    t->conver_canvas_998->object().set_active(false);
    stats_show->click();
    EXPECT_FALSE(t->conver_canvas_998->object().active_self()) << "each step leaves its button";

    level(3);
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f);
    EXPECT_EQ(coins->coins, 40);
    EXPECT_TRUE(shown(t->show_upgrade_monster_button_hand));
    monster_show->click();
    EXPECT_FALSE(shown(t->show_upgrade_monster_button_hand));
    EXPECT_TRUE(shown(t->upgrade_monster_purchase_button_hand));
    EXPECT_TRUE(t->upgrade_monster_content_mask_canvas->override_sorting());
    t->upgrade_monster_purchase_button->click();
    EXPECT_FALSE(shown(t->upgrade_monster_ui));
    EXPECT_FALSE(shown(t->upgrade_monster_purchase_button_hand));
    EXPECT_TRUE(shown(t->guide_content));
    EXPECT_EQ(t->currentSentenceIndex, 5);
    EXPECT_FLOAT_EQ(rt.time_scale(), 0.0f) << "play stays stopped through the last sentences";

    next();
    EXPECT_EQ(t->currentSentenceIndex, 6);
    EXPECT_FALSE(game->allow_save);
    next();
    EXPECT_FALSE(shown(t->guide_content));
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
    EXPECT_TRUE(game->allow_save);
    EXPECT_TRUE(save_store(rt).load("Tutorial_Completed", false));

    t->OnContinueButtonClick();
    t->OnContinueButtonClick();
    EXPECT_EQ(t->currentSentenceIndex, 7) << "calls after the last sentence run out quietly";
    EXPECT_FALSE(shown(t->guide_content));

    EXPECT_FLOAT_EQ(tab_bar->anchored_position().y, 500.0f);
    level(4);
    rt.run_for(1.5, kFrame);
    EXPECT_FLOAT_EQ(tab_bar->anchored_position().y, 0.0f) << "the tab bar comes in at level 4";
    level(5);
    EXPECT_EQ(coins->coins, 40);
    EXPECT_FLOAT_EQ(rt.time_scale(), 1.0f);
}

}  // namespace
