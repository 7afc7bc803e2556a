#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/ui/main_tab_bar_manager.h"
#include "game/progression/ui/tab_bar_ui_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 50.0;

// Counts captured lines that begin with the prefix; rfind with position 0 can match only at the
// start, so the same words later in a line do not count. The total covers the whole life of the
// capture, which is why a test that clicks three times expects 3 at the end and not 1.
std::size_t hero_refreshes(const LogCapture& log) {
    std::size_t n = 0;
    for (const std::string& line : log.texts())
        if (line.rfind("Selected Index: ", 0) == 0) ++n;
    return n;
}

const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
const Color kDark{0.2f, 0.2f, 0.2f, 1.0f};
const Color kGold{1.0f, 0.8f, 0.0f, 1.0f};
const Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Two tabs (focus 2 and 3, unfocus 1 and 1.5, each starting at width 1) and a third without
// a layout element; the hero panel managers when asked.
struct Tabs : ::testing::Test {
    Runtime rt;
    TabBarUIManager* bar = nullptr;
    std::vector<LayoutElement*> widths;
    std::vector<Image*> images;
    std::vector<Object*> contents;

    void build(bool hero_panel = true) {
        // The batch stays open until the three records are in tabBars, so the bar component is
        // added first but its list is complete when the batch ends.
        rt.begin_batch();
        if (hero_panel) {
            rt.create_object("Heroes").add<HeroSelectionManager>();
            rt.create_object("HeroUpgrade").add<Hero_Upgrade_Skill_Manager>();
        }
        bar = &rt.create_object("TabRow").add<TabBarUIManager>();
        // The values are picked so that a width shows which record it came from: 1.5 can come only
        // from tab 1's unfocus value, 3 only from its focus value.
        const float focus[] = {2.0f, 3.0f, 4.0f};
        const float unfocus[] = {1.0f, 1.5f, 1.0f};
        const Color unfocused[] = {kGrey, kDark, kGrey};
        for (int i = 0; i < 3; ++i) {
            Object& tab = rt.create_object("Tab" + std::to_string(i));
            TabBar record;
            record.tabButton = tab.add<Button>();
            images.push_back(&tab.add<Image>());
            if (i < 2) {
                widths.push_back(&tab.add<LayoutElement>());
                widths.back()->set_flexible_width(1.0f);
            }
            // Assigned from the tab object and not from the component, so the same line serves tab
            // 2, which was given no LayoutElement.
            record.layoutElement = tab;
            Object& content = rt.create_object("Content" + std::to_string(i));
            contents.push_back(&content);
            record.tab_bar_content = content;
            record.focusValue = focus[i];
            record.unfocusValue = unfocus[i];
            record.focusedColor = i == 1 ? kRed : kGold;
            record.unfocusedColor = unfocused[i];
            bar->tabBars.push_back(record);
        }
        rt.end_batch();
        rt.step(kFrame);
    }
};

// Tab 1 has focus 3 and unfocus 1.5, so a click on it takes its own width from 1 to 3 and tab 0's
// from 1 to 1.5. Tab 0's own unfocus value is 1, where it already stands, so a mix-up of the two
// would show. The 0.2 s are ten frames, enough for the change to finish.
TEST_F(Tabs, SelectingWidensItNarrowsTheOthersToItsUnfocusWidthAndRefreshesTheHeroPanel) {
    build();
    LogCapture log;
    bar->tabBars[1].tabButton->click();
    rt.run_for(0.2, kFrame);
    EXPECT_FLOAT_EQ(widths[1]->flexible_width(), 3.0f);
    EXPECT_FLOAT_EQ(widths[0]->flexible_width(), 1.5f) << "the selected tab's unfocus value, not its own";
    EXPECT_EQ(images[1]->color(), kRed);
    EXPECT_EQ(images[0]->color(), kGrey) << "each other tab keeps its own unfocused colour";
    EXPECT_EQ(images[2]->color(), Color(1.0f)) << "no layout element: no colour either";
    EXPECT_FALSE(contents[0]->active_self());
    EXPECT_TRUE(contents[1]->active_self());
    EXPECT_FALSE(contents[2]->active_self())
        << "content follows the selection with or without a layout element";
    EXPECT_EQ(hero_refreshes(log), 1u);

    // Halfway through the next change a new selection takes over from where the widths stand.
    bar->tabBars[2].tabButton->click();
    // One frame of tab 2's selection starts both widths toward its unfocus value of 1. The click
    // on tab 0 then has to replace that change: its width heads for 2 from somewhere between 1 and
    // 1.5, and tab 1's goes on to tab 0's unfocus value of 1.
    rt.step(kFrame);
    bar->tabBars[0].tabButton->click();
    rt.run_for(0.1, kFrame);
    const float mid = widths[0]->flexible_width();
    EXPECT_GT(mid, 1.0f);
    EXPECT_LT(mid, 2.0f);
    rt.run_for(1.0, kFrame);
    EXPECT_FLOAT_EQ(widths[0]->flexible_width(), 2.0f);
    EXPECT_FLOAT_EQ(widths[1]->flexible_width(), 1.0f);
    EXPECT_TRUE(contents[0]->active_self());
    // Three clicks, three refreshes: the selection that was cut short after one frame counts as
    // well.
    EXPECT_EQ(hero_refreshes(log), 3u);
}

// Content and error are checked straight after the click, with no frame in between, so both must
// happen inside the click itself. The width change needs frames and must still run to 3 after the
// error was reported.
TEST_F(Tabs, WithoutTheHeroPanelTheTabsChangeAndThenTheMissingManagerIsReported) {
    build(false);
    LogCapture log;
    bar->tabBars[1].tabButton->click();
    EXPECT_TRUE(contents[1]->active_self());
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "The singleton reference to a Hero_Upgrade_Skill_Manager does not found!"));
    rt.run_for(0.3, kFrame);
    EXPECT_FLOAT_EQ(widths[1]->flexible_width(), 3.0f);
}

// Four pairs: Hero_Manager with a close button and a panel (level 1), Action2 with a panel
// (level 3), Boost with a close button and a panel (level 3), an unknown action (level 4).
struct MainBar : ::testing::Test {
    Runtime rt;
    Exp_UI_Bar_2D_Space_Slider_Manager* exp = nullptr;
    Main_Tab_Bar_Manager* bar = nullptr;
    std::vector<Object*> panels;

    void build(int32_t level, bool hero_panel = true) {
        rt.begin_batch();
        if (hero_panel) {
            rt.create_object("Heroes").add<HeroSelectionManager>();
            rt.create_object("HeroUpgrade").add<Hero_Upgrade_Skill_Manager>();
        }
        exp = &rt.create_object("ExpBar").add<Exp_UI_Bar_2D_Space_Slider_Manager>();
        bar = &rt.create_object("MainBar").add<Main_Tab_Bar_Manager>();
        bar->expManager = exp;
        const char* actions[] = {"Hero_Manager", "Action2", "Boost", "Dance"};
        const int32_t unlocks[] = {1, 3, 3, 4};
        const bool closes[] = {true, false, true, false};
        for (int i = 0; i < 4; ++i) {
            // Each pair gets all three buttons and a panel. Whether the close button takes part is
            // decided by use_close_Button, not by an empty reference.
            ButtonPair pair;
            pair.action_name = actions[i];
            pair.mainButton = rt.create_object(std::string(actions[i]) + "Main").add<Button>();
            pair.lockButton = rt.create_object(std::string(actions[i]) + "Lock").add<Button>();
            pair.closeMainButton = rt.create_object(std::string(actions[i]) + "Close").add<Button>();
            Object& panel = rt.create_object(std::string(actions[i]) + "Panel");
            // Hidden from the start, so a panel found active later was opened by a click.
            panel.set_active(false);
            panels.push_back(&panel);
            pair.open_object = panel;
            pair.use_close_Button = closes[i];
            pair.unlockLevel = unlocks[i];
            bar->buttonPair.push_back(pair);
        }
        rt.end_batch();
        // Set before the first frame, so the level is in place when the bar runs its first step.
        exp->level = level;
        rt.step(kFrame);
    }
    bool shown(const Ref<Button>& button) const { return button->object().active_self(); }
    ButtonPair& pair(int i) { return bar->buttonPair[static_cast<std::size_t>(i)]; }
};

// A level equal to the unlock level is enough: at 3, the pairs with 1, 3 and 3 are open and the
// one with 4 is locked.
TEST_F(MainBar, StartsUnlockedUpToTheCurrentLevelAndFollowsLevelReports) {
    build(3);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const bool open = i < 3;
        EXPECT_EQ(shown(pair(i).mainButton), open);
        EXPECT_EQ(shown(pair(i).lockButton), !open);
        // The close button's state is checked just for pairs that use it; for the others the test
        // leaves it open.
        if (pair(i).use_close_Button) {
            EXPECT_FALSE(shown(pair(i).closeMainButton));
        }
    }
    // Switched off by hand although the pair is already unlocked. The next report has to switch it
    // on again, so a report must treat all open pairs and not just newly unlocked ones.
    pair(1).mainButton->set_interactable(false);
    exp->OnLevelChanged.emit(4);
    EXPECT_TRUE(shown(pair(3).mainButton));
    EXPECT_FALSE(shown(pair(3).lockButton));
    EXPECT_TRUE(pair(1).mainButton->interactable());
    // Reports work downward too: 2 is below pair 1's unlock level of 3, so its lock button
    // returns.
    exp->OnLevelChanged.emit(2);
    EXPECT_FALSE(shown(pair(1).mainButton)) << "below the unlock level";
    EXPECT_TRUE(shown(pair(1).lockButton));
}

TEST_F(MainBar, OnlyTheHeroActionOpensItsPanelAndCloseButtonsSwapBack) {
    // Level 4 unlocks all four pairs, so no click here is held back by a lock.
    build(4);
    LogCapture log;
    pair(1).mainButton->click();
    pair(2).mainButton->click();
    pair(3).mainButton->click();
    EXPECT_FALSE(panels[1]->active_self());
    EXPECT_FALSE(panels[2]->active_self());
    EXPECT_TRUE(log.contains("Executing Action2"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Unknown action: Dance"));
    EXPECT_TRUE(log.contains("Action Name: Boost"));
    EXPECT_TRUE(shown(pair(2).closeMainButton)) << "Boost swaps to its close button without a panel";
    EXPECT_FALSE(shown(pair(2).mainButton));
    EXPECT_TRUE(shown(pair(1).mainButton)) << "no close button in use: nothing swaps";

    // Emptied so that the refresh count and the text below belong to the hero click alone.
    log.clear();
    pair(0).mainButton->click();
    EXPECT_TRUE(panels[0]->active_self());
    EXPECT_EQ(hero_refreshes(log), 1u);
    EXPECT_TRUE(log.contains("Hero_Manager"));
    EXPECT_TRUE(shown(pair(0).closeMainButton));
    EXPECT_FALSE(shown(pair(0).mainButton));

    // A level report brings the main button back while the panel stays open.
    exp->OnLevelChanged.emit(5);
    EXPECT_TRUE(shown(pair(0).mainButton));
    EXPECT_FALSE(shown(pair(0).closeMainButton));
    EXPECT_TRUE(panels[0]->active_self());

    // The panel is still open from before the report. Clicking the main button again must leave
    // the pair in a state from which its close button hides the panel and swaps the buttons back.
    pair(0).mainButton->click();
    pair(0).closeMainButton->click();
    EXPECT_FALSE(panels[0]->active_self());
    EXPECT_TRUE(shown(pair(0).mainButton));
    EXPECT_FALSE(shown(pair(0).closeMainButton));
}

// The main button is still shown afterwards, so the swap must not happen when the manager cannot
// be found. The tab row differs here: it switches its content even though the same error is
// reported.
TEST_F(MainBar, TheHeroActionWithoutTheUpgradePanelReportsItAndOpensNothing) {
    build(4, false);
    LogCapture log;
    pair(0).mainButton->click();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "The singleton reference to a Hero_Upgrade_Skill_Manager does not found!"));
    EXPECT_FALSE(panels[0]->active_self());
    EXPECT_TRUE(shown(pair(0).mainButton));
}

}  // namespace
