#include "scenes/quillet/quillet_debug.h"

#include <string>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/input/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/progression/rewards/daily_reward_type_2.h"
#include "game/services/online/call_cloud_code.h"
#include "game/services/online/cloud_save.h"
#include "game/services/online/economy_basic.h"
#include "game/services/online/time_manager.h"
#include "scenes/common/startup_services.h"
#include "scenes/quillet/daily_panel.h"

using namespace engine;

namespace scenes::quillet {

namespace {

struct DebugAutopilotSwitch {
    bool on = true;
};

Text& text(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Text>();
}
Button& button(Runtime& rt, const std::string& name, Object& parent) {
    return rt.create_object(name, &parent).add<Button>();
}

void cloud_panel(Runtime& rt) {
    Object& root = rt.create_object("Cloud_Save");
    auto& cloud = root.add<CloudSave_>();
    cloud.cloudSaveLog = &text(rt, "Log", root);
    cloud.firstKeyLog = &text(rt, "First_Key", root);
    cloud.secondKeyLog = &text(rt, "Second_Key", root);
    cloud.saveButton = &button(rt, "Save", root);
    cloud.loadButton = &button(rt, "Load", root);
    cloud.deleteButton = &button(rt, "Delete", root);
}

// One slot a minute, the first one after a minute since the first reply.
void comeback_panel(Runtime& rt, Time_Manager& clock) {
    auto& panel = rt.create_object("Comeback_Reward").add<Daily_Reward_Type_2>();
    // Apart from the farm panel's slots, since both keep their claims in one record.
    daily_panel_slots(rt, panel, clock, 60, 100);
    panel.come_back_in_text = &text(rt, "ComeBackIn", panel.object());
}

bool press_listed(const Ref<Button>& button) {
    return button && button->object().active_in_hierarchy() && button->click();
}

}  // namespace

void build_debug(Runtime& rt) {
    StartupServices only_online;
    only_online.analytics = only_online.banner = only_online.interstitial = only_online.open_ad = false;
    only_online.internet_check = only_online.keep_screen_awake = only_online.frame_rate = false;
    Object& services = startup_services(rt, only_online);
    cloud_panel(rt);
    rt.create_object("Call_Cloud_Code").add<Call_Cloud_Code>();
    Object& economy = rt.create_object("Economy_Basic");
    economy.add<Economy_Basic>().current_coin = &text(rt, "Current_Coin", economy);
    if (Time_Manager* clock = services.get<Time_Manager>()) comeback_panel(rt, *clock);
    if (rt.class_state<DebugAutopilotSwitch>().on)
        rt.create_object("Debug_Autopilot").add<QuilletDebugAutopilot>();
}

void set_debug_autopilot(Runtime& rt, bool on) { rt.class_state<DebugAutopilotSwitch>().on = on; }

void QuilletDebugAutopilot::update() {
    InputFeed& feed = InputState::of(runtime()).feed();
    // A key goes down for one frame only.
    static constexpr Key kKeys[] = {Key::L, Key::F, Key::I, Key::S, Key::B};
    if (key_down_) {
        for (Key key : kKeys) feed.release(key);
        key_down_ = false;
    }
    if (auto* comeback = runtime().find_first<Daily_Reward_Type_2>())
        for (auto& slot : comeback->items)
            if (slot.claim_button && slot.claim_button->interactable() && press_listed(slot.claim_button))
                return;

    since_step_ += runtime().unscaled_delta_time();
    if (since_step_ < step_pause) return;
    const CloudSave_* cloud = runtime().find_first<CloudSave_>();
    if (!cloud || !cloud->saveButton || !cloud->saveButton->interactable()) return;
    since_step_ = 0.0f;
    auto key = [&](Key k) {
        feed.press(k);
        key_down_ = true;
    };
    switch (step_) {
        case 0:
            press_listed(cloud->saveButton);
            break;
        case 1:
            press_listed(cloud->loadButton);
            break;
        case 2:
            key(Key::L);
            break;
        case 3:
            press_listed(cloud->deleteButton);
            break;
        case 4:
            key(Key::F);
            break;
        case 5:
            key(Key::I);
            break;
        case 6:
            key(Key::S);
            break;
        case 7:
            key(Key::B);
            break;
        default:
            return;
    }
    ++step_;
}

}  // namespace scenes::quillet
