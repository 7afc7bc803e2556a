#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/maths.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavGeometry;

namespace detour {
struct Mesh;
}

// A point found on the mesh and how far it lies from the point asked about.
struct NavSample {
    Vec3 position{0.0f};
    float distance = 0.0f;
};

// One navigation mesh, a single tile built from world-space geometry, with the search state
// every query on it shares. Queries are for the game thread only.
class NavMesh {
public:
    // Longest polygon corridor a plan keeps; longer routes come back partial.
    static constexpr int kMaxPathPolygons = 1024;

    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh. On failure the mesh is left empty and the stage that failed logged.
    bool build(const NavGeometry& geometry, const NavBuildSettings& settings);
    void clear();

    bool ready() const { return ready_; }
    // Bumped by every build and clear: polygon references from before are no longer valid.
    uint64_t generation() const { return generation_; }
    const NavBuildSettings& settings() const { return settings_; }
    int polygon_count() const { return polygon_count_; }
    const Vec3& bounds_min() const { return bounds_min_; }
    const Vec3& bounds_max() const { return bounds_max_; }

    // The nearest mesh point within max_distance (straight-line) of point. The search itself
    // covers a box, so a find in the box's corners beyond the distance is refused.
    bool sample_position(const Vec3& point, float max_distance, NavSample& out) const;
    // Plans from one point to another, each put on the mesh within the snap extents.
    NavPathStatus calculate_path(const Vec3& from, const Vec3& to, NavPath& path) const;

    // The Detour side, for the module's agents; its type is complete in detour_glue.h only.
    const detour::Mesh& detour() const { return *detour_; }

private:
    std::unique_ptr<detour::Mesh> detour_;
    bool ready_ = false;
    NavBuildSettings settings_;
    uint64_t generation_ = 0;
    int polygon_count_ = 0;
    Vec3 bounds_min_{0.0f};
    Vec3 bounds_max_{0.0f};
};

}  // namespace engine
