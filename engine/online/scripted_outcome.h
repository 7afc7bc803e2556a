#pragma once

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/online/online_error.h"

namespace engine {

// The calls of the simulated backend, for latencies, scripts and the call log.
enum class OnlineOperation {
    Initialize,
    SignIn,
    CallFunction,
    CallModuleFunction,
    CloudSave,
    CloudLoad,
    CloudRemove,
    CloudKeys,
    SyncEconomy,
    SetBalance,
    GetBalance,
};

std::string_view to_string(OnlineOperation operation);

// What the simulated backend does with one call instead of answering it normally.
class ScriptedOutcome {
public:
    enum class Kind {
        Answer,  // the normal answer, optionally with a reply edit
        Fail,    // the given error
        Hang,    // never answers; only a client time-out ends the call
    };

    // A function's reply as produced by its handler, edited before it is sent.
    using ReplyEdit = std::function<void(nlohmann::json&)>;

    static ScriptedOutcome answer();
    static ScriptedOutcome fail(OnlineError error);
    static ScriptedOutcome fail(OnlineErrorKind kind, int code, std::string message);
    static ScriptedOutcome hang();

    // Malformed function replies, for the games' reply validation.
    static ScriptedOutcome edit_reply(ReplyEdit edit);
    static ScriptedOutcome without_field(std::string field);
    static ScriptedOutcome with_field(std::string field, nlohmann::json value);
    // The exact reply text, JSON or not; replaces the handler's reply.
    static ScriptedOutcome reply_text(std::string text);

    // Answers (or fails) after this latency instead of the operation's.
    ScriptedOutcome after(std::int64_t latency_ms) const;

    Kind kind() const { return kind_; }
    const OnlineError& error() const { return error_; }
    const ReplyEdit& reply_edit() const { return edit_; }
    const std::optional<std::string>& text() const { return text_; }
    const std::optional<std::int64_t>& latency_ms() const { return latency_ms_; }

private:
    Kind kind_ = Kind::Answer;
    OnlineError error_;
    ReplyEdit edit_;
    std::optional<std::string> text_;
    std::optional<std::int64_t> latency_ms_;
};

}  // namespace engine
