#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/maths.h"

namespace engine {

struct TerrainLayer {
    std::string diffuse_texture;
};

// Height-field ground as data: its extent from the object's position and a splat map of layer
// weights over a grid (the "alphamap"), row by row along z.
class Terrain : public Component {
public:
    Vec3 size{100.0f, 10.0f, 100.0f};
    std::vector<TerrainLayer> layers;

    // weights holds width × height × layers values, layer fastest; a wrong count is refused
    // with a logged error and the map left as it was.
    bool set_alphamap(int width, int height, std::vector<float> weights);
    int alphamap_width() const { return width_; }
    int alphamap_height() const { return height_; }
    float weight(int x, int z, int layer) const;

    // The splat cell under a world position: truncated toward zero like an array index, then
    // held inside the map so a point beyond the edge reads the edge.
    void alphamap_cell(const Vec3& world, int& x, int& z) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> weights_;
};

}  // namespace engine
