/*
 * Places a renderer's bounds in the world and manages its material slots, swapping a shared
 * material for a private copy on first request. materials_ and owned_ run in parallel with one
 * flag per slot, and assigning a handle clears its flag, so the next request copies again.
 */
#include "engine/media/renderer.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

namespace {
// Lets material_handle() return a reference even when there are no slots.
const MaterialHandle kNoMaterial;
}

Bounds Renderer::bounds() const {
    const Transform& t = transform();
    const Vec3 lo = local_bounds.min(), hi = local_bounds.max();
    Bounds out(t.transform_point(lo), Vec3{0.0f});
    // The bits of i pick the low or high side per axis: 5 is high x, low y, high z. Rotation can
    // make any corner the extreme one, so all eight are needed.
    for (int i = 1; i < 8; ++i) {
        const Vec3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        out.encapsulate(t.transform_point(corner));
    }
    return out;
}

const MaterialHandle& Renderer::material_handle() const {
    return materials_.empty() ? kNoMaterial : materials_[0];
}

void Renderer::set_material_handle(MaterialHandle material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    owned_[0] = false;
}

void Renderer::set_material_slots(std::vector<MaterialHandle> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

Material& Renderer::own(std::size_t slot) {
    if (!owned_[slot]) {
        // Keeps the source alive after the slot is overwritten, since its name is still read
        // below.
        const MaterialHandle shared = materials_[slot];
        materials_[slot] = shared ? std::make_shared<Material>(*shared) : make_material("Default");
        if (shared) materials_[slot]->set_name(shared->name() + " (Instance)");
        owned_[slot] = true;
    }
    return *materials_[slot];
}

Material& Renderer::own_material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    return own(0);
}

const std::vector<MaterialHandle>& Renderer::own_materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) own(i);
    return materials_;
}

}  // namespace engine
