/*
 * Runs one cloud call as the continuation of the sign-in, with the reply tied to this component
 * through an owner token.
 */
#include "game/services/online/call_cloud_code.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/online/online_host.h"
#include "game/services/online/cloud_tool_sign_in.h"

void Call_Cloud_Code::start() {
    cloud_tool_sign_in(*this, [this] {
        engine::online_services(runtime())
            .call_module_function("HelloWorld", "SayHello", {{"name", "World"}})
            .then(engine::OwnerToken(*this), [](engine::Result<std::string> reply) {
                // Only a failure of the cloud function itself is logged here; another kind is
                // raised by value() below.
                if (reply.failed_with(engine::OnlineErrorKind::CloudFunction)) {
                    engine::log::error(engine::OnlineFailure(reply.error()).what());
                    return;
                }
                engine::log::info(reply.value());
            });
    });
}
