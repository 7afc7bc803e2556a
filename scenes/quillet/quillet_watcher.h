#pragma once

#include <cstdint>

#include "engine/core/ref.h"
#include "scenes/play_watcher.h"

class AI_Health;

namespace scenes::quillet {

// Follows the farm as it is played: the hero on the field and its falls and revivals, the
// farm's level, the heroes unlocked, the wallets and the daily claims, and which of the farm's
// features the run went through.
class QuilletWatcher : public PlayWatcher {
public:
    void frame(engine::Runtime& runtime) override;
    std::string progress(engine::Runtime& runtime) const override;
    std::vector<std::string> summary(engine::Runtime& runtime) const override;

    int32_t hero_falls() const { return falls_; }
    int32_t hero_revivals() const { return revivals_; }
    // The features gone through, comma-separated, as the summary lists them.
    std::string exercised(engine::Runtime& runtime) const;

private:
    // What the run has gone through so far, seen frame by frame.
    struct Seen {
        bool splash = false;
        bool tutorial = false;
        bool hero_window = false;
        bool farm_window = false;
        bool chains = false;
        int32_t tabs = 0;
    };
    void look(engine::Runtime& runtime);

    Seen seen_;
    const void* last_tab_ = nullptr;
    engine::Ref<AI_Health> hero_;
    bool hero_down_ = false;
    int32_t falls_ = 0;
    int32_t revivals_ = 0;
};

}  // namespace scenes::quillet
