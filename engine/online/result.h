#pragma once

#include <type_traits>
#include <utility>
#include <variant>

#include "engine/online/online_error.h"

namespace engine {

// The outcome of an online call: a value (nothing for Result<void>) or an OnlineError.
template <class T>
class Result {
public:
    using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    Result() requires std::is_void_v<T> : data_(std::in_place_index<0>) {}
    Result(Value value) : data_(std::in_place_index<0>, std::move(value)) {}
    Result(OnlineError error) : data_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return data_.index() == 0; }
    explicit operator bool() const { return ok(); }
    bool failed_with(OnlineErrorKind kind) const { return !ok() && error().kind == kind; }

    // Throws OnlineFailure with the error when the call failed.
    const Value& value() const {
        if (!ok()) throw OnlineFailure(std::get<1>(data_));
        return std::get<0>(data_);
    }

    // Throws engine::Error when the call succeeded: reading an error that is not there is a
    // bug in the caller, not a quiet empty error.
    const OnlineError& error() const {
        if (ok()) throw Error("Result::error() read on a successful result");
        return std::get<1>(data_);
    }

private:
    std::variant<Value, OnlineError> data_;
};

}  // namespace engine
