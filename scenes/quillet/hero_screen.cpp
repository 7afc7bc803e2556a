#include "scenes/quillet/hero_screen.h"

#include <utility>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/combat/spawn/character_instantiator.h"
#include "game/progression/heroes/hero_selection_manager.h"
#include "game/progression/heroes/hero_upgrade_skill_manager.h"
#include "game/services/ads/pellix_unlock_character_reward.h"

using namespace engine;

namespace scenes::quillet {

namespace {

Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}

}  // namespace

CharacterInstantiator& hero_placer(Runtime& rt, const std::string& name) {
    Object& root = rt.create_object(name);
    auto& placer = root.add<CharacterInstantiator>();
    placer.playerPoint = &rt.create_object("PlayerPoint", &root);
    return placer;
}

HeroSelectionManager& hero_carousel(Runtime& rt, Object& screen, Pellix_Unlock_Character_Reward* unlock_ad) {
    auto& carousel = screen.add<HeroSelectionManager>();
    carousel.unlock_character_reward = unlock_ad;
    carousel.previousButton = &button(rt, "Previous", screen);
    carousel.nextButton = &button(rt, "Next", screen);
    carousel.selectButton = &button(rt, "Select", screen);
    carousel.coin_purchaseButton = &button(rt, "Purchase", screen);
    carousel.watch_ad_unlock_button = &button(rt, "WatchAd", screen);
    carousel.watch_ad_des_text = &text(rt, "AdText", screen);
    carousel.watch_ad_button_des_text = &text(rt, "AdButtonText", carousel.watch_ad_unlock_button->object());
    for (auto [slot, slot_name] :
         {std::pair{&carousel.leftSlotObject, "Left"}, std::pair{&carousel.middleSlotObject, "Middle"},
          std::pair{&carousel.rightSlotObject, "Right"}}) {
        Object& o = rt.create_object(slot_name, &screen);
        o.add<Image>();
        *slot = &o;
    }
    carousel.purchaseCoin_price_Text = &text(rt, "Price", screen);
    carousel.selectionMark = &rt.create_object("SelectionMark", &screen);
    carousel.characterNameText = &text(rt, "Name", screen);
    return carousel;
}

Hero_Upgrade_Skill_Manager& hero_upgrades(Runtime& rt, Object& holder) {
    (void)rt;
    auto& upgrades = holder.add<Hero_Upgrade_Skill_Manager>();
    upgrades.audioSource = &holder.add<AudioSource>();
    upgrades.hero_level_up_clip = make_audio_clip("hero_level_up", 0.6f);
    return upgrades;
}

Object& hero_upgrade_panel(Runtime& rt, Hero_Upgrade_Skill_Manager& upgrades, const std::string& hero,
                           const std::string& skill, int32_t skill_level) {
    Object& root = rt.create_object(hero + "_Panel", &upgrades.object());
    Hero_Upgrade_Skill_Manager::HeroUpgradeContent c;
    c.heroUpgradeContent = &root;
    c.heroName = hero;
    c.heroLevel_text = {&text(rt, "Level", root)};
    c.upgrade_hero_button = &button(rt, "Upgrade", root);
    c.upgrade_hero_free_button = &button(rt, "FreeUpgrade", root);
    c.upgrade_hero_locked_button = &button(rt, "LockedUpgrade", root);
    if (!skill.empty()) {
        Hero_Upgrade_Skill_Manager::Hero_Skill s;
        s.hero_skill_name = skill;
        s.skill_unlockLevel = skill_level;
        s.Skill_Lock = &rt.create_object("Lock", &root);
        s.unlockLevel_text = &text(rt, "UnlockLevel", root);
        s.Skill_Lock_details = {&rt.create_object("LockDetail", &root)};
        s.skill_button = &button(rt, skill, root);
        Object& detail = rt.create_object(skill + "_Detail", &root);
        detail.set_active(false);
        s.upgrade_detail_content = &detail;
        s.skill_detail_upgrade_button = &button(rt, "Upgrade", detail);
        c.hero_skills.push_back(s);
    }
    upgrades.heroUpgradeContents.push_back(c);
    return root;
}

}  // namespace scenes::quillet
