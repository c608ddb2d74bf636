// MockData: the mock server's in-memory tables and the queries and changes
// its controllers make on them. Islands, buildings, inhabitants and diaries
// are found by gid, building states and products by id, story lines by id;
// of rows sharing a key the first in list order counts.
//
// Two rows are kept in step with the others instead of being stored twice:
// a building's building_states are always the states whose building_id is
// its gid (in table order), and a diary's page counts and unlocked pages
// always follow the diary-page table.
//
// Not thread-safe: MockServer serialises the calls.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "host_link/mock/mock_models.h"
#include "platform/json/date_time.h"

namespace Mirelo::Utility::API::Mock {

struct MockDataIsland;
struct MockDataProducts;

class MockData {
  public:
    using Clock = std::function<Json::DateTime()>;

    // The starting rows: six diary pages (page 1 of diary 1 unlocked, pages 2
    // and 3 of diary 1 and 4 to 6 of diary 2 locked, none seen) and diaries 1
    // and 2 of inhabitants 1 and 2; every other table empty.
    MockData();

    // Every table from authored data only (no starting rows). A text that
    // does not read as its list is logged as an error and adds nothing; the
    // rest still loads.
    static MockData FromAssets(const MockDataProducts* products,
                               const std::vector<const MockDataIsland*>& islands);

    // Device-local now unless set; stamps unlocks and inhabitant infos.
    void SetClock(Clock clock);

    // ---- Rows. A building's own building_states join the state table (a
    // state whose id is already there is skipped).
    void AddIsland(Island island);
    void AddBuilding(Building building);
    void AddBuildingState(BuildingState state);
    void AddInhabitant(Inhabitant inhabitant);
    void AddStoryLine(StoryLine storyLine);
    void AddProduct(Product product);
    void AddDiaryPage(DiaryPage page);
    void AddDiary(Diary diary);

    const std::vector<Island>& islands() const { return _islands; }
    const std::vector<BuildingState>& buildingStates() const { return _buildingStates; }
    const std::vector<Inhabitant>& inhabitants() const { return _inhabitants; }
    const std::vector<StoryLine>& storyLines() const { return _storyLines; }
    const std::vector<StoryLineProgress>& storyLineProgresses() const {
        return _storyLineProgresses;
    }
    const std::vector<Product>& products() const { return _products; }
    const std::vector<DiaryPage>& diaryPages() const { return _diaryPages; }
    const std::vector<Diary>& diaries() const { return _diaries; }

    // ---- Queries.
    const Island* FindIsland(int gid) const;
    std::vector<int> UnlockedIslandGids() const;
    std::vector<UnlockedIslandInfo> UnlockedIslandInfos() const;
    std::vector<int> SeenIslandGids() const;
    std::vector<int> FinishedIslandGids() const;
    // The first current island; an island of zero values when none is.
    Island CurrentIsland() const;

    // The island's buildings with their states; every building for nullopt.
    std::vector<Building> Buildings(std::optional<int> islandGid) const;
    // The states of one building of one island; empty when the island has no
    // such building.
    std::vector<BuildingState> BuildingStatesOf(int islandGid, int buildingGid) const;
    // nullopt when no island has the gid.
    std::optional<IslandStatus> Status(int islandGid) const;
    // The gids of the island's inhabitants that have been seen.
    std::vector<int> SeenInhabitantGids(int islandGid) const;
    // The gids of the seen pages of the diaries of the island's inhabitants.
    std::vector<int> SeenDiaryPageGids(int islandGid) const;
    // The island's story lines; every story line for nullopt.
    std::vector<StoryLine> StoryLines(std::optional<int> islandGid) const;
    // The products that unlock islands.
    std::vector<Product> IslandProducts() const;
    // The product ids of the unlocked islands that have a product.
    std::vector<int> UnlockedProductIds() const;

    // ---- Changes; false (or nullopt) when the row does not exist, and then
    // nothing changes.
    bool MarkIslandAsSeen(int gid);
    // Clears is_current on every other island.
    bool MarkIslandAsCurrent(int gid);
    bool MarkIslandAsFinished(int gid);
    bool MarkInhabitantAsSeen(int gid);
    bool MarkDiaryPageAsSeen(int gid);
    // Unlocks the building state with that id.
    bool UnlockBuildingState(int id);
    // An island product unlocks every island whose product_id is the id;
    // an island already unlocked keeps its created_at.
    bool Purchase(int productId);
    // Ten parts for each of the island's first two buildings and the first
    // locked page of its inhabitants' diaries, which becomes unlocked.
    std::optional<ChestResponse> OpenChest(int islandGid);
    // Appends a progress of the story line with that id (under its story
    // gid) and answers every progress of that story.
    std::optional<std::vector<StoryLineProgress>> AddStoryLineProgress(int storyLineId,
                                                                       int choiceNode,
                                                                       std::string payload);

    static constexpr const char* chestNextAt = "2021-03-12T09:56:49.386Z";

  private:
    struct Unseeded {};
    explicit MockData(Unseeded) {}

    Building WithStates(const Building& building) const;
    bool IsInhabitantOf(int inhabitantGid, int islandGid) const;
    bool IsDiaryOf(int diaryGid, int islandGid) const;
    void RefreshDiaries();

    std::vector<Island> _islands;
    std::vector<Building> _buildings;
    std::vector<BuildingState> _buildingStates;
    std::vector<Inhabitant> _inhabitants;
    std::vector<StoryLine> _storyLines;
    std::vector<StoryLineProgress> _storyLineProgresses;
    std::vector<Product> _products;
    std::vector<DiaryPage> _diaryPages;
    std::vector<Diary> _diaries;
    Clock _clock = [] { return Json::DateTime::Now(); };
};

}  // namespace Mirelo::Utility::API::Mock
