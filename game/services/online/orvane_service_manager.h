#pragma once

#include <functional>

#include "engine/core/ref.h"
#include "engine/online/future.h"
#include "game/core/singleton.h"

// Starts the online services for the game: one initialisation and one anonymous sign-in when
// its object is created, and a completion the other online parts wait on until that sign-in has
// ended, whichever way. A failed sign-in is not retried.
class OrvaneServiceManager : public Singleton<OrvaneServiceManager> {
public:
    bool IsInitialized() const { return isInitialized_; }
    bool IsAuthenticated() const { return isAuthenticated_; }

    // Initialises unless done, then signs in unless signed in; done runs when both steps have
    // ended (also when one failed).
    void InitializeAndSignInAsync(std::function<void()> done = {});
    // Runs done at once when signed in; otherwise once the sign-in has ended, successfully or
    // not: read IsAuthenticated afterwards. done is dropped when owner is gone by then.
    void WaitForSignInAsync(engine::OwnerToken owner, std::function<void()> done);

    void awake() override;

private:
    void SignInAnonymouslyAsync(std::function<void()> done);
    // Completes the sign-in completion unless it already has been.
    void finish_sign_in(bool signed_in);

    bool isInitialized_ = false;
    bool isAuthenticated_ = false;
    bool isSigningIn = false;
    // true: signed in; false: the sign-in (or the start-up before it) failed.
    engine::Promise<bool> signInTaskCompletionSource;
};
