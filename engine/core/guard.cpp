#include "engine/core/guard.h"

namespace engine {

void report_exception(const std::exception& e) { log::engine_error(e.what()); }

void report_unknown_exception() { log::engine_error("Unknown exception"); }

}  // namespace engine
