#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/maths.h"
#include "engine/ui/alignment.h"

namespace engine {

// One directional light over the whole view; ambient is the share of the colour that faces
// turned away from it still keep.
struct FlatLight {
    Vec3 direction{0.3f, -1.0f, 0.45f};  // the way the light travels, unit length
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float ambient = 0.45f;
};

// The colour of a face of base colour turned toward `normal` (unit length) under the light.
// Alpha is the base colour's.
Color flat_shade(const Color& base, const Vec3& normal, const FlatLight& light);

struct ColoredVertex {
    Vec3 position;
    Color color;
};

struct PointSprite {
    Vec3 position;
    float size_px = 1.0f;
    Color color;
};

// A screen rectangle in pixels from the bottom-left; an empty size means no clipping.
struct PixelRect {
    Vec2 min{0.0f};
    Vec2 size{0.0f};
    bool clips() const { return size.x > 0.0f || size.y > 0.0f; }
};

// One interface draw in screen pixels: either triangles of a flat colour or a text.
struct InterfaceItem {
    enum class Kind : uint8_t { Shape, Label };
    Kind kind = Kind::Shape;
    // Shape: the range of DrawList::interface_vertices it draws.
    uint32_t first = 0;
    uint32_t count = 0;
    // Label: its text (plain UTF-8), size in pixels, colour, and how it sits in its rectangle.
    std::string text;
    int font_px = 14;
    Color color{1.0f};
    Alignment alignment = Alignment::UpperLeft;
    PixelRect rect;
    // Where the item may draw (the masks above it).
    PixelRect scissor;
};

struct InterfaceVertex {
    Vec2 position;
    Color color;
};

// Everything one frame shows, as plain data: the world through the main camera, already
// shaded and in world space, then the interface in screen pixels, in drawing order. The scene
// collector fills it; a display draws it. Nothing here knows of a window.
struct DrawList {
    int width = 0;  // the screen in pixels
    int height = 0;
    PixelRect viewport;
    Color clear_color{0.0f, 0.0f, 0.0f, 1.0f};
    bool has_camera = false;
    Mat4 view_projection{1.0f};
    FlatLight light;

    std::vector<ColoredVertex> triangles;  // three per face
    std::vector<ColoredVertex> line_vertices;
    std::vector<uint32_t> line_strips;  // vertex counts, one per strip, in order
    std::vector<PointSprite> points;

    std::vector<InterfaceVertex> interface_vertices;
    std::vector<InterfaceItem> interface_items;

    // Empties every list but keeps its storage, so a frame after the first allocates nothing
    // that the one before did not.
    void clear();

    void add_quad(const PixelRect& rect, const Color& color, const PixelRect& scissor = {});
    // A triangle fan around `centre` through the points, in order.
    void add_fan(Vec2 centre, const std::vector<Vec2>& rim, const Color& color,
                 const PixelRect& scissor = {});
    void add_label(std::string text, const PixelRect& rect, int font_px, const Color& color,
                   Alignment alignment, const PixelRect& scissor = {});
    void add_line_strip(const std::vector<Vec3>& points, const Color& start, const Color& end);

private:
    InterfaceItem& shape_item(uint32_t count, const PixelRect& scissor);
};

}  // namespace engine
