/*
 * Runs the two once-per-device records through JsonRepository and compares the exact text of their
 * files. Some steps overwrite a file by hand between calls, so the next Get shows how stored JSON
 * with missing or null members is read.
 */
#include "foundation/save_system/game_constants_save_data.h"

#include <gtest/gtest.h>

#include "foundation/save_system/gem_product_save_data.h"
#include "foundation/save_system/json_repository.h"
#include "foundation/save_system/save_system_test_support.h"
#include "platform/json/json.h"

namespace Mirelo::SaveSystem {
namespace {

using Testing::SaveFolderTest;

TEST_F(SaveFolderTest, ConstantsSaveAsZeroAndKeepDefaultsForMissingMembers) {
    JsonRepository<GameConstantsSaveData> constants;
    ASSERT_TRUE(constants.Insert(GameConstantsSaveData()).IsSucceeded());
    EXPECT_EQ(*ReadFile("Mirelo.SaveSystem.GameConstantsSaveData", "0.json"),
              R"({"waterEnergyPerKey":5,"chestWithKeyInterval":36000,"saveKey":0})");
    EXPECT_FALSE(constants.Get(1).Result()) << "only 0.json is ever written";

    // Leaves out chestWithKeyInterval and saveKey: the first keeps the 36000 of its member
    // initialiser, and the second is not needed to read the record.
    WriteFile("Mirelo.SaveSystem.GameConstantsSaveData", "0.json", R"({"waterEnergyPerKey":1})");
    std::optional<GameConstantsSaveData> read = constants.Get(0).Result();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->waterEnergyPerKey, 1);
    EXPECT_EQ(read->chestWithKeyInterval, 36000);

    // A named object, since Update takes a non-const reference. Its 600 must replace the 36000
    // read above.
    GameConstantsSaveData server(2, 600);
    ASSERT_TRUE(constants.Update(server).IsSucceeded());
    EXPECT_EQ(constants.Get(0).Result()->chestWithKeyInterval, 600);
}

TEST_F(SaveFolderTest, GemProductsSaveTheirListAndTheMergeReplacesIt) {
    EXPECT_EQ(Json::ToJson(GemProductSaveData()), R"({"islandProducts":[],"saveKey":0})");

    JsonRepository<GemProductSaveData> prices;
    GemProductSaveData first;
    first.islandProducts = {IslandProduct(2, 20, 100), IslandProduct(3, 30, 150)};
    // Nothing is stored yet, so this Update has to act as an insert.
    ASSERT_TRUE(prices.Update(first).IsSucceeded());
    EXPECT_EQ(*ReadFile("Mirelo.SaveSystem.GemProductSaveData", "0.json"),
              R"({"islandProducts":[{"islandId":2,"productId":20,"price":100},)"
              R"({"islandId":3,"productId":30,"price":150}],"saveKey":0})");

    // One product against two stored: the result must be island 4 alone, not a list of three.
    GemProductSaveData second;
    second.islandProducts = {IslandProduct(4, 40, 200)};
    ASSERT_TRUE(prices.Update(second).IsSucceeded());
    EXPECT_EQ(prices.Get(0).Result()->islandProducts, second.islandProducts);

    WriteFile("Mirelo.SaveSystem.GemProductSaveData", "0.json", R"({"islandProducts":null})");
    std::optional<GemProductSaveData> read = prices.Get(0).Result();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->islandProducts.empty());
}

TEST(GemProductSaveDataNotFoundError, Message) {
    EXPECT_STREQ(GemProductSaveDataNotFoundError().what(), "Gem product save data was not found");
}

}  // namespace
}  // namespace Mirelo::SaveSystem
