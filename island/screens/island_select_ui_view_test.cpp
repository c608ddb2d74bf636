// The island select screen against the development mock server: the opening
// sync and the info it shows, entering and buying an island (confirmed,
// declined, refused, failing after the purchase), and the stack.
#include "island/screens/island_select_ui_view.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/island_select_test_fixture.h"
#include "platform/engine/world.h"
#include "platform/rx/task_conversions.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Puts the view on the model's own game object and runs its opening sync, so each test starts with
// a synced screen on island 1. Bus events and the view's two streams write to one journal, which
// is what lets a test check that the announcement comes before the load.
struct IslandSelectViewTest : Testing::IslandSelectModelTest {
    IslandSelectUIView* view = nullptr;
    PageIndicator* dots = nullptr;
    Navigation::Testing::Journal stackJournal;
    // Island-change events and island loads in the order they happened.
    std::vector<std::string> journal;
    Rx::CompositeDisposable viewWatch;

    IslandSelectViewTest() {
        view = &model->gameObject().AddComponent<IslandSelectUIView>();
        auto& dotsObject = Engine::GameObject::Create("Dots", &model->gameObject().transform());
        dots = &dotsObject.AddComponent<PageIndicator>();
        view->pageIndicator = Engine::Ref<PageIndicator>(dots);
        viewWatch.Add(view->LoadIsland().Subscribe(
            [this](int id) { journal.push_back("load " + std::to_string(id)); }));
        viewWatch.Add(view->PlaySyncIslandAnim().Subscribe(
            [this](int id) { journal.push_back("syncAnim " + std::to_string(id)); }));
        watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                         Get<Events::EventStore>(), Events::EventNames::IslandWillChange)
                         .Subscribe([this](const Events::Event&) {
                             journal.push_back("IslandWillChange");
                         }));
        Frames(2);
        // Islands 1 to 3 with their products, island 1 shown.
        IslandSelectUIViewModel::Previews previews;
        // Island n gets product 10n at price 100n. Island 2 is therefore bought through
        // /gem_products/20/purchases, and island 3 shows "300".
        for (int id = 1; id <= 3; ++id)
            previews.emplace_back(SaveSystem::IslandProduct(id, 10 * id, 100 * id),
                                  IslandScreenShot{});
        view->Init(1, 0, previews);
        // EXPECT rather than ASSERT, because gtest's fatal assertions return from the function and
        // cannot be used in a constructor.
        EXPECT_TRUE(RunUntilEnded(Rx::FromTask(view->PlaySyncGemProductsAnim(false, false))));
    }
    // The handlers capture this and write to journal, so they are cut before the members go.
    ~IslandSelectViewTest() override { viewWatch.Dispose(); }

    // The root goes on the default stack first, then the view goes on the root's own stack. The
    // default stack outlives the test, so a test that calls this ends with PopStack().
    void PushOnARoot() {
        auto& rootObject = Engine::World::Current().CreateGameObject("IslandRoot");
        auto& root =
            rootObject.AddComponent<Navigation::Testing::FakeRoot>("root", stackJournal, false);
        Navigation::NavigationStack::Default().Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root));
        Navigation::StackRootElementExtensions::Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root),
            Navigation::StackElementRef<Navigation::IStackElement>(view));
    }
    bool OnStack() { return Navigation::CurrentNavigationStack(view) != nullptr; }
    // 200 frames of 0.02 s give 4 s of frame time, for the dialogs, requests and transitions a
    // click sets off.
    void Settle() {
        for (int i = 0; i < 200; ++i)
            Frame(0.02);
    }
};

// UpdateIslandInfo takes a zero-based index, not an island id: index 0 is island 1, the loaded
// one, and index 2 is island 3, locked and priced at 300.
TEST_F(IslandSelectViewTest, TheInfoOffersEnteringOnlyOtherUnlockedIslandsAndAPriceForLockedOnes) {
    ASSERT_TRUE(view->isSynchronizeAnimFinish());
    view->UpdateIslandInfo(0);
    EXPECT_EQ(view->nameKey(), "island_1_name");
    EXPECT_TRUE(view->isDescriptionShown());
    EXPECT_FALSE(view->isEnterShown()) << "the island loaded now";
    EXPECT_FALSE(view->isPurchaseShown());
    view->UpdateIslandInfo(2);
    EXPECT_FALSE(view->isDescriptionShown());
    EXPECT_TRUE(view->isPurchaseShown());
    EXPECT_EQ(view->priceText(), "300");
    EXPECT_EQ(dots->activeItemIndex(), 2);
    view->UpdateIslandInfo(7);
    EXPECT_EQ(view->selectedIndex(), 2) << "an index outside the list changes nothing";
}

// The constructor's sync has already succeeded, so this second run also shows that a failed sync
// takes the finished state back. Without it the price of locked island 3 stays hidden, although
// the list from Init is still there.
TEST_F(IslandSelectViewTest, OfflineAtOpeningShowsNeitherEnterNorPrice) {
    GoOffline();
    EXPECT_TRUE(RunUntilEnded(Rx::FromTask(view->PlaySyncGemProductsAnim(false, false))));
    EXPECT_FALSE(view->isSynchronizeAnimFinish());
    EXPECT_TRUE(model->isOfflineMode());
    EXPECT_THAT(dialogs, IsEmpty()) << "no dialog outside a reconnect";
    view->UpdateIslandInfo(2);
    EXPECT_FALSE(view->isPurchaseShown());
}

TEST_F(IslandSelectViewTest, AConfirmedPurchaseAnnouncesTheChangeBeforeTheIslandLoads) {
    PushOnARoot();
    ASSERT_TRUE(OnStack());
    view->UpdateIslandInfo(1);
    // The two clicks come with no frame between them, so the second arrives while the first
    // purchase is still running and has to be dropped.
    view->OnPurchaseClicked();
    view->OnPurchaseClicked();
    Settle();
    EXPECT_EQ(Posts("/gem_products/20/purchases"), 1u) << "one purchase at a time";
    EXPECT_THAT(journal, ElementsAre("IslandWillChange", "load 2"));
    EXPECT_FALSE(OnStack());
    // Only rereads the local user record. Island 2 can be in it just because the purchase flow
    // synced the user before loading the island.
    model->UpdateUnlockedIslandIds();
    EXPECT_TRUE(model->unlockedIslandIds.count(2)) << "the user sync after it brought the unlock";
    Navigation::NavigationStack::Default().PopStack();
}

// The second half matters as much as the first: declining has to release the guard against double
// clicks, or the next click would be dropped and no purchase would reach the server.
TEST_F(IslandSelectViewTest, ADeclinedDialogBuysNothingAndTheStripWorksAgain) {
    PushOnARoot();
    confirm = false;
    view->UpdateIslandInfo(1);
    view->OnPurchaseClicked();
    Settle();
    EXPECT_EQ(Posts("/gem_products/20/purchases"), 0u);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(OnStack());
    confirm = true;
    view->OnPurchaseClicked();
    Settle();
    EXPECT_EQ(Posts("/gem_products/20/purchases"), 1u) << "the button keeps working";
    Navigation::NavigationStack::Default().PopStack();
}

// The 402 comes after the user confirmed but before anything is announced. An empty journal means
// the transition overlay was never asked to open, so there is nothing to close again.
TEST_F(IslandSelectViewTest, AGemShortageShowsItsDialogAndTheScreenStays) {
    PushOnARoot();
    Script("/gem_products/20/purchases", Mirelo::Testing::ServerAnswer{402, "{}"});
    view->UpdateIslandInfo(1);
    view->OnPurchaseClicked();
    Settle();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(OnStack());
    ASSERT_EQ(dialogs.size(), 2u);  // the confirm, then the shortage
    EXPECT_EQ(dialogs[1].value("title", ""), "text:warning_unable_unlock_island_title");
    Navigation::NavigationStack::Default().PopStack();
}

TEST_F(IslandSelectViewTest, ASyncFailingAfterThePurchaseClosesTheOverlayAndLoadsNothing) {
    std::vector<std::string> overlay;
    // The closing event gets its own list, so that journal keeps only announcements, loads and
    // sync animations.
    watching.Add(Events::EventStoreReactiveExtensions::SubscribeEvent(
                     Get<Events::EventStore>(), Events::EventNames::IslandDidChange)
                     .Subscribe([&](const Events::Event&) { overlay.push_back("closed"); }));
    PushOnARoot();
    view->UpdateIslandInfo(1);
    view->OnPurchaseClicked();
    // Steps in small frames and stops at the first journal entry, which is the announcement. By
    // then the server has accepted the purchase, but the sync that follows it has not finished.
    for (int i = 0; i < 200 && journal.empty(); ++i)
        Frame(0.01);
    ASSERT_THAT(journal, ElementsAre("IslandWillChange"));
    // The moment matters: cut earlier, the purchase itself would fail and no island change would
    // be announced; cut later, the island could already be loading.
    GoOffline();
    Settle();
    EXPECT_THAT(journal, ElementsAre("IslandWillChange")) << "no island loads";
    EXPECT_THAT(overlay, ElementsAre("closed"));
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().value("title", ""), "text:dialog_offline_mode_tutorial_title");
    Navigation::NavigationStack::Default().PopStack();
}

TEST_F(IslandSelectViewTest, EnteringAnUnlockedIslandSyncsItAnnouncesThenLoads) {
    // Buying directly in the server's data skips the purchase flow. The client learns of it only
    // through the two steps below: the sync fetches the user, then the update rereads the unlocked
    // ids that decide whether Enter is shown.
    server.data().Purchase(20);  // island 2 unlocked on the server
    EXPECT_TRUE(RunUntilEnded(model->SyncUserStatus()));
    model->UpdateUnlockedIslandIds();
    PushOnARoot();
    view->UpdateIslandInfo(1);
    EXPECT_TRUE(view->isEnterShown());
    view->OnEnterClicked();
    view->OnEnterClicked();
    Settle();
    EXPECT_THAT(journal, ElementsAre("IslandWillChange", "load 2"));
    EXPECT_FALSE(OnStack());
    Navigation::NavigationStack::Default().PopStack();
}

// Calls the handler directly, since Enter is not offered for locked island 3. The unlock check has
// to stop the flow before the announcement, because that event opens the transition overlay.
TEST_F(IslandSelectViewTest, EnteringAnIslandThatTurnedOutLockedStaysAndLoadsNothing) {
    PushOnARoot();
    view->UpdateIslandInfo(2);
    view->OnEnterClicked();
    Settle();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(OnStack());
    Navigation::NavigationStack::Default().PopStack();
}

// The selection is still the loaded island 1, so closing asks for its sync animation and neither
// announces a change nor loads anything.
TEST_F(IslandSelectViewTest, CloseChecksTheIslandThenPopsAndAsksForItsSyncAnimation) {
    PushOnARoot();
    Frames(2);
    EXPECT_TRUE(OnStack());
    view->OnCloseClicked();
    Settle();
    EXPECT_FALSE(OnStack());
    EXPECT_THAT(journal, ElementsAre("syncAnim 1"));
    Navigation::NavigationStack::Default().PopStack();
}

// The back key goes through the navigation stack and never reaches OnCloseClicked, so the journal
// stays empty: no "syncAnim 1" as after the close button.
TEST_F(IslandSelectViewTest, TheBackKeyPopsItWithoutTheCheck) {
    EXPECT_TRUE(view->CanBePopped());
    PushOnARoot();
    EXPECT_TRUE(Navigation::NavigationStack::Default().Pop());
    Settle();
    EXPECT_FALSE(OnStack());
    EXPECT_THAT(journal, IsEmpty());
    Navigation::NavigationStack::Default().PopStack();
}

}  // namespace
}  // namespace Mirelo::IslandScene
