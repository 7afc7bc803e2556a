/*
 * Builds the error values that online calls report and wraps them in an exception where a caller
 * has to throw. Cancelled and generic errors take no code from the caller and carry
 * online_code::none.
 */
#include "engine/online/online_error.h"

#include <fmt/format.h>

#include <utility>

namespace engine {

std::string_view to_string(OnlineErrorKind kind) {
    switch (kind) {
        case OnlineErrorKind::Authentication:
            return "Authentication";
        case OnlineErrorKind::RequestFailed:
            return "RequestFailed";
        case OnlineErrorKind::CloudFunction:
            return "CloudFunction";
        case OnlineErrorKind::Cancelled:
            return "Cancelled";
        case OnlineErrorKind::Generic:
            return "Generic";
    }
    // With no default in the switch, compilers can warn when a new kind lacks a case. This return
    // covers values outside the enumerators, which a cast can produce.
    return "Generic";
}

OnlineError OnlineError::authentication(int code, std::string message) {
    return {OnlineErrorKind::Authentication, code, std::move(message)};
}

OnlineError OnlineError::request_failed(int code, std::string message) {
    return {OnlineErrorKind::RequestFailed, code, std::move(message)};
}

OnlineError OnlineError::cloud_function(int code, std::string message) {
    return {OnlineErrorKind::CloudFunction, code, std::move(message)};
}

OnlineError OnlineError::cancelled() {
    return {OnlineErrorKind::Cancelled, online_code::none, "The operation was cancelled."};
}

OnlineError OnlineError::generic(std::string message) {
    return {OnlineErrorKind::Generic, online_code::none, std::move(message)};
}

std::string OnlineError::describe() const {
    return fmt::format("{} ({}): {}", to_string(kind), code, message);
}

// The base is initialised before error_, so describe() reads the message before the move empties
// it.
OnlineFailure::OnlineFailure(OnlineError error) : Error(error.describe()), error_(std::move(error)) {}

}  // namespace engine
