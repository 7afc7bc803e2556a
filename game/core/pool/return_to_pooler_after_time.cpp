/*
 * A countdown armed by start_delay_remove and advanced in update ends in DiscardToPool, which
 * returns the object under the tag held in its Pool_Object_Info. The handout generation noted at
 * arming is compared again each frame, so a countdown left over from an earlier handout disarms
 * itself.
 */
#include "game/core/pool/return_to_pooler_after_time.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pool_object_info.h"

uint64_t Return_to_pooler_after_time::current_lease() const {
    const auto* info = get<Pool_Object_Info>();
    return info && info->handed_out ? info->handout_generation : 0;
}

void Return_to_pooler_after_time::start_delay_remove() {
    currentWaitingTime = 0.0f;
    start_ = true;
    lease_ = current_lease();
}

// Rewinds the clock only: a running countdown gets its full delay again, and a stopped one stays
// stopped.
void Return_to_pooler_after_time::reset() { currentWaitingTime = 0.0f; }

void Return_to_pooler_after_time::update() {
    if (!start_) return;
    // An object without Pool_Object_Info reads 0 on both sides, so its countdown still runs out.
    if (current_lease() != lease_) {
        start_ = false;
        return;
    }
    currentWaitingTime += runtime().delta_time();
    if (currentWaitingTime < delay) return;
    start_ = false;
    DiscardToPool();
}

void Return_to_pooler_after_time::DiscardToPool() {
    auto* info = get<Pool_Object_Info>();
    if (!info) {
        // Not a pooled copy: there is no pool to give it to, so it just leaves play.
        engine::log::warning(object().name() + " has no Pool_Object_Info to go back to its pool with.");
        object().set_active(false);
        return;
    }
    Tessaline::ObjectPooler::Instance().ReturnToPool(info->pool_object_pool_tag, object());
    if (auto* handler = get<Pool_Object_Attach_Handler>()) handler->clear_all_attach_pool_object();
}
