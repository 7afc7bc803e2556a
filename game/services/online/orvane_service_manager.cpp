/*
 * Brings the online services up in two chained asynchronous steps, start-up and then anonymous
 * sign-in, and turns their outcome into one completion that other code can wait on. Creating the
 * object starts the chain; both the start-up failure and the two sign-in results end in
 * finish_sign_in, so waiters are released whichever way it goes. Three flags steer repeated calls:
 * one skips a finished start-up, the other two keep a second sign-in from being sent. Waiters
 * learn only that the attempt has ended and must read the authenticated flag for the result.
 */
#include "game/services/online/orvane_service_manager.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/online/online_host.h"

// Created with the object, so the sign-in is under way before any start step of the scene.
void OrvaneServiceManager::awake() { InitializeAndSignInAsync(); }

void OrvaneServiceManager::InitializeAndSignInAsync(std::function<void()> done) {
    if (isInitialized_) {
        SignInAnonymouslyAsync(std::move(done));
        return;
    }
    engine::online_services(runtime()).initialize().then(
        engine::OwnerToken(*this), [this, done = std::move(done)](engine::Result<void> result) {
            if (!result) {
                // Waiters are released as for a failed sign-in.
                engine::log::error("Online services failed to start: " + result.error().message);
                finish_sign_in(false);
                if (done) done();
                return;
            }
            // Set before the next step, so a later call goes straight to the sign-in and does not
            // start the services again.
            isInitialized_ = true;
            SignInAnonymouslyAsync(done);
        });
}

void OrvaneServiceManager::SignInAnonymouslyAsync(std::function<void()> done) {
    // Covers a request still in flight as well as a finished sign-in; in both cases no second
    // request is sent.
    if (isSigningIn || isAuthenticated_) {
        if (done) done();
        return;
    }
    isSigningIn = true;
    engine::online_services(runtime()).sign_in_anonymously().then(
        engine::OwnerToken(*this), [this, done = std::move(done)](engine::Result<void> result) {
            // Cleared on success and failure alike. Left set after a failure, it would turn every
            // later sign-in attempt into a no-op.
            isSigningIn = false;
            if (result) {
                // Must be set before finish_sign_in: waiters released there read IsAuthenticated
                // to tell success from failure.
                isAuthenticated_ = true;
                engine::log::info("Signed in anonymously");
                finish_sign_in(true);
            } else {
                const auto& error = result.error();
                // The error kind changes only the wording of the log; each branch goes on to
                // complete the waiters with false.
                switch (error.kind) {
                    case engine::OnlineErrorKind::Authentication:
                        engine::log::error("Sign-in failed: " + error.message);
                        break;
                    case engine::OnlineErrorKind::RequestFailed:
                        engine::log::error("Request failed: " + error.message);
                        break;
                    default:
                        engine::log::error("Online services failed to sign in: " + error.message);
                        break;
                }
                finish_sign_in(false);
            }
            // Runs after the flags and the completion are settled, so the caller's callback sees
            // the final state.
            if (done) done();
        });
}

void OrvaneServiceManager::finish_sign_in(bool signed_in) { signInTaskCompletionSource.complete(signed_in); }

void OrvaneServiceManager::WaitForSignInAsync(engine::OwnerToken owner, std::function<void()> done) {
    // The flag is tested before the completion, which may still hold false from an earlier failed
    // attempt. On this path done runs inside the call, before it returns.
    if (isAuthenticated_) {
        if (done) done();
        return;
    }
    engine::log::info("Sign in");
    // The completion is only ever completed on the game thread, so the waiter runs there too.
    signInTaskCompletionSource.future().on_complete(
        [owner = std::move(owner), done = std::move(done)](const engine::Result<bool>&) {
            // The owner may have been destroyed during the wait, so it is checked at completion
            // and not when the waiter is registered. The completed value is ignored.
            if (owner.alive() && done) done();
        });
}
