#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "game/services/online/server_time_response.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

// The running server clock: reseeded by every reply of the server-time fetcher and advanced by
// one second per second of game time. Shows a waiting screen (and, when so set, holds play)
// until a reply arrives, at start and after every focus gain, and passes each reply on to the
// daily rewards.
class Time_Manager : public Singleton<Time_Manager> {
public:
    engine::Ref<engine::Text> gmtTimeText;
    engine::Ref<engine::Text> simulatedTimeText;
    // Milliseconds since the Unix epoch (UTC).
    std::int64_t currentTimestamp = 0;
    engine::RoutineHandle simulateTimeCoroutine;
    // Raised after a reply has reseeded the clock.
    engine::Signal<const ServerTimeResponse&> OnServerTimeUpdated;
    bool pause_game_when_resume = false;
    bool show_loading_screen_when_retriving_time = true;
    engine::Ref<engine::Object> loading_screen;

    std::int64_t GetCurrentTimestamp() const { return currentTimestamp; }
    void HandleServerTimeFetched(const ServerTimeResponse& response);

    // "yyyy-MM-dd HH:mm:ss UTC" of a time in milliseconds, or "Invalid Timestamp" (with an error
    // logged) outside the years 0001 to 9999.
    static std::string ConvertTimestampToHumanReadable(std::int64_t timestamp);

    void start() override;
    void on_focus(bool focused) override;

private:
    void wait_for_time();
    engine::Routine tick();

    engine::Connection fetched_;
};
