#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// A set of layers as bits: layer n is bit n.
using LayerMask = uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

bool layer_in_mask(int layer, LayerMask mask);

// The 32 layers of a launch: their names and which pairs of layers touch. Every pair touches
// until told otherwise; only layer 0 has a name ("Default") until the scenes name the others.
class PhysicsLayers {
public:
    static constexpr int kCount = 32;

    PhysicsLayers();

    // Empty for an unnamed layer or a number outside 0..31.
    const std::string& name(int layer) const;
    // Refused with a logged error outside 0..31.
    void set_name(int layer, std::string name);
    // -1 when no layer has that name.
    int index_of(std::string_view name) const;
    // The mask of the named layers; unknown names add nothing.
    LayerMask mask(std::initializer_list<std::string_view> names) const;

    bool collides(int a, int b) const;
    // Symmetric: (a, b) and (b, a) change together.
    void set_collides(int a, int b, bool collide);
    // The layers that layer touches.
    LayerMask row(int layer) const;

    // Bumped by every matrix change, so the world knows to refilter what it holds.
    uint64_t version() const { return version_; }

private:
    std::array<std::string, kCount> names_;
    std::array<LayerMask, kCount> rows_;
    uint64_t version_ = 0;
};

}  // namespace engine
