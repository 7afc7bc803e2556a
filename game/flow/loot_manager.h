#pragma once

#include <cstdint>
#include <string>

#include "engine/core/maths.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "game/combat/ai/creep_loot.h"

namespace engine {
class AudioSource;
}
class AI_Health_Creep;
class Exp_UI_Bar_2D_Space_Manager;
class Exp_UI_Bar_2D_Space_Slider_Manager;

// What a shooter creep pays when it dies: coins into the wallet and the level's tally, shown
// as floating numbers over the creep, and an optional drop.
class Loot_Manager : public CreepLoot {
public:
    float explosionForce = 200.0f;
    float explosionRadius = 2.0f;
    engine::Vec3 dropPositionOffset{0.0f, 1.0f, 0.0f};
    engine::Prefab drop_prefab;
    engine::Ref<engine::AudioSource> audioSource_coin;
    int32_t my_price_when_die = 3;
    engine::AudioClipHandle coin_clip;
    // Damage-number style names of the floating texts.
    std::string coin_text_Prefab;
    float coin_text_scale = 0.3f;
    engine::Ref<AI_Health_Creep> aI_Health_Creeps;
    int32_t my_exp_when_die = 2;
    std::string exp_text_Prefab;
    float exp_text_scale = 0.3f;
    // Cached and not paid into: the shooter's experience goes to the slider bar.
    engine::Ref<Exp_UI_Bar_2D_Space_Manager> exp_UI_Bar_2D_Space_Manager;
    engine::Ref<Exp_UI_Bar_2D_Space_Slider_Manager> exp_UI_Bar_2D_Space_Slider_Manager;

    // Caches the bars and the creep health; references already set are kept, so a pooled creep
    // keeps what it found in its first life.
    void init_loot() override;
    // The shooter only.
    void on_loot() override;
    void play_coin_audio();

private:
    void show_text(const std::string& style, const std::string& text, float scale);
};
