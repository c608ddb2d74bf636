/*
 * Tests the price list store by running its streams to their end and checking the published
 * record, the file and the log. Watch collects what subscribers receive, so that notifications can
 * be counted and not just the last value. A second store on the same folder stands for the next
 * start.
 */
#include "core/constants/gem_product_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/state/store_test_fixture.h"

namespace Mirelo {
namespace {

using SaveSystem::GemProductSaveData;
using SaveSystem::IslandProduct;
using Testing::StoreFixture;

std::shared_ptr<GemProductSaveData> PriceList(std::vector<IslandProduct> products) {
    auto record = std::make_shared<GemProductSaveData>();
    record->islandProducts = std::move(products);
    return record;
}

struct Prices : StoreFixture {
    const std::string file = RecordPath<GemProductSaveData>(0);
    std::vector<GemProductManager::Record> published;
    // Declared after the vector and so destroyed before it: the subscription ends while its target
    // still exists.
    Rx::ScopedDisposable watching;

    void Watch() {
        watching = products().GemProductStatus().Subscribe(
            [this](const GemProductManager::Record& r) { published.push_back(r); });
    }
};

TEST_F(Prices, FirstLaunchPublishesAnEmptyListAndWritesNothing) {
    // Checked before Init, since readers may dereference the value from the start.
    ASSERT_NE(products().GemProductStatus().Value(), nullptr);
    ASSERT_TRUE(Run(products().Init()).completed);
    EXPECT_TRUE(products().GemProductStatus().Value()->islandProducts.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Prices, AnUpdateIsSavedAndLoadsAtTheNextStartInTheServersOrder) {
    // 3 comes before 2, so sorting by the first number at any stage would fail the comparisons.
    const std::vector<IslandProduct> list = {{3, 30, 300}, {2, 20, 200}};
    ASSERT_TRUE(Run(products().Update(PriceList(list))).completed);
    EXPECT_EQ(products().GemProductStatus().Value()->islandProducts, list);

    GemProductManager nextStart;
    ASSERT_TRUE(Run(nextStart.Init()).completed);
    EXPECT_EQ(nextStart.GemProductStatus().Value()->islandProducts, list);
}

TEST_F(Prices, EveryUpdateNotifiesAndANullOneChangesNothing) {
    Watch();
    ASSERT_EQ(published.size(), 1u) << "the current list first";
    auto record = PriceList({{2, 20, 200}});
    ASSERT_TRUE(Run(products().Update(record)).completed);
    ASSERT_TRUE(Run(products().Update(record)).completed);
    // One from subscribing plus two updates makes 3, although both updates pass the same pointer.
    EXPECT_EQ(published.size(), 3u) << "the same record twice notifies twice";

    // With the file removed, a null update that saved anything would bring it back and be noticed.
    std::filesystem::remove(file);
    EXPECT_TRUE(Run(products().Update(nullptr)).completed);
    EXPECT_EQ(published.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(Prices, ABrokenFileWarnsAndPublishesAnEmptyList) {
    // Leaves a one-entry list published, so the empty list below proves that the failed load
    // replaced it.
    ASSERT_TRUE(Run(products().Update(PriceList({{2, 20, 200}}))).completed);
    WriteText(file, "{\"islandProducts\": [{\"islandId\": ");
    ASSERT_TRUE(Run(products().Init()).completed);
    EXPECT_TRUE(products().GemProductStatus().Value()->islandProducts.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "[GameProductManager Init Exception:] "));

    // The next update sets the unreadable file aside and saves.
    ASSERT_TRUE(Run(products().Update(PriceList({{4, 40, 400}}))).completed);
    EXPECT_TRUE(std::filesystem::exists(file + ".bad"));
    // One entry, read back from disk: the new file holds the new list alone.
    EXPECT_EQ(ReadRecord<GemProductSaveData>(0)->islandProducts.size(), 1u);
}

TEST_F(Prices, ClearEmptiesTheList) {
    ASSERT_TRUE(Run(products().Update(PriceList({{2, 20, 200}}))).completed);
    ASSERT_TRUE(Run(products().Clear()).completed);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(products().GemProductStatus().Value()->islandProducts.empty());
}

}  // namespace
}  // namespace Mirelo
