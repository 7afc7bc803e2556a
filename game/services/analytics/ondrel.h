#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/core/singleton.h"

namespace engine {
class AnalyticsService;
}

// The analytics facade: turns the level flow's calls into progression events and the frame-rate
// counter's call into one design event.
class Ondrel : public Singleton<Ondrel> {
public:
    bool enable_custom_tester = false;
    std::string custom_id = "tester001";

    void start() override;

    void init_Ondrel();
    void StartLevel(const std::string& level_name);
    void FailLevel(const std::string& level_name);
    void CompleteLevel(const std::string& level_name);
    void frame_rate_event(int32_t FrameRate, float delay);

    // The service the launch reports to; a local recording sink unless one was installed.
    static engine::AnalyticsService& service();
    static void use_service(std::shared_ptr<engine::AnalyticsService> service);

private:
    struct ClassState {
        std::shared_ptr<engine::AnalyticsService> service;
    };
};
