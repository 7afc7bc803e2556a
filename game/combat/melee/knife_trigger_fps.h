#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "engine/physics/physics_layers.h"

namespace engine {
class AudioSource;
class Collider;
class Object;
}  // namespace engine

// The first-person knife's trigger. It is live only inside the attack clip's hit window, and
// within one swing it hurts each labelled enemy once, however many of its limbs it touches:
// damage through the fighter health, a knock-back, a hit sound and a blood splash on the limb.
class Knife_Trigger_FPS : public engine::Script {
public:
    // Character roots hit during the current swing.
    std::vector<engine::Ref<engine::Object>> damagedEnemies;
    int32_t damage = 30;
    // May be empty.
    engine::Prefab bloodVFXPrefab;
    engine::LayerMask enemyLayer = 0;
    engine::Ref<engine::Collider> weaponCollider;
    bool pause_when_contact = false;
    engine::Ref<engine::AudioSource> audioSource;
    engine::AudioClipHandle knife_hit_clip;

    void awake() override;
    void start() override;
    void on_trigger_enter(engine::Collider& other) override;

    // Animation events of the attack clip: open and close the hit window.
    void EnableTrigger();
    void DisableTrigger();
    // Once per swing, from the scene.
    void Reset_damagedignore_list();
    void PauseGameForDebugging() {}

private:
    bool already_hit(const engine::Object& root) const;
    void play_hit_sound();
};
