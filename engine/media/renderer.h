#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/geometry.h"
#include "engine/core/ref.h"
#include "engine/media/material.h"

namespace engine {

enum class ShadowCasting { Off, On, BothSides, OnlyShadows };

// Something drawn with materials. Its enabled flag is the component's; its world bounds follow
// its object's placement.
//
// Materials come in slots. material_handle() is what the slot holds, possibly shared with other
// renderers; own_material() gives this renderer its own copy of it the first time it is asked,
// so changing it leaves the others alone.
class Renderer : public Component {
public:
    ShadowCasting shadow_casting = ShadowCasting::On;
    bool takes_shadows = true;
    int draw_order = 0;
    // Bounds in the object's own space; bounds() places them in the world.
    Bounds local_bounds{Vec3{0.0f}, Vec3{1.0f}};
    Bounds bounds() const;

    const MaterialHandle& material_handle() const;
    void set_material_handle(MaterialHandle material);
    Material& own_material();
    const std::vector<MaterialHandle>& material_slots() const { return materials_; }
    void set_material_slots(std::vector<MaterialHandle> materials);
    // Own copies of every slot, made where needed.
    const std::vector<MaterialHandle>& own_materials();

private:
    Material& own(std::size_t slot);

    std::vector<MaterialHandle> materials_;
    std::vector<bool> owned_;
};

class MeshRenderer : public Renderer {
public:
    std::string mesh;
};

// A mesh bent by bones. Bones are plain objects here; nothing is skinned.
class SkinnedRenderer : public Renderer {
public:
    std::string mesh;
    Ref<Object> root_bone;
    std::vector<Ref<Object>> bones;
    bool animate_offscreen = false;
};

}  // namespace engine
