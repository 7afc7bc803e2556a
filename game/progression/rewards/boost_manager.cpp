#include "game/progression/rewards/boost_manager.h"

#include "engine/core/log.h"
#include "game/services/ads/pellix_double_reward.h"

void Boost_Manager::start() {
    engine::log::info("<color=green>sub</color>");
    // The connection goes with this manager, whatever becomes of the placement meanwhile.
    rewarded_ = Pellix_Double_Reward::Instance().OnRewarded.connect(*this, [this] { OnRewarded(); });
}

void Boost_Manager::OnRewarded() { start_routine(grant()); }

engine::Routine Boost_Manager::grant() {
    co_await engine::end_of_frame();
    boosting = true;
    engine::log::info("Player has been rewarded.");
}
