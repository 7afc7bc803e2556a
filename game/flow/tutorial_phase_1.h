#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"

namespace engine {
class AudioSource;
class Button;
class Canvas;
class Object;
class Text;
}  // namespace engine

// The guided first play of the hero-fight scene: a typed dialogue up to the
// first fight, then a stat upgrade at experience level 2 and a farm-monster
// upgrade at level 3, each pointed at by hands with play stopped and a coin
// gift, and the main tab bar at level 4. Its end records the completion and
// turns saving on; a launch after that removes the tutorial at once.
class Tutorial_Phase_1 : public Singleton<Tutorial_Phase_1> {
public:
    static constexpr const char* tutorialKey = "Tutorial_Completed";

    // Game seconds between a level change and its step.
    float tutorial_delay = 0.5f;
    engine::Ref<engine::Object> tutorial_object;
    engine::Ref<engine::Object> guide_content;
    // Carries a UISlide_InOut.
    engine::Ref<engine::Object> main_tab_bar_object;
    engine::Ref<engine::AudioSource> type_audio;
    engine::Ref<engine::Text> uiText;
    // The dialogue; seven entries are shown.
    std::vector<std::string> sentences;
    // Real seconds per character.
    float typingSpeed = 0.05f;
    engine::Ref<engine::Button> continueButton;
    int32_t currentSentenceIndex = 0;
    engine::RoutineHandle typingCoroutine;
    bool isTyping = false;
    // Continue clicks that did not just finish a sentence.
    int32_t talkCount = 0;
    engine::Ref<engine::Canvas> conver_canvas_998;
    engine::Ref<engine::Button> upgrade_atk_stats_purchase_button;
    // Carries a UISlide_InOut and a button.
    engine::Ref<engine::Object> show_upgrade_stats_button_object;
    engine::Ref<engine::Object> upgrade_stats_show_button_hand;
    engine::Ref<engine::Object> upgrade_stats_purchase_atk_button_hand;
    engine::Ref<engine::Canvas> upgrade_stats_atk_content_mask_canvas;
    engine::Ref<engine::Object> upgrade_stats_ui;
    engine::Ref<engine::Button> upgrade_monster_purchase_button;
    // Carries a UISlide_InOut and a button.
    engine::Ref<engine::Object> show_upgrade_monster_button_object;
    engine::Ref<engine::Object> upgrade_monster_purchase_button_hand;
    engine::Ref<engine::Object> show_upgrade_monster_button_hand;
    engine::Ref<engine::Canvas> upgrade_monster_content_mask_canvas;
    engine::Ref<engine::Object> upgrade_monster_ui;
    engine::Ref<engine::Object> main_tap_bar;

    void init_tutorial();
    void OnContinueButtonClick();
    void HandleLevelChanged(int32_t newLevel);
    void handle_level_change_delay(int32_t level);
    void on_click_show_on_upgrade_stats_button();
    void on_sucess_upgrade_atk();
    void on_click_show_on_upgrade_monster_button();
    void on_sucess_upgrade_monster();
    // Whether the completion was saved as true.
    bool LoadTutorialState();
    void SaveTutorialState(bool completed);
    engine::Routine TypeText(std::string fullText);
    void complete_the_typing();
    void start_next_sentences();

private:
    engine::Routine level_step_later(int32_t level);
    void type_current_sentence();

    // The sentence being typed, shown whole when the typing is cut short.
    std::string typed_sentence_;
    engine::Connection stats_show_listener_;
    engine::Connection atk_purchase_listener_;
    engine::Connection monster_show_listener_;
    engine::Connection monster_purchase_listener_;
};
