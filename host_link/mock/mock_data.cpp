/*
 * Keeps the mock world as plain vectors whose rows refer to each other by integer keys, and
 * answers queries by scanning them in table order. Building states live in one table and are
 * joined to their building when it is read, while diaries store copies of their pages and counts
 * that RefreshDiaries rebuilds. Code that changes a diary page or adds a diary must therefore call
 * RefreshDiaries afterwards. Ownership of a page runs from page to diary to inhabitant to island,
 * and a broken link hides the row from island queries. Changes look their row up first, so an
 * unknown key alters nothing.
 */
#include "host_link/mock/mock_data.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "host_link/mock/authored_text.h"
#include "host_link/mock/mock_data_island.h"
#include "host_link/mock/mock_data_products.h"
#include "platform/engine/log.h"

namespace Mirelo::Utility::API::Mock {

namespace {

// Linear search on the member that key points to; the first match wins. The pointer goes into the
// vector, so it must not be kept across a push_back to that table.
template <class Row, class Key>
Row* FindBy(std::vector<Row>& rows, Key Row::*key, int value) {
    auto it =
        std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.*key == value; });
    return it == rows.end() ? nullptr : &*it;
}

template <class Row, class Key>
const Row* FindBy(const std::vector<Row>& rows, Key Row::*key, int value) {
    // The cast selects the overload above; without it this function would call itself forever. The
    // search does not write, and the result becomes const again on return.
    return FindBy(const_cast<std::vector<Row>&>(rows), key, value);
}

// Adds the rows of one authored text; a text that does not read is logged.
template <class Row, class Add>
void AddRows(std::string_view text, std::string_view member, Add add) {
    std::vector<Row> rows;
    try {
        // The whole text is read before a row is added, so an error partway through cannot leave
        // half a list in the tables.
        rows = AuthoredText::Rows<Row>(text);
    } catch (const Json::JsonError& error) {
        Engine::Log::Error("[MockData :] the authored text '" + std::string(member) +
                           "' is not a list of rows and adds nothing: " + error.what());
        return;
    }
    for (Row& row : rows)
        add(std::move(row));
}

}  // namespace

MockData::MockData() {
    // Pages 1 to 3 go to diary 1 and pages 4 to 6 to diary 2; only page 1 starts unlocked.
    for (int gid = 1; gid <= 6; ++gid)
        _diaryPages.push_back(DiaryPage{gid, gid == 1, false, gid <= 3 ? 1 : 2});
    _diaries.push_back(Diary{1, 1, 0, 0, {}});
    _diaries.push_back(Diary{2, 2, 0, 0, {}});
    // Replaces the zero counts given above: diary 1 ends with 3 pages and 1 unlocked, diary 2 with
    // 3 and 0.
    RefreshDiaries();
}

MockData MockData::FromAssets(const MockDataProducts* products,
                              const std::vector<const MockDataIsland*>& islands) {
    // The Unseeded constructor leaves out the starting pages and diaries, which would otherwise
    // mix with the authored ones.
    MockData data{Unseeded{}};
    if (products) {
        AddRows<Product>(products->productsJson, "productsJson",
                         [&](Product row) { data.AddProduct(std::move(row)); });
        AddRows<Island>(products->islandsJson, "islandsJson",
                        [&](Island row) { data.AddIsland(std::move(row)); });
    }
    for (const MockDataIsland* island : islands) {
        if (!island) continue;
        // States from their own text go in before the buildings, so when a building row nests a
        // state with the same id, the standalone one is kept.
        AddRows<BuildingState>(island->buildingStateJson, "buildingStateJson",
                               [&](BuildingState row) { data.AddBuildingState(std::move(row)); });
        AddRows<Building>(island->buildingJson, "buildingJson",
                          [&](Building row) { data.AddBuilding(std::move(row)); });
        AddRows<Inhabitant>(island->inhabitantJson, "inhabitantJson",
                            [&](Inhabitant row) { data.AddInhabitant(std::move(row)); });
        AddRows<StoryLine>(island->storyLineJson, "storyLineJson",
                           [&](StoryLine row) { data.AddStoryLine(std::move(row)); });
        AddRows<DiaryPage>(island->diaryPageJson, "diaryPageJson",
                           [&](DiaryPage row) { data.AddDiaryPage(std::move(row)); });
        AddRows<Diary>(island->diaryJson, "diaryJson",
                       [&](Diary row) { data.AddDiary(std::move(row)); });
    }
    return data;
}

void MockData::SetClock(Clock clock) {
    _clock = std::move(clock);
}

// ---- Rows.

void MockData::AddIsland(Island island) {
    _islands.push_back(std::move(island));
}

void MockData::AddBuilding(Building building) {
    for (BuildingState& state : building.building_states) {
        // The nested state takes the gid of the building that holds it, whatever building_id it
        // came with, because WithStates joins on that field.
        state.building_id = building.gid;
        AddBuildingState(std::move(state));
    }
    // The states were moved to the state table, so the stored building keeps none; a second list
    // here would miss later unlocks.
    building.building_states.clear();
    _buildings.push_back(std::move(building));
}

void MockData::AddBuildingState(BuildingState state) {
    // The first state with an id stays. The other Add methods do not check for duplicates.
    if (FindBy(_buildingStates, &BuildingState::id, state.id)) return;
    _buildingStates.push_back(std::move(state));
}

void MockData::AddInhabitant(Inhabitant inhabitant) {
    _inhabitants.push_back(std::move(inhabitant));
}

void MockData::AddStoryLine(StoryLine storyLine) {
    _storyLines.push_back(std::move(storyLine));
}

void MockData::AddProduct(Product product) {
    _products.push_back(std::move(product));
}

void MockData::AddDiaryPage(DiaryPage page) {
    _diaryPages.push_back(std::move(page));
    // The new page may belong to a diary already stored, whose counts and page copies must follow.
    RefreshDiaries();
}

void MockData::AddDiary(Diary diary) {
    _diaries.push_back(std::move(diary));
    // Overwrites the counts and pages the row came with by what the page table says.
    RefreshDiaries();
}

// ---- Queries.

const Island* MockData::FindIsland(int gid) const {
    return FindBy(_islands, &Island::gid, gid);
}

std::vector<int> MockData::UnlockedIslandGids() const {
    std::vector<int> gids;
    for (const Island& island : _islands)
        if (island.has_unlocked) gids.push_back(island.gid);
    return gids;
}

std::vector<UnlockedIslandInfo> MockData::UnlockedIslandInfos() const {
    std::vector<UnlockedIslandInfo> infos;
    for (const Island& island : _islands)
        if (island.has_unlocked) infos.push_back({island.gid, island.created_at});
    return infos;
}

std::vector<int> MockData::SeenIslandGids() const {
    std::vector<int> gids;
    for (const Island& island : _islands)
        if (island.has_seen) gids.push_back(island.gid);
    return gids;
}

std::vector<int> MockData::FinishedIslandGids() const {
    std::vector<int> gids;
    for (const Island& island : _islands)
        if (island.has_finished) gids.push_back(island.gid);
    return gids;
}

Island MockData::CurrentIsland() const {
    for (const Island& island : _islands)
        if (island.is_current) return island;
    return Island{};
}

// Builds a copy with the states as they are now, so an UnlockBuildingState call shows in the next
// query.
Building MockData::WithStates(const Building& building) const {
    Building result = building;
    result.building_states.clear();
    for (const BuildingState& state : _buildingStates)
        if (state.building_id == building.gid) result.building_states.push_back(state);
    return result;
}

std::vector<Building> MockData::Buildings(std::optional<int> islandGid) const {
    std::vector<Building> result;
    for (const Building& building : _buildings)
        if (!islandGid || building.island_id == *islandGid) result.push_back(WithStates(building));
    return result;
}

std::vector<BuildingState> MockData::BuildingStatesOf(int islandGid, int buildingGid) const {
    // Both keys are tested on each row, so if two islands reuse a building gid the row of the
    // requested island is found.
    for (const Building& building : _buildings)
        if (building.gid == buildingGid && building.island_id == islandGid)
            return WithStates(building).building_states;
    return {};
}

bool MockData::IsInhabitantOf(int inhabitantGid, int islandGid) const {
    const Inhabitant* inhabitant = FindBy(_inhabitants, &Inhabitant::gid, inhabitantGid);
    return inhabitant && inhabitant->island_id == islandGid;
}

// Goes through the diary's inhabitant, as a diary has no island of its own here. An unknown diary
// or inhabitant gives false.
bool MockData::IsDiaryOf(int diaryGid, int islandGid) const {
    const Diary* diary = FindBy(_diaries, &Diary::gid, diaryGid);
    return diary && IsInhabitantOf(diary->inhabitant_gid, islandGid);
}

std::optional<IslandStatus> MockData::Status(int islandGid) const {
    if (!FindIsland(islandGid)) return std::nullopt;
    IslandStatus status;

    for (const Building& building : _buildings) {
        if (building.island_id != islandGid) continue;
        // The level is the highest unlocked one, and 0 when none is. With levels 1, 2 and 3 of
        // which 1 and 2 are unlocked it is 2; a gap does not matter, so 1 and 3 give 3.
        int level = 0;
        for (const BuildingState& state : _buildingStates)
            if (state.building_id == building.gid && state.has_unlocked)
                level = std::max(level, state.level);
        status.upgraded_building_levels.push_back({building.gid, level});
        // A fixed number: opening chests or upgrading does not change it.
        status.building_parts_available.push_back({building.gid, 99});
    }

    // Read once, so all inhabitants in one answer carry the same time.
    const Json::DateTime now = _clock();
    for (const Inhabitant& inhabitant : _inhabitants) {
        if (inhabitant.island_id != islandGid) continue;
        const BuildingState* state =
            FindBy(_buildingStates, &BuildingState::id, inhabitant.building_state_id);
        // An inhabitant shows only once the building state it refers to is unlocked; a reference
        // to a state that does not exist hides it too.
        if (!state || !state->has_unlocked) continue;
        status.visible_inhabitant_gids.push_back(inhabitant.gid);
        status.unlocked_inhabitant_infos.push_back({inhabitant.gid, now, now});
    }

    for (const StoryLineProgress& progress : _storyLineProgresses) {
        // Progress is tied to an island through the story gid, which several story lines may
        // share, so one line of that story on this island is enough.
        bool ofIsland =
            std::any_of(_storyLines.begin(), _storyLines.end(), [&](const StoryLine& s) {
                return s.gid == progress.story_gid && s.island_id == islandGid;
            });
        if (ofIsland) status.story_line_progresses.push_back(progress);
    }

    for (const Diary& diary : _diaries)
        if (IsInhabitantOf(diary.inhabitant_gid, islandGid)) status.diaries.push_back(diary);
    return status;
}

std::vector<int> MockData::SeenInhabitantGids(int islandGid) const {
    std::vector<int> gids;
    for (const Inhabitant& inhabitant : _inhabitants)
        if (inhabitant.island_id == islandGid && inhabitant.has_seen)
            gids.push_back(inhabitant.gid);
    return gids;
}

std::vector<int> MockData::SeenDiaryPageGids(int islandGid) const {
    std::vector<int> gids;
    // A page with a missing link is left out. With only the starting rows there are no
    // inhabitants, so the list is empty even after page 1 is marked as seen.
    for (const DiaryPage& page : _diaryPages)
        if (page.has_seen && IsDiaryOf(page.diary_gid, islandGid)) gids.push_back(page.gid);
    return gids;
}

std::vector<StoryLine> MockData::StoryLines(std::optional<int> islandGid) const {
    std::vector<StoryLine> result;
    for (const StoryLine& storyLine : _storyLines)
        if (!islandGid || storyLine.island_id == *islandGid) result.push_back(storyLine);
    return result;
}

std::vector<Product> MockData::IslandProducts() const {
    std::vector<Product> result;
    for (const Product& product : _products)
        if (product.productable_type == ProductableType::Island) result.push_back(product);
    return result;
}

std::vector<int> MockData::UnlockedProductIds() const {
    std::vector<int> ids;
    // The product must exist in the table, not just be named by the island. Two unlocked islands
    // with the same product put its id in the list twice.
    for (const Island& island : _islands)
        if (island.has_unlocked && FindBy(_products, &Product::id, island.product_id))
            ids.push_back(island.product_id);
    return ids;
}

// ---- Changes.

bool MockData::MarkIslandAsSeen(int gid) {
    Island* island = FindBy(_islands, &Island::gid, gid);
    if (island) island->has_seen = true;
    return island != nullptr;
}

bool MockData::MarkIslandAsCurrent(int gid) {
    Island* target = FindBy(_islands, &Island::gid, gid);
    // Checked before the flags are cleared, so an unknown gid does not leave the world without a
    // current island.
    if (!target) return false;
    for (Island& island : _islands)
        island.is_current = false;
    // Must follow the loop, which clears the target as well. The pointer is still valid because
    // the loop does not resize the table.
    target->is_current = true;
    return true;
}

bool MockData::MarkIslandAsFinished(int gid) {
    Island* island = FindBy(_islands, &Island::gid, gid);
    if (island) island->has_finished = true;
    return island != nullptr;
}

bool MockData::MarkInhabitantAsSeen(int gid) {
    Inhabitant* inhabitant = FindBy(_inhabitants, &Inhabitant::gid, gid);
    if (inhabitant) inhabitant->has_seen = true;
    return inhabitant != nullptr;
}

bool MockData::MarkDiaryPageAsSeen(int gid) {
    DiaryPage* page = FindBy(_diaryPages, &DiaryPage::gid, gid);
    if (!page) return false;
    page->has_seen = true;
    // Diaries hold copies of their unlocked pages, and those copies would still say unseen without
    // this.
    RefreshDiaries();
    return true;
}

bool MockData::UnlockBuildingState(int id) {
    BuildingState* state = FindBy(_buildingStates, &BuildingState::id, id);
    if (state) state->has_unlocked = true;
    return state != nullptr;
}

bool MockData::Purchase(int productId) {
    const Product* product = FindBy(_products, &Product::id, productId);
    if (!product) return false;
    // Other products count as bought, yet nothing is recorded for them.
    if (product->productable_type != ProductableType::Island) return true;
    for (Island& island : _islands) {
        // Skipping unlocked islands makes a repeated purchase harmless: it returns true again and
        // the first created_at stays. Several islands sharing the product are all unlocked by one
        // call.
        if (island.product_id != productId || island.has_unlocked) continue;
        island.has_unlocked = true;
        island.created_at = _clock();
    }
    return true;
}

std::optional<ChestResponse> MockData::OpenChest(int islandGid) {
    if (!FindIsland(islandGid)) return std::nullopt;
    ChestResponse response;
    response.next_chest_with_key_at = chestNextAt;
    response.keys_left = 99;
    response.water_energy = 0;
    response.gem_amount = 99;

    for (const Building& building : _buildings) {
        // Stops at two buildings in table order; an island with one building gets one entry, and
        // one with none gets an empty list.
        if (response.building_parts.size() == 2) break;
        if (building.island_id == islandGid) response.building_parts.push_back({building.gid, 10});
    }

    for (DiaryPage& page : _diaryPages) {
        // Skips pages already unlocked and those of other islands. With the starting rows and only
        // inhabitant 1 on the island, the first chest gives page 2, the second page 3, and later
        // ones no page.
        if (page.has_unlocked || !IsDiaryOf(page.diary_gid, islandGid)) continue;
        page.has_unlocked = true;
        // The copy is taken after the flag is set, so the answer shows the page as unlocked.
        response.diary_pages.push_back(page);
        RefreshDiaries();
        // One page per chest; without this the first chest would unlock everything left on the
        // island.
        break;
    }
    return response;
}

std::optional<std::vector<StoryLineProgress>> MockData::AddStoryLineProgress(int storyLineId,
                                                                             int choiceNode,
                                                                             std::string payload) {
    const StoryLine* storyLine = FindBy(_storyLines, &StoryLine::id, storyLineId);
    if (!storyLine) return std::nullopt;
    const int storyGid = storyLine->gid;
    // Appended before the list is gathered, so the new entry is in the answer, at its end.
    // Repeating a call adds another entry.
    _storyLineProgresses.push_back({storyGid, storyLineId, choiceNode, std::move(payload)});
    std::vector<StoryLineProgress> result;
    for (const StoryLineProgress& progress : _storyLineProgresses)
        if (progress.story_gid == storyGid) result.push_back(progress);
    return result;
}

// Recomputes each diary from the page table instead of adjusting counts. A page may thus arrive
// before its diary: it is simply not counted until AddDiary runs this again.
void MockData::RefreshDiaries() {
    for (Diary& diary : _diaries) {
        diary.diary_pages_count = 0;
        // Without the reset, each refresh would append the same pages again.
        diary.unlocked_diary_pages.clear();
        for (const DiaryPage& page : _diaryPages) {
            if (page.diary_gid != diary.gid) continue;
            ++diary.diary_pages_count;
            if (page.has_unlocked) diary.unlocked_diary_pages.push_back(page);
        }
        diary.unlocked_diary_pages_count = int(diary.unlocked_diary_pages.size());
    }
}

}  // namespace Mirelo::Utility::API::Mock
