/*
 * Builds one dot per page and keeps one of them lit. Setup replaces the whole row, Set moves the
 * highlight by repainting two dots, and clicks from the dots are merged into one stream of
 * indices; a click doesn't move the highlight itself.
 */
#include "island/screens/page_indicator.h"

#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/uikit/image.h"

namespace Mirelo::IslandScene {

void PageIndicatorCell::SetColor(uint32_t color) {
    _color = color;
    // The default inactive colour 0x1A000000 splits into alpha 26 / 255, about 0.1, and black.
    if (UiKit::Image* dot = image.Get())
        dot->SetColor(Engine::Color(float(color >> 16 & 0xFF) / 255, float(color >> 8 & 0xFF) / 255,
                                    float(color & 0xFF) / 255, float(color >> 24) / 255));
}

void PageIndicator::Setup(int itemAmount, int selectedItemIndex) {
    Clear();
    // No dot has index -1, so the Set below finds no previous dot to repaint.
    _activeItemIndex = -1;
    for (int i = 0; i < itemAmount; ++i) {
        Engine::GameObject* dot = nullptr;
        if (!dotTemplate.empty()) dot = &world().Instantiate(dotTemplate, &transform());
        if (!dot) dot = &Engine::GameObject::Create("PageIndicatorCell", &transform());
        PageIndicatorCell* cell = dot->GetComponent<PageIndicatorCell>();
        if (!cell) cell = &dot->AddComponent<PageIndicatorCell>();
        cell->SetColor(deactiveItemColor);
        cell->SetIndex(i);
        _clicks.Add(cell->CellDidClick().ObserveOnMainThread().Subscribe(
            [this](int index) { _indicatorCellDidClickSubject.OnNext(index); }));
        items.emplace_back(cell);
    }
    Set(selectedItemIndex);
}

void PageIndicator::Set(int index) {
    if (PageIndicatorCell* previous = Cell(_activeItemIndex)) previous->SetColor(deactiveItemColor);
    // Stored even without a matching dot: index 5 in a row of three lights nothing.
    _activeItemIndex = index;
    if (PageIndicatorCell* active = Cell(index)) active->SetColor(activeItemColor);
}

// Repaints the whole row, which is needed after a colour field changes, since Set touches only two
// dots.
void PageIndicator::UpdateIndicators() {
    for (int i = 0; i < CellCount(); ++i)
        if (PageIndicatorCell* cell = Cell(i))
            cell->SetColor(i == _activeItemIndex ? activeItemColor : deactiveItemColor);
}

void PageIndicator::Clear() {
    // Clicks are cut off before their dots are destroyed. Clear leaves the group usable for the
    // next Setup, which Dispose would not.
    _clicks.Clear();
    for (auto& item : items)
        if (PageIndicatorCell* cell = item.Get()) world().Destroy(&cell->gameObject());
    items.clear();
}

PageIndicatorCell* PageIndicator::Cell(int index) const {
    if (index < 0 || index >= int(items.size())) return nullptr;
    return items[size_t(index)].Get();
}

}  // namespace Mirelo::IslandScene
