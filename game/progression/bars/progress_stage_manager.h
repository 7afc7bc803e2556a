#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"
#include "engine/core/signal.h"

namespace engine {
class AudioSource;
class Slider;
}  // namespace engine

// The checkpoints of one stage, as fractions of its requirement, tested in list order.
struct StageCheckPoints {
    int32_t stage = 1;
    std::vector<float> checkPoints;
    std::vector<bool> checkPointsPassed;
};

// A staged progress bar: a full bar advances the stage, pays one skill point and raises the
// next requirement by the experience bars' rule. A checkpoint stops progress until it is
// passed. Everything is saved under `progress_key`, whatever the game's save switch says.
class Progress_Stage_Manager : public engine::Script {
public:
    std::vector<StageCheckPoints> stageCheckPointsList;
    int32_t progress_debugg_value = 10;
    std::string progress_key = "Player_progress";
    engine::Ref<engine::Slider> progress_bar_Slider;
    int32_t stage = 1;
    bool is_lock_by_checking_point = false;
    int32_t initialMaxProgress = 600;
    int32_t maxExp = 600;
    int32_t currentprogress_value = 0;
    float progressGrowthFactor = 1.2f;
    int32_t totalprogress = 0;
    // The ease under way, empty when idle. Stage-up sweeps are not held here.
    engine::RoutineHandle lerpCoroutine;
    float lerpSpeed = 2.0f;
    // One stage-up sweep lasts 1 / this many seconds.
    float levelUpLerpSpeed = 5.0f;
    engine::Ref<engine::AudioSource> level_up_audio;
    engine::Signal<int32_t> OnLevelChanged;
    // Set when a checkpoint stopped progress in this launch; only the lock is saved.
    bool checkpointReached = false;
    int32_t current_checkpoint = -1;

    void AddProgress(int32_t expAmount);
    void save();
    void load();
    void InitializeCheckPointsStatus();
    void CalculateProgressAndExpFromTotal();
    int32_t GetNextCheckpointValue() const;
    void CheckForCheckPoints();
    void UpdateProgress();
    void UpdateUI();
    float GetProgressPercentage() const;

    void awake() override;
    void update() override;
    void on_pause(bool paused) override;
    void on_focus(bool focused) override;
    void on_quit() override;

private:
    StageCheckPoints* current_record();
    const StageCheckPoints* current_record() const;
    std::string passed_key(const StageCheckPoints& record) const;
    engine::Routine LerpExpBar();
    engine::Routine StageUp(int32_t remainingExp);
};
