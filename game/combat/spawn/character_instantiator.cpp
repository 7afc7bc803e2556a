/*
 * Replaces the player's fighter with a new copy of a prefab, marks it as the player and prepares
 * its health. Whether its brain then starts depends on the running game, the current mode and
 * enable_ai_when_instantia. In games other than the two checked here the call does nothing and the
 * present hero stays.
 */
#include "game/combat/spawn/character_instantiator.h"

#include <string>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/ai/game_type_check.h"
#include "game/combat/ai/info_tag.h"
#include "game/combat/spawn/mode_manager.h"

namespace {

// Fetches a component the hero can't do without; the error names both the hero and the missing
// type.
template <class T>
T& required(engine::Object& hero) {
    T* part = hero.get<T>();
    if (!part)
        throw engine::NullReferenceError(hero.name() + " has no " + engine::short_type_name<T>() + ".");
    return *part;
}

}  // namespace

void CharacterInstantiator::InstantiatePlayerCharacter(const engine::Prefab& characterPrefab) {
    const bool quillet = combat_ai::game_is(GameType::Velmora_Quillet);
    if (!quillet && !combat_ai::game_is(GameType::Harvoc_Fight)) return;

    engine::Runtime& rt = runtime();
    // Checked before the old hero is destroyed, so a missing point leaves that hero in place.
    if (!playerPoint) throw engine::NullReferenceError("CharacterInstantiator has no playerPoint.");
    if (engine::Object* previous = playerObject.get()) rt.destroy(*previous);
    engine::Object& hero = rt.instantiate(characterPrefab, playerPoint->transform().position(),
                                          playerPoint->transform().rotation());
    // Stored before the component checks: if one of them throws, the next call still finds this
    // hero and destroys it.
    playerObject = &hero;

    Info_TAG& tag = required<Info_TAG>(hero);
    // These values overwrite whatever role and faction the prefab carries.
    tag.roletype = Info_TAG::role::Player;
    tag.factionID = 0;
    required<AI_Health>(hero).init();

    Custom_Combo_AI_Type_1* melee = hero.get<Custom_Combo_AI_Type_1>();
    if (quillet) {
        engine::log::info(hero.name());
        engine::log::info("dcscdschdsiocjnds" +
                          (melee
                               ? hero.name() + " (" + engine::short_type_name<Custom_Combo_AI_Type_1>() + ")"
                               : std::string()));
        // This game's path looks at the melee brain alone and returns before the mode is
        // consulted.
        if (melee && enable_ai_when_instantia) {
            engine::log::info("enable");
            melee->on_off = true;
        }
        return;
    }

    // A challenge is started by its own fight; until then the hero stands still.
    if (Mode_Manager::Instance().currentMode == Mode_Manager::Mode::Challenge) return;
    if (!enable_ai_when_instantia) return;
    // Both brain types are optional here; a hero with neither is still placed.
    if (melee) melee->on_off = true;
    if (auto* brawler = hero.get<Custom_Slender_AI_IO_Type_1>()) brawler->on_off = true;
}
