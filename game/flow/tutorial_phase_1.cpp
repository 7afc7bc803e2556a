#include "game/flow/tutorial_phase_1.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "engine/store/store_service.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/combat/spawn/fight.h"
#include "game/combat/spawn/monster_spawner.h"
#include "game/core/ui/ui_slide_in_out.h"
#include "game/flow/game_manager.h"
#include "game/progression/bars/exp_ui_bar_2d_space_slider_manager.h"
#include "game/progression/wallet/coin_manager.h"

namespace {

void show(const engine::Ref<engine::Object>& object, bool shown) {
    if (object) object->set_active(shown);
}

void show(const engine::Ref<engine::Canvas>& canvas, bool shown) {
    if (canvas) canvas->object().set_active(shown);
}

UISlide_InOut* slide_of(const engine::Ref<engine::Object>& object) {
    return object ? object->get<UISlide_InOut>() : nullptr;
}

engine::Button* button_of(const engine::Ref<engine::Object>& object) {
    return object ? object->get<engine::Button>() : nullptr;
}

void slide_away(const engine::Ref<engine::Object>& object) {
    if (UISlide_InOut* slide = slide_of(object)) slide->SlideTo();
}

void slide_back(const engine::Ref<engine::Object>& object) {
    if (UISlide_InOut* slide = slide_of(object)) slide->SlideBack();
}

// Bytes of the UTF-8 sequence that starts with this byte; 1 for a stray byte.
std::size_t sequence_length(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

}  // namespace

bool Tutorial_Phase_1::LoadTutorialState() {
    engine::SaveStore& store = engine::save_store(runtime());
    return store.has(tutorialKey) && store.load(tutorialKey, false);
}

void Tutorial_Phase_1::SaveTutorialState(bool completed) {
    engine::save_store(runtime()).save(tutorialKey, completed);
}

void Tutorial_Phase_1::init_tutorial() {
    if (LoadTutorialState()) {
        if (tutorial_object) runtime().destroy(*tutorial_object);
        GameManager::Instance().allow_save = true;
        CharacterInstantiator::Instance().enable_ai_when_instantia = true;
        return;
    }
    show(upgrade_stats_show_button_hand, true);
    show(upgrade_stats_purchase_atk_button_hand, true);
    Exp_UI_Bar_2D_Space_Slider_Manager::Instance().OnLevelChanged.add(
        *this, [this](int32_t level) { HandleLevelChanged(level); });
    slide_away(show_upgrade_monster_button_object);
    slide_away(show_upgrade_stats_button_object);
    slide_away(main_tab_bar_object);
    CharacterInstantiator::Instance().enable_ai_when_instantia = false;
    MonsterSpawner::Instance().enable_ai_when_spawn = false;
    if (continueButton) continueButton->add_listener(*this, [this] { OnContinueButtonClick(); });
    type_current_sentence();
}

void Tutorial_Phase_1::type_current_sentence() {
    if (currentSentenceIndex < 0 || static_cast<std::size_t>(currentSentenceIndex) >= sentences.size())
        return;
    typingCoroutine = start_routine(TypeText(sentences[static_cast<std::size_t>(currentSentenceIndex)]));
}

engine::Routine Tutorial_Phase_1::TypeText(std::string fullText) {
    typed_sentence_ = fullText;
    if (type_audio) type_audio->play();
    isTyping = true;
    if (uiText) uiText->set_text({});
    std::string shown;
    for (std::size_t i = 0; i < fullText.size();) {
        const std::size_t length =
            std::min(sequence_length(static_cast<unsigned char>(fullText[i])), fullText.size() - i);
        shown.append(fullText, i, length);
        i += length;
        if (uiText) uiText->set_text(shown);
        // A character beyond the basic plane counts as two, as it always has in the
        // typing pace.
        co_await engine::wait_real_seconds(length == 4 ? 2.0 * typingSpeed : typingSpeed);
    }
    if (type_audio) type_audio->stop();
    isTyping = false;
}

void Tutorial_Phase_1::complete_the_typing() {
    typingCoroutine.stop();
    if (uiText) uiText->set_text(typed_sentence_);
    isTyping = false;
}

void Tutorial_Phase_1::start_next_sentences() {
    currentSentenceIndex = engine::maths::saturating_add(currentSentenceIndex, 1);
    if (uiText) uiText->set_text({});
    type_current_sentence();
}

void Tutorial_Phase_1::OnContinueButtonClick() {
    if (type_audio) type_audio->stop();
    if (isTyping) {
        complete_the_typing();
        return;
    }
    if (currentSentenceIndex < 0 || static_cast<std::size_t>(currentSentenceIndex) >= sentences.size())
        return;
    const int32_t count = talkCount;
    talkCount = engine::maths::saturating_add(talkCount, 1);
    if (count == 6) {
        show(guide_content, false);
        runtime().set_time_scale(1.0f);
        GameManager::Instance().allow_save = true;
        SaveTutorialState(true);
        return;
    }
    if (count == 4) {
        CharacterInstantiator::Instance().enable_ai_when_instantia = true;
        show(guide_content, false);
        Fight::Instance().onfight();
        MonsterSpawner::Instance().enable_ai_when_spawn = true;
        return;
    }
    start_next_sentences();
}

void Tutorial_Phase_1::HandleLevelChanged(int32_t newLevel) { start_routine(level_step_later(newLevel)); }

engine::Routine Tutorial_Phase_1::level_step_later(int32_t level) {
    co_await engine::wait_seconds(tutorial_delay);
    handle_level_change_delay(level);
}

void Tutorial_Phase_1::handle_level_change_delay(int32_t level) {
    switch (level) {
        case 2:
            runtime().set_time_scale(0.0f);
            slide_back(show_upgrade_stats_button_object);
            if (engine::Button* button = button_of(show_upgrade_stats_button_object))
                stats_show_listener_ =
                    button->connect(*this, [this] { on_click_show_on_upgrade_stats_button(); });
            CoinManager::Instance().AddCoins(10);
            show(show_upgrade_stats_button_object, true);
            break;
        case 3:
            runtime().set_time_scale(0.0f);
            slide_back(show_upgrade_monster_button_object);
            if (engine::Button* button = button_of(show_upgrade_monster_button_object))
                monster_show_listener_ =
                    button->connect(*this, [this] { on_click_show_on_upgrade_monster_button(); });
            CoinManager::Instance().AddCoins(30);
            show(show_upgrade_monster_button_hand, true);
            break;
        case 4:
            slide_back(main_tab_bar_object);
            break;
        default:
            break;
    }
}

void Tutorial_Phase_1::on_click_show_on_upgrade_stats_button() {
    stats_show_listener_.disconnect();
    show(upgrade_stats_show_button_hand, false);
    show(upgrade_stats_purchase_atk_button_hand, true);
    show(conver_canvas_998, true);
    if (upgrade_stats_atk_content_mask_canvas)
        upgrade_stats_atk_content_mask_canvas->set_override_sorting(true);
    if (upgrade_atk_stats_purchase_button)
        atk_purchase_listener_ =
            upgrade_atk_stats_purchase_button->connect(*this, [this] { on_sucess_upgrade_atk(); });
}

void Tutorial_Phase_1::on_sucess_upgrade_atk() {
    atk_purchase_listener_.disconnect();
    runtime().set_time_scale(1.0f);
    show(upgrade_stats_ui, false);
    show(upgrade_stats_show_button_hand, false);
    show(upgrade_stats_purchase_atk_button_hand, false);
    show(conver_canvas_998, false);
}

void Tutorial_Phase_1::on_click_show_on_upgrade_monster_button() {
    monster_show_listener_.disconnect();
    show(show_upgrade_monster_button_hand, false);
    show(upgrade_monster_purchase_button_hand, true);
    show(conver_canvas_998, true);
    if (upgrade_monster_content_mask_canvas) upgrade_monster_content_mask_canvas->set_override_sorting(true);
    if (upgrade_monster_purchase_button)
        monster_purchase_listener_ =
            upgrade_monster_purchase_button->connect(*this, [this] { on_sucess_upgrade_monster(); });
}

void Tutorial_Phase_1::on_sucess_upgrade_monster() {
    monster_purchase_listener_.disconnect();
    show(upgrade_monster_ui, false);
    show(upgrade_monster_purchase_button_hand, false);
    show(show_upgrade_monster_button_hand, false);
    show(conver_canvas_998, false);
    show(guide_content, true);
    start_next_sentences();
}
