/*
 * Turns caught exceptions into error log lines, with a fixed text when there is no message to
 * read.
 */
#include "engine/core/guard.h"

namespace engine {

void report_exception(const std::exception& e) { log::error(e.what()); }

void report_unknown_exception() { log::error("Unknown exception"); }

}  // namespace engine
