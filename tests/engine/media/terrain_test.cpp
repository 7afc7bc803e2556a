/*
 * Checks how a terrain takes a splat map, finds the cell under a world position and reads layer
 * weights.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/media/terrain.h"

using namespace engine;

TEST(Terrain, SplatCellsHoldInsideTheMapAndBadMapsAreRefused) {
    LogCapture log;
    Runtime rt;
    Object& ground = rt.create_object("ground");
    ground.transform().set_position(Vec3{-50.0f, 0.0f, -50.0f});
    auto& terrain = ground.add<Terrain>();
    terrain.layers = {{"grass"}, {"rock"}};
    EXPECT_FALSE(terrain.set_alphamap(2, 2, {1.0f}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "Terrain 'ground': a 2x2 splat map of 2 layers needs 8 weights, not 1."));
    // Weights run layer by layer within a cell, then along x, then along z: cell (1, 0) holds {0,
    // 1} and cell (1, 1) holds {0.2, 0.8}.
    ASSERT_TRUE(terrain.set_alphamap(2, 2, {1, 0, 0, 1, 0.5f, 0.5f, 0.2f, 0.8f}));
    struct Case {
        Vec3 at;
        int x, z;
    };
    // Cells count from the object's corner at (-50, -50). Positions off the terrain take the
    // nearest edge cell.
    const Case cases[] = {{{-50, 0, -50}, 0, 0}, {{10, 0, -40}, 1, 0}, {{-40, 0, 10}, 0, 1}, {{500, 0, 500}, 1, 1},
                          {{-500, 0, -500}, 0, 0}};
    for (const auto& c : cases) {
        int x = -1, z = -1;
        terrain.alphamap_cell(c.at, x, z);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(z, c.z);
    }
    EXPECT_FLOAT_EQ(terrain.weight(1, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(terrain.weight(1, 1, 1), 0.8f);
    // Unlike a position, a cell index out of range is not clamped but gives weight 0.
    EXPECT_FLOAT_EQ(terrain.weight(5, 0, 0), 0.0f);
}
