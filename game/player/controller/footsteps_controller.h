#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/media/audio_clip.h"
#include "engine/physics/physics_layers.h"
#include "game/player/controller/random_helper.h"

namespace engine {
class AudioSource;
class Object;
}  // namespace engine
class PlayerController;

namespace Brask::Player {

// The player's own movement sounds through one source: steps on the body's foot-down events,
// a quick double step on landings, timed steps on ladders and in water, and a slide loop that
// fades in and out.
class FootstepsController : public engine::Script {
public:
    engine::Ref<PlayerController> playerController;
    Corvane::Helpers::RandomHelper rand;
    engine::Ref<engine::AudioSource> footstepsAudio;

    engine::LayerMask footstepsMask = 0;
    engine::Ref<engine::Object> terrainUnder;
    engine::Ref<engine::Object> surfaceUnder;

    std::vector<engine::AudioClipHandle> defaultFootsteps;
    std::vector<engine::AudioClipHandle> ladderFootsteps;
    std::vector<engine::AudioClipHandle> waterFootsteps;

    float playVelocity = 0.01f;
    bool allowDefaultFootsteps = false;
    bool eventBasedFootsteps = false;

    engine::AudioClipHandle slidingSound;
    float slidePlayVelocity = 1.0f;
    float slideVolumeSpeed = 5.0f;
    float slideEndVolumeSpeed = 5.0f;
    float slidingVolume = 0.75f;
    bool enableSlidingSound = true;

    float volumeJump = 0.6f;
    float volumeWalk = 0.6f;
    float volumeCrouch = 0.5f;
    float volumeRun = 0.7f;
    float volumeLadder = 0.6f;
    float volumeWater = 0.6f;

    // Seconds.
    float idleTime = 0.5f;
    float walkNextWait = 0.75f;
    float crouchNextWait = 0.75f;
    float runNextWait = 0.3f;
    float ladderNextWait = 0.5f;
    float waterNextWait = 1.0f;

    float defaultVolume = 0.0f;
    float nextWaitTime = 0.0f;
    float waitTime = 0.0f;
    float playerVelocity = 0.0f;
    int32_t playerState = 0;
    bool isRunning = false;
    bool isOnLadder = false;
    bool isInWater = false;
    bool isSliding = false;
    bool slidePlaying = false;
    bool slideVolState = false;

    FootstepsController();

    void awake() override;
    void update() override;

    // The body's foot-down animation event.
    void PlayFootstep();
    // A landing: two quick steps, unless on a ladder or in water.
    void OnJump();
    // Surface-dependent steps are not provided: every step uses the default clips.
    std::vector<engine::AudioClipHandle> GetSurfaceFootsteps() const { return {}; }

private:
    void play_from(const std::vector<engine::AudioClipHandle>& clips, float volume);
    engine::Routine JumpFootsteps();
};

}  // namespace Brask::Player
