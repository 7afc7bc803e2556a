#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/core/log.h"

namespace engine {

// Logs an exception that escaped a hook, routine step, listener or event as an error.
void report_exception(const std::exception& e);
void report_unknown_exception();

// Runs fn at an error boundary: an exception ends only this call and is logged.
// Returns false when fn threw.
template <class Fn>
bool guarded(Fn&& fn) {
    try {
        std::forward<Fn>(fn)();
        return true;
    } catch (const std::exception& e) {
        report_exception(e);
    } catch (...) {
        report_unknown_exception();
    }
    return false;
}

}  // namespace engine
