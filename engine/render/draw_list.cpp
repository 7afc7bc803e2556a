#include "engine/render/draw_list.h"

#include <algorithm>

namespace engine {

Color flat_shade(const Color& base, const Vec3& normal, const FlatLight& light) {
    const float facing = std::max(0.0f, -glm::dot(normal, light.direction));
    const float k = light.ambient + (1.0f - light.ambient) * facing;
    return {base.r * light.color.r * k, base.g * light.color.g * k, base.b * light.color.b * k, base.a};
}

void DrawList::clear() {
    has_camera = false;
    triangles.clear();
    line_vertices.clear();
    line_strips.clear();
    points.clear();
    interface_vertices.clear();
    interface_items.clear();
}

InterfaceItem& DrawList::shape_item(uint32_t count, const PixelRect& scissor) {
    const auto first = static_cast<uint32_t>(interface_vertices.size()) - count;
    // Shapes one after another under the same mask draw as one batch.
    if (!interface_items.empty()) {
        InterfaceItem& last = interface_items.back();
        if (last.kind == InterfaceItem::Kind::Shape && last.first + last.count == first &&
            last.scissor.min == scissor.min && last.scissor.size == scissor.size) {
            last.count += count;
            return last;
        }
    }
    InterfaceItem& item = interface_items.emplace_back();
    item.kind = InterfaceItem::Kind::Shape;
    item.first = first;
    item.count = count;
    item.scissor = scissor;
    return item;
}

void DrawList::add_quad(const PixelRect& rect, const Color& color, const PixelRect& scissor) {
    if (color.a <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return;
    const Vec2 a = rect.min, c = rect.min + rect.size;
    const Vec2 b{c.x, a.y}, d{a.x, c.y};
    for (const Vec2& p : {a, b, c, a, c, d}) interface_vertices.push_back({p, color});
    shape_item(6, scissor);
}

void DrawList::add_fan(Vec2 centre, const std::vector<Vec2>& rim, const Color& color,
                       const PixelRect& scissor) {
    if (color.a <= 0.0f || rim.size() < 2) return;
    for (std::size_t i = 0; i + 1 < rim.size(); ++i) {
        interface_vertices.push_back({centre, color});
        interface_vertices.push_back({rim[i], color});
        interface_vertices.push_back({rim[i + 1], color});
    }
    shape_item(static_cast<uint32_t>(3 * (rim.size() - 1)), scissor);
}

void DrawList::add_label(std::string text, const PixelRect& rect, int font_px, const Color& color,
                         Alignment alignment, const PixelRect& scissor) {
    if (text.empty() || color.a <= 0.0f || font_px <= 0) return;
    InterfaceItem& item = interface_items.emplace_back();
    item.kind = InterfaceItem::Kind::Label;
    item.text = std::move(text);
    item.font_px = font_px;
    item.color = color;
    item.alignment = alignment;
    item.rect = rect;
    item.scissor = scissor;
}

void DrawList::add_line_strip(const std::vector<Vec3>& points, const Color& start, const Color& end) {
    if (points.size() < 2) return;
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        line_vertices.push_back({points[i], start + (end - start) * t});
    }
    line_strips.push_back(static_cast<uint32_t>(n));
}

}  // namespace engine
