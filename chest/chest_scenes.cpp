/*
 * Builds the object trees of the chest scene and its screens in code, and registers the builders
 * so that the engine can run them by scene name or template path. A builder creates rects and
 * components through the small helpers, then points the fields of its view or component at the
 * children it made. The scene itself holds just a camera, a canvas, a dim layer and the common
 * view; the screens are separate templates. Containers are looked up when a builder runs, not at
 * registration, and Unregister removes the names that Register added.
 */
#include "chest/chest_scenes.h"

#include <string>

#include "chest/gem/chest_gem_router.h"
#include "chest/key/chest_router.h"
#include "chest/key/chest_ui_view.h"
#include "chest/music/chest_music_player.h"
#include "chest/reward/chest.h"
#include "chest/reward/chest_reward_result_router.h"
#include "chest/reward/chest_reward_router.h"
#include "chest/reward/chest_reward_ui_component_state.h"
#include "chest/reward/chest_reward_view_animator.h"
#include "chest/reward/reward_card_big.h"
#include "chest/reward/reward_card_small.h"
#include "chest/scene/chest_common_ui_view.h"
#include "chest/scene/chest_scene_router_context.h"
#include "chest/scene/chest_view_animator.h"
#include "chest/select/chest_select_carousel.h"
#include "chest/select/chest_select_carousel_item.h"
#include "chest/select/chest_select_router.h"
#include "core/container/di_container.h"
#include "platform/assets/catalog.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_registry.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/sprite_sheet.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/buttons/zt_button.h"
#include "ui/states/ui_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/ui_camera.h"
#include "ui/widgets/building_progressbar.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/particle_system_player.h"
#include "ui/widgets/responsive_dialog_scaler.h"

namespace Mirelo::ChestScene {

namespace {

// Paired by index with the builders array in Register, so adding, removing or moving an entry here
// needs the same change there. The carousel item's path is registered separately because it is not
// a routed screen.
constexpr const char* kTemplates[] = {
    ChestRouter::kViewResourcePath, ChestSelectRouter::kViewResourcePath,
    ChestGemRouter::kViewResourcePath, ChestRewardRouter::kViewResourcePath,
    ChestRewardResultRouter::kViewResourcePath};

// Position is relative to the parent, and a new rect is centred on it unless its anchors are
// changed. In a 420-high panel, for example, y runs from -210 at the bottom to 210 at the top.
UiKit::RectTransform& Rect(const std::string& name, Engine::Transform* parent, Engine::Vector2 size,
                           Engine::Vector2 position = {0, 0}) {
    Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
    UiKit::RectTransform& rect = *UiKit::RectTransform::Of(go);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// Pins the anchors to the parent's opposite corners with no margin, so the rect follows the
// parent's size. It overwrites the size set earlier, which is why callers pass {0, 0} to Rect
// first.
UiKit::RectTransform& Stretch(UiKit::RectTransform& rect) {
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
    return rect;
}

// The image comes back without a sprite. Among the builders here, the gem screen sets one on the
// result; the others hand the image to a view, card or progress bar.
UiKit::Image& Picture(const std::string& name, Engine::Transform* parent, Engine::Vector2 size,
                      Engine::Vector2 position = {0, 0}) {
    return Rect(name, parent, size, position).gameObject().AddComponent<UiKit::Image>();
}

// Creates the text component and its ZtText wrapper on one object and returns the wrapper, which
// is the type the views hold. The font settings have to be made on the inner component here.
ZtText& Label(const std::string& name, Engine::Transform* parent, DIContainer& container,
              Engine::Vector2 size, Engine::Vector2 position, float fontSize = 16) {
    Engine::GameObject& go = Rect(name, parent, size, position).gameObject();
    auto& text = go.AddComponent<UiKit::TextComponent>();
    text.SetFontSize(fontSize);
    text.SetAlignment(UiKit::TextAlignment::MiddleCenter);
    // The text ignores hit tests, so a tap on a button's label reaches the button's background
    // behind it.
    text.SetRaycastTarget(false);
    auto& zt = go.AddComponent<ZtText>(container);
    // No key is assigned to labels built here, so setting the text by key is switched off.
    zt.autoSetTextByKey = false;
    return zt;
}

// The background, fade group and button share one object, and the label is its child. The label
// has the button's full size at offset zero, so its centred text sits in the middle of the button.
ZtTextButton& TextButton(const std::string& name, Engine::Transform* parent, DIContainer& container,
                         Engine::Vector2 size, Engine::Vector2 position) {
    UiKit::RectTransform& rect = Rect(name, parent, size, position);
    Engine::GameObject& go = rect.gameObject();
    auto& background = go.AddComponent<UiKit::Image>();
    go.AddComponent<UiKit::CanvasGroup>();
    ZtText& label = Label("Text", &rect, container, size, {0, 0});
    auto& button = go.AddComponent<ZtTextButton>(container);
    button._backgroundImage = &background;
    button._textComponent = &label;
    return button;
}

// A screen's root: full-screen, with the fade that plays its open and close.
Engine::GameObject& ScreenRoot(Engine::GameObject& root) {
    Stretch(root.AddComponent<UiKit::RectTransform>());
    root.AddComponent<UiKit::CanvasGroup>();
    root.AddComponent<ChestViewAnimator>();
    // Switched off before the builders add the view and children, so the rest of the screen is
    // assembled while hidden and stays hidden until something activates the root.
    root.SetActive(false);
    return root;
}

// A sprite of the general UI sheet, or none.
std::shared_ptr<Gfx::Sprite> GeneralSprite(const std::string& name) {
    // Gives null both when loading throws and when it yields no sheet, but logs only the
    // exception. Nothing is rethrown, so a missing sheet costs a picture and does not stop the
    // screen from being built.
    try {
        auto handle = Assets::LoadAssetAsync<Gfx::SpriteSheet>("general_ui");
        // Blocks the builder until the load has finished, because the result is needed straight
        // away on the next line.
        handle.WaitForCompletion();
        Assets::AssetRef<Gfx::SpriteSheet> sheet = handle.Result();
        if (sheet) return sheet->Find(name);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[ChestScenes] no sprite " + name);
    }
    return nullptr;
}

// Hangs the whole dialog under a centred panel and lays out alternatives on top of each other: two
// chests, four items in the action slot and two bars. The loop at the end picks what is visible at
// first.
void BuildKeyScreen(Engine::GameObject& root, DIContainer& c) {
    ScreenRoot(root);
    Engine::Transform* t = &root.transform();
    UiKit::RectTransform& panel = Rect("Panel", t, {320, 420});
    auto& scaler = root.AddComponent<ResponsiveDialogScaler>(c);
    // The scaler is given the panel, not the root, so the dialog can be resized while the root
    // still covers the screen. New dialog content therefore belongs under the panel.
    scaler._scaleRoot = &panel;
    Engine::Transform* p = &panel;
    auto& view = root.AddComponent<ChestUIView>();
    view.dialogScaler = &scaler;
    // The header is 120 high at y 150, so it spans 90 to 210 and ends flush with the top of the
    // 420-high panel.
    view.imageHeaderBackground = &Picture("Header", p, {320, 120}, {0, 150});
    // The counter's parts are separate siblings placed by hand: the background spans x -138 to
    // -42, the icon -134 to -106 and the text -110 to -50. Moving one means moving the other two.
    view.imageKeyCountBackground = &Picture("KeyCountBackground", p, {96, 36}, {-90, 150});
    view.imageKeyCount = &Picture("KeyCount", p, {28, 28}, {-120, 150});
    view.imageKey = &Picture("Key", p, {48, 48}, {0, 40});
    view.chestNormal = &Picture("Chest", p, {120, 100}, {0, 90}).gameObject();
    // Same size and place as the normal chest, so the two must not be shown together.
    view.chestOffline = &Picture("ChestOffline", p, {120, 100}, {0, 90}).gameObject();
    view.textKeyCount = &Label("KeyCountText", p, c, {60, 36}, {-80, 150});
    view.textDescription = &Label("Description", p, c, {280, 48}, {0, -10}, 14);
    view.textRemainBallCount = &Label("RemainBallCount", p, c, {280, 24}, {0, -60}, 14);

    UiKit::RectTransform& infoRect = Rect("Info", p, {32, 32}, {130, 180});
    auto& infoImage = infoRect.gameObject().AddComponent<UiKit::Image>();
    infoRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& info = infoRect.gameObject().AddComponent<ZtButton>(c);
    info._iconImage = &infoImage;
    view.btnInfo = &info;

    // The three buttons and the synchronizing background below share one slot, 240 by 52 at y
    // -150. Whoever shows one has to hide the others, or they overlap.
    view.btnOpenChest = &TextButton("OpenChest", p, c, {240, 52}, {0, -150});
    view.btnTimeLeft = &TextButton("TimeLeft", p, c, {240, 52}, {0, -150});
    view.btnReconnect = &TextButton("Reconnect", p, c, {240, 52}, {0, -150});
    UiKit::Image& syncBackground = Picture("OnSynchronizing", p, {240, 52}, {0, -150});
    // The view gets the same object twice: as an image and as the game object to show or hide.
    view.btnOnSynchronizingBackground = &syncBackground;
    view.btnOnSynchronizing = &syncBackground.gameObject();

    UiKit::RectTransform& barRect = Rect("KeyProgress", p, {240, 20}, {0, -100});
    auto& barBackground = barRect.gameObject().AddComponent<UiKit::Image>();
    auto& fill = Picture("Fill", &barRect, {240, 20});
    auto& barText = Label("Count", &barRect, c, {240, 20}, {0, 0}, 12);
    barRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& bar = barRect.gameObject().AddComponent<NonClipProgressbar>(c);
    bar.imageBackground = &barBackground;
    bar.imagePercentage = &fill;
    bar.textPercentage = &barText;
    view.progressbarKey = &bar;
    // Covers the key progress bar's exact place, as an alternative to it.
    view.barAnimSynchronizing = &Picture("SynchronizingBar", p, {240, 20}, {0, -100}).gameObject();

    // Leaves the normal chest and the key progress bar showing with an empty action slot. The loop
    // reads the view's fields, so it must stay after the assignments above; a new alternative in a
    // shared place belongs in this list too.
    for (Engine::GameObject* hidden :
         {&view.btnOpenChest->gameObject(), &view.btnTimeLeft->gameObject(),
          &view.btnReconnect->gameObject(), view.btnOnSynchronizing.Get(),
          view.barAnimSynchronizing.Get(), view.chestOffline.Get()})
        hidden->SetActive(false);
}

// Unlike the screens, the item keeps a fixed 280 square and is not switched off here. The
// placeholder and the image have the same size, so one exactly covers the other.
void BuildSelectCarouselItem(Engine::GameObject& root, DIContainer&) {
    root.AddComponent<UiKit::RectTransform>().SetSizeDelta({280, 280});
    auto& item = root.AddComponent<ChestSelectCarouselItem>();
    item.placeHolder = &Picture("PlaceHolder", &root.transform(), {280, 280});
    item.image = &Picture("Image", &root.transform(), {280, 280});
}

void BuildSelectScreen(Engine::GameObject& root, DIContainer& c) {
    ScreenRoot(root);
    Engine::Transform* t = &root.transform();
    auto& view = root.AddComponent<ChestSelectUIView>();
    view.root = UiKit::RectTransform::Of(root);
    UiKit::RectTransform& strip = Stretch(Rect("Carousel", t, {0, 0}));
    auto& carousel = strip.gameObject().AddComponent<ChestSelectCarousel>(c);
    // The carousel is given a template path, not an object. Register files the item's builder
    // under the same constant, and without that registration the path would lead to no builder.
    carousel.itemPrefab = ChestScenes::kSelectCarouselItemPath;
    view.carousel = &carousel;
    view.textName = &Label("Name", t, c, {320, 36}, {0, 220}, 20);
    view.textDescription = &Label("Description", t, c, {320, 40}, {0, 180}, 14);
    view.btnOpen = &TextButton("Open", t, c, {240, 52}, {0, -200});
}

// Does not use ScreenRoot: this root is stretched and hidden in the same way but gets no canvas
// group and no ChestViewAnimator.
void BuildGemScreen(Engine::GameObject& root, DIContainer& c) {
    Stretch(root.AddComponent<UiKit::RectTransform>());
    root.SetActive(false);
    auto& view = root.AddComponent<ChestGemUIView>();
    view.root = UiKit::RectTransform::Of(root);
    // The view keeps no pointer to this picture, so its sprite is fixed here. If the sheet cannot
    // be loaded, the sprite is null.
    Picture("Chest", &root.transform(), {200, 170}, {0, 40}).SetSprite(GeneralSprite("chest_gold"));
    view.textTitle = &Label("Title", &root.transform(), c, {320, 36}, {0, 220}, 20);
    view.textDescription = &Label("Description", &root.transform(), c, {320, 48}, {0, 170}, 14);
    view.btnOpen = &TextButton("Open", &root.transform(), c, {240, 52}, {0, -200});
}

// Builds one large reward card, hidden at first. The background image sits on the card's own
// object, so hiding the card hides it and its children together.
RewardCardBig& BigCard(const std::string& name, Engine::Transform* parent) {
    UiKit::RectTransform& rect = Rect(name, parent, {200, 240}, {0, 40});
    auto& card = rect.gameObject().AddComponent<RewardCardBig>();
    card.imageBackground = &rect.gameObject().AddComponent<UiKit::Image>();
    card.imageReward = &Picture("Reward", &rect, {160, 160});
    // The badge spans x 40 to 100 and y 96 to 124 from the card's centre, so it ends at the right
    // edge and rises 4 above the 240-high card.
    card.rootNew = &Picture("New", &rect, {60, 28}, {70, 110}).gameObject();
    card.newParticle =
        &Rect("NewParticle", &rect, {0, 0}).gameObject().AddComponent<ParticleSystemPlayer>();
    rect.gameObject().SetActive(false);
    return card;
}

void BuildRewardScreen(Engine::GameObject& root, DIContainer& c) {
    // Its animations go through its own states, which its delegate follows.
    Stretch(root.AddComponent<UiKit::RectTransform>());
    root.AddComponent<UiKit::CanvasGroup>();
    // This component holds the screen's states. The chest below gets a second one with its own
    // state type, so the screen and the chest change state independently.
    root.AddComponent<UIComponent>(c).SetStateType<ChestRewardUIComponentState>();
    root.AddComponent<ChestRewardViewAnimator>();
    root.AddComponent<ChestRewardUIAnimatorDelegate>();
    root.SetActive(false);
    Engine::Transform* t = &root.transform();
    auto& view = root.AddComponent<ChestRewardUIView>();

    UiKit::RectTransform& chestRect = Rect("Chest", t, {160, 140}, {0, -220});
    Engine::GameObject& chestObject = chestRect.gameObject();
    chestObject.AddComponent<UiKit::Image>().SetSprite(GeneralSprite("chest_open"));
    auto& chestState = chestObject.AddComponent<UIComponent>(c);
    chestState.SetStateType<ChestUIComponentState>();
    chestObject.AddComponent<ChestStateAnimator>();
    auto& chestDelegate = chestObject.AddComponent<ChestAnimatorDelegate>();
    auto& chest = chestObject.AddComponent<Chest>();
    // Wires the chest to the state component and delegate on its own object, not to those on the
    // screen's root.
    chest.uiComponent = &chestState;
    chest.animatorDelegate = &chestDelegate;
    // A child of the chest, so it moves with it. It spans x 52 to 88 and y 42 to 78, which puts it
    // 8 beyond the chest's top right corner on both sides.
    UiKit::Image& badge = Picture("RemainCount", &chestRect, {36, 36}, {70, 60});
    chest.rootRemainCount = &badge.gameObject();
    chest.textRemainCount = &Label("Count", badge.rectTransform(), c, {36, 36}, {0, 0}, 14);
    badge.gameObject().SetActive(false);
    view.chest = &chest;

    view.textChestName = &Label("ChestName", t, c, {320, 32}, {0, 260}, 18);
    view.textRewardTitle = &Label("RewardTitle", t, c, {320, 48}, {0, -120});
    // Shares its centre with the reward title but is taller, 64 against 48. Both start active, so
    // the code that fills in one has to deal with the other.
    view.textRewardDiaryTitle = &Label("RewardDiaryTitle", t, c, {320, 64}, {0, -120});
    // The three cards lie on the same spot and start hidden, one for each kind of reward; showing
    // two at once would stack them.
    view.rewardCardBuilding = &BigCard("CardBuilding", t);
    view.rewardCardGem = &BigCard("CardGem", t);
    view.rewardCardDiary = &BigCard("CardDiary", t);

    UiKit::RectTransform& barRect = Rect("Progress", t, {220, 20}, {0, -160});
    auto& barBackground = barRect.gameObject().AddComponent<UiKit::Image>();
    auto& fill = Picture("Fill", &barRect, {220, 20});
    auto& barText = Label("Count", &barRect, c, {220, 20}, {0, 0}, 12);
    barRect.gameObject().AddComponent<UiKit::CanvasGroup>();
    auto& bar = barRect.gameObject().AddComponent<BuildingProgressbar>();
    bar.imageBackground = &barBackground;
    bar.imagePercentage = &fill;
    bar.textPercentage = &barText;
    // Four larger than the bar in both directions, which leaves an edge of 2 on every side.
    bar.imageBorder = &Picture("Border", &barRect, {224, 24});
    // The bar ends at x 110 and the arrow spans 110 to 130, so it starts right at the bar's end.
    UiKit::Image& arrow = Picture("Arrow", &barRect, {20, 20}, {120, 0});
    bar.rootArrow = &arrow.gameObject();
    bar.imageArrow = &arrow;
    view.progressbar = &bar;
    // Stored as a sprite, not placed in an image here. It is null if the sheet did not load.
    view.imageGem = GeneralSprite("gem");
}

// The card gets no position, so every card starts at the centre of the grid and has to be laid out
// afterwards.
RewardCardSmall& SmallCard(int index, Engine::Transform* grid, DIContainer& c) {
    UiKit::RectTransform& rect = Rect("Card" + std::to_string(index), grid, {96, 120});
    auto& card = rect.gameObject().AddComponent<RewardCardSmall>();
    card.imageBackground = &rect.gameObject().AddComponent<UiKit::Image>();
    UiKit::RectTransform& reward = Rect("Reward", &rect, {80, 80}, {0, 10});
    card.rootReward = &reward.gameObject();
    card.imageReward = &reward.gameObject().AddComponent<UiKit::Image>();
    // A plain reward and a diary reward have separate roots in the same card. The diary's picture
    // is a child of its root, while the plain reward's image sits on the root itself. Both are
    // active as built.
    UiKit::RectTransform& diary = Rect("RewardDiary", &rect, {80, 96}, {0, 0});
    card.rootRewardDiary = &diary.gameObject();
    card.imageRewardDiary = &Picture("Picture", &diary, {64, 64});
    card.textCount = &Label("Count", &rect, c, {80, 24}, {0, -44}, 14);
    card.rootNew = &Picture("New", &rect, {40, 20}, {30, 50}).gameObject();
    return card;
}

void BuildRewardResultScreen(Engine::GameObject& root, DIContainer& c) {
    ScreenRoot(root);
    Engine::Transform* t = &root.transform();
    auto& view = root.AddComponent<ChestRewardResultUIView>();
    view.textCongrats = &Label("Congrats", t, c, {320, 40}, {0, 240}, 20);
    // The area has room for three 96-wide cards across (288 of 330) and two 120-high rows (240 of
    // 270).
    UiKit::RectTransform& gridRect = Rect("Cards", t, {330, 270}, {0, 40});
    view.rootCards = &gridRect.gameObject().AddComponent<RewardCardGrid>();
    // Makes every slot up front, in order, so cardViews[i] is the object named "Card" plus i.
    for (int i = 0; i < ChestScenes::kSummaryCardSlots; ++i)
        view.cardViews.push_back(&SmallCard(i, &gridRect, c));
    // The two buttons span x -160 to -10 and 10 to 160, leaving a gap of 20 between them.
    view.btnBack = &TextButton("Back", t, c, {150, 52}, {-85, -200});
    view.btnIsland = &TextButton("Island", t, c, {150, 52}, {85, -200});
    view.imageGem = GeneralSprite("gem");
}

void BuildScene(Engine::Scene& scene, DIContainer& c) {
    Engine::GameObject& root = scene.CreateGameObject("ChestScene");
    Engine::World& world = root.world();

    // Draws over the scene below: no clear.
    Engine::GameObject& cameraObject = world.CreateGameObject("UI Camera", &root.transform());
    cameraObject.transform().SetLocalPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    // Clearing depth alone keeps the colours already drawn, while old depth values cannot hide
    // what this camera draws.
    camera.SetClearFlags(Gfx::ClearFlags::Depth);
    camera.SetDepth(ChestScenes::kSortingOrder);
    cameraObject.AddComponent<Tavrinex::Navigation::UICamera>().currentCamera = &camera;

    Engine::GameObject& canvasObject = world.CreateGameObject("Canvas", &root.transform());
    Stretch(canvasObject.AddComponent<UiKit::RectTransform>());
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    // The canvas and the camera depth take the same constant, so both keep the same rank among
    // other scenes.
    canvas.SetSortingOrder(ChestScenes::kSortingOrder);
    // Placed on the canvas object itself, so it acts on the dim layer and on whatever else is
    // parented under the canvas.
    auto& group = canvasObject.AddComponent<UiKit::CanvasGroup>();

    UiKit::RectTransform& dimRect = Stretch(Rect("Dim", &canvasObject.transform(), {0, 0}));
    auto& dimImage = dimRect.gameObject().AddComponent<UiKit::Image>();
    auto& dim = dimRect.gameObject().AddComponent<ZtButton>(c);
    dim._backgroundImage = &dimImage;
    dim.showAnimation = false;

    auto& view = canvasObject.AddComponent<ChestCommonUIView>();
    // The view's constructor takes no container, unlike those of the button and the music player,
    // so it is handed over separately.
    view.SetContainer(&c);
    view.btnDimView = &dim;
    view.canvasGroup = &group;
    view.chestMusicPlayer = &canvasObject.AddComponent<ChestMusicPlayer>(c);
}

}  // namespace

// The container is kept as a raw pointer inside the registered builders, so one passed here must
// outlive the registration.
void ChestScenes::Register(DIContainer* container) {
    // Evaluated each time a builder runs. With a null container, the process-wide one is therefore
    // not touched until something is built. The builders capture this lambda by copy because they
    // outlive the call.
    auto services = [container]() -> DIContainer& {
        return container ? *container : DIContainer::instance();
    };
    Engine::SceneRegistry::Register(
        ChestSceneRouterContext::kSceneName,
        [services](Engine::Scene& scene) { BuildScene(scene, services()); });
    using Builder = void (*)(Engine::GameObject&, DIContainer&);
    // Must have the same length and order as kTemplates: the loop below takes its bound from that
    // array and indexes this one. A swapped pair would still compile but build the wrong screen
    // for a path.
    const Builder builders[] = {BuildKeyScreen, BuildSelectScreen, BuildGemScreen,
                                BuildRewardScreen, BuildRewardResultScreen};
    Engine::TemplateRegistry::Register(
        kSelectCarouselItemPath,
        [services](Engine::GameObject& root) { BuildSelectCarouselItem(root, services()); });
    for (size_t i = 0; i < std::size(kTemplates); ++i) {
        // Copied into a local so that each registered lambda holds its own function pointer; the
        // array is gone once Register returns.
        Builder build = builders[i];
        Engine::TemplateRegistry::Register(
            kTemplates[i],
            [services, build](Engine::GameObject& root) { build(root, services()); });
    }
}

// Removes the scene, the five screens and the carousel item. A template added to Register outside
// kTemplates needs its own line here, as the carousel item has.
void ChestScenes::Unregister() {
    Engine::SceneRegistry::Unregister(ChestSceneRouterContext::kSceneName);
    for (const char* path : kTemplates)
        Engine::TemplateRegistry::Unregister(path);
    Engine::TemplateRegistry::Unregister(kSelectCarouselItemPath);
}

}  // namespace Mirelo::ChestScene
