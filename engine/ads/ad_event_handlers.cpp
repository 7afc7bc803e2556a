/*
 * Selects the handler for one ad step and calls it later with that step's payload. pick_shared
 * fills a slot for the events the ad kinds share, and run calls the slots that are filled.
 */
#include "engine/ads/ad_event_handlers.h"

#include "engine/core/guard.h"

namespace engine {

// True means the kind was recognised, even if the handler copied is empty; run skips empty slots.
bool PickedAdHandlers::pick_shared(AdStep::Kind kind, const AdEventHandlers& handlers) {
    switch (kind) {
        case AdStep::Kind::Opened:
            plain = handlers.opened;
            return true;
        case AdStep::Kind::Impression:
            plain = handlers.impression;
            return true;
        case AdStep::Kind::Clicked:
            plain = handlers.clicked;
            return true;
        case AdStep::Kind::Closed:
            plain = handlers.closed;
            return true;
        case AdStep::Kind::Paid:
            paid = handlers.paid;
            return true;
        default:
            return false;
    }
}

void PickedAdHandlers::run(const AdStep& step) const {
    guarded([&] {
        if (plain) plain();
        if (paid) paid(step.value);
        if (failed) failed(step.error);
        if (reward) reward(step.reward);
    });
}

}  // namespace engine
