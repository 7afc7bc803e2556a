/*
 * Asks a cloud function for the time, checks the reply's shape, stores it and passes it to
 * subscribers. Start, resume and a key press all lead to CallGetServerTime(), whose callback sorts
 * the outcome into a valid reply, a malformed one or a failed call. Sign-in is left to
 * OrvaneServiceManager, which start() waits for and on_pause() merely queries.
 */
#include "game/services/online/get_time_example.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input_state.h"
#include "engine/online/online_host.h"
#include "game/services/online/orvane_service_manager.h"

namespace {

// How long a call may take before it is given up as timed out.
constexpr std::chrono::milliseconds kCallTimeout{10000};

// A reply that does not carry both fields with their types is refused rather than read as
// time 0, which would move every clock that follows it back to 1970.
std::optional<ServerTimeResponse> parse_reply(const nlohmann::json& reply, std::string& problem) {
    if (!reply.is_object()) {
        problem = "the server time reply is not an object";
        return std::nullopt;
    }
    const auto timestamp = reply.find("timestamp");
    // The JSON library also counts unsigned numbers as integers, so those above the signed 64-bit
    // maximum are refused separately; the get below would turn them negative. 1700000000000
    // passes, while 12.5, "17" in quotes and 9223372036854775808 do not.
    if (timestamp == reply.end() || !timestamp->is_number_integer() ||
        (timestamp->is_number_unsigned() &&
         timestamp->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
        problem = "the server time reply has no whole-number \"timestamp\"";
        return std::nullopt;
    }
    const auto date = reply.find("formattedDate");
    if (date == reply.end() || !date->is_string()) {
        problem = "the server time reply has no text \"formattedDate\"";
        return std::nullopt;
    }
    return ServerTimeResponse{timestamp->get<std::int64_t>(), date->get<std::string>()};
}

}  // namespace

void Get_Time_Example::start() {
    runtime().app().set_run_in_background(true);
    OrvaneServiceManager::Instance().WaitForSignInAsync(engine::OwnerToken(*this), [this] {
        // The end of the wait does not by itself mean success, so the sign-in state is asked for
        // again.
        if (OrvaneServiceManager::HasReference() && OrvaneServiceManager::Instance().IsAuthenticated()) {
            engine::log::info("sign in success");
            CallGetServerTime();
        } else {
            engine::log::error("Failed to sign in, cannot fetch server time.");
        }
    });
}

void Get_Time_Example::CallGetServerTime(std::function<void()> done) {
    engine::log::info("call get server time");
    engine::online_services(runtime())
        .call_function("GetServerTime", nlohmann::json::object(), kCallTimeout)
        .then(engine::OwnerToken(*this),
              [this, done = std::move(done)](engine::Result<nlohmann::json> result) {
                  if (result) {
                      std::string problem;
                      // A malformed reply leaves serverTime as it was and raises no event; problem
                      // then holds the reason.
                      if (auto reply = parse_reply(result.value(), problem)) {
                          // Stored before the event is raised, so a listener that calls
                          // GetStoredServerTime() already sees this reply.
                          serverTime = *reply;
                          // The ordered variant keeps insertion order, so timestamp is logged
                          // first; plain json would sort formattedDate ahead of it.
                          nlohmann::ordered_json raw;
                          raw["timestamp"] = reply->timestamp;
                          raw["formattedDate"] = reply->formattedDate;
                          engine::log::info("Raw Response: " + raw.dump());
                          if (!OnServerTimeFetched.empty()) OnServerTimeFetched.emit(*reply);
                      } else {
                          engine::log::error("Unexpected Error: " + problem);
                      }
                  } else {
                      const auto& error = result.error();
                      switch (error.kind) {
                          // A call given up after kCallTimeout is reported under this kind.
                          case engine::OnlineErrorKind::Cancelled:
                              engine::log::error("Cloud Code call timed out.");
                              break;
                          case engine::OnlineErrorKind::CloudFunction:
                              engine::log::error("Cloud Code Error: " + std::to_string(error.code) + " - " +
                                                 error.message);
                              break;
                          default:
                              engine::log::error("Unexpected Error: " + error.message);
                              break;
                      }
                  }
                  // Reached from each branch above, after the store and the event. The default
                  // argument is an empty function, and calling that would throw.
                  if (done) done();
              });
}

// Called with true on pausing and false on resuming. The sign-in check covers both, so the warning
// can also appear on pausing; the fetch happens on resuming only.
void Get_Time_Example::on_pause(bool paused) {
    engine::log::info("pause");
    if (!OrvaneServiceManager::Instance().IsAuthenticated()) {
        engine::log::warning("Failed to sign in, cannot fetch server time.");
        return;
    }
    if (!paused) CallGetServerTime();
}

void Get_Time_Example::update() {
    if (engine::InputState::of(runtime()).pressed(engine::Key::T)) CallGetServerTime();
}
