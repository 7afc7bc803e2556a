#include "scenes/quillet/farm_tutorial.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/ui/cut_out_ui_mask.h"
#include "game/core/ui/hand_pointer_movement.h"
#include "game/core/ui/open_close_ui_glidework.h"
#include "game/core/ui/ui_scale_effect.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/tutorial_phase_1.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"
#include "game/progression/ui/main_tab_bar_manager.h"
#include "game/progression/ui/tab_bar_ui_manager.h"

using namespace engine;

namespace scenes::quillet {

namespace {

Object& child(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent);
}

Object& hidden(Runtime& rt, const std::string& name, Object& parent) {
    Object& o = child(rt, name, parent);
    o.set_active(false);
    return o;
}

Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return child(rt, name, parent).add<Button>();
}

// A panel that slides off and back; the level steps stop play, so it slides on real time.
Object& sliding(Runtime& rt, const std::string& name, Object* parent) {
    Object& o = rt.create_object(name, parent);
    o.add<RectTransform>();
    auto& slide = o.add<UISlide_InOut>();
    slide.ignoreTimeScale = true;
    slide.direction = UISlide_InOut::SlideDirection::Bottom;
    return o;
}

// A pointing hand, hidden until its step.
Object& hand(Runtime& rt, const std::string& name, Object& parent) {
    Object& o = hidden(rt, name, parent);
    o.add<RectTransform>();
    o.add<Image>();
    o.add<HandPointerMovement>();
    return o;
}

// The window of one step: the purchase button inside a canvas that is drawn over the cover.
Canvas& step_window(Runtime& rt, const std::string& name, Object& parent, Button*& purchase) {
    Object& window = child(rt, name, parent);
    Object& mask = child(rt, name + "_Mask", window);
    auto& canvas = mask.add<Canvas>();
    purchase = &button(rt, "Purchase", mask);
    return canvas;
}

}  // namespace

Main_Tab_Bar_Manager& main_tab_bar(Runtime& rt, Exp_UI_Bar_2D_Space_Slider_Manager& exp) {
    Object& bar_object = sliding(rt, "Main_Tab_Bar", nullptr);
    auto& bar = bar_object.add<Main_Tab_Bar_Manager>();
    bar.expManager = &exp;

    Object& heroes_window = hidden(rt, "Hero_Window", bar_object);
    auto& tabs = heroes_window.add<TabBarUIManager>();
    for (const char* hero : {"Knight", "Viking", "Samurai"}) {
        Object& tab_object = child(rt, std::string(hero) + "_Tab", heroes_window);
        tab_object.add<LayoutElement>().set_flexible_width(1.0f);
        TabBar tab;
        tab.tabButton = &tab_object.add<Button>();
        tab.layoutElement = &tab_object;
        tab.tab_bar_content = &hidden(rt, std::string(hero) + "_Tab_Content", heroes_window);
        tab.focusedColor = Color{1.0f, 0.85f, 0.3f, 1.0f};
        tab.unfocusedColor = Color{0.6f, 0.6f, 0.6f, 1.0f};
        tabs.tabBars.push_back(tab);
    }

    ButtonPair heroes;
    heroes.action_name = "Hero_Manager";
    heroes.mainButton = &button(rt, "Heroes_Button", bar_object);
    heroes.closeMainButton = &button(rt, "Heroes_Close", bar_object);
    heroes.lockButton = &button(rt, "Heroes_Locked", bar_object);
    heroes.open_object = &heroes_window;
    heroes.use_close_Button = true;
    heroes.unlockLevel = 1;
    bar.buttonPair.push_back(heroes);

    // The farm window pops open and shut through its own pair of buttons.
    Object& farm_window = hidden(rt, "Farm_Window", bar_object);
    auto& farm_rect = farm_window.add<RectTransform>();
    ButtonPair farm;
    farm.action_name = "Action2";
    farm.mainButton = &button(rt, "Farm_Button", bar_object);
    farm.lockButton = &button(rt, "Farm_Locked", bar_object);
    farm.open_object = &farm_window;
    farm.unlockLevel = 3;
    bar.buttonPair.push_back(farm);
    auto& pop = bar_object.add<Open_Close_Ui_Glidework>();
    pop.openUIControls.push_back({farm.mainButton, &farm_rect});
    pop.closeUIControls.push_back({&button(rt, "Farm_Close", farm_window), &farm_rect});
    return bar;
}

Tutorial_Phase_1& tutorial(Runtime& rt, Object& main_tab_bar_object) {
    Object& root = rt.create_object("Tutorial");
    auto& t = root.add<Tutorial_Phase_1>();
    t.tutorial_object = &root;
    t.main_tab_bar_object = &main_tab_bar_object;
    t.main_tap_bar = &main_tab_bar_object;

    Object& guide = child(rt, "Guide", root);
    t.guide_content = &guide;
    auto& pop = guide.add<UIScaleEffect>();
    pop.uiElement = &guide.add<RectTransform>();
    pop.duration = 0.4f;
    pop.audioSource = &guide.add<AudioSource>();
    pop.ui_audio_clip = make_audio_clip("dialogue_pop", 0.2f);
    t.uiText = &child(rt, "Dialogue", guide).add<Text>();
    t.continueButton = &button(rt, "Continue", guide);
    t.type_audio = &root.add<AudioSource>();
    t.type_audio->set_clip(make_audio_clip("Typing", 0.5f));
    t.sentences = {"Welcome to the farm!",
                   "Monsters grow here, and heroes fight them for coins.",
                   "Each fallen monster gives you experience.",
                   "Levels open new upgrades for your heroes and your farm.",
                   "Let the fight begin!",
                   "Well done: your farm grows stronger monsters now.",
                   "The main bar opens soon. Good luck!"};

    // The cover darkens everything but the step's window, through a hole over its button.
    Object& cover = hidden(rt, "Cover", root);
    t.conver_canvas_998 = &cover.add<Canvas>();
    child(rt, "Cut_Out", cover).add<CutOutUIMask>();

    Button* atk = nullptr;
    t.show_upgrade_stats_button_object = &sliding(rt, "Show_Upgrade_Stats", &root);
    t.show_upgrade_stats_button_object->add<Button>();
    t.upgrade_stats_show_button_hand = &hand(rt, "Stats_Show_Hand", root);
    t.upgrade_stats_purchase_atk_button_hand = &hand(rt, "Stats_Atk_Hand", root);
    t.upgrade_stats_atk_content_mask_canvas = &step_window(rt, "Upgrade_Stats", root, atk);
    t.upgrade_stats_ui = t.upgrade_stats_atk_content_mask_canvas->object().parent();
    t.upgrade_atk_stats_purchase_button = atk;
    atk->add_listener([] {
        auto& upgrades = Hero_Upgrade_Skill_Manager::Instance();
        upgrades.UpgradeHeroLevel(upgrades.current_operation_hero_name);
    });

    Button* monster = nullptr;
    t.show_upgrade_monster_button_object = &sliding(rt, "Show_Upgrade_Monster", &root);
    t.show_upgrade_monster_button_object->add<Button>();
    t.show_upgrade_monster_button_hand = &hand(rt, "Monster_Show_Hand", root);
    t.upgrade_monster_purchase_button_hand = &hand(rt, "Monster_Buy_Hand", root);
    t.upgrade_monster_content_mask_canvas = &step_window(rt, "Upgrade_Monster", root, monster);
    t.upgrade_monster_ui = t.upgrade_monster_content_mask_canvas->object().parent();
    t.upgrade_monster_purchase_button = monster;
    monster->add_listener([] {
        for (auto& item : Upgrade_And_Envolution_Manager::Instance().upgradeItems)
            if (item.isAvailable && !item.isReadyForEvolution && item.upgradeButton) {
                item.upgradeButton->click();
                return;
            }
    });
    return t;
}

}  // namespace scenes::quillet
