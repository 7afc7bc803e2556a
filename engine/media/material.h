#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/maths.h"

namespace engine {

// Surface settings as data: a shader name, a main colour and named properties of a few kinds.
// Copying a material copies every property; renderers share materials by handle.
class Material {
public:
    static constexpr std::string_view kMainColor = "color";

    explicit Material(std::string name = "Material", std::string shader = "Standard");

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& shader() const { return shader_; }
    void set_shader(std::string shader) { shader_ = std::move(shader); }
    int queue = 2000;

    // The main colour; white until set.
    Color color() const;
    void set_color(const Color& color);

    // Reading a property that is missing, or of another kind, gives the fallback.
    void set_float(std::string_view name, float value);
    float get_float(std::string_view name, float fallback = 0.0f) const;
    void set_int(std::string_view name, int value);
    int get_int(std::string_view name, int fallback = 0) const;
    void set_color(std::string_view name, const Color& value);
    Color get_color(std::string_view name, const Color& fallback = Color{1.0f}) const;
    void set_texture(std::string_view name, std::string texture);
    std::string get_texture(std::string_view name) const;
    bool has_property(std::string_view name) const;
    std::size_t property_count() const { return properties_.size(); }

    // Takes every property of another material; name and shader stay.
    void take_properties_of(const Material& other);

private:
    using Value = std::variant<float, int, Color, std::string>;
    struct Property {
        std::string name;
        Value value;
    };
    const Value* find(std::string_view name) const;
    void put(std::string_view name, Value value);

    std::string name_;
    std::string shader_;
    std::vector<Property> properties_;
};

using MaterialHandle = std::shared_ptr<Material>;

MaterialHandle make_material(std::string name = "Material");

}  // namespace engine
