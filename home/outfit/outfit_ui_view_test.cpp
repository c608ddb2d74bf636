// The outfit screen: cells made from the host's lists and never destroyed,
// the mark of the outfit in use, apply and info (each closing the screen),
// the click throttle, clearing the user's data, and the cells' own outfit
// loads and preview look-ups.
#include "home/outfit/outfit_ui_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/mascot/mascot_test_fixture.h"
#include "platform/assets/object_template.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "ui/navigation/navigation_stack.h"
#include "ui/navigation/navigation_test_support.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::HomeScene {
namespace {

using Outfits::Outfit;

// The fixture registers the cell builder under this name, the view's ObjectTemplate looks it up by
// the same name, and the destructor unregisters it.
constexpr const char* kCellTemplate = "Test/OutfitCell";

// Members are built in declaration order, so root exists before the model and the view are added
// to it, and the model is added before the view. The stack belongs to the test and holds only what
// the fixture and Open push.
struct OutfitUIViewTest : Testing::MascotFixture {
    Engine::GameObject& root = Engine::GameObject::Create("OutfitUIView");
    OutfitUIViewModel& model = root.AddComponent<OutfitUIViewModel>(container);
    OutfitUIView& view = root.AddComponent<OutfitUIView>();
    std::shared_ptr<Navigation::NavigationStack> stack = Navigation::NavigationStack::Create();
    Navigation::Testing::Journal journal;

    // Builds a cell by hand with the parts that the view and the tests reach into. Previews are
    // made for ids 0 to kOutfits - 1, which is why the last test can use -1 and 99 as ids without
    // a picture.
    OutfitUIViewTest() {
        auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
        std::vector<std::shared_ptr<Gfx::Sprite>> previews;
        for (int i = 0; i < kOutfits; ++i)
            previews.push_back(std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                                             Engine::Vector2{0.5f, 0.5f}, 100.0f));
        // The builder captures this, so it is valid only while the fixture lives, and the
        // destructor has to unregister it. The previews are captured by copy and outlast the
        // constructor's local vector.
        Engine::TemplateRegistry::Register(kCellTemplate, [this, previews](Engine::GameObject& cellRoot) {
            auto& cell = cellRoot.AddComponent<OutfitCell>();
            auto text = [&](const std::string& name) {
                Engine::GameObject& go = Engine::GameObject::Create(name, &cellRoot.transform());
                go.AddComponent<UiKit::TextComponent>();
                auto& zt = go.AddComponent<ZtText>(container);
                zt.autoSetTextByKey = false;
                return &zt;
            };
            cell.textName = text("Name");
            cell.textInfo = text("Info");
            cell.textUsing = text("Using");
            Engine::GameObject& apply = Engine::GameObject::Create("Apply", &cellRoot.transform());
            auto& label = Engine::GameObject::Create("Label", &apply.transform());
            label.AddComponent<UiKit::TextComponent>();
            label.AddComponent<ZtText>(container).autoSetTextByKey = false;
            auto& applyButton = apply.AddComponent<ZtTextButton>(container);
            applyButton.playSound = false;
            cell.btnApply = &applyButton;
            Engine::GameObject& info = Engine::GameObject::Create("Info", &cellRoot.transform());
            auto& infoButton = info.AddComponent<ZtButton>(container);
            infoButton.playSound = false;
            cell.btnInfo = &infoButton;
            cell.groupLock = &Engine::GameObject::Create("Lock", &cellRoot.transform());
            cell.groupUnlock = &Engine::GameObject::Create("Unlock", &cellRoot.transform());
            cell.mascotPreview =
                &Engine::GameObject::Create("Preview", &cellRoot.transform()).AddComponent<UiKit::Image>();
            cell.imageBackground = &cellRoot.AddComponent<UiKit::Image>();
            cell.mascotSprites = previews;
        });
        view.cellTemplate = std::make_shared<Assets::ObjectTemplate>(kCellTemplate);
        view.cellRoot = &Engine::GameObject::Create("Cells", &root.transform()).transform();
        // A plain element lies under the outfit screen, so Count() is 2 while the screen is open
        // and 1 once it has closed itself.
        stack->Push(std::make_shared<Navigation::Testing::FakeSceneElement>("home", journal, false));
        Frame();
    }
    ~OutfitUIViewTest() override { Engine::TemplateRegistry::Unregister(kCellTemplate); }

    // Sends a list as the host would and runs two frames, so a test can read the cells straight
    // after the call. The cells' own texts need Settle on top of this.
    void HostOutfits(std::vector<Outfit> outfits) {
        client().SetOutfits(outfits);
        Frame();
        Frame();
    }
    // The cells' outfit texts arrive: the load runs in the next frame's queue.
    void Settle() {
        for (int i = 0; i < 3; ++i) Frame();
    }
    // Returns hidden cells too, so its size counts the cells made so far, not the outfits on show.
    // ShownIds is the one that leaves out the hidden cells.
    std::vector<OutfitCell*> Cells() {
        std::vector<OutfitCell*> out;
        for (const auto& ref : view.outfitCells()) out.push_back(ref.Get());
        return out;
    }
    std::vector<int> ShownIds() {
        std::vector<int> ids;
        for (OutfitCell* cell : Cells())
            if (cell && cell->gameObject().activeSelf()) ids.push_back(cell->OutfitID());
        return ids;
    }
    void Open() {
        stack->Push(Navigation::StackElementRef<Navigation::IStackElement>(&view));
        Frame();
    }
    // Sends press and release with the button itself as the raycast target and runs no frame
    // between them. Two calls in a row therefore fall well inside the click throttle.
    static void Click(ZtButton& button) {
        UiKit::PointerEventData press;
        press.pointerCurrentRaycast.gameObject = &button.gameObject();
        button.OnPointerDown(press);
        button.OnPointerUp(press);
    }
    static bool UsingShown(OutfitCell* cell) { return cell->textUsing->gameObject().activeSelf(); }
    static bool ApplyShown(OutfitCell* cell) { return cell->btnApply->gameObject().activeSelf(); }
};

// The lists go from three outfits to two to four. Cells belong to places in the list and not to
// ids: the first cell shows 0, then 3, then 0 again. The third is hidden by the shorter list,
// keeps its address and is used again for id 2, while only the fourth place needs a new cell.
TEST_F(OutfitUIViewTest, CellsFollowTheHostsListsAndAreNeverDestroyed) {
    EXPECT_FALSE(view.IsFeatureOn());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "OutfitUIView is off because outfits == null"));

    HostOutfits({{0, true}, {1, false}, {2, true}});
    EXPECT_TRUE(view.IsFeatureOn());
    ASSERT_EQ(Cells().size(), 3u);
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2}));
    OutfitCell* third = Cells()[2];
    // The flag in each Outfit picks the group: {1, false} shows the lock group and {2, true} the
    // unlock group, with the other one hidden.
    EXPECT_FALSE(Cells()[1]->groupUnlock->activeSelf());
    EXPECT_TRUE(Cells()[1]->groupLock->activeSelf());
    EXPECT_TRUE(Cells()[2]->groupUnlock->activeSelf());
    EXPECT_FALSE(Cells()[2]->groupLock->activeSelf());

    HostOutfits({{3, true}, {4, true}});
    ASSERT_EQ(Cells().size(), 3u);
    EXPECT_EQ(Cells()[2], third);
    EXPECT_EQ(ShownIds(), (std::vector<int>{3, 4}));

    HostOutfits({{0, true}, {1, true}, {2, true}, {3, true}});
    ASSERT_EQ(Cells().size(), 4u);
    EXPECT_EQ(Cells()[2], third);
    EXPECT_EQ(ShownIds(), (std::vector<int>{0, 1, 2, 3}));
}

// Settle has to come before the text checks because the keys come from each cell's own outfit
// load. The expected texts are the keys themselves.
TEST_F(OutfitUIViewTest, CellsShowTheirOutfitsTextsAndTheMarkOfTheOutfitInUse) {
    HostOutfits({{0, true}, {1, false}, {2, true}});
    Settle();
    OutfitCell* second = Cells()[1];
    EXPECT_EQ(second->nameKey(), "outfit_1_name");
    EXPECT_EQ(second->lockKey(), "outfit_1_lock");
    EXPECT_EQ(second->textName->text(), "outfit_1_name");
    EXPECT_EQ(second->textInfo->text(), "outfit_1_lock");
    EXPECT_EQ(second->textUsing->text(), "common_selected");
    EXPECT_EQ(second->btnApply->text(), "common_apply");

    // Nothing has been applied yet, so the live value is 0 and the cell with id 0 bears the mark.
    // The mark and the apply button exclude each other in a cell.
    ASSERT_EQ(model.CurrentMascotOutfit(), 0);
    EXPECT_TRUE(UsingShown(Cells()[0]));
    EXPECT_FALSE(ApplyShown(Cells()[0]));
    EXPECT_FALSE(UsingShown(Cells()[2]));
    EXPECT_TRUE(ApplyShown(Cells()[2]));

    // The change goes through the model and not through a click, which shows that the cells follow
    // the live value. The default of -1 in the preference look-up tells a missing entry from a
    // saved one.
    model.ApplyOutfit(2);
    Frame();
    EXPECT_FALSE(UsingShown(Cells()[0]));
    EXPECT_TRUE(ApplyShown(Cells()[0]));
    EXPECT_TRUE(UsingShown(Cells()[2]));
    EXPECT_EQ(runtime.prefs().GetInt("current_mascot_outfit", -1), 2);
}

// The second cell holds id 3, so the expected outfit_select_3 shows that the id is logged and not
// the cell's index. Both clicks come before the next frame; a second one getting through would log
// the choice twice.
TEST_F(OutfitUIViewTest, ApplyingSavesLogsAndClosesTheScreenOnceWithinHalfASecond) {
    auto logged = ListenAnalytics();
    HostOutfits({{0, true}, {3, true}});
    Open();
    ASSERT_EQ(stack->Count(), 2);
    Click(*Cells()[1]->btnApply);
    Click(*Cells()[1]->btnApply);
    Frame();
    EXPECT_EQ(model.CurrentMascotOutfit(), 3);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(std::count(logged->begin(), logged->end(),
                         "component_action app_action=outfit_select_3 location=mascot_outfit "
                         "type=banner user_action=click"),
              1);
    EXPECT_EQ(std::count(logged->begin(), logged->end(), "page_view page_name=mascot_outfit"), 1);
}

// Outfit 4 is locked, so this also shows that the info button works on a locked cell. The argument
// sent to the host is the id 4, not the index 1, and the outfit in use stays 0.
TEST_F(OutfitUIViewTest, TheInfoButtonAsksTheHostAndClosesTheScreen) {
    HostOutfits({{0, true}, {4, false}});
    Open();
    Click(*Cells()[1]->btnInfo);
    Frame();
    ASSERT_EQ(bridge->Count("showOutfitInfo"), 1u);
    EXPECT_EQ(bridge->CallsTo("showOutfitInfo").front().args.at(0).Get<int32_t>(), 4);
    EXPECT_EQ(stack->Count(), 1);
    EXPECT_EQ(model.CurrentMascotOutfit(), 0);
}

// Outfit 2 is applied first because 0 is also the starting value; without that step the check
// would pass with no reset at all.
TEST_F(OutfitUIViewTest, ClearingTheUsersDataResetsTheOutfitInUse) {
    model.ApplyOutfit(2);
    client().CleanUserData();
    Frame();
    EXPECT_EQ(model.CurrentMascotOutfit(), 0);
}

// Cells load outfit data only to read the text keys. Such a load must not become the mascot's
// current outfit or its last handle, and it must be released afterwards, which the reference count
// of 0 for each asset shows.
TEST_F(OutfitUIViewTest, CellsLeaveTheMascotsOutfitAndTheirHandlesAlone) {
    auto* outfits = container.GetObject<OutfitManager>();
    HostOutfits({{0, true}, {1, true}, {2, false}, {3, true}, {4, true}});
    Settle();
    EXPECT_FALSE(outfits->CurrentOutfit().Value());
    EXPECT_FALSE(outfits->HasLastOutfitHandle());
    for (int id = 0; id < kOutfits; ++id)
        EXPECT_EQ(Assets::Catalog::Current().ReferenceCount(Data::OutfitData::AssetKey(id)), 0) << id;
    // The key is still there after the release. It also proves that the load did run, so the zero
    // counts above do not come from loads that never started.
    EXPECT_EQ(Cells()[4]->nameKey(), "outfit_4_name");
}

// One id lies below the range of previews and one above it. Only those two cells lose their
// picture; the cell between them keeps its own, the feature stays on and the screen still opens.
TEST_F(OutfitUIViewTest, AnIdWithoutAPreviewHidesThatCellsPreview) {
    HostOutfits({{-1, true}, {1, true}, {99, false}});
    Open();
    EXPECT_TRUE(view.IsFeatureOn());
    EXPECT_FALSE(Cells()[0]->mascotPreview->enabled());
    EXPECT_TRUE(Cells()[1]->mascotPreview->enabled());
    EXPECT_FALSE(Cells()[2]->mascotPreview->enabled());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no preview for outfit 99"));
    EXPECT_EQ(stack->Count(), 2);
}

}  // namespace
}  // namespace Mirelo::HomeScene
