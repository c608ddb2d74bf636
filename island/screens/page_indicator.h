// PageIndicator: the row of page dots under the island select carousel, one
// per picture, the active one in the active colour; a click on a dot is
// passed on (the screen moves the carousel there). PageIndicatorCell: one dot.
// Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace UiKit {
class Image;
}

namespace Mirelo::IslandScene {

class PageIndicatorCell : public Engine::Component {
  public:
    // The dot's picture, set in the template; it takes the cell's colour.
    Engine::Ref<UiKit::Image> image;

    void SetIndex(int index) { _index = index; }
    int index() const { return _index; }
    // Packed 0xAARRGGBB.
    void SetColor(uint32_t color);
    uint32_t color() const { return _color; }
    void OnPointerClick() { _cellDidClickSubject.OnNext(_index); }
    Rx::Observable<int> CellDidClick() const { return _cellDidClickSubject; }

  private:
    int _index = 0;
    uint32_t _color = 0;
    Rx::Subject<int> _cellDidClickSubject;
};

class PageIndicator : public Engine::Component {
  public:
    // The dot's object template; none: a bare object with a cell.
    std::string dotTemplate;
    uint32_t activeItemColor = 0xFF000000;
    uint32_t deactiveItemColor = 0x1A000000;

    void Setup(int itemAmount, int selectedItemIndex);
    void Set(int index);
    void UpdateIndicators();
    void Clear();
    Rx::Observable<int> IndicatorCellDidClick() const { return _indicatorCellDidClickSubject; }

    int activeItemIndex() const { return _activeItemIndex; }
    // Null for an index without a dot.
    PageIndicatorCell* Cell(int index) const;
    int CellCount() const { return int(items.size()); }

    void OnDestroy() override { _clicks.Dispose(); }

  private:
    std::vector<Engine::Ref<PageIndicatorCell>> items;
    int _activeItemIndex = -1;
    Rx::Subject<int> _indicatorCellDidClickSubject;
    Rx::CompositeDisposable _clicks;
};

}  // namespace Mirelo::IslandScene
