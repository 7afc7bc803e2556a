/*
 * Plays steps, landings and a slide loop through one shared audio source. update copies the
 * mover's state, paces ladder and water steps with a timer, and runs the slide loop's volume.
 * PlayFootstep and OnJump come from outside and rely on the state copied by the latest update.
 */
#include "game/player/controller/footsteps_controller.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/audio_source.h"
#include "game/player/controller/player_controller.h"
#include "game/player/controller/required.h"

namespace Brask::Player {

FootstepsController::FootstepsController() {
    // Registers the method by name so that the animation event can reach it.
    expose("PlayFootstep", [this] { PlayFootstep(); });
}

void FootstepsController::awake() {
    playerController = get<PlayerController>();
    // Read before any slide changes the source's volume, so that it can be restored afterwards.
    defaultVolume = required(footstepsAudio, "footstepsAudio").volume();
}

void FootstepsController::update() {
    const PlayerController& mover = required(playerController, "playerController");
    engine::AudioSource& source = required(footstepsAudio, "footstepsAudio");
    const float dt = runtime().delta_time();

    playerVelocity = mover.velMagnitude;
    playerState = static_cast<int32_t>(mover.characterState);
    isRunning = mover.isRunning;
    isInWater = mover.isInWater;
    isOnLadder = mover.ladderReady;
    isSliding = mover.sliding;

    // Ground steps come from the body's animation events; the timer only paces ladders and water.
    if (playerVelocity > playVelocity) {
        waitTime += dt;
        const bool upright = playerState == static_cast<int32_t>(CharacterState::Stand) ||
                             playerState == static_cast<int32_t>(CharacterState::Crouch);
        // On plain ground the timer keeps growing, so the first step on a ladder or in water can
        // sound at once. The ladder wins when both apply and it has clips.
        if (upright && waitTime >= nextWaitTime) {
            if (isOnLadder && !ladderFootsteps.empty()) {
                play_from(ladderFootsteps, volumeLadder);
                nextWaitTime = ladderNextWait;
            } else if (isInWater && !waterFootsteps.empty()) {
                play_from(waterFootsteps, volumeWater);
                nextWaitTime = waterNextWait;
            }
            if (isOnLadder || isInWater) waitTime = 0.0f;
        }
    } else {
        // Standing still preloads the timer. With the defaults, 0.5 meets the ladder's wait at
        // once, while water's wait of 1.0 still needs half a second.
        waitTime = idleTime;
    }

    if (playerVelocity <= slidePlayVelocity) {
        slidePlaying = false;
    } else if (enableSlidingSound && slidingSound) {
        if (isSliding && !slidePlaying) {
            // The loop starts silent and is faded in below; at 5 per second it reaches 0.75 in
            // 0.15 seconds.
            source.set_clip(slidingSound);
            source.set_volume(0.0f);
            source.set_loop(true);
            source.play();
            slidePlaying = true;
            slideVolState = false;
        } else if (!isSliding && slidePlaying) {
            slidePlaying = false;
        }
    }

    if (slidePlaying) {
        source.set_volume(engine::maths::move_towards(source.volume(), slidingVolume, slideVolumeSpeed * dt));
        slideVolState = true;
    } else if (slideVolState) {
        // slideVolState marks a loop still to be faded out. Only at silence is the source stopped
        // and its clip, looping and volume put back, which avoids an abrupt cut.
        source.set_volume(engine::maths::move_towards(source.volume(), 0.0f, slideEndVolumeSpeed * dt));
        if (engine::maths::approximately(source.volume(), 0.0f)) {
            source.stop();
            source.set_clip(nullptr);
            source.set_loop(false);
            source.set_volume(defaultVolume);
            slideVolState = false;
        }
    }
}

void FootstepsController::PlayFootstep() {
    if (!eventBasedFootsteps || isInWater || isOnLadder) {
        engine::log::info(
            "Footsteps not played: Either event-based footsteps are not used, player is in water, or on a "
            "ladder.");
        return;
    }
    if (allowDefaultFootsteps && !defaultFootsteps.empty()) {
        // States other than standing and crouching keep volume 0. Running matters only while
        // standing.
        float volume = 0.0f;
        if (playerState == static_cast<int32_t>(CharacterState::Crouch))
            volume = volumeCrouch;
        else if (playerState == static_cast<int32_t>(CharacterState::Stand))
            volume = isRunning ? volumeRun : volumeWalk;
        play_from(defaultFootsteps, volume);
        return;
    }
    engine::log::info("No footstep audio clips available to play.");
}

void FootstepsController::OnJump() {
    if (isOnLadder || isInWater) return;
    start_routine(JumpFootsteps());
}

// Plays two randomly picked default clips 0.075 seconds apart, both at volumeJump.
engine::Routine FootstepsController::JumpFootsteps() {
    if (!allowDefaultFootsteps || defaultFootsteps.empty()) co_return;
    play_from(defaultFootsteps, volumeJump);
    co_await engine::wait_seconds(0.075);
    play_from(defaultFootsteps, volumeJump);
}

void FootstepsController::play_from(const std::vector<engine::AudioClipHandle>& clips, float volume) {
    // An empty list has no valid index to pick, so it must be left before the draw.
    if (clips.empty()) return;
    const int32_t index = rand.Range(0, static_cast<int32_t>(clips.size()));
    required(footstepsAudio, "footstepsAudio").play_one_shot(clips[static_cast<std::size_t>(index)], volume);
}

}  // namespace Brask::Player
