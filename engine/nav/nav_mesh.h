#pragma once

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/maths.h"
#include "engine/nav/nav_build_settings.h"
#include "engine/nav/nav_path.h"

namespace engine {

class NavGeometry;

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

    bool ready() const { return query_ != nullptr; }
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

    // The Detour side, for agents. The filter admits every polygon.
    dtNavMeshQuery* query() const { return query_.get(); }
    const dtQueryFilter* filter() const { return &filter_; }
    // Puts a point on the mesh within the snap extents.
    bool snap(const Vec3& point, dtPolyRef& ref, Vec3& snapped) const;
    // A polygon corridor between two points already on the mesh, written to path_buffer().
    // Returns its length, 0 when there is none; end comes back clamped to the corridor's last
    // polygon.
    int find_path(dtPolyRef start_ref, const Vec3& start, dtPolyRef end_ref, Vec3& end, bool& partial) const;
    const dtPolyRef* path_buffer() const { return path_buffer_.data(); }
    // Whether a corridor ending on last_ref at reached fulfils a request for requested, snapped
    // onto end_ref: what "complete" means for mesh paths and agents alike.
    bool reaches(const Vec3& requested, dtPolyRef end_ref, dtPolyRef last_ref, const Vec3& reached,
                 bool partial) const;
    // Corners of the straight path through a corridor, start and end included; out is reused.
    void straight_path(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count,
                       std::vector<Vec3>& out) const;
    // Length of that straight path, without handing out its corners.
    float straight_length(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count) const;

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    dtQueryFilter filter_;
    NavBuildSettings settings_;
    uint64_t generation_ = 0;
    int polygon_count_ = 0;
    Vec3 bounds_min_{0.0f};
    Vec3 bounds_max_{0.0f};
    // Scratch shared by every plan on this mesh, sized once.
    mutable std::vector<dtPolyRef> path_buffer_;
    mutable std::vector<float> straight_buffer_;
};

}  // namespace engine
