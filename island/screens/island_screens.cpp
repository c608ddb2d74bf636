/*
 * Assembles the Island scene's collection, diary and weekly review pages, the dialogue with its
 * stories controller, the HUD and the sync indicator in code, and wires the results into the
 * island screen. Build looks up the camera and buildings controllers, makes each page through
 * PageRoot and Page, then hands the views to the island screen as its last step. List rows are not
 * built with the pages: the views hold templates that carry a name, and RegisterTemplates supplies
 * the builder behind each of those names. The builders keep a reference to the container, so it
 * has to live as long as they are registered.
 */
#include "island/screens/island_screens.h"

#include <memory>
#include <string>
#include <type_traits>

#include "core/container/di_container.h"
#include "foundation/data/story_graph.h"
#include "island/screens/collection_ui_view.h"
#include "island/screens/diary_ui_view.h"
#include "island/screens/icon_button.h"
#include "island/screens/island_ui_view.h"
#include "island/screens/offline_tips_animator.h"
#include "island/screens/weekly_review_ui_animator_delegate.h"
#include "island/screens/weekly_review_ui_view.h"
#include "island/story/dialogue_ui_view.h"
#include "island/story/stories_controller.h"
#include "island/world/buildings_controller.h"
#include "island/world/island_camera_controller.h"
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller.h"
#include "platform/assets/object_template.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/template_registry.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/states/default_animator_delegate.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/code_layout.h"
#include "ui/views/screen_fade_animator.h"
#include "ui/widgets/building_progressbar.h"
#include "ui/widgets/user_gem_amount.h"

namespace Mirelo::IslandScene {

namespace {

using CodeLayout::Image;
using CodeLayout::Rect;
using CodeLayout::Stretched;

// Each name is used twice, once where a builder is registered and once where a view or a parent
// template refers to it through TemplateOf. Both sides have to go through the constant, since the
// name is the only link between them.
constexpr const char* kCollectionGroup = "IslandScene/CollectionListGroup";
constexpr const char* kCollectionTitle = "IslandScene/CollectionListGroupTitle";
constexpr const char* kCollectionBuilding = "IslandScene/CollectionListGroupBuildingItem";
constexpr const char* kCollectionInhabitant = "IslandScene/CollectionListGroupInhabitantItem";
constexpr const char* kDiaryTitle = "IslandScene/DiaryListTitle";
constexpr const char* kDiaryGroup = "IslandScene/DiaryListGroup";
constexpr const char* kDiaryHeader = "IslandScene/DiaryListGroupInhabitant";
constexpr const char* kDiaryUnlocked = "IslandScene/DiaryListGroupUnlockedItem";
constexpr const char* kDiaryLocked = "IslandScene/DiaryListGroupLockedItem";
constexpr const char* kReviewSlot = "IslandScene/WeeklyReviewBuildingPart";

// The list UnregisterTemplates walks. A template added to one of the Register functions has to be
// added here too, or its builder stays in the registry, with its reference to the container, after
// the others are gone.
constexpr const char* kTemplates[] = {
    kCollectionGroup, kCollectionTitle, kCollectionBuilding, kCollectionInhabitant, kDiaryTitle,
    kDiaryGroup,      kDiaryHeader,     kDiaryUnlocked,      kDiaryLocked,          kReviewSlot};

// Makes a new reference holding nothing but the name. The builder behind it is the one registered
// under the same constant.
std::shared_ptr<Assets::ObjectTemplate> TemplateOf(const char* name) {
    return std::make_shared<Assets::ObjectTemplate>(name);
}

// Adds a centred label and the ZtText on the same object, and returns the ZtText because that is
// the type the views' text fields take. The size is the label's box, not the font size, which is
// passed on its own.
ZtText& Text(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
             Engine::Vector2 position, float fontSize, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& label = rect.gameObject().AddComponent<UiKit::TextComponent>();
    label.SetFontSize(fontSize);
    label.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    auto& text = rect.gameObject().AddComponent<ZtText>(container);
    // The screens write their texts.
    text.autoSetTextByKey = false;
    return text;
}

// B can be any button type that takes the container and has the `_backgroundImage` and
// `_iconImage` fields. The icon is a square of half the button's height, whatever the width: a 40
// by 40 button gets a 20 by 20 icon, a 160 by 44 one gets 22 by 22.
template <class B = ZtButton>
B& Button(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
          Engine::Vector2 position, DIContainer& container) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    auto& background = rect.gameObject().AddComponent<UiKit::Image>();
    auto& icon = Image("Icon", rect, {size.y * 0.5f, size.y * 0.5f});
    auto& button = rect.gameObject().AddComponent<B>(container);
    button._backgroundImage = &background;
    button._iconImage = &icon;
    return button;
}

// The label gets the button's full size and sits at its centre, added after the icon that Button
// makes. The caller still has to write its text, because Text turns the automatic lookup by key
// off.
ZtTextButton& TextButton(const std::string& name, Engine::Transform& parent, Engine::Vector2 size,
                         Engine::Vector2 position, DIContainer& container) {
    auto& button = Button<ZtTextButton>(name, parent, size, position, container);
    button._textComponent = &Text("Label", button.transform(), size, {0, 0}, 16, container);
    return button;
}

// The marker item is a square as high as the bar, placed half the bar's width to the left, so at
// the bar's left end. For a 240 by 16 bar it is 16 by 16 at x -120 with an icon of 12.8. The icon
// is a child of the item and so moves along with it.
BuildingProgressbar& Progressbar(Engine::Transform& parent, Engine::Vector2 size,
                                 Engine::Vector2 position) {
    UiKit::RectTransform& rect = Rect("Progressbar", parent, size, position);
    auto& bar = rect.gameObject().AddComponent<BuildingProgressbar>();
    bar.imageBorder = &Image("Border", rect, size);
    bar.rootItem = &Image("Item", rect, {size.y, size.y}, {-size.x / 2, 0});
    bar.imageItem = &Image("ItemIcon", bar.rootItem->transform(), {size.y * 0.8f, size.y * 0.8f});
    return bar;
}

// A page's canvas under `root`: the view's uiRoot, hidden until pushed.
template <class Delegate = DefaultAnimatorDelegate>
Engine::GameObject& Page(Engine::GameObject& root, UIComponent*& uiRoot, DIContainer& container,
                         Delegate** delegate = nullptr) {
    // Only this child canvas is switched off and on; the page's own object, with its model and
    // view, stays active while the page is hidden. Code that must run before the page is shown
    // therefore belongs on the root, not on the canvas.
    Engine::GameObject& canvasObject =
        Engine::GameObject::Create<UiKit::RectTransform>("Canvas", &root.transform());
    auto& rect = *UiKit::RectTransform::Of(canvasObject);
    // Anchors at opposite corners tie the canvas rect to the whole of its parent's area instead of
    // a fixed size.
    rect.SetAnchors({0, 0}, {1, 1});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(IslandScreens::kSortingOrder);
    canvasObject.AddComponent<UiKit::CanvasGroup>();
    canvasObject.AddComponent<Utility::ScreenFadeAnimator>();
    // The delegate type is deduced from the pointer a caller passes, and is
    // DefaultAnimatorDelegate when none is passed. A caller that has to fill in the delegate's
    // fields gets it back through that pointer.
    auto& made = canvasObject.AddComponent<Delegate>();
    if (delegate) *delegate = &made;
    uiRoot = &canvasObject.AddComponent<UIComponent>(container);
    // Comes after the components are added, so the canvas is complete before it is hidden.
    canvasObject.SetActive(false);
    return canvasObject;
}

// The page's object with its model and view.
template <class View, class Model>
View& PageRoot(Engine::Scene& scene, const char* name, DIContainer& container) {
    // The model is added before the view, so it is already on the object when the view is created.
    // Each page is an object of the scene itself, not a child of the island screen.
    Engine::GameObject& root = scene.CreateGameObject(name);
    root.AddComponent<Model>(container);
    return root.AddComponent<View>();
}

// ---- list templates

template <class T>
T& Root(Engine::GameObject& root, DIContainer& container) {
    // A template's root may arrive with or without a RectTransform, and a second one must not be
    // added. After this call one is there, which is what lets the builders use
    // `RectTransform::Of(root)` without a check.
    if (!root.GetComponent<UiKit::RectTransform>()) root.AddComponent<UiKit::RectTransform>();
    // Chosen at compile time, so row views that take the container and those with a plain
    // constructor go through the same helper. Without `if constexpr` the branch that doesn't fit T
    // would fail to compile.
    if constexpr (std::is_constructible_v<T, DIContainer&>)
        return root.AddComponent<T>(container);
    else
        return root.AddComponent<T>();
}

// The builders capture the container by reference and do not own it. They must be unregistered
// before the container is destroyed. The same holds for the diary and review builders.
void RegisterCollectionTemplates(DIContainer& c) {
    using Engine::TemplateRegistry;
    TemplateRegistry::Register(kCollectionGroup, [&c](Engine::GameObject& root) {
        auto& group = Root<CollectionListGroupView>(root, c);
        group.imageBackground =
            &Stretched("Background", root.transform()).gameObject().AddComponent<UiKit::Image>();
        // The group names its title and item templates instead of building any rows here, because
        // how many it needs depends on the content it is given.
        group.titleTemplate = TemplateOf(kCollectionTitle);
        group.buildingItemTemplate = TemplateOf(kCollectionBuilding);
        group.inhabitantItemTemplate = TemplateOf(kCollectionInhabitant);
    });
    TemplateRegistry::Register(kCollectionTitle, [&c](Engine::GameObject& root) {
        auto& title = Root<CollectionListGroupTitleView>(root, c);
        title.textTitle = &Text("Title", root.transform(), {300, 17}, {0, 0}, 14, c);
    });
    // Level and maximum share the row at y 70: with centred boxes 60 wide at x -40 and 40 they
    // cover -70 to -10 and 10 to 70, which leaves 20 between them. Widening either by more than 20
    // makes them overlap.
    TemplateRegistry::Register(kCollectionBuilding, [&c](Engine::GameObject& root) {
        auto& item = Root<CollectionListGroupBuildingItemView>(root, c);
        root.AddComponent<UiKit::Image>();
        item.imageIcon = &Image("Icon", root.transform(), {120, 100}, {0, 20});
        item.textName = &Text("Name", root.transform(), {150, 20}, {0, -45}, 14, c);
        item.textLevel = &Text("Level", root.transform(), {60, 16}, {-40, 70}, 12, c);
        item.textMax = &Text("Max", root.transform(), {60, 16}, {40, 70}, 12, c);
        item.progressbar = &Progressbar(root.transform(), {130, 12}, {0, -70});
    });
    // Here the root's own Image is the item's background, so the view can style the whole card
    // through that one field.
    TemplateRegistry::Register(kCollectionInhabitant, [&c](Engine::GameObject& root) {
        auto& item = Root<CollectionListGroupInhabitantItemView>(root, c);
        item.imageBackground = &root.AddComponent<UiKit::Image>();
        item.imageIcon = &Image("Icon", root.transform(), {100, 100}, {0, 15});
        item.textName = &Text("Name", root.transform(), {150, 20}, {0, -55}, 14, c);
    });
}

// Unlike the collection, where the title belongs to the group, the diary's title is a template of
// the list itself. A group refers to the inhabitant header and the two kinds of story card.
void RegisterDiaryTemplates(DIContainer& c) {
    using Engine::TemplateRegistry;
    TemplateRegistry::Register(kDiaryTitle, [&c](Engine::GameObject& root) {
        auto& title = Root<DiaryListTitleView>(root, c);
        // Has to follow Root, which makes sure the object has a RectTransform; before that call
        // this could be null. The header and card builders below depend on the same order.
        title.root = UiKit::RectTransform::Of(root);
        title.textTitle = &Text("Title", root.transform(), {300, 32}, {0, 0}, 24, c);
    });
    TemplateRegistry::Register(kDiaryGroup, [&c](Engine::GameObject& root) {
        auto& group = Root<DiaryListGroupView>(root, c);
        group.imageBackground =
            &Stretched("Background", root.transform()).gameObject().AddComponent<UiKit::Image>();
        group.inhabitantItemTemplate = TemplateOf(kDiaryHeader);
        group.unlockedItemTemplate = TemplateOf(kDiaryUnlocked);
        group.lockedItemTemplate = TemplateOf(kDiaryLocked);
    });
    TemplateRegistry::Register(kDiaryHeader, [&c](Engine::GameObject& root) {
        auto& header = Root<DiaryListGroupInhabitantView>(root, c);
        header.root = UiKit::RectTransform::Of(root);
        header.imageAvatarBackground = &Image("AvatarBackground", root.transform(), {56, 56});
        // A child of the avatar background, 8 smaller in each direction, so a rim of 4 shows
        // around the avatar and the two move and hide together.
        header.imageAvatar = &Image("Avatar", header.imageAvatarBackground->transform(), {48, 48});
        header.textName = &Text("Name", root.transform(), {200, 22}, {40, 10}, 16, c);
        header.textProgress = &Text("Progress", root.transform(), {200, 18}, {40, -12}, 12, c);
    });
    TemplateRegistry::Register(kDiaryUnlocked, [&c](Engine::GameObject& root) {
        auto& card = Root<DiaryListGroupUnlockedItemView>(root, c);
        card.root = UiKit::RectTransform::Of(root);
        card.imageBackground = &root.AddComponent<UiKit::Image>();
        card.textTitle = &Text("Title", root.transform(), {300, 22}, {0, 30}, 16, c);
        card.textContent = &Text("Content", root.transform(), {300, 60}, {0, -10}, 13, c);
        // The badge is an object of its own holding both its background and its label, so hiding
        // `rootNew` takes the whole badge away and leaves the title and content as they are.
        UiKit::RectTransform& badge = Rect("New", root.transform(), {48, 20}, {130, 40});
        card.rootNew = &badge;
        card.imageNewBackground = &badge.gameObject().AddComponent<UiKit::Image>();
        card.textNew = &Text("Label", badge.transform(), {48, 20}, {0, 0}, 11, c);
    });
    TemplateRegistry::Register(kDiaryLocked, [&c](Engine::GameObject& root) {
        auto& card = Root<DiaryListGroupLockedItemView>(root, c);
        card.root = UiKit::RectTransform::Of(root);
        // The visible parts hang under a stretched child instead of the root. This gives the view
        // a `rootContent` it can move or fade while `root` keeps the card's place in the list.
        UiKit::RectTransform& content = Stretched("Content", root.transform());
        card.rootContent = &content;
        card.imageBackground = &content.gameObject().AddComponent<UiKit::Image>();
        // With centred boxes the locker covers x -132 to -108 and the title -100 to 140, which
        // leaves a gap of 8 between them.
        card.imageLocker = &Image("Locker", content.transform(), {24, 24}, {-120, 0});
        card.textTitle = &Text("Title", content.transform(), {240, 22}, {20, 0}, 16, c);
    });
}

void RegisterReviewTemplates(DIContainer& c) {
    Engine::TemplateRegistry::Register(kReviewSlot, [&c](Engine::GameObject& root) {
        auto& slot = Root<WeeklyReviewBuildingPartView>(root, c);
        // The slot sets its own size because the circle and the count are laid out for it: the
        // circle, 56 high at y 12, reaches from -16 to the top edge at 40, and the count, 18 high
        // at y -30, covers -39 to -21. The dereference relies on Root having added the
        // RectTransform.
        UiKit::RectTransform::Of(root)->SetSizeDelta({56, 80});
        slot.imageCircleBackground = &Image("Circle", root.transform(), {56, 56}, {0, 12});
        slot.imageBuildingPart = &Image("Part", slot.imageCircleBackground->transform(), {40, 40});
        slot.textCount = &Text("Count", root.transform(), {56, 18}, {0, -30}, 13, c);
    });
}

// ---- screens

CollectionBuildingUIView& BuildBuildingPage(Engine::Scene& scene, IslandUIView& island,
                                            BuildingsController* buildings,
                                            IslandCameraController* camera, DIContainer& c) {
    // `buildings` and `camera` are passed through as they were found and may be null. They are
    // stored without a check, so the view's code has to allow for that.
    auto& view = PageRoot<CollectionBuildingUIView, CollectionBuildingUIViewModel>(
        scene, "CollectionBuildingUIView", c);
    // Page writes the canvas's UIComponent through a reference to a plain pointer, so it goes into
    // a local first and is then copied to the view. The other page builders use the same pattern.
    UIComponent* uiRoot = nullptr;
    Engine::Transform& canvas = Page(view.gameObject(), uiRoot, c).transform();
    view.uiRoot = uiRoot;
    view.btnClose = &Button("Close", canvas, {40, 40}, {150, 330}, c);
    view.btnPrev = &Button("Previous", canvas, {40, 40}, {-160, 100}, c);
    view.btnNext = &Button("Next", canvas, {40, 40}, {160, 100}, c);
    view.btnShare = &Button("Share", canvas, {40, 40}, {-150, 330}, c);
    // The close-up of the building, seen through the inspect camera.
    view.rootImageIsland = &Rect("IslandWindow", canvas, {300, 260}, {0, 120});
    // Shares its centre with the island window and is smaller, 200 by 200 against 300 by 260. The
    // two are alternatives for one place, so a change to the position of one has to be made to the
    // other.
    view.rootImagePlaceHolder = &Image("Placeholder", canvas, {200, 200}, {0, 120}).gameObject();
    // This page builds no gem counter, so the field is null here and code reading it has to check
    // first.
    view.userGemAmount = nullptr;
    UiKit::Image& sheet = Image("Description", canvas, {375, 300}, {0, -200});
    view.descriptionBackground = &sheet;
    view.descriptionHandle = &Image("Handle", sheet.transform(), {40, 4}, {0, 140});
    // Positions from here on are relative to the sheet, not the canvas. The sheet is at y -200, so
    // the name at y 110 ends up at -90 on the canvas.
    Engine::Transform& s = sheet.transform();
    view.textLevelAndName = &Text("LevelAndName", s, {340, 28}, {0, 110}, 20, c);
    view.rootDescription = &Rect("DescriptionRoot", s, {340, 90}, {0, 50}).gameObject();
    view.textDescription =
        &Text("Text", view.rootDescription->transform(), {340, 90}, {0, 0}, 14, c);
    // Has the same size and place as the description root above, since one stands in for the
    // other. The description sits in an object of its own so that it can be switched off without
    // touching the placeholder.
    view.textPlaceholder = &Text("Placeholder", s, {340, 90}, {0, 50}, 14, c);
    view.rootScrollView = &Rect("Parts", s, {340, 40}, {0, -20}).gameObject();
    view.progressbar = &Progressbar(view.rootScrollView->transform(), {240, 16}, {0, 0});
    // Shares its centre with the "Parts" root that holds the progress bar, so the line takes the
    // bar's place instead of needing room of its own.
    view.textReachedMaxLevel = &Text("ReachedMax", s, {340, 24}, {0, -20}, 14, c);
    // The two upgrade buttons are 160 wide at x -85 and 85, so they cover -165 to -5 and 5 to 165
    // with a gap of 10, inside the sheet's 375.
    view.btnUpgrade = &TextButton("Upgrade", s, {160, 44}, {-85, -100}, c);
    view.btnUpgradeWithGem = &TextButton("UpgradeWithGem", s, {160, 44}, {85, -100}, c);
    view.buildingsController = buildings;
    view.islandUIView = &island;
    view.islandCameraController = camera;
    return view;
}

// Laid out like the building page but with a portrait in place of the island window, so it needs
// neither the buildings controller nor the island screen.
CollectionInhabitantUIView& BuildInhabitantPage(Engine::Scene& scene,
                                                IslandCameraController* camera, DIContainer& c) {
    auto& view = PageRoot<CollectionInhabitantUIView, CollectionInhabitantUIViewModel>(
        scene, "CollectionInhabitantUIView", c);
    UIComponent* uiRoot = nullptr;
    Engine::Transform& canvas = Page(view.gameObject(), uiRoot, c).transform();
    view.uiRoot = uiRoot;
    view.btnClose = &Button("Close", canvas, {40, 40}, {150, 330}, c);
    view.btnPrev = &Button("Previous", canvas, {40, 40}, {-160, 100}, c);
    view.btnNext = &Button("Next", canvas, {40, 40}, {160, 100}, c);
    view.btnShare = &Button("Share", canvas, {40, 40}, {-150, 330}, c);
    view.imageInhabitantBackground = &Image("PortraitBackground", canvas, {220, 220}, {0, 120});
    view.imageInhabitant =
        &Image("Portrait", view.imageInhabitantBackground->transform(), {200, 200});
    // Lower than the building page's sheet but with the same bottom edge: 260 high at y -220 and
    // 300 high at y -200 both end at -350. A change of height needs a matching change of y to keep
    // that.
    UiKit::Image& sheet = Image("Description", canvas, {375, 260}, {0, -220});
    view.descriptionBackground = &sheet;
    view.descriptionHandle = &Image("Handle", sheet.transform(), {40, 4}, {0, 120});
    Engine::Transform& s = sheet.transform();
    view.textName = &Text("Name", s, {340, 28}, {0, 90}, 20, c);
    view.rootDescription = &Rect("DescriptionRoot", s, {340, 120}, {0, 0}).gameObject();
    view.textDescription =
        &Text("Text", view.rootDescription->transform(), {340, 120}, {0, 0}, 14, c);
    view.textPlaceholder = &Text("Placeholder", s, {340, 120}, {0, 0}, 14, c);
    view.islandCameraController = camera;
    return view;
}

// Also builds the building and inhabitant detail pages, which are separate objects in the scene
// with canvases of their own. Hiding the collection's canvas therefore does not hide them.
CollectionUIView& BuildCollection(Engine::Scene& scene, IslandUIView& island,
                                  BuildingsController* buildings, IslandCameraController* camera,
                                  DIContainer& c) {
    auto& view = PageRoot<CollectionUIView, CollectionUIViewModel>(scene, "CollectionUIView", c);
    UIComponent* uiRoot = nullptr;
    Engine::Transform& canvas = Page(view.gameObject(), uiRoot, c).transform();
    view.uiRoot = uiRoot;
    view.imageBackground =
        &Stretched("Background", canvas).gameObject().AddComponent<UiKit::Image>();
    UiKit::Image& header = Image("HeaderBackground", canvas, {375, 220}, {0, 250});
    view.imageHeaderBackground = &header;
    view.imageHeader = &Image("Header", header.transform(), {375, 220});
    view.btnClose = &Button("Close", canvas, {40, 40}, {150, 330}, c);
    UiKit::RectTransform& description = Rect("DescriptionContent", canvas, {343, 96}, {0, 100});
    view.descriptionContent = &description;
    view.textIslandName = &Text("IslandName", description, {343, 32}, {0, 30}, 24, c);
    view.textIslandDescription =
        &Text("IslandDescription", description, {343, 56}, {0, -16}, 14, c);
    UiKit::RectTransform& listRoot = Rect("List", canvas, {375, 0}, {0, 40});
    listRoot.SetAnchors({0, 1}, {0, 1});
    // The list starts with no height. With the pivot at its top left, height added later extends
    // downwards and the top edge stays where it is.
    listRoot.SetPivot({0, 1});
    auto& list = listRoot.gameObject().AddComponent<CollectionListView>(c);
    list.root = &listRoot;
    // The list itself needs just the group template; the group's builder supplies the names of the
    // title and item templates in turn.
    list.groupTemplate = TemplateOf(kCollectionGroup);
    view.collectionListView = &list;
    view.imageBottomBackground = &Image("BottomBackground", canvas, {375, 40}, {0, -380});
    view.collectionBuildingUIView = &BuildBuildingPage(scene, island, buildings, camera, c);
    view.collectionInhabitantUIView = &BuildInhabitantPage(scene, camera, c);
    return view;
}

// Needs neither the island screen nor the camera, and takes no other page along. Its list follows
// the collection list's set-up, with a pivot at the top left so that it grows downwards.
DiaryUIView& BuildDiary(Engine::Scene& scene, DIContainer& c) {
    auto& view = PageRoot<DiaryUIView, DiaryUIViewModel>(scene, "DiaryUIView", c);
    UIComponent* uiRoot = nullptr;
    Engine::Transform& canvas = Page(view.gameObject(), uiRoot, c).transform();
    view.uiRoot = uiRoot;
    view.imgBackground = &Stretched("Background", canvas).gameObject().AddComponent<UiKit::Image>();
    view.imgHeadBackground = &Image("HeadBackground", canvas, {375, 80}, {0, 340});
    view.textTitle = &Text("Title", canvas, {300, 32}, {0, 340}, 22, c);
    view.btnClose = &Button("Close", canvas, {40, 40}, {150, 340}, c);
    UiKit::RectTransform& listRoot = Rect("List", canvas, {375, 0}, {0, 290});
    listRoot.SetAnchors({0, 1}, {0, 1});
    listRoot.SetPivot({0, 1});
    auto& list = listRoot.gameObject().AddComponent<DiaryListView>(c);
    list.root = &listRoot;
    list.titleTemplate = TemplateOf(kDiaryTitle);
    list.groupTemplate = TemplateOf(kDiaryGroup);
    view.diaryListView = &list;
    view.imageBottomBackground = &Image("BottomBackground", canvas, {375, 40}, {0, -380});
    return view;
}

WeeklyReviewUIView& BuildWeeklyReview(Engine::Scene& scene, IslandUIView& island,
                                      IslandCameraController* camera, DIContainer& c) {
    auto& view =
        PageRoot<WeeklyReviewUIView, WeeklyReviewUIViewModel>(scene, "WeeklyReviewUIView", c);
    UIComponent* uiRoot = nullptr;
    // The type of this pointer makes Page use the review's own animator delegate instead of the
    // default one. Page fills it in before returning, so the assignments below need no check.
    WeeklyReviewUIAnimatorDelegate* delegate = nullptr;
    Engine::Transform& canvas = Page(view.gameObject(), uiRoot, c, &delegate).transform();
    // The delegate sits on the canvas while the view sits on the root, and each keeps its own
    // pointer to the camera. Both have to be set, and the camera may be null in both.
    delegate->islandUIView = &island;
    delegate->islandCameraController = camera;
    view.uiRoot = uiRoot;
    view.islandCameraController = camera;
    view.textIslandName = &Text("IslandName", canvas, {343, 28}, {0, 340}, 20, c);
    view.textDate = &Text("Date", canvas, {343, 20}, {0, 310}, 14, c);
    view.textQuote = &Text("Quote", canvas, {343, 60}, {0, -120}, 16, c);
    view.textTaskCount = &Text("TaskCount", canvas, {160, 36}, {-90, -190}, 28, c);
    view.textTaskDescription = &Text("TaskDescription", canvas, {160, 20}, {-90, -220}, 12, c);
    view.textChestCount = &Text("ChestCount", canvas, {160, 36}, {90, -190}, 28, c);
    view.textChestDescription = &Text("ChestDescription", canvas, {160, 20}, {90, -220}, 12, c);
    // As high as one review slot, 80, so the slots made from the template fill a single row.
    view.rootBuildingPart = &Rect("BuildingParts", canvas, {343, 80}, {0, -270});
    view.buildingPartTemplate = TemplateOf(kReviewSlot);
    view.btnShare = &Button("Share", canvas, {160, 44}, {-85, -340}, c);
    view.btnCancel = &TextButton("Cancel", canvas, {160, 44}, {85, -340}, c);
    return view;
}

// The indicator's states: "syncing" while "Syncing", then "synced" and the
// closing one, whose exit ends the indicator's run.
std::shared_ptr<Anim::AnimatorController> IndicatorController() {
    using Mode = Anim::AnimatorConditionMode;
    // Built on the first call and shared by every later one, so it must not be changed for a
    // single indicator. Setting "Syncing" leads from idle to syncing, and clearing it leads on to
    // synced, closing and back to idle. If it is set again during synced or closing, the run still
    // finishes first and syncing starts from idle.
    static const std::shared_ptr<Anim::AnimatorController> controller = [] {
        auto c = std::make_shared<Anim::AnimatorController>("offline_tips");
        c->AddParameter("Syncing", Anim::AnimatorControllerParameterType::Bool);
        auto& layer = c->AddLayer("Base Layer");
        layer.defaultState = "idle";
        layer.AddState("idle").AddTransition("syncing").AddCondition(Mode::If, 0, "Syncing");
        layer.AddState("syncing").AddTransition("synced").AddCondition(Mode::IfNot, 0, "Syncing");
        // No condition here, just the exit time: the state is left when it has played, whatever
        // "Syncing" says by then. The step from closing back to idle works the same way.
        layer.AddState("synced").AddTransition("closing").hasExitTime = true;
        layer.AddState("closing")
            .AddBehaviour<SyncFinishCloseStateBehaviour>()
            .AddTransition("idle")
            .hasExitTime = true;
        return c;
    }();
    return controller;
}

// Fills fields of both the indicator and the island screen: the animator gets the two roots it
// switches between, the screen gets the images and texts inside them. The reconnect button goes to
// the screen alone.
OfflineTipsAnimator& BuildSyncIndicator(IslandUIView& island, Engine::GameObject& hud,
                                        DIContainer& c) {
    UiKit::RectTransform& root = Rect("OfflineTips", hud.transform(), {200, 32}, {0, -70});
    root.SetAnchors({0.5f, 1}, {0.5f, 1});
    root.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& tips = root.gameObject().AddComponent<OfflineTipsAnimator>();
    auto& animator = root.gameObject().AddComponent<Anim::Animator>(IndicatorController());
    // Starts disabled, so the state machine does not run until something enables it. `tips` keeps
    // the pointer for that.
    animator.SetEnabled(false);
    tips.animator = &animator;

    // The syncing and finished groups have the same size and place and are both switched off
    // below. Whoever shows one has to hide the other, or their texts lie on top of each other.
    UiKit::RectTransform& syncing = Rect("Synchronizing", root, {200, 32});
    island.synchronizingImage = &Image("Spinner", syncing, {20, 20}, {-80, 0});
    island.synchronizingText = &Text("Text", syncing, {160, 24}, {10, 0}, 14, c);
    UiKit::RectTransform& synced = Rect("SynchronizeFinish", root, {200, 32});
    island.synchronizeFinishTickBackground = &Image("Tick", synced, {20, 20}, {-80, 0});
    island.synchronizeFinishText = &Text("Text", synced, {160, 24}, {10, 0}, 14, c);
    tips.synchronizingRoot = &syncing.gameObject();
    tips.synchronizingFinishRoot = &synced.gameObject();
    syncing.gameObject().SetActive(false);
    synced.gameObject().SetActive(false);

    // Takes the indicator's place at the top centre, 70 down, but is a child of the HUD and not of
    // the indicator, so it can be shown while the indicator is hidden.
    auto& reconnect = TextButton("Reconnect", hud.transform(), {200, 36}, {0, -70}, c);
    UiKit::RectTransform::Of(reconnect.gameObject())->SetAnchors({0.5f, 1}, {0.5f, 1});
    reconnect.gameObject().AddComponent<UiKit::CanvasGroup>();
    reconnect.gameObject().SetActive(false);
    island.btnReconnect = &reconnect;
    island.offlineTipsAnimator = &tips;
    return tips;
}

// The story the island's first tutorial tells through the dialogue: two
// lines of the narrator, told once and never posted (gid 0 is no story of
// the server's).
constexpr const char* kTutorialStory = R"({
  "fields": {"storyGid": 0, "islandId": 1, "startNodeId": 0},
  "nextNodeId": 2,
  "nodes": [
    {"id": 0, "type": "DialogueNode", "position": [0, 0],
     "fields": {"dialogueKey": "island_tutorial_story_0"}},
    {"id": 1, "type": "DialogueNode", "position": [240, 0],
     "fields": {"dialogueKey": "island_tutorial_story_1"}}],
  "connections": [{"from": 0, "output": "exit", "to": 1, "input": "enter"}]
})";

std::shared_ptr<StoryEditor::StoryGraph> TutorialStory() {
    try {
        // The story starts at node 0, whose exit leads to node 1. Node 1 has no connection out, so
        // the story ends there.
        return StoryEditor::StoryGraph::Load(kTutorialStory, "IslandTutorialStory");
    } catch (...) {
        // A story that fails to load is logged and comes back as null instead of stopping the
        // build of the screens. The catch takes exceptions of every type, so nothing leaves this
        // function from the load.
        Engine::Log::Exception(std::current_exception(), "[IslandScreens :] tutorial story");
        return nullptr;
    }
}

// A rect of the HUD anchored at a corner or edge of the screen.
UiKit::RectTransform& Anchored(const std::string& name, Engine::Transform& hud,
                               Engine::Vector2 anchor, Engine::Vector2 size,
                               Engine::Vector2 position) {
    UiKit::RectTransform& rect = Rect(name, hud, size, position);
    // Anchor and pivot are the same point, so the position is the inset from that corner, with
    // signs pointing into the screen. The gem counter at {1, 1} with {-16, -20} has its right edge
    // 16 from the right and its top 20 down. Being 32 high it ends at 52, and the share button at
    // -64 starts 12 below it.
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    return rect;
}

IconButton& HudIconButton(const std::string& name, Engine::Transform& hud, Engine::Vector2 anchor,
                          Engine::Vector2 position, DIContainer& c) {
    UiKit::RectTransform& rect = Anchored(name, hud, anchor, {88, 72}, position);
    auto& background = rect.gameObject().AddComponent<UiKit::Image>();
    auto& button = rect.gameObject().AddComponent<IconButton>(c);
    button._backgroundImage = &background;
    button.border = &Image("Border", rect, {88, 72});
    button.icon = &Image("Icon", rect, {32, 32}, {0, 10});
    // Both fields point to the same image: `icon` is the IconButton's own field and `_iconImage`
    // the one every button here gets. Replacing one without the other would leave the button
    // working on two different images.
    button._iconImage = button.icon;
    button.textMain = &Text("Text", rect, {84, 20}, {0, -22}, 12, c);
    // The dot, 12 by 12 at {36, 28}, reaches 42 and 34 from the centre, just inside the button's
    // half size of 44 by 36. It starts hidden, and `rootNotification` is the object to switch on.
    UiKit::Image& dot = Image("Notification", rect, {12, 12}, {36, 28});
    button.rootNotification = &dot.gameObject();
    button.iconNotification = &dot;
    dot.gameObject().SetActive(false);
    return button;
}

// The HUD over the island: back to Home and the snapshot share at the top,
// the gem counter beside them, the diary and the collection at the bottom.
void BuildHud(IslandUIView& island, Engine::GameObject& hud, DIContainer& c) {
    // The top buttons are put together by hand because Button creates its own rect, while these
    // need one anchored to a corner. Their icons are 24 square instead of the 20 that Button would
    // give for this height.
    Engine::Transform& h = hud.transform();
    UiKit::RectTransform& close = Anchored("Close", h, {0, 1}, {40, 40}, {16, -16});
    auto& closeButton = close.gameObject().AddComponent<ZtButton>(c);
    closeButton._backgroundImage = &close.gameObject().AddComponent<UiKit::Image>();
    closeButton._iconImage = &Image("Icon", close, {24, 24});
    island.btnClose = &closeButton;

    UiKit::RectTransform& share = Anchored("Share", h, {1, 1}, {40, 40}, {-16, -64});
    auto& shareButton = share.gameObject().AddComponent<ZtButton>(c);
    shareButton._backgroundImage = &share.gameObject().AddComponent<UiKit::Image>();
    shareButton._iconImage = &Image("Icon", share, {24, 24});
    island.btnShare = &shareButton;

    UiKit::RectTransform& gems = Anchored("Gems", h, {1, 1}, {96, 32}, {-16, -20});
    auto& counter = gems.gameObject().AddComponent<UserGemAmount>();
    counter.canvasGroup = &gems.gameObject().AddComponent<UiKit::CanvasGroup>();
    counter.imageBackground = &gems.gameObject().AddComponent<UiKit::Image>();
    counter.imageGem = &Image("Gem", gems, {20, 20}, {-32, 0});
    // Lies exactly over the normal gem and starts hidden, so that it can be shown and moved while
    // the counter's own gem stays in place.
    counter.imageGemForReceiving = &Image("Receiving Gem", gems, {20, 20}, {-32, 0});
    counter.imageGemForReceiving->gameObject().SetActive(false);
    counter.textGemAmount = &Text("Amount", gems, {60, 28}, {12, 0}, 16, c);
    island.userGemAmount = &counter;

    // Bottom left and bottom right corner. The horizontal inset changes sign with the side, 16 and
    // -16, while the vertical one stays 24 because both measure from the bottom edge.
    island.btnDiary = &HudIconButton("Diary", h, {0, 0}, {16, 24}, c);
    island.btnDevelop = &HudIconButton("Develop", h, {1, 0}, {-16, 24}, c);
}

}  // namespace

// Meant to run once for a scene: each call makes a new set of pages and adds another
// StoriesController to `world`. The views are owned by the objects they sit on, so the returned
// pointers are valid only as long as those objects exist.
IslandScreens::Parts IslandScreens::Build(Engine::Scene& scene, IslandUIView& islandUIView,
                                          Engine::GameObject& world, Engine::GameObject* hud,
                                          DIContainer& container) {
    // Both controllers are looked up once, here, so they have to be in place before this call; one
    // added later is not picked up. Either may be null, and the null is handed on to the pages.
    IslandCameraController* camera = islandUIView.GetComponentInChildren<IslandCameraController>();
    BuildingsController* buildings = world.GetComponent<BuildingsController>();
    Parts parts;

    Engine::GameObject& screens = scene.CreateGameObject("IslandScreens");
    // The dialogue comes before the stories controller, which needs its view model two lines down.
    // The "IslandScreens" object is the parent of the dialogue alone; the pages are objects of
    // their own in the scene.
    parts.dialogue = &DialogueUIView::Create(screens.transform(), container);
    parts.stories = &world.AddComponent<StoriesController>(container);
    parts.stories->dialogueUIViewModel = parts.dialogue->viewModel();
    parts.collection = &BuildCollection(scene, islandUIView, buildings, camera, container);
    parts.diary = &BuildDiary(scene, container);
    parts.weeklyReview = &BuildWeeklyReview(scene, islandUIView, camera, container);
    // Without a HUD the island screen's buttons, gem counter and sync fields are left as they
    // were, and `parts.offlineTips` keeps its initial value.
    if (hud) {
        BuildHud(islandUIView, *hud, container);
        parts.offlineTips = &BuildSyncIndicator(islandUIView, *hud, container);
    }

    // A story already set on the model is kept, so a caller can supply its own before this call.
    // If the built-in one fails to load the field stays null, and a model without a view model to
    // hold it is skipped altogether.
    if (IslandUIViewModel* model = islandUIView.viewModel(); model && !model->storyTutorial)
        model->storyTutorial = TutorialStory();
    islandUIView.dialogueUIView = parts.dialogue;
    islandUIView.storiesController = parts.stories;
    islandUIView.collectionUIView = parts.collection;
    islandUIView.diaryUIView = parts.diary;
    islandUIView.weeklyReviewUIView = parts.weeklyReview;
    // Overwrites whatever the screen had with the camera found among its children, including with
    // null when there is none.
    islandUIView.islandCameraController = camera;
    return parts;
}

// A null container means the shared instance. The choice is made once, at registration: the
// builders keep that container even if another one is used for Build later.
void IslandScreens::RegisterTemplates(DIContainer* container) {
    DIContainer& c = container ? *container : DIContainer::instance();
    // Registers the behaviour that the indicator's closing state uses. It is not a template, so
    // UnregisterTemplates leaves it registered.
    SyncFinishCloseStateBehaviour::Register();
    RegisterCollectionTemplates(c);
    RegisterDiaryTemplates(c);
    RegisterReviewTemplates(c);
}

// Works by name alone and needs no container. After this the names held by existing lists no
// longer have a builder from here, so call it once the pages are done making rows.
void IslandScreens::UnregisterTemplates() {
    for (const char* name : kTemplates)
        Engine::TemplateRegistry::Unregister(name);
}

}  // namespace Mirelo::IslandScene
