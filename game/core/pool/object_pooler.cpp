#include "game/core/pool/object_pooler.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/core/pool/pool_object_info.h"

namespace Tessaline {

namespace {

// Held as class state of the current runtime rather than in a static variable, so the instance
// belongs to that runtime.
struct PoolerSlot {
    engine::Ref<ObjectPooler> instance;
};

// The first component of the object that implements the pooled-object hooks.
std::pair<engine::Component*, IPooledObject*> pooled_hooks(engine::Object& o) {
    for (const auto& c : o.components())
        if (auto* hooks = dynamic_cast<IPooledObject*>(c.get())) return {c.get(), hooks};
    return {nullptr, nullptr};
}

// The same, remembered on the copy's pool info while its components stay the same.
std::pair<engine::Component*, IPooledObject*> pooled_hooks(engine::Object& o, Pool_Object_Info* info) {
    if (!info) return pooled_hooks(o);
    if (info->hooks_version != o.components_version()) {
        const auto [owner, hooks] = pooled_hooks(o);
        info->hooks_owner = owner;
        info->hooks = hooks;
        info->hooks_version = o.components_version();
    }
    return {info->hooks_owner, info->hooks};
}

}  // namespace

engine::Ref<ObjectPooler>& ObjectPooler::instance_slot() {
    return engine::Runtime::current().class_state<PoolerSlot>().instance;
}

// Creates a pooler when the slot is empty. Such a pooler has no pool definitions of its own, so
// requests return null until pools are set and awake() builds them.
ObjectPooler& ObjectPooler::Instance() {
    engine::Ref<ObjectPooler>& slot = instance_slot();
    if (!slot) {
        engine::Object& holder = engine::Runtime::current().create_object("ObjectPooler");
        ObjectPooler& pooler = holder.add<ObjectPooler>();
        // Normally set by its awake; set here too in case the call came during a scene build.
        slot = &pooler;
    }
    return *slot;
}

void ObjectPooler::debug(const std::string& line) const {
    if (isDebug) engine::log::info(line);
}

void ObjectPooler::awake() {
    instance_slot() = this;
    last_tag_ = {};
    poolDictionary.clear();
    parents.clear();
    activeObjects.clear();
    engine::Runtime& rt = runtime();
    for (const Pool& pool : pools) {
        engine::Object& pool_parent = rt.create_object(pool.tag + "_Pool", &object());
        parents[pool.tag] = &pool_parent;
        activeObjects[pool.tag] = {};
        std::deque<engine::Ref<engine::Object>> queue;
        for (int32_t i = 0; i < pool.amount; ++i) {
            engine::Object& copy = rt.instantiate(pool.prefab);
            copy.set_active(false);
            queue.emplace_back(&copy);
            if (auto* info = copy.get<Pool_Object_Info>()) info->originalParent = &pool_parent;
            copy.set_parent(&pool_parent);
        }
        poolDictionary[pool.tag] = std::move(queue);
    }
}

engine::Object& ObjectPooler::make_copy(const Pool& pool, engine::Object& pool_parent) {
    engine::Object& copy = runtime().instantiate(pool.prefab);
    copy.set_parent(&pool_parent);
    if (auto* info = copy.get<Pool_Object_Info>()) info->originalParent = &pool_parent;
    return copy;
}

bool ObjectPooler::find_pool(const std::string& tag, std::deque<engine::Ref<engine::Object>>*& queue,
                             std::vector<engine::Ref<engine::Object>>*& active) {
    if (!last_tag_.queue || last_tag_.tag != tag) {
        const auto entry = poolDictionary.find(tag);
        if (entry == poolDictionary.end()) return false;
        last_tag_.tag.assign(tag);
        last_tag_.queue = &entry->second;
        last_tag_.active = &activeObjects[tag];
    }
    queue = last_tag_.queue;
    active = last_tag_.active;
    return true;
}

engine::Object* ObjectPooler::GetFromPool(const std::string& tag, const engine::Vec3& position,
                                          const engine::Quat& rotation) {
    std::deque<engine::Ref<engine::Object>>* queue_in = nullptr;
    std::vector<engine::Ref<engine::Object>>* active = nullptr;
    if (!find_pool(tag, queue_in, active)) {
        debug("Pool tag not found!");
        return nullptr;
    }
    auto& queue = *queue_in;
    engine::Object* copy = nullptr;
    // Copies destroyed behind the pool's back (with a parent they were left under) are skipped.
    while (!queue.empty() && !copy) {
        copy = queue.front().get();
        queue.pop_front();
    }
    if (!copy) {
        const auto pool =
            std::find_if(pools.begin(), pools.end(), [&](const Pool& p) { return p.tag == tag; });
        const bool may_grow = pool != pools.end() && pool->shouldExpandPool &&
                              (pool->extensionLimit <= 0 || pool->extensionLimit > extensionSize);
        engine::Object* pool_parent = parents[tag].get();
        if (!may_grow || !pool_parent) {
            if (pool != pools.end() && pool->shouldExpandPool)
                debug("You have no room left for extension on your pool: " + tag + ".");
            else
                debug("You have no object left on your pool: " + tag + ".");
            return nullptr;
        }
        copy = &make_copy(*pool, *pool_parent);
        debug(tag + " pool incremented!");
        ++extensionSize;
    }

    copy->set_active(true);
    copy->transform().set_position_and_rotation(position, rotation);

    auto* info = copy->get<Pool_Object_Info>();
    if (info) {
        ++info->handout_generation;
        info->handed_out = true;
    }
    const auto [owner, hooks] = pooled_hooks(*copy, info);
    if (hooks) {
        hooks->OnRequestedFromPool();
        onResetPools.push_back({engine::Ref<engine::Component>(owner), hooks});
    }
    active->emplace_back(copy);
    return copy;
}

void ObjectPooler::ReturnToPool(const std::string& tag, engine::Object& o) {
    std::deque<engine::Ref<engine::Object>>* queue = nullptr;
    std::vector<engine::Ref<engine::Object>>* active_in = nullptr;
    if (!find_pool(tag, queue, active_in)) {
        debug("Pool tag not found!");
        return;
    }
    auto& active = *active_in;
    const auto it =
        std::find_if(active.begin(), active.end(), [&](const auto& ref) { return ref.refers_to(&o); });
    // Returning a copy that is not out (a second return) would queue it twice and hand the same
    // object to two users later.
    if (it == active.end()) {
        debug("Object " + o.name() + " is not handed out from the pool: " + tag + ".");
        return;
    }
    active.erase(it);
    queue->emplace_back(&o);
    auto* info = o.get<Pool_Object_Info>();
    const uint64_t parts = o.components_version();
    if (info) {
        info->handed_out = false;
        // Back under its pool's parent, so that whatever it was attached to can't take it along
        // when that goes.
        if (engine::Object* home = info->originalParent.get()) o.set_parent(home);
    }
    o.set_active(false);

    if (!onResetPools.empty()) {
        // The hooks above may have changed the components, the info among them.
        if (o.components_version() != parts) info = o.get<Pool_Object_Info>();
        const auto [owner, hooks] = pooled_hooks(o, info);
        if (hooks) {
            const auto hook = std::find_if(onResetPools.rbegin(), onResetPools.rend(),
                                           [&, h = hooks](const ResetHook& r) { return r.pooled == h; });
            if (hook != onResetPools.rend()) onResetPools.erase(std::next(hook).base());
        }
    }
}

void ObjectPooler::ReturnToPool(const UntypedTag&, engine::Object&) { throw engine::NotImplementedError(); }

void ObjectPooler::ResetPool(const std::string& tag) {
    auto entry = activeObjects.find(tag);
    if (poolDictionary.find(tag) == poolDictionary.end() || entry == activeObjects.end()) {
        debug("Couldn't reset the pool '" + tag + "': Pool tag not found!");
        return;
    }
    // Works on a copy of the list, because a DiscardToPool() that calls ReturnToPool() erases from
    // the original during the loop.
    const auto listed = entry->second;
    for (const auto& ref : listed) {
        engine::Object* o = ref.get();
        if (!o) continue;
        if (auto hooks = pooled_hooks(*o).second) hooks->DiscardToPool();
    }
    activeObjects[tag].clear();
}

void ObjectPooler::ResetAllPools() {
    if (onResetPools.empty()) return;
    // Copied for the same reason as in ResetPool(): returning an object erases its entry from
    // onResetPools. The owner is tested first because pooled is a raw pointer and would dangle
    // once its component is destroyed.
    const auto hooks = onResetPools;
    for (const auto& hook : hooks)
        if (hook.owner) hook.pooled->DiscardToPool();
}

}  // namespace Tessaline
