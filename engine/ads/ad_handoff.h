#pragma once

#include <type_traits>
#include <utility>

#include "engine/core/dispatcher.h"
#include "engine/core/ref.h"

namespace engine {

// Wraps a game-side handler so that, called on a service thread, it only posts a copy of its
// arguments to the game thread; the handler then runs in the next drain, and not at all if
// the owner is gone by then. The dispatcher must outlive the service that calls the wrapper.
template <class Handler>
auto handed_to_game(Dispatcher& dispatcher, OwnerToken owner, Handler handler) {
    return [&dispatcher, owner = std::move(owner), handler = std::move(handler)](auto&&... args) {
        dispatcher.post(owner,
                        [handler, ... copies = std::decay_t<decltype(args)>(
                                      std::forward<decltype(args)>(args))]() mutable { handler(copies...); });
    };
}

}  // namespace engine
