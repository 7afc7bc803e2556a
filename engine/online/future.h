#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/dispatcher.h"
#include "engine/core/errors.h"
#include "engine/core/guard.h"
#include "engine/core/ref.h"
#include "engine/online/result.h"

namespace engine {

namespace detail {

// The link from a client's futures to the game-thread dispatcher. Closing it (when the client
// goes) makes every later hand-over a no-op, so nothing reaches a dispatcher that may be gone.
class DispatchGate {
public:
    explicit DispatchGate(Dispatcher& dispatcher) : dispatcher_(&dispatcher) {}

    // False when the gate is closed and the work was dropped.
    bool post(OwnerToken owner, std::function<void()> work);
    void close();
    bool open() const;

private:
    mutable std::mutex mutex_;
    Dispatcher* dispatcher_;
};

template <class T>
struct FutureState {
    std::mutex mutex;
    std::optional<Result<T>> result;
    std::vector<std::function<void(const Result<T>&)>> callbacks;
};

}  // namespace detail

template <class T>
class Future;

// The completing side of a call, held by the service. The first completion wins; later ones
// (a reply arriving after the time-out, say) are ignored.
template <class T>
class Promise {
public:
    Promise() : state_(std::make_shared<detail::FutureState<T>>()) {}

    Future<T> future() const { return Future<T>(state_); }

    // Runs the completion callbacks on the calling thread. False when already completed.
    bool complete(Result<T> result) const {
        std::vector<std::function<void(const Result<T>&)>> callbacks;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->result) return false;
            state_->result.emplace(std::move(result));
            callbacks.swap(state_->callbacks);
        }
        for (auto& callback : callbacks) guarded([&] { callback(*state_->result); });
        return true;
    }

    bool done() const {
        std::lock_guard lock(state_->mutex);
        return state_->result.has_value();
    }

private:
    std::shared_ptr<detail::FutureState<T>> state_;
};

// A pending online call. It completes on the service's thread. A future handed out by the
// client is bound to the game-thread dispatcher: then() continuations always run there, in a
// later drain, never inline. Game routines may instead poll done() and read result().
template <class T>
class Future {
public:
    using Continuation = std::function<void(Result<T>)>;

    Future() = default;

    bool valid() const { return static_cast<bool>(state_); }

    bool done() const {
        if (!state_) return false;
        std::lock_guard lock(state_->mutex);
        return state_->result.has_value();
    }

    // Throws engine::Error while the call is still pending.
    Result<T> result() const {
        if (!state_) throw Error("result() read on an empty future");
        std::lock_guard lock(state_->mutex);
        if (!state_->result) throw Error("result() read on a pending future");
        return *state_->result;
    }

    // Runs fn on the completing thread, or at once on this thread when already completed.
    // For services and adapters; game code uses then().
    void on_complete(std::function<void(const Result<T>&)> fn) const {
        if (!state_) throw Error("on_complete() on an empty future");
        {
            std::lock_guard lock(state_->mutex);
            if (!state_->result) {
                state_->callbacks.push_back(std::move(fn));
                return;
            }
        }
        guarded([&] { fn(*state_->result); });
    }

    // Hands fn the result on the game thread through the dispatcher. It is dropped when the
    // owner is gone by the time the dispatcher drains it, or when the client is gone before
    // the call completes. Throws engine::Error on a future no client has bound.
    void then(OwnerToken owner, Continuation fn) const {
        if (!gate_) throw Error("then() on a future that is not bound to a dispatcher");
        on_complete([gate = gate_, owner = std::move(owner), fn = std::move(fn)](const Result<T>& result) {
            gate->post(owner, [fn, result] { fn(result); });
        });
    }
    void then(Continuation fn) const { then(OwnerToken{}, std::move(fn)); }

    // The same call, with continuations handed over through the gate.
    Future bound_to(std::shared_ptr<detail::DispatchGate> gate) const {
        Future bound(state_);
        bound.gate_ = std::move(gate);
        return bound;
    }
    bool bound() const { return static_cast<bool>(gate_); }

private:
    friend class Promise<T>;
    explicit Future(std::shared_ptr<detail::FutureState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<detail::FutureState<T>> state_;
    std::shared_ptr<detail::DispatchGate> gate_;
};

}  // namespace engine
