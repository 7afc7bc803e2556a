#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/script.h"

namespace engine {
class HttpRequest;
class Object;
class Text;
}  // namespace engine

// Tells the player when the device cannot reach the internet: after every countdown in game
// time, one GET to each address in turn; one answer hides the no-internet dialog, none shows
// it. The result of the last finished round outlives the scene, so the next scene's check shows
// the dialog at once after a failed round.
class Check_Internet_Connection : public engine::Script {
public:
    engine::Ref<engine::Text> countdownText;
    engine::Ref<engine::Text> connectionStatusText;
    engine::Ref<engine::Object> internetDialog;
    float checkInterval = 15.0f;
    std::vector<std::string> urlsToCheck = {
        "https://www.google.com",  "https://www.wikipedia.org", "https://www.cloudflare.com",
        "https://www.mozilla.org", "https://www.example.com",
    };
    // Not read: every request has the fixed time-out below.
    int32_t timeout_time = 5;
    std::string connectionStringBuilder;
    bool break_when_sucess_connected = false;

    static constexpr int kRequestTimeoutSeconds = 3;

    // Class-level: the result of the last finished round of any check in this launch.
    static bool lastCheckSuccessful();
    static void set_lastCheckSuccessful(bool successful);

    void start() override;
    void on_disable() override;
    void on_destroy() override;

private:
    struct ClassState {
        bool lastCheckSuccessful = true;
    };

    engine::Routine check_loop();
    void release_request();

    engine::RoutineHandle loop_;
    std::shared_ptr<engine::HttpRequest> request_;
};
