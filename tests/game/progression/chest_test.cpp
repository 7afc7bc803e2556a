#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ads/ad_service_host.h"
#include "engine/ads/simulated_ad_service.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ui/ui_slide_in_out_screen_center.h"
#include "game/core/util/on_complete_event.h"
#include "game/flow/game_manager.h"
#include "game/progression/equipment/equipment_manager.h"
#include "game/progression/equipment/equipment_ui_manager.h"
#include "game/progression/equipment/raw_image_object_manager.h"
#include "game/progression/rewards/chest_manager.h"
#include "game/progression/rewards/chest_shake.h"
#include "game/progression/rewards/mystery_chest_and_target_distance_check.h"
#include "game/progression/skills/customizable_selection_with_save_load.h"
#include "game/progression/skills/skill_point_manager.h"
#include "game/progression/stats/stats_manager.h"
#include "game/services/ads/pellix_mysterychest_reward.h"

using namespace engine;

namespace {

// Simulated time moves in steps of this length, so run_for(0.6, kFrame) is about 36 frames.
constexpr double kFrame = 1.0 / 60.0;
// One test expects this text and another expects its absence, so both must compare against the
// same string.
constexpr const char* kSkillWarning = "Not enough skill points.";

// A shooter level with a mystery chest 10 units from the player: the chest's panel (window
// slider below the screen, canvas group), blurred background, watch-ad button, the chest display
// that shakes and whose shake end is wired to the opening, its enlarged display, the equip
// canvas, the chest's own selection holding one "Revolver", the equipment window with that
// item's detail panel and the previews, skill points and the mystery-chest placement.
struct Chest : ::testing::Test {
    // The runtime has to stay declared before ads, since members are initialised in declaration
    // order and the ad service is installed into it.
    Runtime rt;
    SimulatedAdService& ads =
        install_ad_service(rt, std::make_unique<SimulatedAdService>(SimulatedAdOptions::scripted()));
    GameManager* game = nullptr;
    SkillPointManager* points = nullptr;
    Chest_Manager* chests = nullptr;
    Customizable_Selection_With_Save_Load* selection = nullptr;
    Object* player = nullptr;
    Object* level_chest = nullptr;
    Object* panel = nullptr;
    Object* chest_display = nullptr;
    Object* scale_up = nullptr;
    Object* equip_canvas = nullptr;
    Object* chest_preview = nullptr;
    Object* revolver_preview = nullptr;
    Object* revolver_panel = nullptr;
    CanvasGroup* blur = nullptr;
    Button* watch_ad = nullptr;
    // Handle of the link from the end of the shake to the opening, made in build().
    Connection opening;

    // Wires everything between begin_batch() and end_batch(), then runs one frame, lets the ad
    // service finish its pending work and runs another frame. Passing false leaves out the player
    // and keeps the rest of the scene the same.
    void build(bool with_player = true) {
        rt.begin_batch();
        game = &rt.create_object("GameManager").add<GameManager>();
        game->gameType = GameType::Prendak_3D_Shooting_Gun;
        points = &rt.create_object("Points").add<SkillPointManager>();
        rt.create_object("Stats").add<Stats_Manager>();
        rt.create_object("Equipment").add<Equipment_Manager>();
        auto& previews = rt.create_object("Previews").add<Raw_Image_Object_Manager>();
        chest_preview = &rt.create_object("ChestPreview");
        revolver_preview = &rt.create_object("RevolverPreview");
        // Both previews start hidden, so an active one later proves that the chest code switched
        // it on.
        chest_preview->set_active(false);
        revolver_preview->set_active(false);
        previews.Raw_Image_Objects = {{"Myster_Chest", chest_preview}, {"Revolver", revolver_preview}};
        auto& window = rt.create_object("Window").add<Equipment_UI_Manager>();
        revolver_panel = &rt.create_object("RevolverPanel");
        revolver_panel->set_active(false);
        window.equipmentList.push_back({"Revolver", revolver_panel, {}});
        rt.create_object("ChestAd").add<Pellix_MysteryChest_Reward>();

        Object& manager = rt.create_object("Chests");
        chests = &manager.add<Chest_Manager>();
        selection = &manager.add<Customizable_Selection_With_Save_Load>();
        selection->save_key_prefix = "chest_";
        // With one level and one item the draw has nothing else to pick, so the tests can name the
        // prize. A single opening uses up the stock, which is how the empty chest is reached
        // later.
        selection->rarityLevels = {{"Rare", 100.0f, false, {{"Revolver", 0, 1}}}};
        chests->myster_chest_selection = selection;

        panel = &rt.create_object("ChestPanel");
        // The window starts 900 units below its target, so finding it at zero later proves that
        // the slide ran.
        ensure_rect(*panel).set_anchored_position({0.0f, -900.0f});
        panel->add<UISlide_InOut_Screen_Center>();
        panel->add<CanvasGroup>();
        chests->mystery_chest_panel = panel;
        watch_ad = &rt.create_object("WatchAd", panel).add<Button>();
        chests->mystery_chest_watch_ad_button = watch_ad;
        blur = &rt.create_object("Blur").add<CanvasGroup>();
        blur->set_alpha(0.0f);
        blur->set_interactable(false);
        chests->blur_bg_canvasgroup = blur;

        chest_display = &rt.create_object("ChestDisplay", panel);
        // A place away from the origin, so a shake that ended at zero instead of at its starting
        // point would be noticed.
        chest_display->transform().set_local_position({5.0f, 6.0f, 0.0f});
        auto& shake = chest_display->add<ChestShake>();
        auto& relay = chest_display->add<OnCompleteEvent>();
        shake.onCompleteEvent = &relay;
        // The scene wires the end of the shake to the opening.
        opening = relay.onComplete.connect([this] { chests->on_open_mystery_chest(); });
        chests->myster_chest_object = chest_display;
        scale_up = &rt.create_object("ChestBig", panel);
        scale_up->transform().set_local_position({1.0f, 2.0f, 0.0f});
        chests->mystery_chest_scale_up_object = scale_up;
        equip_canvas = &rt.create_object("EquipCanvas");
        // The offset tells the two ways of reparenting apart: keeping the world position would
        // change the local position of the enlarged chest, while keeping the local position leaves
        // it at (1, 2, 0).
        equip_canvas->transform().set_position({100.0f, 100.0f, 0.0f});
        chests->chest_equip_canvas = equip_canvas;

        if (with_player) {
            player = &rt.create_object("Player");
            // The distance check finds its target by this tag, as its warning for a missing target
            // shows.
            player->set_tag("Player");
        }
        level_chest = &rt.create_object("LevelChest");
        level_chest->transform().set_position({10.0f, 0.0f, 0.0f});
        level_chest->add<Mystery_Chest_And_Target_Distance_Check>();
        rt.end_batch();
        rt.step(kFrame);
        ads.run_until_idle();
        rt.step(kFrame);
    }
    // Puts the player on the x axis and runs one frame so that the distance check sees the move.
    // The chest stands at x = 10, so walk_to(6) leaves them 4 apart. Without a player it just runs
    // the frame.
    void walk_to(float x) {
        if (player) player->transform().set_position({x, 0.0f, 0.0f});
        rt.step(kFrame);
    }
    // What is left of the chest's single prize, read from the selection itself and not from the
    // save.
    int stock() const { return selection->GetItemStatusByName("Revolver").stock; }
};

}  // namespace

TEST_F(Chest, ComingWithinReachOpensThePanelOnceWithTheBlurAndThePreview) {
    build();
    LogCapture log;
    walk_to(4.99f);  // 5.01 away
    EXPECT_FALSE(log.contains("Target is within reach!"));
    // Exactly 5 units away, so the limit itself counts as within reach.
    walk_to(5.0f);
    EXPECT_TRUE(log.contains("Target is within reach!"));
    EXPECT_TRUE(chest_preview->active_self());
    EXPECT_FLOAT_EQ(blur->alpha(), 1.0f);
    EXPECT_TRUE(blur->interactable());
    rt.run_for(0.6, kFrame);
    EXPECT_EQ(panel->get<RectTransform>()->anchored_position(), Vec2(0.0f)) << "slid to the screen centre";

    // Goes 30 units away and comes back to 1 unit. A check that re-armed on leaving would log a
    // second time here.
    walk_to(-20.0f);
    walk_to(9.0f);
    EXPECT_EQ(log.count("Target is within reach!"), 1u);
}

TEST_F(Chest, WithoutAPlayerTheCheckWarnsAndThePanelNeverOpens) {
    // The capture starts before build(), because the warning is already logged while the scene
    // starts up.
    LogCapture log;
    build(false);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Target object with tag Player not found."));
    rt.run_frames(5);
    EXPECT_FLOAT_EQ(blur->alpha(), 0.0f);
}

TEST_F(Chest, AWatchedAdShakesTheChestOpenAndThePrizeTakesTheSkillPoint) {
    build();
    // Exactly one point, so the prize can pay for itself and the balance must end at 0 with no
    // warning.
    points->AddSkillPoints(1);
    walk_to(6.0f);
    // The script for the next rewarded show has to be in place before the click that starts it.
    // The reward comes before the close, as when an ad is watched to its end.
    ads.script_shows(AdFormat::Rewarded,
                     {{AdStep::opened(), AdStep::reward_earned("chest", 1, 10), AdStep::closed(10)}});
    LogCapture log;
    ASSERT_TRUE(watch_ad->click());
    ads.run_until_idle();
    rt.step(kFrame);
    EXPECT_FALSE(watch_ad->interactable());
    EXPECT_FALSE(panel->active_self()) << "the panel goes before the shake ends";
    EXPECT_FALSE(log.contains("Shake complete!"));
    EXPECT_EQ(scale_up->parent(), equip_canvas);
    EXPECT_EQ(scale_up->transform().local_position(), Vec3(1.0f, 2.0f, 0.0f)) << "its local place is kept";

    // Long enough for the shake to finish, which triggers the opening through the relay. The
    // panel's fade starts with that opening, so it is still under way when this span ends.
    rt.run_for(0.3, kFrame);
    EXPECT_TRUE(log.contains("Shake complete!"));
    EXPECT_EQ(chest_display->transform().local_position(), Vec3(5.0f, 6.0f, 0.0f))
        << "the shake ends in place";
    EXPECT_FLOAT_EQ(blur->alpha(), 0.0f);
    EXPECT_FALSE(scale_up->active_self());
    EXPECT_TRUE(revolver_preview->active_self());
    EXPECT_TRUE(revolver_panel->active_self());
    EXPECT_EQ(stock(), 0);
    EXPECT_EQ(points->skillPoints, 0);
    EXPECT_FALSE(log.contains(LogLevel::Warning, kSkillWarning));
    // The default of -1 separates a saved 0 from a key that was never written.
    EXPECT_EQ(save_store(rt).load("Revolver_stock", int32_t{-1}), 0);
    EXPECT_GT(panel->get<CanvasGroup>()->alpha(), 0.0f);
    rt.run_for(0.25, kFrame);
    EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha(), 0.0f) << "faded out over 0.2 s";
}

TEST_F(Chest, WithoutASkillPointThePrizeIsStillGrantedAndAnEmptyChestGivesNothing) {
    build();
    LogCapture log;
    // Opens the chest directly, without ad or shake, while the player has no skill points.
    chests->on_open_mystery_chest();
    EXPECT_TRUE(log.contains(LogLevel::Warning, kSkillWarning));
    EXPECT_EQ(stock(), 0);
    EXPECT_TRUE(revolver_panel->active_self());

    // Hidden by hand so that the next opening would have to show it again; it stays hidden because
    // the stock is already 0.
    revolver_panel->set_active(false);
    chests->on_open_mystery_chest();
    EXPECT_TRUE(log.contains("Refreshed item: null - No item available or depleted."));
    EXPECT_FALSE(revolver_panel->active_self());

    // A manager without a selection must report that there is nothing to give instead of following
    // the null pointer.
    chests->myster_chest_selection = nullptr;
    chests->on_open_mystery_chest();
    EXPECT_TRUE(log.contains("No items found."));
}

TEST_F(Chest, ARewardOutsideTheShooterDoesNothingAndADestroyedManagerHearsNoMore) {
    build();
    game->gameType = GameType::Velmora_Dustrel;
    // Emits the reward without an ad, so the game type is the one thing that can hold the chest
    // back.
    Pellix_MysteryChest_Reward::OnRewarded().emit();
    rt.run_for(0.3, kFrame);
    EXPECT_TRUE(watch_ad->interactable());
    EXPECT_TRUE(panel->active_self());

    game->gameType = GameType::Prendak_3D_Shooting_Gun;
    rt.destroy(chests->object());
    rt.step(kFrame);
    // The signal is reached without any instance, so a listener left behind by the destroyed
    // manager would still be called on the next reward.
    EXPECT_EQ(Pellix_MysteryChest_Reward::OnRewarded().size(), 0u);
}

TEST(ChestWidgets, AListedChestOpensToTheShowingPointAndCloseBringsItBack) {
    Runtime rt;
    rt.begin_batch();
    auto& manager = rt.create_object("Chests").add<Chest_Manager>();
    Object& root = rt.create_object("Root");
    Object& first = rt.create_object("ChestRoot", &root);
    // This sibling comes after the chest root, which therefore starts at index 0 and has to move
    // to 1 to be in front.
    rt.create_object("Other", &root);
    Object& big = rt.create_object("Big", &first);
    RectTransform& rect = ensure_rect(big);
    rect.set_anchored_position({10.0f, 20.0f});
    Object& point = rt.create_object("ShowingPoint");
    ensure_rect(point);
    point.transform().set_position({300.0f, 200.0f, 0.0f});
    manager.chest_showing_point = point.get<RectTransform>();
    Chest_Manager::Chest chest;
    chest.chest_ui_root = &first;
    chest.chest_scale_up_object = &big;
    manager.chests.push_back(chest);
    rt.end_batch();
    rt.step(kFrame);
    // The list holds its own copy of the chest, so the checks read manager.chests[0] and not the
    // local variable. The start position was recorded during start-up and is what close_() returns
    // to.
    ASSERT_EQ(manager.chests[0].originalPosition, Vec2(10.0f, 20.0f));

    manager.play_open_chest_animation(manager.chests[0]);
    EXPECT_EQ(first.sibling_index(), 1u) << "brought to the front";
    rt.run_for(0.6, kFrame);
    EXPECT_EQ(big.transform().position(), Vec3(300.0f, 200.0f, 0.0f));
    EXPECT_EQ(big.transform().local_scale(), Vec3(2.0f));

    manager.close_();
    rt.run_for(0.6, kFrame);
    EXPECT_EQ(rect.anchored_position(), Vec2(10.0f, 20.0f));
    EXPECT_EQ(big.transform().local_scale(), Vec3(1.0f));
}
