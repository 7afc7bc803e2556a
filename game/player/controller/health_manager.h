#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/media/audio_clip.h"
#include "game/core/sibling_ports.h"

namespace engine {
class Object;
}
class PlayerController;

namespace Brask::Player {

// The first-person player's health, a singleton on the player object: whole numbers that may go
// below 0. Its death shows the death screen, freezes input and look, sinks the camera and reports
// the failed level. There is no revive for it.
class HealthManager : public SingletonThrough<HealthManager, PlayerHealthPort> {
public:
    // Set only by init_health.
    engine::Ref<PlayerController> player;
    engine::Random rand;
    engine::Ref<engine::Object> hands;
    bool isDead = false;
    int32_t health = 100;
    int32_t maximumHealth = 200;

    // Tuning the scenes carry; no step reads it.
    int32_t lowHealth = 15;
    int32_t maxRegenerateHealth = 100;
    bool lowHealthSettings = false;
    float lowWalkSpeed = 0.0f;
    float lowRunSpeed = 0.0f;
    float normalWalk = 0.0f;
    float normalRun = 0.0f;
    bool regeneration = false;
    float minHelathForRegen = 10.0f;
    float regenerationSpeed = 0.0f;
    float timeWaitAfterDamage = 0.0f;
    float painWait = 2.0f;
    float painStopTime = 0.0f;
    float maxPainAmount = 0.0f;
    std::vector<engine::AudioClipHandle> DamageSounds;
    float Volume = 1.0f;
    // As the scenes store it: channels on the 0..255 scale.
    engine::Color HealthColor{255.0f, 255.0f, 255.0f, 1.0f};
    engine::Color AddHealthColor{0.0f, 0.8f, 0.0f, 1.0f};
    engine::Color LowHealthColor{0.9f, 0.0f, 0.0f, 1.0f};
    bool isMaximum = false;

    // The test keys D (instant death) and T (10 damage) share keys with strafing and with the
    // server-time test key, so they act only while this is on.
    bool enable_test_keys = false;

    void update() override;

    void takeDamage(int32_t damage) override;
    void InstantDeath();
    void Die();
    // health / maximumHealth; 0 for a maximum of 0, negative below 0 health.
    float GetHealthPercentage() const;
    bool IsAlive() const { return health > 0; }
    void init_health();
};

}  // namespace Brask::Player
