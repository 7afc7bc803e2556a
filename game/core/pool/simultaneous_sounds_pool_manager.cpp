/*
 * Takes a sound copy from the pooler, plays it and queues it under its tag, oldest first. The
 * queue length measures how many are out, and a full queue gives up its front copy before a new
 * one is taken. Names are optionally numbered on the way.
 */
#include "game/core/pool/simultaneous_sounds_pool_manager.h"

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/media/audio_source.h"
#include "game/core/pool/object_pooler.h"
#include "game/core/pool/pooler_object_naming.h"

engine::Object* SimultaneousSounds_Pool_Manager::generate_sound(const std::string& pool_tag) {
    auto& queue = activeSoundObjectsByTag[pool_tag];
    const auto cap = maxSimultaneousSoundsByTag.find(pool_tag);
    const int32_t limit = cap != maxSimultaneousSoundsByTag.end() ? cap->second : kDefaultMaxSimultaneous;
    auto& pooler = Tessaline::ObjectPooler::Instance();
    // Copies destroyed meanwhile are only forgotten; they no longer count against the cap.
    while (!queue.empty() && !queue.front()) queue.pop_front();
    // With the default cap of 5, the sixth request finds five entries, returns the front one and
    // goes on with four. The return comes before GetFromPool so that the recycled copy is already
    // back when the next is taken.
    if (static_cast<int64_t>(queue.size()) >= limit && !queue.empty()) {
        engine::Ref<engine::Object> oldest = queue.front();
        queue.pop_front();
        if (auto* source = oldest->get<engine::AudioSource>()) source->stop();
        pooler.ReturnToPool(pool_tag, *oldest);
    }
    engine::Object* copy = pooler.GetFromPool(pool_tag, transform().position(), engine::maths::kIdentity);
    if (!copy) return nullptr;
    set_sequentially_name(*copy, pool_tag);
    // A copy without an AudioSource is still handed to the caller, but never queued or counted.
    if (auto* source = copy->get<engine::AudioSource>()) {
        source->play();
        queue.emplace_back(copy);
    }
    return copy;
}

void SimultaneousSounds_Pool_Manager::set_sequentially_name(engine::Object& obj,
                                                            const std::string& pool_tag) {
    if (!sequentially_naming) return;
    auto* naming = obj.get<Pooler_Object_Naming>();
    // A reused copy keeps its first name, so a number is spent only on a copy not yet named; the
    // numbering runs across all tags.
    if (!naming || naming->has_naming) return;
    obj.set_name(pool_tag + std::to_string(nextSequentialNumber));
    nextSequentialNumber = engine::maths::saturating_add(nextSequentialNumber, 1);
    naming->has_naming = true;
}
