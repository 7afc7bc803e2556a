#include "scenes/quillet/farm_parts.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/info_tag.h"
#include "game/core/pool/pool_object_info.h"
#include "game/progression/heroes/upgrade_and_envolution_manager.h"

using namespace engine;

namespace scenes::quillet {

void farm_monster_base(Object& root, const std::string& pool_tag) {
    root.add<Pool_Object_Info>().pool_object_pool_tag = pool_tag;
    auto& tag = root.add<Info_TAG>();
    tag.factionID = 1;
    tag.roletype = Info_TAG::role::Enemy;
    root.add<Custom_Combo_AI_Type_1>();
}

Upgrade_And_Envolution_Manager& farm_panel(Runtime& rt, Object& holder, std::span<const FarmKind> kinds) {
    auto& manager = holder.add<Upgrade_And_Envolution_Manager>();
    manager.audio = &holder.add<AudioSource>();
    manager.insufficient_clip = make_audio_clip("insufficient", 0.2f);
    manager.purchase_clip = make_audio_clip("purchase", 0.3f);
    manager.upgrade_notification = &rt.create_object("Upgrade_Notification", &holder);
    for (const FarmKind& k : kinds) {
        const std::string id = k.id;
        Object& entry = rt.create_object(id + "_Entry", &holder);
        Upgrade_And_Envolution_Manager::UpgradeItem item;
        item.upgradeItemID = id;
        item.object_pooler_tag = k.tag;
        item.object_pooler_tag_when_envolution = k.next_tag;
        item.evolutionindex = k.index;
        item.evolutionLevel = k.evolve_at;
        item.upgradePrice = k.price;
        item.evolution_price = k.evolution_price;
        item.uiRepresentation = &entry;
        item.priceText = &rt.create_object("Price", &entry).add<Text>();
        item.total_monster_text = &rt.create_object("Count", &entry).add<Text>();
        item.upgradeButton = &rt.create_object("Upgrade", &entry).add<Button>();
        item.redDot = &rt.create_object("RedDot", &entry);
        Object& evolution = rt.create_object(id + "_Evolution", &holder);
        item.evolutionUiRepresentation = &evolution;
        item.evolutionButton = &rt.create_object("Evolve", &evolution).add<Button>();
        item.evolution_priceText = &rt.create_object("Price", &evolution).add<Text>();
        item.evolutionRedDot = &rt.create_object("RedDot", &evolution);
        manager.upgradeItems.push_back(item);
    }
    return manager;
}

}  // namespace scenes::quillet
