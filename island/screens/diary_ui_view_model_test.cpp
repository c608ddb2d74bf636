/*
 * Tests the diary screen from its data up to its place on the navigation stack: how cards are
 * grouped, how opening marks pages as seen, and how the view closes. MakeDiary builds save data
 * and Cards turns a group into a short string, so one comparison covers order, lock state and seen
 * state. A typical DiaryTest case makes a record current, calls Init on the view model and runs
 * frames until the requests or their fallback are done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "island/screens/diary_ui_view.h"
#include "island/screens/diary_ui_view_model.h"
#include "island/screens/island_screen_test_fixture.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/navigation/global_navigation_stack.h"

namespace Mirelo::IslandScene {
namespace {

// The unlocked count comes from the list, while pages is free to disagree with it: MakeDiary(2, 3,
// 1, {21, 22}) has one page and two unlocked ones.
SaveSystem::Diary MakeDiary(int gid, int inhabitant, int pages, std::vector<int> unlocked) {
    SaveSystem::Diary diary;
    diary.gid = gid;
    diary.inhabitantGid = inhabitant;
    diary.diaryPagesCount = pages;
    diary.unlockedDiaryPagesCount = static_cast<int>(unlocked.size());
    for (int page : unlocked) {
        SaveSystem::DiaryPage p;
        p.gid = page;
        diary.unlockedDiaryPages.push_back(p);
    }
    return diary;
}

// "U<gid>" for an unseen unlocked card, "S<gid>" for a seen one, "L" locked.
std::string Cards(const DiaryListGroupData& group) {
    std::string out;
    for (const auto& card : group.diaryPageData()) {
        if (!out.empty()) out += ' ';
        if (!card->unlocked()) {
            out += 'L';
            continue;
        }
        // The cast is unchecked and relies on unlocked cards being UnlockedDiaryItemData, so
        // locked cards must leave the loop before it.
        const auto& page = static_cast<const UnlockedDiaryItemData&>(*card);
        out += (page.isSeen ? "S" : "U") + std::to_string(page.gid);
    }
    return out;
}

TEST(DiaryListDataSetTest, GroupsCardsPerInhabitantInRecordOrder) {
    SaveSystem::IslandSaveData record(1);
    // Inhabitant 3's diary stands between two of inhabitant 7, which shows that groups follow
    // first appearance and that a later diary joins the group already there.
    record.diaries = {MakeDiary(1, 7, 5, {11, 12}), MakeDiary(2, 3, 1, {21, 22}),
                      MakeDiary(3, 7, 2, {31})};
    record.seenDiaryPagesGids = {12};
    record.visibleCharacterGids = {7};
    record.BuildIndex();

    auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
    // The avatar is found by sprite name, which ends in the inhabitant's gid: 7 finds this sprite,
    // 3 finds none and gets null.
    auto avatar = std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                                Engine::Vector2{0.5f, 0.5f}, 100.0f,
                                                "characters_avatar_7");
    ZtAtlas atlas(std::vector<std::shared_ptr<Gfx::Sprite>>{avatar});

    DiaryListDataSet dataSet(&record, &atlas);
    auto groups = dataSet.data();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0]->inhabitantId(), 7);
    EXPECT_EQ(groups[0]->avatar(), avatar);
    EXPECT_EQ(groups[1]->avatar(), nullptr) << "no characters_avatar_3 in the sheet";
    // The first diary's cards, locked ones included, come before the second's.
    EXPECT_EQ(Cards(*groups[0]), "U11 S12 L L L U31 L");
    // Counts add up over the inhabitant's diaries: 2 + 1 unlocked and 5 + 2 in total, which leaves
    // 3 locked cards in the first and 1 in the last.
    EXPECT_EQ(groups[0]->unlockedPageCount(), 3);
    EXPECT_EQ(groups[0]->totalPageCount(), 7);
    EXPECT_TRUE(groups[0]->isInhabitantUnlocked());
    // More unlocked pages than pages: no locked card.
    EXPECT_EQ(Cards(*groups[1]), "U21 U22");
    EXPECT_FALSE(groups[1]->isInhabitantUnlocked());
    EXPECT_EQ(groups[1]->GetCharacterNameKey(), "cha_3_name");
    UnlockedDiaryItemData page(21, false);
    EXPECT_EQ(page.GetTitleKey(), "diary_21_title");
    EXPECT_EQ(page.GetContentKey(), "diary_21_content");
    // A null record gives an empty list, so the screen can build its data set before any island is
    // loaded.
    EXPECT_TRUE(DiaryListDataSet(nullptr, nullptr).data().empty());
}

struct DiaryTest : Testing::IslandScreenFixture {
    DiaryUIViewModel* model = nullptr;

    DiaryTest() {
        model = &Engine::World::Current().CreateGameObject("Diary").AddComponent<DiaryUIViewModel>(
            container);
    }
    static SaveSystem::IslandSaveData Record(int islandId) {
        SaveSystem::IslandSaveData record(islandId);
        // Three pages, two unlocked and 12 already seen: page 11 is the one left to report.
        record.diaries = {MakeDiary(1, 7, 3, {11, 12})};
        record.seenDiaryPagesGids = {12};
        record.BuildIndex();
        return record;
    }
    std::vector<int> SeenOf(const std::shared_ptr<SaveSystem::IslandSaveData>& record) {
        // A missing record reads as an empty list, so the comparison fails plainly instead of
        // dereferencing null.
        return record ? record->seenDiaryPagesGids : std::vector<int>{};
    }
};

TEST_F(DiaryTest, OpeningSendsOnlyUnseenPagesAndThenSyncsTheIsland) {
    MakeCurrent(1, Record(1));
    // The answer has to be in place before Init starts the request.
    Script("/diary_pages/11/mark_as_seen", Json::Value::object());
    model->Init(islands().IslandStatus().Value()->diaries);
    // This opening still shows the page as new.
    ASSERT_NE(model->DiaryListDataSet().Value(), nullptr);
    EXPECT_EQ(Cards(*model->DiaryListDataSet().Value()->data().at(0)), "U11 S12 L");
    Frames(60);
    EXPECT_EQ(CountUri("/diary_pages/11/mark_as_seen"), 1u);
    EXPECT_EQ(CountUri("/diary_pages/12/mark_as_seen"), 0u);
    EXPECT_GE(CountUri("/islands/1/diary_pages/seen"), 1u) << "the island synced";
}

TEST_F(DiaryTest, WithoutNetworkThePagesAreSeenInTheSavedRecord) {
    MakeCurrent(1, Record(1));
    GoOffline();
    // Init gets no diaries here and page 11 is still marked: the pages come from the current
    // island's record, not from the argument.
    model->Init({});
    Frames(60);
    // 11 is appended behind the 12 that was there, and both the saved record and the one in memory
    // must hold it.
    EXPECT_EQ(SeenOf(Saved(1)), (std::vector<int>{12, 11}));
    EXPECT_EQ(SeenOf(std::const_pointer_cast<SaveSystem::IslandSaveData>(
                  islands().IslandStatus().Value())),
              (std::vector<int>{12, 11}));
    // The next opening shows no badge and sends nothing.
    size_t sent = NetworkUris().size();
    model->Init({});
    EXPECT_EQ(Cards(*model->DiaryListDataSet().Value()->data().at(0)), "S11 S12 L");
    Frames(20);
    // Compared with the count taken before the second Init, as only growth would mean a new
    // request.
    EXPECT_EQ(NetworkUris().size(), sent);
}

TEST_F(DiaryTest, FallbackMarksTheIslandThePagesBelongTo) {
    MakeCurrent(2, SaveSystem::IslandSaveData(2));
    // Island 1 is made current last, so that Init reads its pages.
    MakeCurrent(1, Record(1));
    GoOffline();
    // No frame runs between this call and the switch below, so the fallback has to keep the island
    // from this moment rather than ask for the current one later.
    model->Init({});
    // The player is on island 2 before the requests fail.
    MakeCurrent(2, SaveSystem::IslandSaveData(2));
    Frames(60);
    EXPECT_EQ(SeenOf(Saved(1)), (std::vector<int>{12, 11}));
    // Page 11 would turn up here if the fallback used the island that is current when the requests
    // fail.
    EXPECT_TRUE(SeenOf(Saved(2)).empty());
    EXPECT_TRUE(islands().IslandStatus().Value()->seenDiaryPagesGids.empty());
}

TEST_F(DiaryTest, NoRecordGivesAnEmptyDiaryAndNoRequest) {
    model->Init({});
    ASSERT_NE(model->DiaryListDataSet().Value(), nullptr);
    EXPECT_TRUE(model->DiaryListDataSet().Value()->data().empty());
    Frames(10);
    EXPECT_TRUE(NetworkUris().empty());
}

TEST_F(DiaryTest, PushedOnTheRootsStackAndPopsItself) {
    MakeCurrent(1, Record(1));
    Script("/diary_pages/11/mark_as_seen", Json::Value::object());
    Navigation::Testing::Journal journal;
    auto& rootObject = Engine::World::Current().CreateGameObject("IslandRoot");
    auto& root = rootObject.AddComponent<Navigation::Testing::FakeRoot>("root", journal, false);
    // The root must be on a stack first, since the diary view is pushed through the root onto that
    // same stack.
    Navigation::NavigationStack::Default().Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(&root));
    auto& go = Engine::World::Current().CreateGameObject("DiaryScreen");
    go.AddComponent<DiaryUIViewModel>(container);
    auto& view = go.AddComponent<DiaryUIView>();
    Frames(2);
    view.Init(islands().IslandStatus().Value()->diaries);
    Navigation::StackRootElementExtensions::Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(&root),
        Navigation::StackElementRef<Navigation::IStackElement>(&view));
    Frames(2);
    ASSERT_NE(Navigation::CurrentNavigationStack(&view), nullptr);
    ASSERT_EQ(view.shownGroups().size(), 1u);
    // No frames follow, so leaving the stack and emptying the groups must both happen within the
    // call.
    view.ClosePage();
    EXPECT_EQ(Navigation::CurrentNavigationStack(&view), nullptr);
    EXPECT_TRUE(view.shownGroups().empty());
    // Undoes the root's push: the default stack is not local to this test and would otherwise keep
    // a reference to the root.
    Navigation::NavigationStack::Default().PopStack();
}

}  // namespace
}  // namespace Mirelo::IslandScene
