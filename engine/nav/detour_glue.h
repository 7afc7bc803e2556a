#pragma once

// The Detour side of meshes and agents. Included by the module's sources only: the public
// headers name these types without their definitions.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourPathCorridor.h>

#include <memory>
#include <vector>

#include "engine/core/maths.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_build_settings.h"

namespace engine::detour {

inline const float* ptr(const Vec3& v) { return &v.x; }
inline float* ptr(Vec3& v) { return &v.x; }
inline Vec3 to_vec(const float* p) { return Vec3{p[0], p[1], p[2]}; }

struct MeshDeleter {
    void operator()(dtNavMesh* mesh) const;
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const;
};

// A mesh's Detour objects and the search state every query on it shares.
struct Mesh {
    // Puts a point on the mesh within the snap extents.
    bool snap(const Vec3& point, dtPolyRef& ref, Vec3& snapped) const;
    // A polygon corridor between two points already on the mesh, written to path_buffer.
    // Returns its length, 0 when there is none; end comes back clamped to the corridor's last
    // polygon.
    int find_path(dtPolyRef start_ref, const Vec3& start, dtPolyRef end_ref, Vec3& end, bool& partial) const;
    // Whether a corridor ending on last_ref at reached fulfils a request for requested, snapped
    // onto end_ref: what "complete" means for mesh paths and agents alike.
    bool reaches(const Vec3& requested, dtPolyRef end_ref, dtPolyRef last_ref, const Vec3& reached,
                 bool partial) const;
    // Corners of the straight path through a corridor, start and end included; out is reused.
    void straight_path(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count,
                       std::vector<Vec3>& out) const;
    // Length of that straight path, without handing out its corners.
    float straight_length(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count) const;

    // The owning mesh's settings, which outlive every query.
    const NavBuildSettings* settings = nullptr;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    // Admits every polygon.
    dtQueryFilter filter;
    // Scratch shared by every plan on this mesh, sized once.
    mutable std::vector<dtPolyRef> path_buffer;
    mutable std::vector<float> straight_buffer;
};

// An agent's place on its mesh, and the polygons of the corners it last found. The agent's
// const queries update both through its pointer: findCorners only reads the corridor, but
// Detour does not mark it const.
struct Corridor {
    dtPathCorridor corridor;
    dtPolyRef corner_polys[NavAgent::kMaxCorners] = {};
};

}  // namespace engine::detour
