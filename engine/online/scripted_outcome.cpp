/*
 * Builds the values that tell the simulated backend how to treat one call: answer it, fail it or
 * leave it hanging, with an optional reply edit, fixed text or latency. The factories start from a
 * default outcome, whose kind is Answer, so an edited or replaced reply still counts as an answer.
 * The field helpers are built on edit_reply, and after() adds a latency to an existing outcome.
 */
#include "engine/online/scripted_outcome.h"

#include <utility>

namespace engine {

std::string_view to_string(OnlineOperation operation) {
    switch (operation) {
        case OnlineOperation::Initialize:
            return "Initialize";
        case OnlineOperation::SignIn:
            return "SignIn";
        case OnlineOperation::CallFunction:
            return "CallFunction";
        case OnlineOperation::CallModuleFunction:
            return "CallModuleFunction";
        case OnlineOperation::CloudSave:
            return "CloudSave";
        case OnlineOperation::CloudLoad:
            return "CloudLoad";
        case OnlineOperation::CloudRemove:
            return "CloudRemove";
        case OnlineOperation::CloudKeys:
            return "CloudKeys";
        case OnlineOperation::SyncEconomy:
            return "SyncEconomy";
        case OnlineOperation::SetBalance:
            return "SetBalance";
        case OnlineOperation::GetBalance:
            return "GetBalance";
    }
    return "Unknown";
}

ScriptedOutcome ScriptedOutcome::answer() { return {}; }

ScriptedOutcome ScriptedOutcome::fail(OnlineError error) {
    ScriptedOutcome outcome;
    outcome.kind_ = Kind::Fail;
    outcome.error_ = std::move(error);
    return outcome;
}

ScriptedOutcome ScriptedOutcome::fail(OnlineErrorKind kind, int code, std::string message) {
    return fail(OnlineError{kind, code, std::move(message)});
}

ScriptedOutcome ScriptedOutcome::hang() {
    ScriptedOutcome outcome;
    outcome.kind_ = Kind::Hang;
    return outcome;
}

ScriptedOutcome ScriptedOutcome::edit_reply(ReplyEdit edit) {
    ScriptedOutcome outcome;
    outcome.edit_ = std::move(edit);
    return outcome;
}

ScriptedOutcome ScriptedOutcome::without_field(std::string field) {
    return edit_reply([field = std::move(field)](nlohmann::json& reply) {
        // Erasing by key throws on JSON that is not an object, so such a reply passes through
        // unchanged.
        if (reply.is_object()) reply.erase(field);
    });
}

ScriptedOutcome ScriptedOutcome::with_field(std::string field, nlohmann::json value) {
    return edit_reply([field = std::move(field), value = std::move(value)](nlohmann::json& reply) {
        // Indexing a string or number by key would throw, so a non-object reply is replaced first:
        // "Hello World" with field a set to 1 becomes {"a":1}.
        if (!reply.is_object()) reply = nlohmann::json::object();
        reply[field] = value;
    });
}

ScriptedOutcome ScriptedOutcome::reply_text(std::string text) {
    ScriptedOutcome outcome;
    outcome.text_ = std::move(text);
    return outcome;
}

ScriptedOutcome ScriptedOutcome::after(std::int64_t latency_ms) const {
    // Works on a copy, so one outcome can be queued with several latencies.
    ScriptedOutcome outcome = *this;
    outcome.latency_ms_ = latency_ms;
    return outcome;
}

}  // namespace engine
