/*
 * Tests how the service manager starts the online services, signs in anonymously and releases
 * those who wait for the outcome. Start-up begins when the component is created, and sign-in
 * follows once initialisation has succeeded. Waiters register a callback with an owner token and
 * are released on success and on failure alike, so they have to ask IsAuthenticated() what
 * happened. The simulated backend answers when it is run, which lets the tests look at the state
 * before, during and after sign-in.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/online/online_host.h"
#include "engine/online/simulated_backend.h"
#include "game/services/online/get_time_example.h"
#include "game/services/online/orvane_service_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A launch on the simulated backend's virtual clock: nothing is answered until settle().
struct SignIn : ::testing::Test {
    Runtime rt;
    SimulatedBackend& backend = install_online_backend(rt, std::make_unique<SimulatedBackend>());

    // Lets the backend answer what is due, then one frame hands the answers to the game.
    void settle(int rounds = 3) {
        // Initialisation and sign-in are answered one after the other, so a launch needs more than
        // one round.
        for (int i = 0; i < rounds; ++i) {
            backend.run_until_idle();
            rt.step(kFrame);
        }
    }
    // Adds a new service component with each call, so a test calls it once and keeps the
    // reference.
    OrvaneServiceManager& manager() { return rt.create_object("Services").add<OrvaneServiceManager>(); }
};

TEST_F(SignIn, StartsOnCreationAndReleasesLateWaitersAtOnceWithoutLogging) {
    LogCapture log;
    auto& services = manager();
    EXPECT_EQ(backend.calls(OnlineOperation::Initialize).size(), 1u) << "under way before any start step";

    int early = 0;
    // Nothing has been answered yet, so this waiter is queued, and having to wait logs the "Sign
    // in" line counted below.
    services.WaitForSignInAsync(OwnerToken(services), [&] { ++early; });
    EXPECT_EQ(log.count("Sign in"), 1u);
    EXPECT_EQ(early, 0);

    settle();
    EXPECT_TRUE(services.IsInitialized());
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(early, 1);
    EXPECT_TRUE(log.contains(LogLevel::Info, "Signed in anonymously"));

    log.clear();
    int late = 0;
    // Sign-in is over, so the callback runs inside this call, with no frame in between and no
    // waiting line in the log.
    services.WaitForSignInAsync(OwnerToken(services), [&] { ++late; });
    EXPECT_EQ(late, 1) << "released at once";
    EXPECT_FALSE(log.contains("Sign in"));

    // An explicit second start must leave the call counts at one each, even after the backend has
    // had time to answer.
    services.InitializeAndSignInAsync();
    settle();
    EXPECT_EQ(backend.calls(OnlineOperation::Initialize).size(), 1u);
    EXPECT_EQ(backend.calls(OnlineOperation::SignIn).size(), 1u) << "a second start does nothing";
}

TEST_F(SignIn, EveryFailureIsLoggedAndReleasesWaitersUnsignedAndIsNotRetried) {
    struct Case {
        const char* name;
        OnlineOperation operation;
        OnlineError error;
        std::string line;
        bool initialized;
    };
    // Three kinds of sign-in error each get their own message prefix. The fourth case fails
    // earlier, during initialisation, so IsInitialized() stays false and no sign-in is sent.
    const Case cases[] = {
        {"refused", OnlineOperation::SignIn, OnlineError::authentication(7, "Invalid session"),
         "Sign-in failed: Invalid session", true},
        {"no network", OnlineOperation::SignIn, OnlineError::request_failed(1, "Network unavailable"),
         "Request failed: Network unavailable", true},
        {"other sign-in failure", OnlineOperation::SignIn, OnlineError::generic("Broken reply"),
         "Online services failed to sign in: Broken reply", true},
        {"start-up failure", OnlineOperation::Initialize,
         OnlineError::request_failed(1, "Network unavailable"),
         "Online services failed to start: Network unavailable", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        auto& sim = install_online_backend(runtime, std::make_unique<SimulatedBackend>());
        // Scripted before the component is added, because start-up begins on creation.
        sim.script(c.operation, ScriptedOutcome::fail(c.error));
        LogCapture log;
        auto& services = runtime.create_object("Services").add<OrvaneServiceManager>();
        int released = 0;
        services.WaitForSignInAsync(OwnerToken(services), [&] { ++released; });
        for (int i = 0; i < 4; ++i) {
            sim.run_until_idle();
            runtime.step(kFrame);
        }
        // A failure releases the waiter exactly once as well; without that, code waiting for
        // sign-in would hang.
        EXPECT_EQ(released, 1);
        EXPECT_FALSE(services.IsAuthenticated());
        EXPECT_EQ(services.IsInitialized(), c.initialized);
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.line});
        // Four rounds have passed by now, enough for a retry to show up in this count.
        EXPECT_EQ(sim.calls(OnlineOperation::SignIn).size(), c.initialized ? 1u : 0u)
            << "one attempt at most";

        int after = 0;
        services.WaitForSignInAsync(OwnerToken(services), [&] { ++after; });
        EXPECT_EQ(after, 1) << "a waiter after the failure is released at once too";
    }
}

TEST_F(SignIn, AWaiterThatIsGoneByTheEndIsNotCalled) {
    auto& services = manager();
    Object& waiter = rt.create_object("Waiter");
    int calls = 0;
    // The token belongs to the waiting object and not to the service, so the callback's right to
    // run ends with that object.
    services.WaitForSignInAsync(OwnerToken(waiter), [&] { ++calls; });
    rt.destroy(waiter);
    settle();
    // Confirms that sign-in did finish, so the missing call is due to the destroyed owner and not
    // to a wait still open.
    EXPECT_TRUE(services.IsAuthenticated());
    EXPECT_EQ(calls, 0);
}

// Puts the fetcher behind a failed sign-in: it is released like any waiter, finds no signed-in
// player, logs an error and sends no call.
TEST_F(SignIn, WithoutSignInTheServerTimeIsNeverFetched) {
    backend.script(OnlineOperation::SignIn,
                   ScriptedOutcome::fail(OnlineError::request_failed(1, "Network unavailable")));
    LogCapture log;
    Object& o = rt.create_object("Online");
    o.add<OrvaneServiceManager>();
    o.add<Get_Time_Example>();
    settle(4);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Request failed: Network unavailable"));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Failed to sign in, cannot fetch server time."));
    EXPECT_TRUE(backend.calls(OnlineOperation::CallFunction).empty());
}

}  // namespace
