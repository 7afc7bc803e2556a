/*
 * Hands the object to the shared pooler under poolTag, then has its attach handler, if it carries
 * one, clear whatever is attached.
 */
#include "game/core/pool/return_to_pooler.h"

#include "engine/core/object.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"

void Return_to_pooler::return_now() {
    Tessaline::ObjectPooler::Instance().ReturnToPool(poolTag, object());
    if (auto* handler = get<Pool_Object_Attach_Handler>()) handler->clear_all_attach_pool_object();
}
