/*
 * Fills, lays out and recycles the collection's groups and tiles. SetData hands records and a
 * click function down from list to group to tile, and a tap comes back up through the list's
 * subject. UpdateLayout runs after it: the screen width goes down the same path and each level
 * returns its size, from which the level above stacks the next object. ReleaseData belongs before
 * the next SetData, because SetData appends to the active objects and does not replace them.
 */
#include "island/screens/collection_list_view.h"

#include <string>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/container/di_container.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/tween/tween.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[CollectionListView :] ";

// Maps byte channels to the 0 to 1 range, so 255 becomes 1.0 and 51 becomes 0.2.
Engine::Color ToColor(Gfx::Color32 c) {
    return Engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Gfx::Color32 General(std::string_view type, std::string_view option) {
    return Colors::GetGeneralColor(type, option);
}

void SetTextColor(ZtText* text, Gfx::Color32 color) {
    if (text) text->SetColor(ToColor(color));
}

void SetActive(Engine::Component* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}

// Makes the object of a pooled view: its rect anchored at the parent's top
// left with the given pivot, at scale 1.
template <class V>
V* Make(const std::shared_ptr<Assets::ObjectTemplate>& objectTemplate, Engine::Transform& parent,
        Engine::Vector2 pivot) {
    // Failures are logged and give nullptr, so callers have to check the result and leave the
    // object out.
    if (!objectTemplate) {
        Engine::Log::Error(std::string(kPrefix) + "no template for a list object");
        return nullptr;
    }
    Engine::GameObject& object = objectTemplate->Instantiate(&parent);
    V* view = object.GetComponent<V>();
    if (!view) {
        Engine::Log::Error(std::string(kPrefix) + "template " + objectTemplate->name() +
                           " carries no view");
        // The object already hangs under the parent at this point; without the destroy, an
        // instance nobody tracks would stay in the list.
        Engine::Object::Destroy(object);
        return nullptr;
    }
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(object)) {
        // The pivot decides what the layout positions mean: groups and titles are placed by their
        // top left corner, tiles by their centre. Both anchors sit at the parent's top left, which
        // is why the layouts below count y downwards in negative numbers.
        rect->SetPivot(pivot);
        rect->SetAnchors(CollectionLayout::TOP_LEFT_ANCHOR, CollectionLayout::TOP_LEFT_ANCHOR);
    }
    object.transform().SetLocalScale({1, 1, 1});
    return view;
}

}  // namespace

// Writes position and size only; pivot and anchors stay as the template has them, so the offsets
// in the tile layouts depend on the template's own settings.
void PlaceRect(Engine::GameObject* object, Engine::Vector2 position, Engine::Vector2 size) {
    if (!object) return;
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(*object)) {
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(size);
    }
}

// ---- title

void CollectionListGroupTitleView::SetData(const std::string& title, CollectionItemClick) {
    // The click action is unnamed and dropped: a title does not react to taps.
    if (ZtText* text = textTitle.Get()) {
        text->SetText(title);
        text->SetColor(ToColor(General("black_alpha", "400")));
    }
}

void CollectionListGroupTitleView::ReleaseData() {
    if (ZtText* text = textTitle.Get()) text->SetText("");
}

// Only the width scales with the screen. At a width of 750 the title is 327 * 750 / 375 = 654 wide
// and still 17 high.
Engine::Vector2 CollectionListGroupTitleView::UpdateLayout() {
    const Engine::Vector2 size{327 * screenWidth / CollectionLayout::kReferenceWidth,
                               CollectionLayout::kTitleHeight};
    if (ZtText* text = textTitle.Get())
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(text->gameObject()))
            rect->SetSizeDelta(size);
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(gameObject()))
        rect->SetSizeDelta(size);
    return size;
}

// ---- tiles

CollectionListGroupItemView::CollectionListGroupItemView() {
    SetStateType<ZtButtonState>();
}

// The building and inhabitant tiles call this before they look at the record's type, so a tap
// passes on the record even when the tile could not draw it.
void CollectionListGroupItemView::SetData(const CollectionItemRef& data,
                                          CollectionItemClick onClick) {
    _data = data;
    _onClick = std::move(onClick);
}

void CollectionListGroupItemView::OnPointerDown(UiKit::PointerEventData&) {
    // Hovered serves as the pressed state: the animator below answers it with the pressed scale
    // and answers Enabled with scale 1.
    SetState(ZtButtonState::Hovered, true);
}

void CollectionListGroupItemView::OnPointerUp(UiKit::PointerEventData&) {
    SetState(ZtButtonState::Enabled, true);
}

void CollectionListGroupItemView::OnPointerClick(UiKit::PointerEventData&) {
    Click();
}

void CollectionListGroupItemView::Click() {
    // The action runs before the sound and outside the try block, so an exception it throws
    // reaches the caller and no sound is played.
    if (_onClick) _onClick(_data);
    if (playTapSound) {
        playTapSound();
        return;
    }
    // An exception while finding or playing the sound is logged and goes no further; the click
    // action has already run by then.
    try {
        const GeneralAudioSets* sets =
            DIContainer::instance().GetObject<AudioBundleManager>()->generalAudioSets();
        GameAudioPlayer* player = GameAudioPlayer::instance();
        if (sets && player)
            player->PlaySoundEffect(sets->GetAudioClip(AudioTypes::GeneralAudioType::TAP_BTN));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "tap sound");
    }
}

void CollectionListGroupBuildingItemView::SetData(const CollectionItemRef& data,
                                                  CollectionItemClick onClick) {
    CollectionListGroupItemView::SetData(data, std::move(onClick));
    auto record = std::dynamic_pointer_cast<const CollectionListGroupBuildingItemData>(data);
    // A null record, one of another kind or one without a building ends here, and the tile keeps
    // whatever its objects showed before.
    if (!record || !record->building) return;
    const SaveSystem::BuildingProgress& progress = record->progress;
    // The state object chosen from level, maximum level and available parts decides which parts of
    // the tile show; the code below only asks it and holds no level rules of its own.
    const IBuildingItemState& state =
        CreateState(progress.level, progress.maxLevel, progress.availablePartsAmount);
    // A building without costs yet shows no bar.
    SetActive(progressbar.Get(), state.showProgressbar() && record->state.has_value());
    SetActive(textLevel.Get(), state.showLevelText());
    SetActive(textMax.Get(), state.showMaxText());
    if (ZtText* name = textName.Get())
        name->SetTextByKey(state.showBuildingName() ? record->building->GetNameKey()
                                                    : "island_build_unknown");
    // Level and Max texts are written even while their objects are inactive; visibility was
    // settled above.
    if (ZtText* level = textLevel.Get()) level->SetText("Lv. " + std::to_string(progress.level));
    if (ZtText* max = textMax.Get()) max->SetText("Max");
    if (UiKit::Image* icon = imageIcon.Get()) {
        icon->SetSprite(record->icon);
        // Both branches set material and colour, because a pooled tile may still carry the tint of
        // the record it showed before. A building that must stay hidden keeps its own sprite and
        // is only tinted.
        if (state.showBuildingIcon()) {
            icon->SetMaterial(nullptr);
            icon->SetColor(ToColor(General("white_alpha", "1000")));
        } else {
            icon->SetMaterial(tintMaterial);
            icon->SetColor(ToColor(General("secondary_gray", "500")));
        }
    }
    SetTextColor(textName.Get(), General("black_alpha", "400"));
    SetTextColor(textLevel.Get(), General("black_alpha", "400"));
    SetTextColor(textMax.Get(), General("primary_blue", "700"));
    if (BuildingProgressbar* bar = progressbar.Get()) {
        bar->SetProgressbarColors(General("black_alpha", "300"), General("primary_blue", "400"),
                                  General("secondary_gray", "200"));
        bar->SetBorderColor(General("secondary_gray", "100"));
        bar->SetArrowColor(General("secondary_gray", "300"), General("primary_blue", "700"));
        // Takes the parts owned, then the parts needed, for example 3 and 5. Without a saved state
        // the second value is 0, and the bar was deactivated above.
        bar->Init(static_cast<float>(progress.availablePartsAmount),
                  static_cast<float>(record->requiredBuildingPartsAmount()));
    }
}

Engine::Vector2 CollectionListGroupBuildingItemView::UpdateLayout() {
    // Lengths are written for a 375 wide screen and multiplied by u. At a width of 750, u is 2:
    // the icon lands at (96, -32) with sides of 120, and the tile measures 312 by 280.
    const float u = unit();
    // Turns an unset reference into nullptr, which PlaceRect skips, so a template may lack some of
    // these parts.
    auto object = [](Engine::Component* c) { return c ? &c->gameObject() : nullptr; };
    PlaceRect(object(textLevel.Get()), {8 * u, -8 * u}, {32 * u, 19 * u});
    PlaceRect(object(imageIcon.Get()), {48 * u, -16 * u}, {60 * u, 60 * u});
    PlaceRect(object(textName.Get()), {8 * u, -84 * u}, {140 * u, 20 * u});
    PlaceRect(object(progressbar.Get()), {8 * u, -110 * u}, {131 * u, 20 * u});
    // Overlaps the progress bar, which starts 2 units lower, so a state that showed both would
    // draw one over the other.
    PlaceRect(object(textMax.Get()), {8 * u, -108 * u}, {140 * u, 20 * u});
    const Engine::Vector2 size{156 * u, 140 * u};
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(gameObject()))
        rect->SetSizeDelta(size);
    return size;
}

// Lets go of the sprite, the record and the click action so that a tile waiting in the pool does
// not hold on to them. The Max text, bar and colours stay as they were.
void CollectionListGroupBuildingItemView::ReleaseData() {
    if (ZtText* name = textName.Get()) name->SetText("");
    if (ZtText* level = textLevel.Get()) level->SetText("");
    if (UiKit::Image* icon = imageIcon.Get()) icon->SetSprite(nullptr);
    _data.reset();
    _onClick = {};
}

void CollectionListGroupInhabitantItemView::SetData(const CollectionItemRef& data,
                                                    CollectionItemClick onClick) {
    CollectionListGroupItemView::SetData(data, std::move(onClick));
    auto record = std::dynamic_pointer_cast<const CollectionListGroupInhabitantItemData>(data);
    if (!record || !record->inhabitant) return;
    // Set for locked inhabitants too: their silhouette is this same sprite under the tint
    // material.
    if (UiKit::Image* icon = imageIcon.Get()) icon->SetSprite(record->icon);
    ZtText* name = textName.Get();
    // As with buildings, each branch sets name, background, material and colour in full, since the
    // pooled tile may last have shown an inhabitant in the other condition.
    if (record->isUnlocked) {
        if (name) name->SetTextByKey(record->inhabitant->GetNameKey());
        if (UiKit::Image* background = imageBackground.Get())
            background->SetColor(ToColor(Colors::GetIslandColor(record->islandId, "collection")));
        if (UiKit::Image* icon = imageIcon.Get()) {
            icon->SetMaterial(nullptr);
            icon->SetColor(ToColor(General("white_alpha", "1000")));
        }
    } else {
        if (name) name->SetTextByKey("island_build_unknown");
        if (UiKit::Image* background = imageBackground.Get())
            background->SetColor(ToColor(General("secondary_gray", "200")));
        if (UiKit::Image* icon = imageIcon.Get()) {
            icon->SetMaterial(tintMaterial);
            icon->SetColor(ToColor(General("secondary_gray", "600")));
        }
    }
}

Engine::Vector2 CollectionListGroupInhabitantItemView::UpdateLayout() {
    const float u = unit();
    auto object = [](Engine::Component* c) { return c ? &c->gameObject() : nullptr; };
    PlaceRect(object(textName.Get()), {8 * u, -80 * u}, {140 * u, 20 * u});
    PlaceRect(object(imageBackground.Get()), {48 * u, -12 * u}, {60 * u, 60 * u});
    // This offset fits an icon nested in the background, not one placed from the tile's corner:
    // (60 - 54) / 2 = 3 centres it across the 60 wide background.
    PlaceRect(object(imageIcon.Get()), {3 * u, 0}, {54 * u, 60 * u});
    const Engine::Vector2 size{156 * u, 108 * u};
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(gameObject()))
        rect->SetSizeDelta(size);
    return size;
}

void CollectionListGroupInhabitantItemView::ReleaseData() {
    if (ZtText* name = textName.Get()) name->SetText("");
    if (UiKit::Image* icon = imageIcon.Get()) icon->SetSprite(nullptr);
    _data.reset();
    _onClick = {};
}

// Animates only towards Hovered and Enabled. A missing setting, a null state or another state
// returns the empty sequence, which leaves the scale alone. The previous state and the animated
// flag are not used.
Tween::TweenHandle CollectionListGroupItemViewAnimator::CreateStateTween(
    std::shared_ptr<const ZtButtonState>, std::shared_ptr<const ZtButtonState> toState, bool) {
    Tween::SequenceHandle sequence = Tween::Sequence();
    if (!setting || !toState) return sequence;
    float scale = 0;
    switch (toState->state()) {
        case ZtButtonState::RawValue::Hovered:
            scale = setting->pressedScale;
            break;
        case ZtButtonState::RawValue::Enabled:
            scale = 1;
            break;
        default:
            return sequence;
    }
    // The tween's functions hold a checked reference and not a raw pointer, since the tile can be
    // destroyed while the tween is still running.
    Engine::Ref<Engine::Transform> target(&transform());
    // The start value is read from the transform and not assumed to be 1, so a finger lifted
    // halfway through a press animates back from the scale reached so far.
    sequence.Append(
        Tween::To([target] { return target ? target->localScale() : Engine::Vector3(); },
                  [target](Engine::Vector3 v) {
                      if (target) target->SetLocalScale(v);
                  },
                  Engine::Vector3(scale, scale, scale), setting->duration));
    sequence.SetEase(setting->ease);
    return sequence;
}

// ---- group

template <class V>
V* CollectionListGroupView::GetItem(std::deque<Engine::Ref<V>>& pool,
                                    const std::shared_ptr<Assets::ObjectTemplate>& t) {
    // Takes the oldest pooled view. References whose object has been destroyed meanwhile come back
    // null and are dropped from the pool on the way.
    V* view = nullptr;
    while (!view && !pool.empty()) {
        view = pool.front().Get();
        pool.pop_front();
    }
    if (view) {
        view->gameObject().SetActive(true);
    } else {
        // The centre pivot makes the press animation shrink a tile around its middle; UpdateLayout
        // has to add half the tile's size to its position because of it.
        view = Make<V>(t, transform(), CollectionLayout::CENTER_PIVOT);
        if (!view) return nullptr;
    }
    // The order of this list is the order on screen: UpdateLayout derives row and column from the
    // index. A view that could not be made adds no entry.
    _activeItems.emplace_back(view);
    return view;
}

void CollectionListGroupView::SetData(const CollectionListGroupData& data,
                                      CollectionItemClick onClick) {
    // The title is made once and stays with its group through releases, so it needs no pool; it is
    // made again only if its object is gone.
    if (!_titleView.IsAlive())
        _titleView = Make<CollectionListGroupTitleView>(titleTemplate, transform(),
                                                        CollectionLayout::TOP_LEFT_PIVOT);
    if (CollectionListGroupTitleView* title = _titleView.Get()) title->SetData(data.title);
    for (const CollectionItemRef& record : data.data) {
        // The record's type picks the pool and the template. A null record or one of another type
        // gets no tile and takes up no place, so the next record moves up.
        CollectionListGroupItemView* item = nullptr;
        if (std::dynamic_pointer_cast<const CollectionListGroupBuildingItemData>(record))
            item = GetItem(_buildingItemViewPool, buildingItemTemplate);
        else if (std::dynamic_pointer_cast<const CollectionListGroupInhabitantItemData>(record))
            item = GetItem(_inhabitantItemViewPool, inhabitantItemTemplate);
        if (item) item->SetData(record, onClick);
    }
}

void CollectionListGroupView::ReleaseData() {
    if (CollectionListGroupTitleView* title = _titleView.Get()) title->ReleaseData();
    for (const auto& ref : _activeItems) {
        CollectionListGroupItemView* item = ref.Get();
        if (!item) continue;
        // Sorts each tile back into the pool of its own kind, as GetItem relies on the pool's
        // type. Tiles already destroyed are left out.
        if (auto* building = dynamic_cast<CollectionListGroupBuildingItemView*>(item))
            _buildingItemViewPool.emplace_back(building);
        else if (auto* inhabitant = dynamic_cast<CollectionListGroupInhabitantItemView*>(item))
            _inhabitantItemViewPool.emplace_back(inhabitant);
        item->ReleaseData();
        item->gameObject().SetActive(false);
    }
    _activeItems.clear();
}

Engine::Vector2 CollectionListGroupView::UpdateLayout() {
    const float u = screenWidth / CollectionLayout::kReferenceWidth;
    float titleHeight = 0;
    if (CollectionListGroupTitleView* title = _titleView.Get()) {
        // The width has to be handed down before the layout call, which computes its sizes from
        // it; the same goes for the tiles below.
        title->screenWidth = screenWidth;
        titleHeight = title->UpdateLayout().y;
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(title->gameObject()))
            rect->SetAnchoredPosition({0, 0});
    }
    // y is the top edge of the current row. With a title it starts at -17 - 12 = -29; these two
    // lengths do not scale, unlike the gap between tiles.
    float y = -titleHeight - CollectionLayout::kTitleGap;
    const float gap = 16 * u;
    const int count = static_cast<int>(_activeItems.size());
    for (int i = 0; i < count; ++i) {
        CollectionListGroupItemView* item = _activeItems[static_cast<size_t>(i)].Get();
        if (!item) continue;
        item->screenWidth = screenWidth;
        const Engine::Vector2 size = item->UpdateLayout();
        const int column = i % CollectionLayout::ITEM_PER_ROW;
        // Converts the tile's top left corner to its centre. At a width of 375, the columns are
        // centred at 78 and 78 + 16 + 156 = 250.
        if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(item->gameObject()))
            rect->SetAnchoredPosition({size.x / 2 + (gap + size.x) * column, y - size.y / 2});
        // y moves down once a row is complete: after its second tile, or after a lone last tile.
        // The last row adds no gap. Three building tiles at a width of 375 take y from -29 to -185
        // and then to -325, so the group is 325 high.
        if (column == 0) {
            // This branch and the division by 2 below assume two columns; changing ITEM_PER_ROW
            // alone would break the row steps.
            if (i == count - 1) y -= size.y;
        } else if (i / 2 == (count - 1) / 2) {
            y -= size.y;
        } else {
            y -= size.y + gap;
        }
    }
    const Engine::Vector2 size{327 * u, -y};
    if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(gameObject()))
        rect->SetSizeDelta(size);
    return size;
}

// ---- list

CollectionListView::CollectionListView() = default;

// Keeps only a pointer, so the container has to outlive the view. A default constructed view falls
// back to the global container.
CollectionListView::CollectionListView(DIContainer& container) : _container(&container) {}

// Without a screen manager, or when the lookup throws, the reference width 375 is returned, which
// makes every scale factor 1.
float CollectionListView::ScreenWidth() {
    try {
        DIContainer& c = _container ? *_container : DIContainer::instance();
        if (auto* screen = c.GetObject<ScreenAspectManager>())
            return static_cast<float>(screen->UnscaledScreenSize().x);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "screen width");
    }
    return CollectionLayout::kReferenceWidth;
}

void CollectionListView::SetData(const std::vector<CollectionListGroupData>& dataSet) {
    Engine::Transform* parent = root.Get();
    if (!parent) parent = &transform();
    // The click functions capture this observer by value and not the view itself, so a tile
    // reports its record without going through a pointer to the list.
    Rx::Observer<CollectionItemRef> clicks = _itemDidClickSubject.AsObserver();
    for (const CollectionListGroupData& data : dataSet) {
        CollectionListGroupView* group = nullptr;
        while (!group && !_groupViewPool.empty()) {
            // A reused group stays under the parent it was made with; a later change of root does
            // not move it. It also brings its own pooled tiles.
            group = _groupViewPool.front().Get();
            _groupViewPool.pop_front();
        }
        if (group) {
            group->gameObject().SetActive(true);
        } else {
            group = Make<CollectionListGroupView>(groupTemplate, *parent,
                                                  CollectionLayout::TOP_LEFT_PIVOT);
            // Make has logged the reason; the group is left out and the remaining ones are still
            // shown.
            if (!group) continue;
        }
        _activeGroups.emplace_back(group);
        group->SetData(data, [clicks](const CollectionItemRef& record) { clicks.OnNext(record); });
    }
}

Engine::Vector2 CollectionListView::UpdateLayout() {
    const float width = ScreenWidth();
    const float u = width / CollectionLayout::kReferenceWidth;
    UiKit::RectTransform* content = root.Get();
    if (content) {
        // With its top left corner fixed, the content grows downwards and to the right when its
        // size is set below.
        content->SetPivot(CollectionLayout::TOP_LEFT_PIVOT);
        content->SetAnchors(CollectionLayout::TOP_LEFT_ANCHOR, CollectionLayout::TOP_LEFT_ANCHOR);
        content->SetAnchoredPosition({0, 0});
    }
    // Equals the top margin plus the bottom gap, 24 + 34 = 58, the same height the sum below would
    // give with nothing in between.
    float height = CollectionLayout::kEmptyListHeight;
    if (!_activeGroups.empty()) {
        float y = -CollectionLayout::kListTop;
        for (size_t i = 0; i < _activeGroups.size(); ++i) {
            CollectionListGroupView* group = _activeGroups[i].Get();
            if (!group) continue;
            group->screenWidth = width;
            const Engine::Vector2 size = group->UpdateLayout();
            if (UiKit::RectTransform* rect = UiKit::RectTransform::Of(group->gameObject()))
                rect->SetAnchoredPosition({23 * u, y});
            y -= size.y;
            // Adds the gap between two groups; the one after the loop is the bottom margin. Groups
            // 325 and 137 high give 24 + 325 + 34 + 137 + 34 = 554.
            if (i + 1 < _activeGroups.size()) y -= CollectionLayout::kGroupGap;
        }
        y -= CollectionLayout::kGroupGap;
        height = -y;
    }
    const Engine::Vector2 size{width, height};
    // Without a root the groups are still placed and the size is still returned, but no rect
    // receives it.
    if (content) content->SetSizeDelta(size);
    return size;
}

void CollectionListView::ReleaseData() {
    for (const auto& ref : _activeGroups) {
        CollectionListGroupView* group = ref.Get();
        if (!group) continue;
        // Groups join the back of the pool and SetData takes from the front. If the pool was
        // empty, showing the same data again gives each group its former place, with tiles of the
        // right kind already in its pools.
        _groupViewPool.emplace_back(group);
        group->ReleaseData();
        group->gameObject().SetActive(false);
    }
    _activeGroups.clear();
}

}  // namespace Mirelo::IslandScene
