/*
 * Maps each pointer kind to its enumerator's spelling. The view points at a string literal, so it
 * stays valid for the whole run; a value outside the enumeration gives "?".
 */
#include "engine/input/pointer_event.h"

namespace engine {

std::string_view pointer_kind_name(PointerKind kind) {
    switch (kind) {
        case PointerKind::Enter:
            return "Enter";
        case PointerKind::Exit:
            return "Exit";
        case PointerKind::Down:
            return "Down";
        case PointerKind::Up:
            return "Up";
        case PointerKind::Click:
            return "Click";
        case PointerKind::BeginDrag:
            return "BeginDrag";
        case PointerKind::Drag:
            return "Drag";
        case PointerKind::EndDrag:
            return "EndDrag";
    }
    return "?";
}

}  // namespace engine
