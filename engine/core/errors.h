#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Errors that game code raises; the engine catches them at the hook, routine, listener or
// event boundary, logs the message as an error and goes on with the frame.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A manager or companion that a scene was expected to hold is not there.
class MissingReferenceError : public Error {
public:
    using Error::Error;
};

// A required reference (scene part, component) is empty.
class NullReferenceError : public Error {
public:
    using Error::Error;
};

class NotImplementedError : public Error {
public:
    explicit NotImplementedError(const std::string& what = "The method or operation is not implemented.")
        : Error(what) {}
};

class ArgumentError : public Error {
public:
    using Error::Error;
};

}  // namespace engine
