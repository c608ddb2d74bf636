// The island select screen as the player sees it: which buttons and texts
// each island shows, the buttons' clicks (throttled), the gem counter, the
// reconnect button offline, the strip paged by fingers, the pictures from
// saved screenshots, and the lock icon's order in right-to-left languages.
#include <cstdlib>
#include <filesystem>
#include <type_traits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "island/screens/island_select_test_fixture.h"
#include "island/screens/island_select_ui_view.h"
#include "island/screens/offline_tips_animator.h"
#include "platform/anim/animator.h"
#include "platform/assets/catalog.h"
#include "platform/anim/animator_controller.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/input/touch.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "platform/uikit/ui_system.h"
#include "ui/navigation/global_navigation_stack.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/navigation/stack_element_extensions.h"
#include "ui/navigation/stack_root_element_extensions.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"
#include "ui/widgets/carousel_item.h"

namespace Mirelo::IslandScene {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The key under which the fixture registers its bare card; the strip looks its cards up by it.
constexpr const char* kCard = "island_select_controls_test_card";
constexpr int kScreenWidth = 1080;
constexpr int kScreenHeight = 2340;

// The least the strip accepts as a card. It drops the picture it is given, since the tests read
// pictures from the view's own list.
class Card : public Engine::Component, public ICarouselItem {
  public:
    void SetImage(const std::shared_ptr<Gfx::Sprite>&) override {}
};

// The repository's content: the islands' placeholder pictures.
std::filesystem::path ShippedContent() {
    namespace fs = std::filesystem;
    // The environment variable wins when set. Otherwise the search climbs from the working
    // directory until a folder holds content/island_1_ui.
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR")) return fs::path(source) / "content";
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/island_1_ui")) return at / "content";
        // The parent of a root folder is the root itself, so the path would not become empty and
        // the loop would spin without this break.
        if (at == at.parent_path()) break;
    }
    // The last resort, relative to the working directory, when neither the variable nor the climb
    // found the folder.
    return "content";
}

// A small stand-alone graph for the sync indicator: idle, syncing, synced, closing, and back to
// idle. The Syncing flag drives the first two steps, and time drives the rest.
std::shared_ptr<Anim::AnimatorController> IndicatorController() {
    using Mode = Anim::AnimatorConditionMode;
    auto c = std::make_shared<Anim::AnimatorController>("offline_tips");
    c->AddParameter("Syncing", Anim::AnimatorControllerParameterType::Bool);
    auto& layer = c->AddLayer("Base Layer");
    layer.defaultState = "idle";
    // If passes while the flag is true and IfNot while it is false; the 0 is a threshold, which a
    // Bool condition has no use for.
    layer.AddState("idle").AddTransition("syncing").AddCondition(Mode::If, 0, "Syncing");
    layer.AddState("syncing").AddTransition("synced").AddCondition(Mode::IfNot, 0, "Syncing");
    // There is no condition here, so the state is left when its own time has run. The closing
    // state carries the behaviour that ends the indicator's run.
    layer.AddState("synced").AddTransition("closing").hasExitTime = true;
    layer.AddState("closing")
        .AddBehaviour<SyncFinishCloseStateBehaviour>()
        .AddTransition("idle")
        .hasExitTime = true;
    return c;
}

// Puts the view together by hand from plain objects, so a test can reach each control directly and
// is not tied to the builder's layout. What the view emits lands in journal as text, such as "load
// 3" or "syncAnim 1".
struct IslandSelectScreenTest : Testing::IslandSelectModelTest {
    UiKit::RectTransform* canvas = nullptr;
    IslandSelectUIView* view = nullptr;
    IslandSelectCarousel* carousel = nullptr;
    PageIndicator* dots = nullptr;
    UserGemAmount* gems = nullptr;
    ZtButton* close = nullptr;
    ZtTextButton* purchase = nullptr;
    ZtTextButton* enter = nullptr;
    ZtTextButton* reconnect = nullptr;
    ZtText* name = nullptr;
    ZtText* description = nullptr;
    ZtText* locked = nullptr;
    UiKit::Image* lockIcon = nullptr;
    Engine::GameObject* rootLocked = nullptr;
    Engine::GameObject* rootDescription = nullptr;
    OfflineTipsAnimator* tips = nullptr;
    Navigation::Testing::Journal stackJournal;
    std::vector<std::string> journal;
    Rx::CompositeDisposable viewWatch;
    // Set once a root has been put on the default stack; the destructor pops the stack only then,
    // as some tests don't open the screen.
    bool pushed = false;

    // The order matters: template, content root and screen size first, then the canvas and the
    // controls, then the wiring of the view's fields, and the first frames last.
    IslandSelectScreenTest() {
        Engine::TemplateRegistry::Register(kCard, [](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>().SetSizeDelta({300, 300});
            root.AddComponent<Card>();
        });
        // The placeholder pictures come from the shipped content, so the catalog is pointed at it
        // before a strip is built.
        Assets::Catalog::Current().SetRoot(ShippedContent());
        ScreenAspectManager::Register(container);
        UiKit::UiSystem::Current().SetScreenSize(kScreenWidth, kScreenHeight);
        Input::Touch::Current().source().SetScreen({kScreenWidth, kScreenHeight, 480});
        container.GetObject<ScreenAspectManager>()->BindCallbacks();
        OnHostThread([&] { client().SetDeviceInfo({3, 0, 0, {}}); });
        Frame();

        canvas = &Rect("Canvas", nullptr, {float(kScreenWidth), float(kScreenHeight)});
        canvas->gameObject().AddComponent<UiKit::Canvas>().UpdateRootRect();
        // The view shares the model's object, as it does in the screen the builder makes.
        Engine::GameObject& root = model->gameObject();
        view = &root.AddComponent<IslandSelectUIView>();
        carousel = &Rect("Strip", canvas, {float(kScreenWidth), 800})
                        .gameObject()
                        .AddComponent<IslandSelectCarousel>(container);
        // A key into the template registry, set here because the strip makes its cards later, when
        // Init runs.
        carousel->itemPrefab = kCard;
        dots = &Engine::GameObject::Create("Dots", &root.transform()).AddComponent<PageIndicator>();
        gems = &Engine::GameObject::Create("Gems", &root.transform()).AddComponent<UserGemAmount>();
        close = &Button<ZtButton>("Close");
        purchase = &Button<ZtTextButton>("Purchase");
        enter = &Button<ZtTextButton>("Enter");
        reconnect = &Button<ZtTextButton>("Reconnect");
        rootDescription = &Rect("Description", canvas, {300, 100}).gameObject();
        description = &Text("Text", rootDescription);
        rootLocked = &Rect("Locked", canvas, {300, 100}).gameObject();
        // The icon is created before its text and so gets the lower sibling index. The
        // right-to-left test starts from this order.
        lockIcon = &Rect("LockIcon", UiKit::RectTransform::Of(*rootLocked), {20, 20})
                        .gameObject()
                        .AddComponent<UiKit::Image>();
        locked = &Text("LockText", rootLocked);
        name = &Text("Name", &canvas->gameObject());
        auto& indicator = Engine::GameObject::Create("OfflineTips", &root.transform());
        tips = &indicator.AddComponent<OfflineTipsAnimator>();
        auto& animator = indicator.AddComponent<Anim::Animator>(IndicatorController());
        // Switched off from the start; the offline test expects the indicator to be at rest again
        // once a reconnect has finished.
        animator.SetEnabled(false);
        tips->animator = &animator;

        // Each reference is in place before the frames at the end of the constructor run.
        view->islandSelectCarousel = carousel;
        view->pageIndicator = dots;
        view->userGemAmount = gems;
        view->btnClose = close;
        view->btnPurchase = purchase;
        view->btnEnter = enter;
        view->btnReconnect = reconnect;
        view->textName = name;
        view->rootDecription = rootDescription;
        view->textDescription = description;
        view->rootLockedDescription = rootLocked;
        view->imageLocked = lockIcon;
        view->textLocked = locked;
        view->offlineTipsAnimator = tips;

        // Both streams carry an island id and not an index, so "load 2" means island 2 at index 1.
        // They are watched from here on, so nothing emitted while the screen opens is lost.
        viewWatch.Add(view->LoadIsland().Subscribe(
            [this](int id) { journal.push_back("load " + std::to_string(id)); }));
        viewWatch.Add(view->PlaySyncIslandAnim().Subscribe(
            [this](int id) { journal.push_back("syncAnim " + std::to_string(id)); }));
        Frames(2);
    }
    ~IslandSelectScreenTest() override {
        // The callbacks write to this fixture's journal, so they are cut off before the pop, which
        // could otherwise still reach them.
        viewWatch.Dispose();
        if (pushed) Navigation::NavigationStack::Default().PopStack();
        Engine::TemplateRegistry::Unregister(kCard);
    }

    // Creates the object with its RectTransform from the start, so the lookup on the next lines
    // finds one. A null parent is used for the canvas itself.
    static UiKit::RectTransform& Rect(const std::string& n, UiKit::RectTransform* parent,
                                      Engine::Vector2 size) {
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(n, parent);
        UiKit::RectTransform::Of(go)->SetSizeDelta(size);
        return *UiKit::RectTransform::Of(go);
    }
    // One recipe for both kinds of button. The canvas group and the label exist before the button
    // is added, and the button gets the container through its constructor.
    template <class B>
    B& Button(const std::string& n) {
        UiKit::RectTransform& rt = Rect(n, canvas, {200, 60});
        ZtText& label = Text("Label", &rt.gameObject());
        rt.gameObject().AddComponent<UiKit::CanvasGroup>();
        B& button = rt.gameObject().AddComponent<B>(container);
        button.playSound = false;
        // Decided at compile time, so for a ZtButton the label assignment is left out of the
        // function altogether.
        if constexpr (std::is_same_v<B, ZtTextButton>) button._textComponent = &label;
        return button;
    }
    ZtText& Text(const std::string& n, Engine::GameObject* parent) {
        UiKit::RectTransform& rt = Rect(n, UiKit::RectTransform::Of(*parent), {300, 60});
        rt.gameObject().AddComponent<UiKit::TextComponent>();
        ZtText& text = rt.gameObject().AddComponent<ZtText>(container);
        // Keeps the component from filling itself from its key, so a text seen by a test was put
        // there by the view.
        text.autoSetTextByKey = false;
        return text;
    }

    // Islands 1 to 3 as the island screen opens the screen on island 1: the
    // prices and the user synced, the strip built, pushed, the opening sync.
    void Open(int selectIndex = 0) {
        // Prices and user come first, because the strip and the buttons are worked out from what
        // these two calls store. Each call also clears the offline flag before it asks the server.
        EXPECT_TRUE(RunUntilEnded(model->SynchronizeGemProducts()));
        EXPECT_TRUE(RunUntilEnded(model->SyncUserStatus()));
        IslandSelectUIViewModel::Previews previews;
        for (int id = 1; id <= 3; ++id)
            previews.emplace_back(SaveSystem::IslandProduct(id, 10 * id, 100 * id),
                                  IslandScreenShot{});
        // Index and island id differ by one here: the current island is 1, at index 0, while
        // selectIndex 2 chooses island 3.
        view->Init(1, selectIndex, previews);
        // Called outright, so the texts and buttons match the chosen island without waiting for
        // the strip to report a selection.
        view->UpdateIslandInfo(selectIndex);
        PushOnARoot();
        // The opening sync returns a task; it is turned into a stream so that the same helper can
        // run frames until it ends.
        EXPECT_TRUE(RunUntilEnded(Rx::FromTask(view->PlaySyncGemProductsAnim(false, false))));
    }
    void PushOnARoot() {
        // Raised before the pushes, so the destructor cleans up even if one of them throws.
        pushed = true;
        auto& rootObject = Engine::World::Current().CreateGameObject("IslandRoot");
        auto& root =
            rootObject.AddComponent<Navigation::Testing::FakeRoot>("root", stackJournal, false);
        // The root must be on the default stack before the view is pushed onto it.
        Navigation::NavigationStack::Default().Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root));
        Navigation::StackRootElementExtensions::Push(
            Navigation::StackElementRef<Navigation::IStackRootElement>(&root),
            Navigation::StackElementRef<Navigation::IStackElement>(view));
    }
    // A view that has been popped belongs to no stack, so null here means the screen has closed.
    bool OnStack() { return Navigation::CurrentNavigationStack(view) != nullptr; }
    // Calls the button's handlers directly, with the button named both as the object under the
    // pointer and as the one pressed. Neither layout nor overlap plays a part, unlike in the
    // builder's test.
    static void Click(ZtButtonBase& button) {
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }
    // Lets throttles, dialogs and animations run out in simulated time: 200 frames of 0.02 s make
    // 4 seconds.
    void Settle(int frames = 200) {
        for (int i = 0; i < frames; ++i)
            Frame(0.02);
    }
    // Reads the object's own flag and ignores its parents, so it tells what the view decided even
    // while the whole screen is hidden.
    static bool Shown(const Engine::Component* c) { return c->gameObject().activeSelf(); }
    void UnlockIsland2() {
        // Product 20 is island 2 under the 10 * id rule.
        server.data().Purchase(20);
        EXPECT_TRUE(RunUntilEnded(model->SyncUserStatus()));
        // The sync renews the user's record but not the model's set of ids, which is rebuilt from
        // that record here. Without this call island 2 would still count as locked.
        model->UpdateUnlockedIslandIds();
    }
};

TEST_F(IslandSelectScreenTest, EachIslandShowsItsNameAndTheButtonsOfItsState) {
    UnlockIsland2();
    Open();
    // One row per state of an island. The locked block is not listed, because it is expected to be
    // the exact opposite of the description block.
    struct Case {
        const char* what;
        int index;
        const char* nameKey;
        bool descriptionBlock, enterButton, priceButton;
    };
    const Case cases[] = {
        {"the island loaded now", 0, "island_1_name", true, false, false},
        {"another owned island", 1, "island_2_name", true, true, false},
        {"a locked island on sale", 2, "island_3_name", false, false, true},
    };
    for (const Case& c : cases) {
        // The index is handed over directly, so the rows do not depend on how the strip moves.
        view->UpdateIslandInfo(c.index);
        EXPECT_EQ(name->textKey, c.nameKey) << c.what;
        EXPECT_EQ(name->text(), std::string("text:") + c.nameKey) << c.what;
        EXPECT_EQ(rootDescription->activeSelf(), c.descriptionBlock) << c.what;
        EXPECT_EQ(rootLocked->activeSelf(), !c.descriptionBlock) << c.what;
        EXPECT_EQ(Shown(enter), c.enterButton) << c.what;
        EXPECT_EQ(Shown(purchase), c.priceButton) << c.what;
        EXPECT_EQ(dots->activeItemIndex(), c.index) << c.what;
    }
    // The loop ended on index 2, so the price still shown is that of island 3.
    EXPECT_EQ(purchase->text(), "300");
    view->UpdateIslandInfo(1);
    EXPECT_EQ(description->text(), "text:island_2_description");
}

TEST_F(IslandSelectScreenTest, AnIslandNotOnSaleShowsNoPriceAndCannotBeBought) {
    // The server has no price list: every supported island without a product.
    Open();
    IslandSelectUIViewModel::Previews previews;
    // The model's GetGemProductIslandPreviews makes the same records, with -1 for product and
    // price, when it has no products to show.
    for (int id = 1; id <= 3; ++id)
        previews.emplace_back(SaveSystem::IslandProduct(id, -1, -1), IslandScreenShot{});
    view->Init(1, 2, previews);
    view->UpdateIslandInfo(2);
    EXPECT_TRUE(rootLocked->activeSelf());
    EXPECT_FALSE(Shown(purchase)) << "no price of -1 gems";
    EXPECT_FALSE(Shown(enter));
    // The handler is called directly because the hidden button offers nothing to tap. It has to
    // refuse by itself.
    view->OnPurchaseClicked();
    Settle();
    EXPECT_THAT(dialogs, IsEmpty()) << "no confirm dialog";
    // A purchase of the missing product would have used its id, -1, in the path, so the count is
    // taken on that address.
    EXPECT_EQ(Posts("/gem_products/-1/purchases"), 0u);
}

TEST_F(IslandSelectScreenTest, ThePriceButtonBuysTheIslandAndEntersIt) {
    Open(2);
    ASSERT_TRUE(Shown(purchase));
    Click(*purchase);
    // Comes in the same moment as the first click, with no frame between them. The single POST
    // counted below shows that it was dropped.
    Click(*purchase);  // inside the throttle
    Settle();
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs[0].value("title", ""), "text:dialog_unlock_island_title");
    EXPECT_EQ(Posts("/gem_products/30/purchases"), 1u);
    // Index 2 leads to product 30 in the request but to island 3 in the event.
    EXPECT_THAT(journal, ElementsAre("load 3"));
    EXPECT_FALSE(OnStack());
}

TEST_F(IslandSelectScreenTest, WithTooFewGemsThePriceButtonShowsTheShortageAndTheScreenStays) {
    // Scripted before the screen opens. Status 402 is the one that HandleAPIError turns into the
    // gem shortage dialog.
    Script("/gem_products/30/purchases", Mirelo::Testing::ServerAnswer{402, "{}"});
    Open(2);
    Click(*purchase);
    Settle();
    ASSERT_EQ(dialogs.size(), 2u);  // the confirm, then the shortage
    EXPECT_EQ(dialogs[1].value("title", ""), "text:warning_unable_unlock_island_title");
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(OnStack());
    EXPECT_TRUE(Shown(purchase));
    // The strip is locked while a purchase is under way; a failed one has to release it, or the
    // player could no longer page.
    EXPECT_TRUE(carousel->isFunctionOn()) << "the strip moves again";
}

TEST_F(IslandSelectScreenTest, TheEnterButtonLoadsTheChosenIsland) {
    // Done before Open, so the view already finds island 2 among the owned ones when it chooses
    // the button.
    UnlockIsland2();
    Open(1);
    ASSERT_TRUE(Shown(enter));
    Click(*enter);
    Settle();
    EXPECT_THAT(journal, ElementsAre("load 2"));
    EXPECT_FALSE(OnStack());
}

TEST_F(IslandSelectScreenTest, TheCloseButtonAsksOnceForTheSyncAnimationOfTheCurrentIsland) {
    Open(2);
    Click(*close);
    Click(*close);
    Settle();
    // The strip stands on island 3, yet the event names island 1, the one that is loaded. The
    // second click adds no entry.
    EXPECT_THAT(journal, ElementsAre("syncAnim 1"));
    EXPECT_FALSE(OnStack());
}

TEST_F(IslandSelectScreenTest, TheGemCounterFollowsTheUsersGems) {
    Open();
    UserManager& users = Get<UserManager>();
    ASSERT_TRUE(users.UserStatus().Value());
    // Kept as a plain number, because the record it comes from is replaced further down.
    const int synced = users.UserStatus().Value()->gemAmount;
    EXPECT_EQ(gems->GemAmount(), synced);
    // A copy is changed and handed to Update, so the counter can move only because a new record
    // was published and not because a shared one was edited.
    auto record = std::make_shared<SaveSystem::UserSaveData>(*users.UserStatus().Value());
    record->gemAmount = synced + 25;
    EXPECT_TRUE(RunUntilEnded(users.Update(record)));
    Frames(2);
    EXPECT_EQ(gems->GemAmount(), synced + 25);
}

TEST_F(IslandSelectScreenTest, OfflineTheReconnectButtonRunsTheSyncAgainAndBringsTheButtonsBack) {
    // Needs the server, so it comes before the connection is cut.
    UnlockIsland2();
    GoOffline();
    Open(1);
    Frames(2);
    EXPECT_TRUE(Shown(reconnect));
    EXPECT_FLOAT_EQ(reconnect->canvasGroup()->alpha(), IslandSelectUIView::kReconnectAlpha);
    EXPECT_FALSE(Shown(enter));
    // Island 3 has a price and would show its button online; offline it stays hidden as well.
    view->UpdateIslandInfo(2);
    EXPECT_FALSE(Shown(purchase));
    // Opened before any price list arrived: no island on sale yet.
    IslandSelectUIViewModel::Previews unpriced;
    for (int id = 1; id <= 3; ++id)
        unpriced.emplace_back(SaveSystem::IslandProduct(id, -1, -1), IslandScreenShot{});
    // Rebuilt at index 1 with records that have no price, so prices seen after the reconnect
    // cannot be left over from Open.
    view->Init(1, 1, unpriced);
    view->UpdateIslandInfo(1);

    GoOnline();
    Click(*reconnect);
    // 300 frames, or 6 simulated seconds, cover the whole sync, the rebuild of the strip and the
    // indicator's closing.
    Settle(300);
    EXPECT_FALSE(view->isReconnecting());
    EXPECT_FALSE(model->isOfflineMode());
    EXPECT_FALSE(Shown(reconnect));
    // The three checks on state come before the buttons: no reconnect running, online again, and
    // the animation over, since the buttons return only after that.
    EXPECT_TRUE(view->isSynchronizeAnimFinish());
    EXPECT_EQ(view->selectedIndex(), 1) << "rebuilt at the same island";
    EXPECT_EQ(carousel->SelectedIndex(), 1);
    EXPECT_TRUE(Shown(enter));
    EXPECT_FALSE(tips->AnimatorPlaying());
    // The price is checked on island 3 because island 2 is owned and has no price to show.
    view->UpdateIslandInfo(2);
    EXPECT_TRUE(Shown(purchase)) << "the strip was rebuilt with the server's prices";
    EXPECT_EQ(purchase->text(), "300");
}

TEST_F(IslandSelectScreenTest, AFingerSwipePagesTheStripAndTheInfoFollows) {
    Open();
    Input::InputSource& fingers = Input::Touch::Current().source();
    // The finger travels from x = 800 to 400, which is 400 of the 1080 pixels. A leftward swipe
    // brings in the next island, so index 0 becomes 1.
    fingers.PushTouch(1, Input::TouchPhase::Began, {800, 1000});
    Frame(0.02);
    fingers.PushTouch(1, Input::TouchPhase::Moved, {600, 1000});
    Frame(0.02);
    fingers.PushTouch(1, Input::TouchPhase::Ended, {400, 1000});
    Frame(0.02);
    // One more second for the strip to come to rest before the selection is read.
    Settle(50);
    EXPECT_EQ(carousel->SelectedIndex(), 1);
    EXPECT_EQ(view->selectedIndex(), 1);
    EXPECT_EQ(name->textKey, "island_2_name");
    EXPECT_EQ(dots->activeItemIndex(), 1);
}

TEST_F(IslandSelectScreenTest, AFingerThatStartsOnAnIgnoredObjectNeverMovesTheStrip) {
    Open();
    // As large as the canvas, so the finger is sure to start on it. The image gives the object
    // something a pointer can hit.
    auto& blocker = Rect("Blocker", canvas, {float(kScreenWidth), float(kScreenHeight)});
    blocker.gameObject().AddComponent<UiKit::Image>();
    // Added after the strip was built: the list has to be looked at when a touch begins.
    carousel->ignoreList.emplace_back(&blocker.gameObject());
    const float before = carousel->itemPositions().at(0);
    Input::InputSource& fingers = Input::Touch::Current().source();
    fingers.PushTouch(1, Input::TouchPhase::Began, {800, 1000});
    Frame(0.02);
    fingers.PushTouch(1, Input::TouchPhase::Moved, {600, 1000});
    Frame(0.02);
    // Checked in the middle of the drag. The finger moves exactly as in the swipe test above, so
    // the blocker makes the difference.
    EXPECT_FLOAT_EQ(carousel->itemPositions().at(0), before);
    fingers.PushTouch(1, Input::TouchPhase::Ended, {400, 1000});
    Settle(50);
    EXPECT_EQ(carousel->SelectedIndex(), 0);
    EXPECT_EQ(view->selectedIndex(), 0);
}

TEST_F(IslandSelectScreenTest, ASavedScreenshotBecomesThePictureAndOneThatDoesNotDecodeFallsBack) {
    // Has the size the view expects of a saved picture, so the width can later tell it from the 4
    // by 4 placeholder.
    Gfx::Texture2D saved(IslandSelectUIView::kScreenshotSize, IslandSelectUIView::kScreenshotSize);
    auto placeholder = std::make_shared<Gfx::Sprite>(std::make_shared<Gfx::Texture2D>(4, 4),
                                                     Engine::Rect(0, 0, 4, 4),
                                                     Engine::Vector2{0.5f, 0.5f}, 100.0f);
    IslandSelectUIViewModel::Previews previews;
    // Three cases in one strip: a real JPG, three bytes that are no image, and no bytes at all.
    // Each has the same placeholder to fall back on.
    previews.emplace_back(SaveSystem::IslandProduct(1, 10, 100),
                          IslandScreenShot{saved.EncodeToJPG(), placeholder});
    previews.emplace_back(SaveSystem::IslandProduct(2, 20, 200),
                          IslandScreenShot{{1, 2, 3}, placeholder});
    previews.emplace_back(SaveSystem::IslandProduct(3, 30, 300), IslandScreenShot{{}, placeholder});
    view->Init(1, 0, previews);
    ASSERT_EQ(view->pictures().size(), 3u);
    ASSERT_TRUE(view->pictures()[0]);
    EXPECT_EQ(view->pictures()[0]->texture()->width(), IslandSelectUIView::kScreenshotSize);
    // The sprite must use the very texture the view keeps in its list, not a second one made from
    // the same bytes.
    EXPECT_EQ(view->pictures()[0]->texture(), view->screenShotTextureList.at(0));
    EXPECT_EQ(view->pictures()[1], placeholder) << "bytes that do not decode";
    EXPECT_EQ(view->pictures()[2], placeholder) << "no saved screenshot";

    // A rebuild reuses the island's texture.
    auto first = view->screenShotTextureList.at(0);
    view->Init(1, 0, previews);
    EXPECT_EQ(view->screenShotTextureList.at(0), first);
}

TEST_F(IslandSelectScreenTest, InARightToLeftLanguageTheLockIconStandsAfterItsTextOnEveryRefresh) {
    Get<LocalizationManager>().UpdateCurrentLanguageCode("ar");
    ASSERT_LT(lockIcon->transform().GetSiblingIndex(), locked->transform().GetSiblingIndex());
    // Repeated because a refresh that simply swapped the two would look right the first time and
    // be wrong the second.
    for (int refresh = 0; refresh < 3; ++refresh) {
        view->UpdateUI();
        EXPECT_GT(lockIcon->transform().GetSiblingIndex(), locked->transform().GetSiblingIndex())
            << refresh;
    }
    // Going back to a left-to-right language must restore the order as well, on the same objects.
    Get<LocalizationManager>().UpdateCurrentLanguageCode("en");
    view->UpdateUI();
    EXPECT_LT(lockIcon->transform().GetSiblingIndex(), locked->transform().GetSiblingIndex());
}

TEST_F(IslandSelectScreenTest, TheLooksCarryTheEnterAndReconnectTextsAndTheDotColours) {
    // Runs without Open, so the looks must not depend on a strip or on a place in the navigation
    // stack.
    view->UpdateUI();
    EXPECT_EQ(enter->text(), "text:common_btn_enter");
    EXPECT_EQ(reconnect->text(), "text:commom_offline_mode");
    Gfx::Color32 blue = Colors::GetGeneralColor("primary_blue", "300");
    // The colour is packed into one number with alpha in the top eight bits and red in the next
    // eight: 0xFF112233 gives red 0x11 and alpha 0xFF.
    EXPECT_EQ(dots->activeItemColor >> 16 & 0xFF, blue.r);
    EXPECT_EQ(dots->activeItemColor >> 24, blue.a);
}

}  // namespace
}  // namespace Mirelo::IslandScene
