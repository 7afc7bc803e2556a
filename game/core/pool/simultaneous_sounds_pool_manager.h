#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/ref.h"
#include "game/core/singleton.h"

namespace engine {
class Object;
}

// One-shot sounds from the pool, at most a few of one tag at a time: the oldest still out is
// stopped and recycled to make room for a new one. Sounds start at this object's position.
class SimultaneousSounds_Pool_Manager : public Singleton<SimultaneousSounds_Pool_Manager> {
public:
    static constexpr int32_t kDefaultMaxSimultaneous = 5;

    bool sequentially_naming = false;
    int32_t nextSequentialNumber = 1;
    std::unordered_map<std::string, std::deque<engine::Ref<engine::Object>>> activeSoundObjectsByTag;
    std::unordered_map<std::string, int32_t> maxSimultaneousSoundsByTag;

    // The copy that plays, or nothing when the pool has none to give.
    engine::Object* generate_sound(const std::string& pool_tag);
    void set_sequentially_name(engine::Object& obj, const std::string& pool_tag);
};
