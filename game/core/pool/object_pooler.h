#pragma once

#include <any>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/maths.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"
#include "engine/core/ref.h"
#include "engine/core/script.h"
#include "game/core/pool/pooled_object.h"

namespace Tessaline {

// The tag-keyed object pool of the scene. Every copy is made when the pooler is created; play
// only hands copies out and takes them back.
class ObjectPooler : public engine::Script {
public:
    struct Pool {
        std::string tag;
        engine::Prefab prefab;
        int32_t amount = 0;
        bool shouldExpandPool = true;
        int32_t extensionLimit = 0;
    };

    // The tag of the untyped return overload, which has no implementation.
    struct UntypedTag {
        std::any value;
    };

    static ObjectPooler& Instance();

    bool isDebug = false;
    int32_t extensionSize = 0;
    std::vector<Pool> pools;
    std::unordered_map<std::string, engine::Ref<engine::Object>> parents;
    std::unordered_map<std::string, std::deque<engine::Ref<engine::Object>>> poolDictionary;
    std::unordered_map<std::string, std::vector<engine::Ref<engine::Object>>> activeObjects;

    void awake() override;

    engine::Object* GetFromPool(const std::string& tag, const engine::Vec3& position,
                                const engine::Quat& rotation);
    void ReturnToPool(const std::string& tag, engine::Object& o);
    [[noreturn]] void ReturnToPool(const UntypedTag& tag, engine::Object& o);
    void ResetPool(const std::string& tag);
    void ResetAllPools();

    // The DiscardToPool hooks of handed-out objects that implement IPooledObject.
    std::size_t reset_hook_count() const { return onResetPools.size(); }

private:
    struct ResetHook {
        engine::Ref<engine::Component> owner;
        IPooledObject* pooled;
    };

    // The queue and the handed-out list of the tag used last: a burst of hand-outs and returns
    // of one kind looks its pool up once. Entries of the two maps are only ever cleared all at
    // once (awake), so the pointers hold until then.
    struct TagLookup {
        std::string tag;
        std::deque<engine::Ref<engine::Object>>* queue = nullptr;
        std::vector<engine::Ref<engine::Object>>* active = nullptr;
    };

    static engine::Ref<ObjectPooler>& instance_slot();
    bool find_pool(const std::string& tag, std::deque<engine::Ref<engine::Object>>*& queue,
                   std::vector<engine::Ref<engine::Object>>*& active);
    engine::Object& make_copy(const Pool& pool, engine::Object& pool_parent);
    void debug(const std::string& line) const;

    std::vector<ResetHook> onResetPools;
    TagLookup last_tag_;
};

}  // namespace Tessaline
