/*
 * Pins the name table, the bits built from names and the range checks on layer numbers, with
 * literal numbers beside the constants so that a renumbered layer fails here.
 */
#include "platform/physics2d/layer_mask.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"

namespace Physics2D {
namespace {

TEST(LayerMaskTest, NamesAndNumbersRoundTrip) {
    for (int layer : {Layers::Default, Layers::IgnoreRaycast, Layers::UI, Layers::WaterBall}) {
        std::string_view name = LayerMask::LayerToName(layer);
        EXPECT_FALSE(name.empty()) << layer;
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
    }
    EXPECT_EQ(LayerMask::NameToLayer("WaterBall"), 9);
    EXPECT_EQ(LayerMask::NameToLayer("waterball"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    // 7 is a valid layer without a name, while -1 and 32 lie just outside the range.
    EXPECT_EQ(LayerMask::LayerToName(7), "");
    EXPECT_EQ(LayerMask::LayerToName(-1), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(LayerMaskTest, GetMaskSetsOneBitPerKnownNameAndWarnsAboutOthers) {
    Engine::LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("WaterBall"), 512);
    // Bit 0 gives 1 and bit 5 gives 32; the repeated name adds nothing.
    EXPECT_EQ(LayerMask::GetMask("Default", "UI", "UI"), 1 | 32);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0u);

    EXPECT_EQ(LayerMask::GetMask("UI", "Balls"), 32);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "Balls"));
    EXPECT_EQ(LayerMask::GetMask(), 0);
}

TEST(LayerMaskTest, ContainsTestsTheLayersBitAndNoLayerOutsideTheRange) {
    EXPECT_TRUE(LayerMask::Contains(512, 9));
    EXPECT_FALSE(LayerMask::Contains(512, 8));
    // Bit 31 is the sign bit of the int mask, which Contains shifts as unsigned.
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kEverything, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, Layers::IgnoreRaycast));
    EXPECT_TRUE(LayerMask::Contains(LayerMask::kDefaultRaycastLayers, 31));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, -1));
    // The range check gives an empty mask here; shifting by 40 would be undefined.
    EXPECT_EQ(LayerMask::MaskOfLayer(40), 0);
}

}  // namespace
}  // namespace Physics2D
