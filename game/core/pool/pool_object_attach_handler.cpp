/*
 * Remembers which pooled objects cling to this one and returns them when it is destroyed or when
 * asked to. Two vectors run in parallel, the object at an index and the lease number it had when
 * attached, so they must change together. At clearing time the number is compared with the copy's
 * current one, and a copy whose lease has ended is left alone.
 */
#include "game/core/pool/pool_object_attach_handler.h"

#include <algorithm>

#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_info.h"

// Attaching an object that is already listed adds nothing. One without Pool_Object_Info is stored
// with generation 0 and skipped later, since it names no pool.
void Pool_Object_Attach_Handler::OnAttach(engine::Object& poolObject) {
    for (const auto& ref : attachedPoolObjects)
        if (ref.get() == &poolObject) return;
    const auto* info = poolObject.get<Pool_Object_Info>();
    attachedPoolObjects.emplace_back(&poolObject);
    attachedGenerations.push_back(info ? info->handout_generation : 0);
}

void Pool_Object_Attach_Handler::OnDetach(engine::Object& poolObject) {
    for (std::size_t i = 0; i < attachedPoolObjects.size(); ++i) {
        if (attachedPoolObjects[i].get() == &poolObject) {
            attachedPoolObjects.erase(attachedPoolObjects.begin() + static_cast<std::ptrdiff_t>(i));
            attachedGenerations.erase(attachedGenerations.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void Pool_Object_Attach_Handler::clear_all_attach_pool_object() {
    // Both lists are emptied before any object goes back, so an attach or detach set off by a
    // return can't disturb this loop.
    const auto attached = std::move(attachedPoolObjects);
    const auto generations = std::move(attachedGenerations);
    attachedPoolObjects.clear();
    attachedGenerations.clear();
    for (std::size_t i = 0; i < attached.size(); ++i) {
        engine::Object* o = attached[i].get();
        if (!o) continue;
        auto* info = o->get<Pool_Object_Info>();
        if (!info) continue;
        // Only the lease we were given: a copy that already went back, or went out again to
        // someone else, is not ours to return.
        if (!info->handed_out || info->handout_generation != generations[i]) continue;
        // Moved home before the return, because ReturnToPool() changes the parent only for copies
        // it finds handed out.
        if (engine::Object* home = info->originalParent.get()) o->set_parent(home);
        Tessaline::ObjectPooler::Instance().ReturnToPool(info->pool_object_pool_tag, *o);
    }
}

void Pool_Object_Attach_Handler::on_destroy() { clear_all_attach_pool_object(); }
