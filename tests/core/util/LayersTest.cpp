/*
 * Tests two sources of layer masks: LayerConst, which turns names into bits through a lookup
 * function, and LayerMgr, a scene object made on first use.
 */
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/util/LayerConst.h"
#include "core/util/LayerMgr.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{

TEST(LayerConst, LooksNamesUpOnceAndMakesOneBitMasks)
{
    std::map<std::string, int, std::less<>> table{{"Default", 0}, {"Obstacle", 9}, {"Plant", 31}};
    int lookups = 0;
    LayerConst::SetLayerTable(
        [&](std::string_view name)
        {
            ++lookups;
            const auto it = table.find(name);
            return it == table.end() ? -1 : it->second;
        });
    // Layer 9 gives 1 << 9 = 512.
    EXPECT_EQ(LayerConst::layerMask_Obstacle(), 512);
    EXPECT_EQ(LayerConst::layerMask_Default(), 1);
    EXPECT_EQ(LayerConst::Layers().layer_Obstacle, 9);
    EXPECT_EQ(LayerConst::Layers().layer_Water, -1) << "a missing name";
    // Only the low five bits of the shift count matter: -1 & 31 is 31, so a missing layer shares
    // its mask with Plant.
    EXPECT_EQ(LayerConst::layerMask_Water(), static_cast<std::int32_t>(0x80000000u)) << "-1 gives bit 31";
    EXPECT_EQ(LayerConst::layerMask_Plant(), static_cast<std::int32_t>(0x80000000u));
    EXPECT_EQ(lookups, 18) << "each name looked up once";
    // The lookup function refers to locals of this test, so it must be replaced before they go
    // away.
    LayerConst::SetLayerTable({});
}

TEST(LayerMgr, WithoutOneInTheSceneTheFirstReadMakesAnEmptyOne)
{
    dm::engine::scene::World world;
    Quillmere::Core::SceneWorld::Bind(&world);
    // A plain read creates the "[LayerMgr]" object in the bound world, with all bits clear.
    EXPECT_EQ(Quillmere::Core::LayerMgr::obstacleLayer(), 0);
    EXPECT_NE(world.Find("[LayerMgr]"), nullptr);

    Quillmere::Core::LayerMgr::instance()->_waterLayers = 1 << 4;
    EXPECT_EQ(Quillmere::Core::LayerMgr::waterLayer(), 16);
    Quillmere::Core::SceneWorld::Bind(nullptr);
}

}  // namespace
