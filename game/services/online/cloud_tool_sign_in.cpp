/*
 * Chains two asynchronous requests under one owner token, each callback checking its result before
 * the next step.
 */
#include "game/services/online/cloud_tool_sign_in.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/online/online_host.h"

void cloud_tool_sign_in(engine::Component& owner, std::function<void()> next) {
    auto& client = engine::online_services(owner.runtime());
    const engine::OwnerToken token(owner);
    client.initialize().then(
        token, [&client, token, next = std::move(next)](engine::Result<void> initialized) {
            // Raises a failed initialization, which ends the chain before sign-in is tried.
            initialized.value();
            client.sign_in_anonymously().then(token, [next](engine::Result<void> signed_in) {
                signed_in.value();
                next();
            });
        });
}
