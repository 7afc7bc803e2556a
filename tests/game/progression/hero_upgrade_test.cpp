#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "tests/fixtures/hero_scene.h"
#include "tests/fixtures/temp_save_dir.h"

using namespace engine;
using hero_scene::HeroScene;
using hero_scene::kFrame;

namespace {

bool shown(const Button* b) { return b->object().active_self(); }

// Which of a panel's three upgrade buttons are up: paid, free, locked.
std::string buttons(const hero_scene::Panel& p) {
    // "paid " and "free " keep their trailing space, so a panel with just the free button up reads
    // "free " and the expected strings must include it.
    return std::string(shown(p.paid) ? "paid " : "") + (shown(p.free) ? "free " : "") +
           (shown(p.locked) ? "locked" : "");
}

// Two frames run after the tap so that the manager has handled the key before the caller checks
// the result.
void press(Runtime& rt, Key key) {
    InputState::of(rt).feed().tap(key);
    rt.run_frames(2, kFrame);
}

}  // namespace

// Starting the scene does not yet tell the manager which hero is browsed, so even the Knight, who
// is unlocked, shows the locked button.
TEST(HeroUpgrade, UntilTheCarouselIsAskedEveryPanelOffersOnlyItsLockedButton) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    for (const auto& p : s.panels) EXPECT_EQ(buttons(p), "locked");
}

TEST(HeroUpgrade, AFreePointRaisesTheBrowsedHeroAndItsSkillUnlocksAtItsLevel) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    // The point is added before the carousel is asked, so the first display already offers the
    // free button in place of the paid one.
    s.upgrades->IncreaseFreeUpgradePoints();
    LogCapture log;
    s.upgrades->update_SelectedHeroData();
    EXPECT_TRUE(log.contains("Selected Index: 0, Character Name: Knight, Is Unlocked: True"));
    EXPECT_TRUE(log.contains("Hero Upgrade Content for Knight: Level 1"));
    const auto& knight = s.panels[0];
    EXPECT_TRUE(knight.root->active_self());
    EXPECT_FALSE(s.panels[1].root->active_self());
    EXPECT_EQ(knight.level->text(), "Level: 1");
    EXPECT_EQ(buttons(knight), "free ");
    EXPECT_TRUE(knight.lock->active_self());
    EXPECT_TRUE(knight.lock_detail->active_self());
    EXPECT_TRUE(knight.unlock_text->object().active_self());
    // Slash asks for level 3 and the Knight is at 1, so the lock, its detail and the level text
    // are all up.
    EXPECT_EQ(knight.unlock_text->text(), "LV.3");

    log.clear();
    // One click spends the single point: the level goes from 1 to 2, the points from 1 to 0, and
    // with none left the paid button takes the place of the free one.
    knight.free->click();
    EXPECT_EQ(s.upgrades->heroUpgradeContents[0].heroLevel, 2);
    EXPECT_EQ(s.upgrades->all_herofree_upgrade_point, 0);
    EXPECT_EQ(buttons(knight), "paid ");
    EXPECT_EQ(knight.level->text(), "Level: 2");
    EXPECT_EQ(s.audio->one_shot_count(), 1);
    // The whole log is compared, so order and number of lines matter: the new level is saved
    // before the click is reported and before the remaining points are saved.
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Saved Knight level 2", "Upgraded Knight to level 2",
                                                     "Hero Knight - free upgrade button clicked.",
                                                     "Saved free upgrade points: 0"}));
    EXPECT_EQ(save_store(rt).load("Knight_level", 0), 2);
    EXPECT_EQ(save_store(rt).load("free_upgrade_point", -1), 0);
    EXPECT_TRUE(knight.lock->active_self()) << "level 2 is still short of 3";

    // Adding a point while the panel is open brings the free button back without asking the
    // carousel again. The click then takes the Knight from 2 to 3, which meets Slash's level and
    // clears the lock.
    s.upgrades->IncreaseFreeUpgradePoints();
    knight.free->click();
    EXPECT_FALSE(knight.lock->active_self());
    EXPECT_FALSE(knight.lock_detail->active_self());
    EXPECT_FALSE(knight.unlock_text->object().active_self());
    EXPECT_TRUE(s.upgrades->GetHeroSkillStatus("Slash")->is_unlock);
    // An unknown skill gives a null pointer, so callers have to check the result before using it.
    EXPECT_EQ(s.upgrades->GetHeroSkillStatus("Nothing"), nullptr);
}

TEST(HeroUpgrade, TheOtherButtonsOnlyLogAndTheSkillButtonOpensItsDetail) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.upgrades->update_SelectedHeroData();
    const auto& knight = s.panels[0];
    LogCapture log;
    // The paid button changes no state: the level stays at 1 and no level key is written, as the
    // last two checks show.
    knight.paid->click();
    knight.skill_button->click();
    knight.detail_upgrade->click();
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"Hero Knight - upgrade button clicked.", "detail",
                                                     "Skill Slash - upgrade button clicked."}));
    EXPECT_TRUE(knight.detail->active_self());
    EXPECT_EQ(s.upgrades->heroUpgradeContents[0].heroLevel, 1);
    EXPECT_FALSE(save_store(rt).has("Knight_level"));
}

// A free point is available throughout, so the refusals come from the lock on the hero and not
// from a lack of points.
TEST(HeroUpgrade, ALockedHeroIsRefusedAndAHeroWithoutPanelHidesThemAll) {
    Runtime rt;
    HeroScene s(rt);
    s.start();
    s.upgrades->IncreaseFreeUpgradePoints();
    s.next->click();  // Archer, locked
    const auto& archer = s.panels[1];
    EXPECT_TRUE(archer.root->active_self());
    EXPECT_FALSE(s.panels[0].root->active_self());
    // The panel hides the number for a locked hero, although the stored level is 1 as for the
    // others.
    EXPECT_EQ(archer.level->text(), "Locked");
    EXPECT_EQ(buttons(archer), "locked");

    LogCapture log;
    archer.locked->click();
    EXPECT_TRUE(log.contains("Hero Archer - locked button clicked."));
    // The key takes the same browsed hero as the panel and is refused with a message, leaving the
    // level as it was.
    press(rt, Key::H);
    EXPECT_TRUE(log.contains("upgrade:Archer"));
    EXPECT_TRUE(
        log.contains("Cannot upgrade hero Archer because it is not unlocked. Please unlock the hero first."));
    EXPECT_EQ(s.upgrades->heroUpgradeContents[1].heroLevel, 1);

    s.next->click();  // Mage: no panel
    for (const auto& p : s.panels) EXPECT_FALSE(p.root->active_self());
}

TEST(HeroUpgrade, TestKeysRaiseTheSkillAddPointsAndReportTheSkill) {
    Runtime rt;
    HeroScene s(rt);
    s.upgrades->debugg_upgrade_skill_name = "Slash";
    s.upgrades->debugg_skill_name = "Slash";
    s.start();
    LogCapture log;
    // The skill is named but no hero has been browsed, so the key has nothing to act on and the
    // level stays 0. After the carousel is asked, the same key raises it to 1.
    press(rt, Key::U);
    EXPECT_EQ(s.upgrades->GetHeroSkillStatus("Slash")->current_skill_level, 0) << "no hero browsed yet";
    s.upgrades->update_SelectedHeroData();
    press(rt, Key::U);
    EXPECT_EQ(s.upgrades->GetHeroSkillStatus("Slash")->current_skill_level, 1);
    EXPECT_TRUE(log.contains("Upgraded Slash to level 1"));
    EXPECT_EQ(save_store(rt).load("Slash_level", 0), 1);
    press(rt, Key::F);
    EXPECT_EQ(s.upgrades->all_herofree_upgrade_point, 1);
    EXPECT_EQ(buttons(s.panels[0]), "free ");
    press(rt, Key::S);
    // Raising a skill's level does not unlock it: Slash is at level 1 but the Knight is still
    // short of level 3.
    EXPECT_TRUE(log.contains("Skill Name: Slash, Is Unlocked: False"));
    // The name is read when the key is pressed, so changing it after start takes effect at once.
    s.upgrades->debugg_skill_name = "Kick";
    press(rt, Key::S);
    EXPECT_TRUE(log.contains("Skill not found."));
}

TEST(HeroUpgrade, LevelsAndPointsSurviveARestartSkillLevelsDoNot) {
    fixtures::TempSaveDir dir;
    RuntimeSettings settings;
    settings.save_dir = dir.path();
    {
        Runtime rt(settings);
        HeroScene s(rt);
        s.start();
        s.upgrades->update_SelectedHeroData();
        s.upgrades->IncreaseFreeUpgradePoints();
        s.upgrades->IncreaseFreeUpgradePoints();
        // Of the two points one is spent here, which leaves 1 to be loaded and the Knight at level
        // 2. Slash is raised to 1 as well, but the next run begins with it at 0.
        s.panels[0].free->click();
        s.upgrades->UpgradeSkillLevel("Slash");
    }
    Runtime rt(settings);
    HeroScene s(rt);
    // Opened before start, because the points are loaded and reported while the scene starts.
    LogCapture log;
    s.start();
    EXPECT_TRUE(log.contains("Loaded free upgrade points: 1"));
    EXPECT_EQ(s.upgrades->heroUpgradeContents[0].heroLevel, 2);
    EXPECT_EQ(s.upgrades->heroUpgradeContents[1].heroLevel, 1);
    EXPECT_EQ(s.upgrades->GetHeroSkillStatus("Slash")->current_skill_level, 0);
}

// With saving off the values still change in memory, as the level of 2 shows, but no key is
// written for points, hero or skill, and the message about saved points is left out too.
TEST(HeroUpgrade, WithoutTheSaveSwitchNothingIsWritten) {
    Runtime rt;
    HeroScene s(rt, false);
    s.start();
    s.upgrades->update_SelectedHeroData();
    LogCapture log;
    s.upgrades->IncreaseFreeUpgradePoints();
    s.panels[0].free->click();
    s.upgrades->UpgradeSkillLevel("Slash");
    EXPECT_EQ(s.upgrades->heroUpgradeContents[0].heroLevel, 2);
    for (const char* key : {"free_upgrade_point", "Knight_level", "Slash_level"})
        EXPECT_FALSE(save_store(rt).has(key)) << key;
    EXPECT_FALSE(log.contains("Saved free upgrade points: 1"));
}

TEST(HeroUpgrade, ASkillWithoutItsButtonLeavesTheOtherButtonsBound) {
    Runtime rt;
    HeroScene s(rt);
    // Removed before start, since the buttons are bound there. The missing one is reported as a
    // warning and the binding goes on with the rest.
    s.upgrades->heroUpgradeContents[0].hero_skills[0].skill_button = nullptr;
    LogCapture log;
    s.start();
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Skill Slash has no skill button."));
    s.upgrades->update_SelectedHeroData();
    s.panels[0].paid->click();
    EXPECT_TRUE(log.contains("Hero Knight - upgrade button clicked."));
    // The lock display does not depend on the skill button, so it still works for a skill that has
    // none.
    EXPECT_TRUE(s.panels[0].lock->active_self()) << "the skill is still shown locked";
}
