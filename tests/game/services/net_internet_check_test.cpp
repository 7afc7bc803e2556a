/*
 * Tests the periodic connection check, which counts down, asks a list of sites one at a time and
 * shows or hides a dialog depending on whether one answered. A fake HTTP client supplies scripted
 * outcomes and records the requests. run() moves the client's clock and the runtime by equal
 * steps, so countdowns, delays and time-outs unfold together. The result of the last round is
 * reached through static members and carries over to a check added later, so tests that need a
 * failed round either set it or play one through.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/net/fake_http_client.h"
#include "engine/net/http_host.h"
#include "engine/ui/text.h"
#include "game/services/net/check_internet_connection.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

// Must stay equal to the 100 ms that run() adds to the client's clock, or game time and network
// time drift apart.
constexpr double kFrame = 0.1;

// The check on the scripted HTTP client, whose virtual clock moves with the frames.
struct InternetCheck : ::testing::Test {
    Runtime rt;
    // The client is built on the runtime's dispatcher, so rt has to exist before it.
    FakeHttpClient& http = install_http_client(rt, std::make_unique<FakeHttpClient>(rt.dispatcher()));
    Object& dialog = rt.create_object("NoInternetDialog");
    Text& countdown = rt.create_object("Countdown").add<Text>();
    Text& status = rt.create_object("Status").add<Text>();

    // The texts and the dialog are wired before any frame runs; callers may still change settings
    // or script outcomes until then.
    Check_Internet_Connection& add_check() {
        auto& check = rt.create_object("Check").add<Check_Internet_Connection>();
        check.countdownText = countdown;
        check.connectionStatusText = status;
        check.internetDialog = dialog;
        return check;
    }
    // Frames until the condition holds; false when it did not within the limit.
    bool run_until(const std::function<bool()>& done, double limit) {
        // The condition is tested before each frame and once more after the last, so one met by
        // the final frame still counts.
        for (double t = 0; t < limit; t += kFrame) {
            if (done()) return true;
            run(kFrame);
        }
        return done();
    }
    void run(double seconds) {
        // The tolerance absorbs rounding in the sum. Ten additions of 0.1 give 0.9999999999999999,
        // which would otherwise pass as less than 1.0 and run an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            http.advance(std::chrono::milliseconds(100));
            rt.step(kFrame);
        }
    }
};

TEST_F(InternetCheck, TheFirstRoundComesOneIntervalAfterStartAndListsEverySiteReached) {
    dialog.set_active(true);
    auto& check = add_check();
    ASSERT_EQ(check.urlsToCheck.size(), 5u);
    rt.step(kFrame);
    EXPECT_FALSE(dialog.active_self()) << "the last round (none yet) counts as reached";
    EXPECT_EQ(countdown.text(), "Next check in: 15.00 seconds");
    LogCapture log;
    // With the frame above this makes 14.9 seconds, just short of the 15 second interval, so no
    // request may have gone out yet.
    run(14.8);
    EXPECT_TRUE(http.requests().empty());
    run(3.0);

    std::string expected;
    for (const auto& url : check.urlsToCheck) {
        EXPECT_EQ(http.request_count(url), 1) << url;
        EXPECT_TRUE(log.contains("Request Successful: " + url));
        expected += "Connected to: " + url + "\n";
    }
    EXPECT_EQ(status.text(), expected);
    EXPECT_EQ(http.max_in_flight(), 1) << "one request at a time";
    for (const auto& r : http.requests()) EXPECT_EQ(r.timeout_seconds, 3);
    EXPECT_TRUE(Check_Internet_Connection::lastCheckSuccessful());
    // About 17.9 seconds have passed, so the new countdown has at least 12 seconds left and its
    // text begins with a 1.
    EXPECT_TRUE(countdown.text().starts_with("Next check in: 1")) << "the next countdown runs";
}

TEST_F(InternetCheck, AtTimeScaleZeroTheCountdownStandsStill) {
    add_check();
    rt.set_time_scale(0.0f);
    // 40 seconds of frames would cover two countdowns if they ran on unscaled time.
    run(40.0);
    EXPECT_EQ(countdown.text(), "Next check in: 15.00 seconds");
    EXPECT_TRUE(http.requests().empty());
}

TEST_F(InternetCheck, OnlyTheLastSiteAnsweringHidesTheDialogAtThatAnswer) {
    // Stands in for a failed earlier round, and has to be set before the first frame, where the
    // dialog reacts to it.
    Check_Internet_Connection::set_lastCheckSuccessful(false);
    const auto urls = add_check().urlsToCheck;
    // Four sites fail after 200 ms each. Writing i + 1 < size() also avoids the unsigned wrap that
    // size() - 1 would have on an empty list.
    for (std::size_t i = 0; i + 1 < urls.size(); ++i)
        http.script(urls[i], FakeHttpOutcome::resolve_failure(200ms));
    http.script(urls.back(), FakeHttpOutcome::respond(200, 500ms));
    rt.step(kFrame);
    EXPECT_TRUE(dialog.active_self()) << "a failed last round shows the dialog at once";
    LogCapture log;
    // The limit of 20 seconds leaves room for the 15 second countdown and the 0.8 seconds of
    // failures before the last site is asked.
    ASSERT_TRUE(run_until([&] { return http.request_count(urls.back()) == 1; }, 20.0));
    EXPECT_TRUE(dialog.active_self()) << "four failures change nothing";
    // Covers the last site's 500 ms answer with two frames to spare.
    run(0.7);
    EXPECT_FALSE(dialog.active_self());
    EXPECT_TRUE(Check_Internet_Connection::lastCheckSuccessful());
    EXPECT_EQ(status.text(), "Connected to: " + urls.back() + "\n");
    EXPECT_EQ(log.count("Request Failed for " + urls[0] + ": Could not resolve host: www.google.com"), 1u);
}

TEST_F(InternetCheck, ARoundWithNoAnswerShowsTheDialogAndTheNextSceneShowsItAtOnce) {
    http.set_default(FakeHttpOutcome::hang());
    auto& check = add_check();
    const auto urls = check.urlsToCheck;
    rt.step(kFrame);
    LogCapture log;
    // 15 seconds of countdown, five time-outs of 3 seconds and half a second of slack, 30.5 in
    // all.
    run(15.0 + 5 * 3.0 + 0.5);
    EXPECT_TRUE(dialog.active_self());
    EXPECT_EQ(status.text(), "No Internet Connection: All URL checks failed");
    EXPECT_TRUE(log.contains("All Requests Failed: All URL checks failed"));
    EXPECT_EQ(log.count("Request Failed for " + urls[2] +
                        ": Operation timed out after 3000 milliseconds with 0 bytes received"),
              1u);
    EXPECT_FALSE(Check_Internet_Connection::lastCheckSuccessful());
    EXPECT_EQ(http.requests().size(), 5u) << "a round of time-outs lasts five times three seconds";

    rt.destroy(check.object());
    // Hidden by hand, so that the new check has to be what shows it again, from the result the
    // destroyed one left behind.
    dialog.set_active(false);
    rt.step(kFrame);
    add_check();
    rt.step(kFrame);
    EXPECT_TRUE(dialog.active_self());
}

TEST_F(InternetCheck, BreakingAtTheFirstAnswerAsksOneSitePerRound) {
    auto& check = add_check();
    const auto urls = check.urlsToCheck;
    check.break_when_sucess_connected = true;
    // The first site refuses, so the round moves on to the second and stops at its answer: two
    // requests, although the list has five sites.
    http.script(urls[0], FakeHttpOutcome::connection_refused());
    run(15.0 + 1.0);
    EXPECT_EQ(http.requests().size(), 2u);
    EXPECT_EQ(status.text(), "Connected to: " + urls[1] + "\n");
}

TEST_F(InternetCheck, DisablingTheCheckDropsTheRequestInFlightAndEndsTheCycle) {
    http.set_default(FakeHttpOutcome::hang());
    auto& check = add_check();
    // Half a second into the first request, well inside its 3 second time-out, so it is still in
    // flight.
    run(15.5);
    ASSERT_EQ(http.in_flight(), 1);
    check.set_enabled(false);
    // No frame runs in between: the abort happens within set_enabled() itself.
    EXPECT_EQ(http.in_flight(), 0);
    EXPECT_EQ(http.aborts(), 1);
    check.set_enabled(true);
    // Long enough for several countdowns, so a total of one request shows that enabling the
    // component again does not restart the cycle.
    run(60.0);
    EXPECT_EQ(http.requests().size(), 1u);
}

}  // namespace
