/*
 * Stores a material's settings as a flat list of named values, where the setters all go through
 * put() and the getters through find(). The last write fixes a value's kind, and a getter answers
 * only when that kind matches exactly, with no conversion. The main colour is an ordinary property
 * under kMainColor, so it is copied and counted like the rest.
 */
#include "engine/media/material.h"

namespace engine {

Material::Material(std::string name, std::string shader)
    : name_(std::move(name)), shader_(std::move(shader)) {}

// Linear search. The result points into properties_, so adding a property can invalidate it.
const Material::Value* Material::find(std::string_view name) const {
    for (const Property& p : properties_)
        if (p.name == name) return &p.value;
    return nullptr;
}

// Overwrites in place, even with another kind: after set_float("x", 1.0f), set_int("x", 3) leaves
// an int and get_float("x") gives its fallback. Names therefore stay unique in the list.
void Material::put(std::string_view name, Value value) {
    for (Property& p : properties_)
        if (p.name == name) {
            p.value = std::move(value);
            return;
        }
    properties_.push_back({std::string(name), std::move(value)});
}

Color Material::color() const { return get_color(kMainColor); }
void Material::set_color(const Color& color) { put(kMainColor, color); }

void Material::set_float(std::string_view name, float value) { put(name, value); }
float Material::get_float(std::string_view name, float fallback) const {
    const Value* v = find(name);
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}
void Material::set_int(std::string_view name, int value) { put(name, value); }
int Material::get_int(std::string_view name, int fallback) const {
    const Value* v = find(name);
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : fallback;
}
void Material::set_color(std::string_view name, const Color& value) { put(name, value); }
Color Material::get_color(std::string_view name, const Color& fallback) const {
    const Value* v = find(name);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : fallback;
}
void Material::set_texture(std::string_view name, std::string texture) { put(name, std::move(texture)); }
std::string Material::get_texture(std::string_view name) const {
    const Value* v = find(name);
    return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string{};
}
bool Material::has_property(std::string_view name) const { return find(name) != nullptr; }

// Replaces the whole list rather than merging, so properties the other material lacks disappear
// here.
void Material::take_properties_of(const Material& other) {
    if (&other == this) return;
    properties_ = other.properties_;
    queue = other.queue;
}

MaterialHandle make_material(std::string name) { return std::make_shared<Material>(std::move(name)); }

}  // namespace engine
