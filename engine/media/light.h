#pragma once

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

enum class LightKind { Directional, Point, Spot };
enum class LightShadow { Off, Sharp, Smooth };

// A light as data; its enabled flag is the component's.
class Light : public Component {
public:
    LightKind kind = LightKind::Point;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    LightShadow shadows = LightShadow::Off;
    int layer_mask = -1;

    float intensity() const { return intensity_; }
    void set_intensity(float intensity);  // 0 or more
    float range() const { return range_; }
    void set_range(float range);  // 0 or more
    float cone_angle() const { return cone_angle_; }
    void set_cone_angle(float degrees);  // 1..179

private:
    float intensity_ = 1.0f;
    float range_ = 10.0f;
    float cone_angle_ = 30.0f;
};

}  // namespace engine
