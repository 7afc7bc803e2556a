/*
 * Gives each progression status a fixed text; a value outside the enumerators falls through the
 * switch to "Unknown".
 */
#include "engine/analytics/analytics_service.h"

namespace engine {

std::string_view to_string(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Fail:
            return "Fail";
        case ProgressionStatus::Complete:
            return "Complete";
    }
    return "Unknown";
}

}  // namespace engine
