#pragma once

#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class ImageKind { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

// A sprite over the element's rectangle. Sprites are names: an empty name is no sprite.
class Image : public Graphic {
public:
    const std::string& sprite() const { return sprite_; }
    void set_sprite(std::string name) { sprite_ = std::move(name); }
    bool has_sprite() const { return !sprite_.empty(); }

    ImageKind kind() const { return kind_; }
    void set_kind(ImageKind kind) { kind_ = kind; }
    FillMethod fill_method() const { return fill_method_; }
    void set_fill_method(FillMethod method) { fill_method_ = method; }
    // How much of a filled image shows, 0..1; values outside are clamped and NaN is refused.
    float fill_amount() const { return fill_amount_; }
    void set_fill_amount(float amount);
    bool preserve_aspect() const { return preserve_aspect_; }
    void set_preserve_aspect(bool on) { preserve_aspect_ = on; }

    // A material the image renders with, by name; empty for the default.
    const std::string& material() const { return material_; }
    void set_material(std::string name) { material_ = std::move(name); }

private:
    std::string sprite_;
    std::string material_;
    ImageKind kind_ = ImageKind::Simple;
    FillMethod fill_method_ = FillMethod::Horizontal;
    float fill_amount_ = 1.0f;
    bool preserve_aspect_ = false;
};

}  // namespace engine
