#pragma once

#include <functional>
#include <optional>

#include "engine/core/signal.h"
#include "game/core/singleton.h"
#include "game/services/online/server_time_response.h"

// Fetches the server time from the cloud function "GetServerTime": once signed in at start,
// again on every resume while signed in, and on key T; every reply is passed on through
// OnServerTimeFetched.
class Get_Time_Example : public Singleton<Get_Time_Example> {
public:
    using ServerTimeResponse = ::ServerTimeResponse;

    engine::Signal<const ServerTimeResponse&> OnServerTimeFetched;
    // The last reply; none before the first.
    std::optional<ServerTimeResponse> serverTime;

    // One call; done runs when it has ended, whatever the outcome. A failed call changes nothing.
    void CallGetServerTime(std::function<void()> done = {});
    const std::optional<ServerTimeResponse>& GetStoredServerTime() const { return serverTime; }

    void start() override;
    void update() override;
    void on_pause(bool paused) override;
};
