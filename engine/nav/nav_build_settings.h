#pragma once

#include "engine/core/maths.h"

namespace engine {

// How a navigation mesh is voxelised and cut, sized for one agent type. Lengths in metres,
// the slope in degrees. The mesh keeps a radius-wide margin from walls and ledges, so an agent
// of this radius standing anywhere on it stays clear of them.
struct NavBuildSettings {
    float agent_radius = 0.5f;
    float agent_height = 2.0f;
    // Highest step the agent walks up or down without a ramp.
    float agent_climb = 0.4f;
    float max_slope = 45.0f;

    // Voxel size across and up. Smaller cells follow walls more closely and cost build time;
    // a few cells per agent radius is the usual balance. The mesh lies up to one cell height
    // above the floor it was built from.
    float cell_size = 0.2f;
    float cell_height = 0.05f;

    // Walkable patches smaller than this (square metres) are dropped, like the tops of crates.
    float min_region_area = 2.0f;
    // Patches smaller than this are merged into a neighbour when they can be.
    float merge_region_area = 10.0f;
    // Polygon edges along the mesh border are split when longer than this.
    float max_edge_length = 12.0f;
    // How far a simplified border may stray from the voxel outline.
    float max_edge_error = 1.3f;

    // Search box half sizes used to put agents, destinations and path ends on the mesh.
    Vec3 snap_extents{2.0f, 4.0f, 2.0f};
    // Nodes the path search may open before it settles for a partial path.
    int max_search_nodes = 4096;
};

}  // namespace engine
