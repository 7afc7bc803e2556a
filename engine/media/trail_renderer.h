#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

class TrailSystem;

// A trail behind a moving object: while emitting, its world position is sampled once per frame
// (after late update) whenever it has moved min_point_spacing from the last point; points
// older than `time` game seconds drop off.
class TrailRenderer : public Component {
public:
    ~TrailRenderer() override;

    float time = 5.0f;
    float min_point_spacing = 0.1f;
    bool emitting = true;
    float start_width = 1.0f;
    float end_width = 1.0f;
    Color start_color{1.0f, 1.0f, 1.0f, 1.0f};
    Color end_color{1.0f, 1.0f, 1.0f, 1.0f};

    std::size_t position_count() const { return points_.size(); }
    // Oldest first.
    Vec3 position(std::size_t index) const;
    std::vector<Vec3> positions() const;
    void add_position(const Vec3& position);
    void clear() { points_.clear(); }

    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

private:
    friend class TrailSystem;
    struct Point {
        Vec3 position;
        double born;
    };

    void sample(double now);

    std::vector<Point> points_;
    TrailSystem* system_ = nullptr;
    std::size_t slot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
