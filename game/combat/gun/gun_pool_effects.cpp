/*
 * Takes effect and sound copies from the object pool and gives them back after a set time. effect
 * and sound both go through take and return_later, whose routine sleeps and then calls return_now
 * if the same handout is still in use.
 */
#include "game/combat/gun/gun_pool_effects.h"

#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/media/audio_source.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pool_object_attach_handler.h"
#include "game/core/pool/pool_object_info.h"

namespace gun_pool {

namespace {

bool still_out(engine::Object& copy, uint64_t generation) {
    const auto* info = copy.get<Pool_Object_Info>();
    // Comparing generations keeps an old timer from pulling back a copy that was returned early
    // and handed out again under another generation.
    return info && info->handed_out && info->handout_generation == generation;
}

engine::Routine return_after(engine::Ref<engine::Object> copy, uint64_t generation, float seconds) {
    co_await engine::wait_seconds(seconds);
    if (copy && still_out(*copy, generation)) return_now(*copy);
}

}  // namespace

engine::Object* take(const std::string& tag, const engine::Vec3& position, const engine::Quat& rotation) {
    if (tag.empty()) return nullptr;
    return Tessaline::ObjectPooler::Instance().GetFromPool(tag, position, rotation);
}

void return_later(engine::Object& copy, float seconds) {
    const auto* info = copy.get<Pool_Object_Info>();
    // A copy without pool info gets no timer and stays in play until something else removes it.
    if (!info) return;
    // The routine runs on the pooler and holds the copy through a Ref, which is tested after the
    // wait in case the copy is gone.
    Tessaline::ObjectPooler::Instance().start_routine(
        return_after(engine::Ref<engine::Object>(copy), info->handout_generation, seconds));
}

void return_now(engine::Object& copy) {
    const auto* info = copy.get<Pool_Object_Info>();
    if (!info) {
        // Not a pooled copy: nothing to give it back to, so it just leaves play.
        copy.set_active(false);
        return;
    }
    Tessaline::ObjectPooler::Instance().ReturnToPool(info->pool_object_pool_tag, copy);
    if (auto* handler = copy.get<Pool_Object_Attach_Handler>()) handler->clear_all_attach_pool_object();
}

engine::Object* effect(const std::string& tag, const engine::Vec3& position, const engine::Quat& rotation) {
    engine::Object* copy = take(tag, position, rotation);
    if (copy) return_later(*copy, kEffectLifetime);
    return copy;
}

engine::Object* sound(const std::string& tag) {
    engine::Object* copy = take(tag, engine::Vec3{0.0f}, engine::maths::kIdentity);
    if (!copy) return nullptr;
    auto* source = copy->get_in_children<engine::AudioSource>();
    if (source) source->play();
    // The copy stays out for the length of its clip; without a source or clip the wait is 0 s, so
    // it is still returned.
    return_later(*copy, source && source->clip() ? source->clip()->length() : 0.0f);
    return copy;
}

}  // namespace gun_pool
