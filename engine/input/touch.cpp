/*
 * Maps each touch phase to its enumerator's spelling as a view of a string literal; a value
 * outside the enumeration gives "?".
 */
#include "engine/input/touch.h"

namespace engine {

std::string_view phase_name(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    return "?";
}

}  // namespace engine
