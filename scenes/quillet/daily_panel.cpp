#include "scenes/quillet/daily_panel.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progression/rewards/daily_reward_panel.h"
#include "game/services/online/time_manager.h"

using namespace engine;

namespace scenes::quillet {

void daily_panel_slots(Runtime& rt, DailyRewardPanel& panel, Time_Manager& clock, int32_t period_seconds,
                       int32_t first_index) {
    Object& root = panel.object();
    auto text = [&](const char* name) { return &rt.create_object(name, &root).add<Text>(); };
    panel.time_Manager = &clock;
    panel.gmtTimeText = text("GmtTime");
    panel.firstDailyRewardTimeText = text("FirstTime");
    panel.simulatedTimeText = text("SimulatedTime");
    panel.time_different_since_firsttime = text("SinceFirst");
    panel.interval.seconds = period_seconds;
    for (int32_t i = 0; i < 7; ++i) {
        const std::string slot_name = "Day_" + std::to_string(i + 1);
        Object& slot = rt.create_object(slot_name, &root);
        DailyRewardItem item;
        item.itemName = slot_name;
        item.availableIndex = first_index + i;
        item.claim_object = &slot;
        item.lock_object = &rt.create_object("Lock", &slot);
        Object& claimed = rt.create_object("Claimed", &slot);
        claimed.set_active(false);
        item.already_claim_object = &claimed;
        auto& claim = rt.create_object("Claim", &slot).add<Button>();
        claim.set_interactable(false);
        item.claim_button = &claim;
        panel.items.push_back(item);
    }
}

}  // namespace scenes::quillet
