#include "game/combat/melee/knife_trigger_fps.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "game/combat/ai/ai_health.h"
#include "game/combat/ai/knockback_effect.h"
#include "game/combat/spawn/contact_point_detector.h"
#include "game/combat/spawn/label.h"
#include "game/core/audio/audio_manager.h"

namespace {
// Only characters in this suit take the knife.
constexpr const char* kKnifeLabel = "Injured_hazmat_suit";
constexpr float kMinHitPitch = 0.95f;
constexpr float kMaxHitPitch = 1.05f;
}  // namespace

void Knife_Trigger_FPS::awake() {
    expose("EnableTrigger", [this] { EnableTrigger(); });
    expose("DisableTrigger", [this] { DisableTrigger(); });
    expose("Reset_damagedignore_list", [this] { Reset_damagedignore_list(); });
}

// The collider is looked up on this same object and replaces any reference set beforehand. Until
// this has run, the two trigger callbacks depend on that earlier reference.
void Knife_Trigger_FPS::start() {
    weaponCollider = get<engine::Collider>();
    if (weaponCollider) weaponCollider->set_enabled(false);
}

void Knife_Trigger_FPS::EnableTrigger() {
    if (weaponCollider) weaponCollider->set_enabled(true);
}

void Knife_Trigger_FPS::DisableTrigger() {
    if (weaponCollider) weaponCollider->set_enabled(false);
}

void Knife_Trigger_FPS::Reset_damagedignore_list() { damagedEnemies.clear(); }

// Compares object identity, not names, so two enemies with the same name count separately.
bool Knife_Trigger_FPS::already_hit(const engine::Object& root) const {
    return std::any_of(damagedEnemies.begin(), damagedEnemies.end(),
                       [&root](const engine::Ref<engine::Object>& hit) { return hit.get() == &root; });
}

void Knife_Trigger_FPS::on_trigger_enter(engine::Collider& other) {
    engine::Object& limb = other.object();
    if (!engine::layer_in_mask(limb.layer(), enemyLayer)) return;
    engine::Object& root = limb.root();
    const Label* label = root.get<Label>();
    // The label sits on the character's root but the detector on the limb itself, so a limb
    // without a ContactPointDetector takes no hit even on a labelled enemy.
    if (!label || label->lable != kKnifeLabel || !limb.get<ContactPointDetector>()) return;
    if (already_hit(root)) return;
    // Recorded before the effects, and whether or not the root has health or knock-back, so its
    // other limbs are ignored from here on.
    damagedEnemies.emplace_back(root);

    if (auto* health = root.get<AI_Health>()) {
        engine::log::info("Knife hits " + root.name() + " for " + std::to_string(damage));
        health->takeDamage(static_cast<float>(damage));
    }
    if (auto* knockback = root.get<KnockbackEffect>()) knockback->apply_hit_back();
    play_hit_sound();

    if (bloodVFXPrefab) {
        // The splash starts at the point of the limb's bounds nearest the knife and faces along
        // the knife's forward. Parenting it to the limb makes it follow the body as it moves.
        const engine::Vec3 at = other.closest_point_on_bounds(transform().position());
        const engine::Quat facing = engine::maths::look_rotation(transform().forward());
        engine::Object& blood = runtime().instantiate(bloodVFXPrefab, at, facing);
        blood.set_parent(&limb, true);
    }
}

void Knife_Trigger_FPS::play_hit_sound() {
    // A scene without the audio manager stays silent; the hit itself still lands in full.
    if (!AudioManager::HasReference()) return;
    AudioManager::Instance().PlaySoundWithRandomPitch(audioSource.get(), knife_hit_clip, kMaxHitPitch,
                                                      kMinHitPitch);
}
