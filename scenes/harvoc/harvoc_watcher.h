#pragma once

#include <cstdint>

#include "scenes/play_watcher.h"

namespace engine {
class CanvasGroup;
class Object;
}  // namespace engine

namespace scenes::harvoc {

// Follows the monster-fight game: each opening of the complete or the failed window is one
// fight won or lost; the farm's yield is the scene's own tally.
class HarvocWatcher : public PlayWatcher {
public:
    void frame(engine::Runtime& runtime) override;
    std::string progress(engine::Runtime& runtime) const override;
    std::vector<std::string> summary(engine::Runtime& runtime) const override;

    int32_t levels_passed() const { return passed_; }
    int32_t levels_failed() const { return failed_; }
    int32_t mode_switches() const { return switches_; }
    // How many times the scene was built: the launch's build and one per reload.
    int32_t scene_builds() const { return builds_; }
    // The features the play went through, in a fixed order.
    std::vector<std::string> exercised(engine::Runtime& runtime) const;

private:
    // The scene objects last seen, looked up again only when a build replaced them.
    int scene_ = 0;
    const engine::Object* splash_ = nullptr;
    const engine::CanvasGroup* loading_ = nullptr;
    bool splash_ended_ = false;
    bool loading_ended_ = false;
    bool crossfaded_ = false;
    int32_t builds_ = 0;
    bool complete_open_ = false;
    bool failed_open_ = false;
    bool challenge_ = false;
    int32_t passed_ = 0;
    int32_t failed_ = 0;
    int32_t switches_ = 0;
};

}  // namespace scenes::harvoc
