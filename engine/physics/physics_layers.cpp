#include "engine/physics/physics_layers.h"

#include <fmt/format.h>

#include "engine/core/log.h"

namespace engine {

namespace {
bool valid(int layer) { return layer >= 0 && layer < PhysicsLayers::kCount; }
const std::string kNoName;
}  // namespace

// The range check comes first because shifting a 32-bit value by a negative count or by 32 and
// more is undefined.
bool layer_in_mask(int layer, LayerMask mask) { return valid(layer) && ((mask >> layer) & 1u) != 0; }

PhysicsLayers::PhysicsLayers() {
    rows_.fill(kAllLayers);
    names_[0] = "Default";
}

const std::string& PhysicsLayers::name(int layer) const { return valid(layer) ? names_[layer] : kNoName; }

void PhysicsLayers::set_name(int layer, std::string name) {
    if (!valid(layer)) {
        log::engine_error(
            fmt::format("A layer must be between 0 and 31 (naming '{}' was asked for {}).", name, layer));
        return;
    }
    names_[layer] = std::move(name);
}

int PhysicsLayers::index_of(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name) return i;
    return -1;
}

LayerMask PhysicsLayers::mask(std::initializer_list<std::string_view> names) const {
    LayerMask m = 0;
    for (std::string_view n : names)
        if (const int i = index_of(n); i >= 0) m |= 1u << i;
    return m;
}

bool PhysicsLayers::collides(int a, int b) const {
    return valid(a) && valid(b) && ((rows_[a] >> b) & 1u) != 0;
}

void PhysicsLayers::set_collides(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) {
        log::engine_error(fmt::format(
            "A layer must be between 0 and 31 (the collision matrix was asked for {} and {}).", a, b));
        return;
    }
    if (collides(a, b) == collide) return;
    if (collide) {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    } else {
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    }
    ++version_;
}

LayerMask PhysicsLayers::row(int layer) const { return valid(layer) ? rows_[layer] : 0u; }

}  // namespace engine
