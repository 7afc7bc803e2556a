/*
 * Throws chain prefabs on a timer, aimed at the current opponent of whichever brain is assigned.
 * start() launches the routine, and keys can stop it, restart it or throw a random burst. The
 * opponent is looked up anew for each timed chain, so a change of target takes effect at the next
 * throw. Aim is set once at spawning; nothing here turns a chain afterwards.
 */
#include "game/combat/projectiles/iron_chain.h"

#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "game/combat/ai/custom_combo_ai_type_1.h"
#include "game/combat/ai/custom_slender_ai_io_type_1.h"
#include "game/combat/spawn/center_point.h"
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

void Iron_Chain::start() { StartSpawningChains(); }

void Iron_Chain::update() {
    const engine::InputState& input = engine::InputState::of(runtime());
    if (input.pressed(engine::Key::A) || input.pressed(engine::Key::C))
        SpawnChainsInRandomDirections(number_of_chain_to_spawn);
    if (input.pressed(engine::Key::S)) StartSpawningChains();
    if (input.pressed(engine::Key::T)) StopSpawningChains();
}

void Iron_Chain::StartSpawningChains() {
    // Keeps a single loop alive; a second one would double the rate of throws.
    if (spawnChainCoroutine.running()) return;
    spawnChainCoroutine = start_routine(spawn_chains());
}

void Iron_Chain::StopSpawningChains() {
    spawnChainCoroutine.stop();
    spawnChainCoroutine.reset();
}

// Throws before it waits, so the first chain comes at once and the next after spawn_interval. The
// loop has no end of its own and runs until its handle is stopped.
engine::Routine Iron_Chain::spawn_chains() {
    while (true) {
        spawn_chain_to_aim_on_target();
        co_await engine::wait_seconds(spawn_interval);
    }
}

void Iron_Chain::play_sound() {
    if (SimultaneousSounds_Pool_Manager::HasReference())
        SimultaneousSounds_Pool_Manager::Instance().generate_sound(chain_sound_tag);
}

// The combo brain comes first; the slender brain is asked only when the first is absent or has no
// target. Null means no one to aim at.
engine::Object* Iron_Chain::opponent() const {
    if (custom_Combo_AI_IO_Type_1 && custom_Combo_AI_IO_Type_1->target_Opponent)
        return custom_Combo_AI_IO_Type_1->target_Opponent.get();
    if (custom_Slender_AI_IO_Type_1 && custom_Slender_AI_IO_Type_1->closestOpponent)
        return custom_Slender_AI_IO_Type_1->closestOpponent.get();
    return nullptr;
}

void Iron_Chain::spawn_chain_to_aim_on_target() {
    if (!chainPrefab) return;
    const engine::Vec3 at =
        chain_spawn_point ? chain_spawn_point->transform().position() : transform().position();
    engine::Object& chain = runtime().instantiate(chainPrefab, at, engine::maths::kIdentity);
    play_sound();
    engine::Object* target = opponent();
    engine::Random& random = runtime().random();
    if (!target) {
        // With no opponent the chain points anywhere, and targetPoint keeps its previous value.
        chain.transform().set_rotation(random.rotation());
        return;
    }
    // An opponent without a marked centre is aimed at where it stands.
    center_point* centre = target->get_in_children<center_point>();
    targetPoint = centre ? &centre->object() : target;
    // The scatter runs along the world x and y axes, not across the line of aim. At the defaults
    // each offset lies within 0.5 of the centre.
    const engine::Vec3 scatter{random.range(-horizontalOffsetRange, horizontalOffsetRange),
                               random.range(-verticalOffsetRange, verticalOffsetRange), 0.0f};
    const engine::Vec3 aim = targetPoint->transform().position() + scatter;
    chain.transform().set_rotation(engine::maths::look_rotation(aim - chain.transform().position()));
}

// These chains start at this object's own position, even when chain_spawn_point is set. A count of
// zero or less throws none.
void Iron_Chain::SpawnChainsInRandomDirections(int32_t count) {
    if (!chainPrefab) return;
    for (int32_t i = 0; i < count; ++i) {
        runtime().instantiate(chainPrefab, transform().position(), runtime().random().rotation());
        play_sound();
    }
}
