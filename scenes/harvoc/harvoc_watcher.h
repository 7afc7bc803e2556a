#pragma once

#include <cstdint>

#include "scenes/play_watcher.h"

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

private:
    bool complete_open_ = false;
    bool failed_open_ = false;
    bool challenge_ = false;
    int32_t passed_ = 0;
    int32_t failed_ = 0;
    int32_t switches_ = 0;
};

}  // namespace scenes::harvoc
