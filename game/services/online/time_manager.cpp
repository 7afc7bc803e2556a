#include "game/services/online/time_manager.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "game/core/game_identity.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/play_gate_port.h"

namespace {

// 0001-01-01T00:00:00Z and 9999-12-31T23:59:59Z in seconds since the Unix epoch.
constexpr std::int64_t kFirstSecond = -62135596800;
constexpr std::int64_t kLastSecond = 253402300799;

}  // namespace

std::string Time_Manager::ConvertTimestampToHumanReadable(std::int64_t timestamp) {
    // Drops the milliseconds: 1740819600000 becomes 1740819600, which prints as "2025-03-01
    // 09:00:00 UTC".
    const std::int64_t seconds = timestamp / 1000;
    // Checked before the calendar conversion, so the year always fits the four digits of the
    // format.
    if (seconds < kFirstSecond || seconds > kLastSecond) {
        engine::log::error("Timestamp out of range: " + std::to_string(seconds));
        return "Invalid Timestamp";
    }
    using namespace std::chrono;
    const sys_seconds when{std::chrono::seconds{seconds}};
    // Rounds towards the past, not towards zero, so the time of day stays non-negative before
    // 1970: second -1 falls on day -1, 1969-12-31, with 86399 seconds left over, 23:59:59.
    const sys_days day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss<std::chrono::seconds> clock{when - day};
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} UTC", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                       clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}

void Time_Manager::start() {
    // Connected before the waiting state is entered, so the reply that ends the wait has its
    // handler in place.
    fetched_ = Get_Time_Example::Instance().OnServerTimeFetched.connect(
        *this, [this](const ServerTimeResponse& response) { HandleServerTimeFetched(response); });
    wait_for_time();
}

void Time_Manager::on_focus(bool focused) {
    if (focused) wait_for_time();
}

// Enters the waiting state; HandleServerTimeFetched undoes it under the same two settings.
// Changing either setting between the two calls would leave the screen up or the time scale at 0.
void Time_Manager::wait_for_time() {
    if (show_loading_screen_when_retriving_time && loading_screen) loading_screen->set_active(true);
    if (pause_game_when_resume) runtime().set_time_scale(0.0f);
}

void Time_Manager::HandleServerTimeFetched(const ServerTimeResponse& response) {
    // In the hero-fight game the server time may let play begin before the overlay's own
    // release; the overlay heeds only its first release.
    if (GameIdentity::HasReference() && GameIdentity::Instance().checkGameType(GameType::Velmora_Quillet) &&
        PlayGatePort::HasReference())
        PlayGatePort::Instance().on_able_to_play_game();
    if (gmtTimeText)
        gmtTimeText->set_text("GMT time when retrieved from server: " +
                              ConvertTimestampToHumanReadable(response.timestamp));
    currentTimestamp = response.timestamp;
    simulateTimeCoroutine.stop();
    simulateTimeCoroutine = start_routine(tick());
    if (show_loading_screen_when_retriving_time && loading_screen) loading_screen->set_active(false);
    if (pause_game_when_resume) runtime().set_time_scale(1.0f);
    if (!OnServerTimeUpdated.empty()) OnServerTimeUpdated.emit(response);
}

engine::Routine Time_Manager::tick() {
    for (;;) {
        // Saturating: a reply near the end of the range must not wrap the clock round.
        currentTimestamp = currentTimestamp > INT64_MAX - 1000 ? INT64_MAX : currentTimestamp + 1000;
        if (simulatedTimeText)
            simulatedTimeText->set_text("Simulated Time: " +
                                        ConvertTimestampToHumanReadable(currentTimestamp));
        // Waits in game time: while the time scale is 0 the clock stands still, and the next reply
        // reseeds it.
        co_await engine::wait_seconds(1.0);
    }
}
