#include "engine/nav/nav_mesh.h"

#include <fmt/format.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/nav/detour_glue.h"
#include "engine/nav/nav_geometry.h"

namespace engine {

namespace {

// Detour's filter rejects a polygon that shares no flag bit with its include mask, so a polygon
// left at zero would be invisible to searches.
constexpr unsigned short kWalkFlag = 0x01;
constexpr unsigned char kGroundArea = 0;
// Past this a search box only costs time: no level is that large, and Detour turns box
// corners into tile coordinates, which must stay finite.
constexpr float kMaxSearchHalfExtent = 1.0e5f;

// Recast objects must go back through their own free functions. These deleters let build leave at
// any stage without leaking the intermediate results.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool fail(const char* stage) {
    log::engine_error(fmt::format("Navigation mesh build failed: {}.", stage));
    return false;
}

using detour::ptr;

}  // namespace

void detour::MeshDeleter::operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
void detour::QueryDeleter::operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }

NavMesh::NavMesh() : detour_(std::make_unique<detour::Mesh>()) { detour_->settings = &settings_; }
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    detour_->query.reset();
    detour_->mesh.reset();
    ready_ = false;
    polygon_count_ = 0;
    ++generation_;
}

bool NavMesh::build(const NavGeometry& geometry, const NavBuildSettings& settings) {
    clear();
    settings_ = settings;
    if (geometry.empty()) return fail("there is no walkable geometry");
    if (!(settings.cell_size > 0.0f) || !(settings.cell_height > 0.0f) || !(settings.agent_height > 0.0f) ||
        !(settings.agent_radius >= 0.0f) || !(settings.agent_climb >= 0.0f))
        return fail("cell sizes and the agent's height must be positive, its radius and climb not negative");

    rcContext ctx(false);
    const float* verts = geometry.vertices().data();
    const int nverts = geometry.vertex_count();
    const int ntris = geometry.triangle_count();

    rcConfig cfg{};
    cfg.cs = settings.cell_size;
    cfg.ch = settings.cell_height;
    cfg.walkableSlopeAngle = settings.max_slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(settings.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agent_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(settings.max_edge_length / cfg.cs);
    cfg.maxSimplificationError = settings.max_edge_error;
    cfg.minRegionArea = static_cast<int>(settings.min_region_area / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(settings.merge_region_area / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0) return fail("the geometry has no extent across");

    // Walkable triangles are marked by slope; obstacle triangles stay null and only block.
    std::vector<unsigned char> areas(static_cast<std::size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, geometry.indices().data(), ntris,
                            areas.data());
    for (int t = 0; t < ntris; ++t)
        if (geometry.areas()[static_cast<std::size_t>(t)] == NavArea::Obstacle)
            areas[static_cast<std::size_t>(t)] = RC_NULL_AREA;

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("out of memory for the voxel field");
    if (!rcRasterizeTriangles(&ctx, verts, nverts, geometry.indices().data(), areas.data(), ntris, *solid,
                              cfg.walkableClimb))
        return fail("the triangles could not be voxelised");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("the voxel field could not be compacted");
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("the agent radius could not be applied");
    if (!rcBuildDistanceField(&ctx, *chf)) return fail("the distance field could not be built");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return fail("the walkable regions could not be built");

    std::unique_ptr<rcContourSet, ContourDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("the region outlines could not be traced");
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return fail("the polygons could not be built");
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("the polygon heights could not be sampled");
    if (pmesh->npolys == 0) return fail("nothing is walkable for this agent");

    for (int i = 0; i < pmesh->npolys; ++i) {
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = kGroundArea;
        pmesh->flags[i] = kWalkFlag;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    params.walkableHeight = settings.agent_height;
    params.walkableRadius = settings.agent_radius;
    params.walkableClimb = settings.agent_climb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&params, &data, &data_size))
        return fail("the mesh has too many vertices for one tile");
    std::unique_ptr<dtNavMesh, detour::MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        return fail("out of memory for the mesh");
    }
    if (dtStatusFailed(mesh->init(data, data_size, DT_TILE_FREE_DATA))) {
        // The mesh takes the data only once the tile is in.
        dtFree(data);
        return fail("the tile could not be added");
    }
    std::unique_ptr<dtNavMeshQuery, detour::QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), std::max(settings.max_search_nodes, 64))))
        return fail("the search state could not be set up");

    detour_->mesh = std::move(mesh);
    detour_->query = std::move(query);
    ready_ = true;
    polygon_count_ = pmesh->npolys;
    bounds_min_ = Vec3{pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]};
    bounds_max_ = Vec3{pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]};
    detour_->path_buffer.resize(kMaxPathPolygons);
    detour_->straight_buffer.resize(static_cast<std::size_t>(kMaxPathPolygons + 2) * 3);
    return true;
}

bool detour::Mesh::snap(const Vec3& point, dtPolyRef& ref, Vec3& snapped) const {
    ref = 0;
    if (!query || !finite(point)) return false;
    const Vec3 extents = glm::min(glm::abs(settings->snap_extents), Vec3(kMaxSearchHalfExtent));
    return dtStatusSucceed(query->findNearestPoly(ptr(point), ptr(extents), &filter, &ref, ptr(snapped))) &&
           ref != 0;
}

bool NavMesh::sample_position(const Vec3& point, float max_distance, NavSample& out) const {
    const dtNavMeshQuery* query = detour_->query.get();
    if (!query || !finite(point) || std::isnan(max_distance) || max_distance < 0.0f) return false;
    const float d = std::min(max_distance, kMaxSearchHalfExtent);
    const Vec3 extents(d);
    dtPolyRef ref = 0;
    Vec3 nearest{0.0f};
    if (dtStatusFailed(
            query->findNearestPoly(ptr(point), ptr(extents), &detour_->filter, &ref, ptr(nearest))) ||
        ref == 0)
        return false;
    const float distance = glm::distance(point, nearest);
    if (distance > max_distance) return false;
    out.position = nearest;
    out.distance = distance;
    return true;
}

int detour::Mesh::find_path(dtPolyRef start_ref, const Vec3& start, dtPolyRef end_ref, Vec3& end,
                            bool& partial) const {
    partial = false;
    if (!query || start_ref == 0 || end_ref == 0) return 0;
    int count = 0;
    const dtStatus status = query->findPath(start_ref, end_ref, ptr(start), ptr(end), &filter,
                                            path_buffer.data(), &count, NavMesh::kMaxPathPolygons);
    if (dtStatusFailed(status) || count <= 0) return 0;
    partial = dtStatusDetail(status, DT_PARTIAL_RESULT);
    const dtPolyRef last = path_buffer[static_cast<std::size_t>(count - 1)];
    if (last != end_ref) {
        // The search stopped short: aim for the point of the last polygon nearest the target.
        Vec3 clamped = end;
        if (dtStatusSucceed(query->closestPointOnPoly(last, ptr(end), ptr(clamped), nullptr))) end = clamped;
    }
    return count;
}

bool detour::Mesh::reaches(const Vec3& requested, dtPolyRef end_ref, dtPolyRef last_ref, const Vec3& reached,
                           bool partial) const {
    if (partial || end_ref == 0 || last_ref != end_ref) return false;
    // A target beside the mesh snaps onto it; it still counts as reached when an agent standing
    // at the snapped point would touch it, as with a target against a wall.
    const float across = glm::distance(Vec2(requested.x, requested.z), Vec2(reached.x, reached.z));
    const float up = std::abs(requested.y - reached.y);
    return across <= settings->agent_radius + settings->cell_size && up <= settings->agent_height;
}

void detour::Mesh::straight_path(const Vec3& from, const Vec3& to, const dtPolyRef* polys, int count,
                                 std::vector<Vec3>& out) const {
    out.clear();
    if (!query || count <= 0) return;
    int points = 0;
    const dtStatus status = query->findStraightPath(ptr(from), ptr(to), polys, count, straight_buffer.data(),
                                                    nullptr, nullptr, &points, NavMesh::kMaxPathPolygons + 2);
    if (dtStatusFailed(status)) return;
    for (int i = 0; i < points; ++i) {
        const float* p = &straight_buffer[static_cast<std::size_t>(i) * 3];
        out.emplace_back(p[0], p[1], p[2]);
    }
}

float detour::Mesh::straight_length(const Vec3& from, const Vec3& to, const dtPolyRef* polys,
                                    int count) const {
    if (!query || count <= 0) return 0.0f;
    int points = 0;
    const dtStatus status = query->findStraightPath(ptr(from), ptr(to), polys, count, straight_buffer.data(),
                                                    nullptr, nullptr, &points, NavMesh::kMaxPathPolygons + 2);
    if (dtStatusFailed(status) || points == 0) return 0.0f;
    float total = 0.0f;
    Vec3 previous = from;
    for (int i = 0; i < points; ++i) {
        const float* p = &straight_buffer[static_cast<std::size_t>(i) * 3];
        const Vec3 corner(p[0], p[1], p[2]);
        total += glm::distance(previous, corner);
        previous = corner;
    }
    // A path too long for the buffer still ends at its target.
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) total += glm::distance(previous, to);
    return total;
}

NavPathStatus NavMesh::calculate_path(const Vec3& from, const Vec3& to, NavPath& path) const {
    path.clear();
    dtPolyRef start_ref = 0;
    dtPolyRef end_ref = 0;
    Vec3 start{0.0f};
    Vec3 end{0.0f};
    const detour::Mesh& d = *detour_;
    if (!d.snap(from, start_ref, start) || !d.snap(to, end_ref, end)) return path.status;
    bool partial = false;
    const int count = d.find_path(start_ref, start, end_ref, end, partial);
    if (count == 0) return path.status;
    d.straight_path(start, end, d.path_buffer.data(), count, path.corners);
    if (path.corners.empty()) return path.status;
    path.status = d.reaches(to, end_ref, d.path_buffer[static_cast<std::size_t>(count - 1)], end, partial)
                      ? NavPathStatus::Complete
                      : NavPathStatus::Partial;
    return path.status;
}

}  // namespace engine
