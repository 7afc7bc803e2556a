/*
 * Forwards game events to an analytics service that is looked up afresh on each call, so a
 * replacement takes effect from the next event on. Start-up hands over the tester id if enabled
 * and then initializes the service; on iPhone init_Ondrel() has to be called from elsewhere.
 */
#include "game/services/analytics/ondrel.h"

#include "engine/analytics/analytics_host.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/text.h"

engine::AnalyticsService& Ondrel::service() {
    // A service handed in for this launch wins; otherwise the launch's own analytics service.
    auto& slot = engine::Runtime::current().class_state<ClassState>().service;
    if (slot) return *slot;
    return engine::analytics(engine::Runtime::current());
}

// Null empties the slot, and service() falls back to the launch's own. A service put in after
// init_Ondrel() has run is not initialized here.
void Ondrel::use_service(std::shared_ptr<engine::AnalyticsService> service) {
    engine::Runtime::current().class_state<ClassState>().service = std::move(service);
}

void Ondrel::start() {
    // On iPhone the shooter's loading overlay starts the service at its end instead.
    if (runtime().app().platform() != engine::Platform::IPhone) init_Ondrel();
}

void Ondrel::init_Ondrel() {
    // The id goes in ahead of initialize(), so start-up can already use it.
    if (enable_custom_tester) service().set_custom_user_id(custom_id);
    service().initialize();
}

void Ondrel::StartLevel(const std::string& level_name) {
    service().progression(engine::ProgressionStatus::Start, level_name);
}

void Ondrel::FailLevel(const std::string& level_name) {
    engine::log::info("send Ondrel event level fail " + level_name);
    service().progression(engine::ProgressionStatus::Fail, level_name);
}

void Ondrel::CompleteLevel(const std::string& level_name) {
    engine::log::info("send Ondrel event level complete " + level_name);
    service().progression(engine::ProgressionStatus::Complete, level_name);
}

void Ondrel::frame_rate_event(int32_t FrameRate, float delay) {
    engine::log::info("send Ondrel event frame rate after," + engine::text::float_text(delay) + " second" +
                      std::to_string(FrameRate));
    // Only the rate is sent; the delay appears in the log line alone.
    service().design("frame_rate", static_cast<float>(FrameRate));
}
