#pragma once

#include <string>
#include <string_view>

#include "engine/core/errors.h"

namespace engine {

// The ways an online call can fail. Game code branches on the kind where it would catch a
// particular failure type, and reads code and message for its log lines.
enum class OnlineErrorKind {
    Authentication,  // sign-in refused
    RequestFailed,   // transport, precondition or service-side refusal (economy errors too)
    CloudFunction,   // a cloud function ran and reported an error, or does not exist
    Cancelled,       // the client gave up: the call's time-out expired
    Generic,         // anything else, including a reply that cannot be decoded
};

std::string_view to_string(OnlineErrorKind kind);

// Codes our own services use. Scripted outcomes may carry any code.
namespace online_code {
inline constexpr int none = 0;
inline constexpr int network_unavailable = 1;
inline constexpr int not_initialized = 2;
inline constexpr int not_signed_in = 3;
inline constexpr int already_signed_in = 4;
inline constexpr int function_not_found = 404;
inline constexpr int function_exception = 500;
inline constexpr int unknown_currency = 1001;
inline constexpr int balance_above_maximum = 1002;
inline constexpr int balance_below_zero = 1003;
inline constexpr int malformed_reply = 2001;
}  // namespace online_code

struct OnlineError {
    OnlineErrorKind kind = OnlineErrorKind::Generic;
    int code = online_code::none;
    std::string message;

    static OnlineError authentication(int code, std::string message);
    static OnlineError request_failed(int code, std::string message);
    static OnlineError cloud_function(int code, std::string message);
    static OnlineError cancelled();
    static OnlineError generic(std::string message);

    // "RequestFailed (1): Network unavailable", for logs and test failure output.
    std::string describe() const;

    friend bool operator==(const OnlineError&, const OnlineError&) = default;
};

// An online failure raised as an exception: typed reads of a failed result, typed reads of
// cloud items, and test handlers that want to answer with a particular error.
class OnlineFailure : public Error {
public:
    explicit OnlineFailure(OnlineError error);
    const OnlineError& error() const { return error_; }

private:
    OnlineError error_;
};

}  // namespace engine
