// The collection page on island 1: its tile records from the island record,
// the list's layout (rows of two, the gaps, the empty cases) and the pooled
// tiles that a second opening reuses with the record of that moment.
#include "island/screens/collection_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/collection_test_fixture.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/text_component.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr const char* kGroup = "Test/CollectionGroup";
constexpr const char* kTitle = "Test/CollectionTitle";
constexpr const char* kBuilding = "Test/CollectionBuilding";
constexpr const char* kInhabitant = "Test/CollectionInhabitant";

// The page without its view: a real model and list on one object, fed by the fixture's island
// services, with Show and Release standing in for what CollectionUIView does on opening and
// popping. The four templates are built in code, and each is found by the name it is registered
// under.
struct CollectionPage : Testing::CollectionFixture {
    CollectionUIViewModel* model = nullptr;
    CollectionListView* list = nullptr;
    UiKit::RectTransform* content = nullptr;
    // Counts the tiles built from a template, buildings and inhabitants together; groups and
    // titles are not counted. A tile taken from the pool leaves it unchanged.
    int made = 0;

    CollectionPage() {
        Engine::TemplateRegistry::Register(kGroup, [this](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>();
            auto& group = root.AddComponent<CollectionListGroupView>();
            // The group makes its title and tiles from these names, so they have to match the
            // registrations below.
            group.titleTemplate = std::make_shared<Assets::ObjectTemplate>(kTitle);
            group.buildingItemTemplate = std::make_shared<Assets::ObjectTemplate>(kBuilding);
            group.inhabitantItemTemplate = std::make_shared<Assets::ObjectTemplate>(kInhabitant);
        });
        Engine::TemplateRegistry::Register(kTitle, [this](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>();
            root.AddComponent<CollectionListGroupTitleView>().textTitle = &Text("Title", root);
        });
        Engine::TemplateRegistry::Register(kBuilding, [this](Engine::GameObject& root) {
            ++made;
            root.AddComponent<UiKit::RectTransform>();
            auto& tile = root.AddComponent<CollectionListGroupBuildingItemView>();
            tile.textName = &Text("Name", root);
            tile.textLevel = &Text("Level", root);
            tile.textMax = &Text("Max", root);
            // Replaces the tap sound, so Click in a test plays nothing.
            tile.playTapSound = [] {};
        });
        Engine::TemplateRegistry::Register(kInhabitant, [this](Engine::GameObject& root) {
            ++made;
            root.AddComponent<UiKit::RectTransform>();
            auto& tile = root.AddComponent<CollectionListGroupInhabitantItemView>();
            tile.textName = &Text("Name", root);
            tile.playTapSound = [] {};
        });
        auto& object = Engine::GameObject::Create<UiKit::RectTransform>("Collection");
        model = &object.AddComponent<CollectionUIViewModel>(container);
        list = &object.AddComponent<CollectionListView>(container);
        content = UiKit::RectTransform::Of(
            Engine::GameObject::Create<UiKit::RectTransform>("Content", &object.transform()));
        list->root = content;
        list->groupTemplate = std::make_shared<Assets::ObjectTemplate>(kGroup);
    }
    ~CollectionPage() override {
        // The builders capture this fixture, and the registry is reached statically, so they must
        // not stay registered once the fixture is destroyed.
        for (const char* name : {kGroup, kTitle, kBuilding, kInhabitant})
            Engine::TemplateRegistry::Unregister(name);
    }

    ZtText& Text(const std::string& name, Engine::GameObject& parent) {
        auto& object = Engine::GameObject::Create<UiKit::RectTransform>(name, &parent.transform());
        object.AddComponent<UiKit::TextComponent>();
        return object.AddComponent<ZtText>(container);
    }

    // The records of the current record, shown and laid out.
    Engine::Vector2 Show() {
        model->SetIslandData(islands().CurrentIsland().Value());
        auto data = model->CollectionData().Value();
        // EXPECT rather than ASSERT, since a gtest ASSERT can't be used in a function that returns
        // a value; the check below guards the null case.
        EXPECT_NE(data, nullptr);
        if (data) list->SetData(data->dataSet);
        return list->UpdateLayout();
    }
    void Release() {
        // Same order as the page's ResignFocus: the list first, then the model.
        list->ReleaseData();
        model->ReleaseData();
    }
    // The scale of the layout against a width of 375: 1 at 375, 2 at 750.
    float u() { return list->ScreenWidth() / 375; }
    static Engine::Vector2 Position(Engine::Component& c) {
        return UiKit::RectTransform::Of(c.gameObject())->anchoredPosition();
    }
    CollectionListGroupView& Group(size_t i) { return *list->activeGroups().at(i).Get(); }
    template <class V>
    V& Tile(size_t group, size_t i) {
        // V must fit the group, building views for group 0 and inhabitant views for group 1,
        // because the returned reference needs the cast to succeed.
        return *dynamic_cast<V*>(Group(group).activeItems().at(i).Get());
    }
    // Makes island 3 current with ids counted from 1: Write(2, 1) gives "buildings": [{"id": 1},
    // {"id": 2}], "inhabitants": [{"id": 1}], where the last bracket is added on writing.
    void Write(int buildings, int inhabitants) {
        std::string members = R"("buildings": [)";
        for (int i = 1; i <= buildings; ++i)
            members += (i > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(i) + "}";
        members += R"(], "inhabitants": [)";
        for (int i = 1; i <= inhabitants; ++i)
            members += (i > 1 ? ", " : "") + std::string(R"({"id": )") + std::to_string(i) + "}";
        WriteIsland(3, members + "]");
        SaveSystem::IslandSaveData record = RecordWithStates(3, 0);
        MakeCurrent(3, &record);
    }
};

TEST_F(CollectionPage, TheRecordsShowWhatTheIslandHasAndLacks) {
    // Edits go into a copy, which Update then makes the current record.
    auto record = std::make_shared<SaveSystem::IslandSaveData>(*islands().IslandStatus().Value());
    record->visibleCharacterGids = {2};
    ASSERT_TRUE(Run(islands().Update(record)).completed);
    model->SetIslandData(islands().CurrentIsland().Value());
    auto data = model->CollectionData().Value();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->dataSet.size(), 2u);
    EXPECT_EQ(data->dataSet[0].title, "text:island_build");
    EXPECT_EQ(data->dataSet[1].title, "text:island_cha");

    auto buildingsShown = model->BuildingItems();
    ASSERT_EQ(buildingsShown.size(), 2u);
    // Built: the next level's costs; unbuilt without progress: the saved state
    // the record falls back to.
    EXPECT_EQ(buildingsShown[0]->progress.level, 1);
    EXPECT_EQ(buildingsShown[0]->progress.availablePartsAmount, 2);
    // Building 1 is at level 1 of 3, so the tile carries the state of level 2, gid 1 x 100 + 2.
    EXPECT_EQ(buildingsShown[0]->state->gid, 102);
    EXPECT_NE(buildingsShown[0]->icon, nullptr);
    EXPECT_EQ(buildingsShown[1]->progress.level, 0);
    ASSERT_TRUE(buildingsShown[1]->state.has_value());
    EXPECT_EQ(buildingsShown[1]->icon, nullptr) << "no sprite in the sheet";

    std::vector<bool> unlocked;
    for (const auto& item : model->InhabitantItems()) {
        unlocked.push_back(item->isUnlocked);
        EXPECT_EQ(item->islandId, 1);
    }
    // Only gid 2 was made visible, and locked inhabitants still get a record, so the second of
    // three is the unlocked one.
    EXPECT_THAT(unlocked, ElementsAre(false, true, false));
    EXPECT_EQ(data->dataSet[1].data.size(), 3u);

    model->ReleaseData();
    EXPECT_EQ(model->CollectionData().Value(), nullptr);
    EXPECT_THAT(model->BuildingItems(), IsEmpty());
}

TEST_F(CollectionPage, AnUnsyncedIslandStillGetsATileForEveryBuilding) {
    // A new record for island 1 holds no states, so GetBuildingState throws for both buildings;
    // the model catches that and still publishes.
    ASSERT_TRUE(Run(islands().Update(std::make_shared<SaveSystem::IslandSaveData>(1))).completed);
    model->SetIslandData(islands().CurrentIsland().Value());
    auto items = model->BuildingItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->state.has_value());
    EXPECT_FALSE(items[1]->state.has_value());
    EXPECT_NE(model->CollectionData().Value(), nullptr);
}

TEST_F(CollectionPage, FiveBuildingsMakeThreeRowsWithTheGapOnlyBetweenRows) {
    Write(5, 0);
    const Engine::Vector2 size = Show();
    const float unit = u();
    // Tiles and gaps scale with the screen, the offsets in top don't. At width 375 the tile
    // centres fall at x 78 and 250, and at y -99, -255 and -411.
    const float g = 16 * unit, w = 156 * unit, h = 140 * unit;
    const float top = -17 - 12;
    std::vector<Engine::Vector2> expected = {
        {w / 2, top - h / 2},
        {w / 2 + g + w, top - h / 2},
        {w / 2, top - h - g - h / 2},
        {w / 2 + g + w, top - h - g - h / 2},
        {w / 2, top - 2 * (h + g) - h / 2},
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        Engine::Vector2 p = Position(Tile<CollectionListGroupBuildingItemView>(0, i));
        EXPECT_NEAR(p.x, expected[i].x, 1e-3);
        EXPECT_NEAR(p.y, expected[i].y, 1e-3);
    }
    // Five tiles fill three rows with two gaps: 29 + 420 + 32 = 481 at width 375.
    const float buildingsHeight = 17 + 12 + 3 * h + 2 * g;
    // The inhabitant group still shows its title.
    const float inhabitantsHeight = 17 + 12;
    EXPECT_NEAR(UiKit::RectTransform::Of(Group(0).gameObject())->sizeDelta().y, buildingsHeight,
                1e-3);
    EXPECT_NEAR(UiKit::RectTransform::Of(Group(1).gameObject())->sizeDelta().y,
                inhabitantsHeight, 1e-3);
    EXPECT_NEAR(Position(Group(0)).x, 23 * unit, 1e-3);
    EXPECT_NEAR(Position(Group(0)).y, -24, 1e-3);
    // The second group starts 34 below the first: -24 - 481 - 34 = -539 at width 375.
    EXPECT_NEAR(Position(Group(1)).y, -24 - buildingsHeight - 34, 1e-3);
    // Another 34 follows the last group, so the content is 24 + 481 + 34 + 29 + 34 = 602 high at
    // width 375.
    EXPECT_NEAR(size.y, 24 + buildingsHeight + 34 + inhabitantsHeight + 34, 1e-3);
    EXPECT_FLOAT_EQ(size.x, list->ScreenWidth());
    EXPECT_EQ(content->sizeDelta(), size);
}

TEST_F(CollectionPage, AListWithoutGroupsIs58High) {
    list->SetData({});
    // What is left without groups is the 24 above and the 34 below.
    EXPECT_FLOAT_EQ(list->UpdateLayout().y, 58);
}

TEST_F(CollectionPage, ASecondOpeningReusesTheTilesWithTheRecordOfThatMoment) {
    Show();
    const int madeFirst = made;
    // Two buildings and three inhabitants.
    EXPECT_EQ(madeFirst, 5);
    // This reference is used again after Release, which works because the tile is deactivated and
    // pooled, not destroyed.
    auto& first = Tile<CollectionListGroupBuildingItemView>(0, 0);
    EXPECT_TRUE(first.textLevel->gameObject().activeSelf());
    EXPECT_EQ(first.textLevel->text(), "Lv. 1");
    Release();
    EXPECT_FALSE(first.gameObject().activeSelf());

    auto record = std::make_shared<SaveSystem::IslandSaveData>(*islands().IslandStatus().Value());
    record->buildingProgresses[0].level = 3;
    ASSERT_TRUE(Run(islands().Update(record)).completed);
    Show();
    // No tile was built the second time, and the address check below shows that the same slot got
    // the same tile with fresh data.
    EXPECT_EQ(made, madeFirst);
    auto& again = Tile<CollectionListGroupBuildingItemView>(0, 0);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.gameObject().activeSelf());
    EXPECT_EQ(again.textLevel->text(), "Lv. 3");
    EXPECT_TRUE(again.textMax->gameObject().activeSelf()) << "at the maximum";
}

TEST_F(CollectionPage, TileLooksFollowTheBuildingsProgressAndTheInhabitantsLock) {
    // Building 2: three levels saved, none built, no part.
    auto record = std::make_shared<SaveSystem::IslandSaveData>(*islands().IslandStatus().Value());
    SaveSystem::BuildingProgress second(2);
    // With 0 of 0 and no parts the building would count as fully built (see
    // BuildingItemStateRule), so a maximum above the level is needed to get the unknown look.
    second.maxLevel = 3;
    record->buildingProgresses.push_back(second);
    ASSERT_TRUE(Run(islands().Update(record)).completed);
    Show();
    auto& unbuilt = Tile<CollectionListGroupBuildingItemView>(0, 1);
    EXPECT_EQ(unbuilt.textName->text(), "text:island_build_unknown");
    EXPECT_FALSE(unbuilt.textLevel->gameObject().activeSelf());
    auto& locked = Tile<CollectionListGroupInhabitantItemView>(1, 0);
    EXPECT_EQ(locked.textName->text(), "text:island_build_unknown");

    CollectionItemRef clicked;
    watching.Add(list->ItemDidClick().Subscribe([&clicked](const CollectionItemRef& r) { clicked = r; }));
    unbuilt.Click();
    // Compares shared pointers: the list must report the very record the tile shows.
    EXPECT_EQ(clicked, unbuilt.data());
}

TEST(BuildingItemStateRule, PicksTheLookFromLevelAndParts) {
    struct Case {
        int level, maxLevel, parts;
        const IBuildingItemState* state;
    };
    // The two 0/0 rows fix the precedence: with 2 parts the unbuilt look wins although the level
    // equals the maximum, and only without parts does the maximum count.
    const Case cases[] = {
        {0, 3, 0, &BuildingItemStates::NotSeenAndNotBuilt},
        {0, 3, 1, &BuildingItemStates::SeenAndNotBuilt},
        {1, 3, 0, &BuildingItemStates::SeenAndBuilt},
        {3, 3, 0, &BuildingItemStates::SeenAndBuiltMaxLevel},
        // A building without saved levels: its level is its maximum.
        {0, 0, 0, &BuildingItemStates::SeenAndBuiltMaxLevel},
        {0, 0, 2, &BuildingItemStates::SeenAndNotBuilt},
    };
    IBuildingItemStateFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << "/" << c.maxLevel << " parts " << c.parts);
        // Looks are compared by address, so CreateState has to return the shared instances and not
        // new objects.
        EXPECT_EQ(&factory.CreateState(c.level, c.maxLevel, c.parts), c.state);
    }
}

}  // namespace
}  // namespace Mirelo::IslandScene
