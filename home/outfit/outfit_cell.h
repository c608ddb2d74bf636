// OutfitCell: one outfit on the outfit screen: a preview and its name, a
// lock group (with the unlock hint) while locked and an unlock group once
// unlocked, an apply button or, for the outfit in use, a selected mark, and
// an info button. The texts come from the outfit's content asset, read
// through the cell's own handle, which is released at once, so the mascot's
// outfit slots are never touched. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/outfits/outfit.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"

namespace Gfx {
class Sprite;
}
namespace UiKit {
class Image;
}
namespace Mirelo {
class ZtButton;
class ZtText;
class ZtTextButton;
}  // namespace Mirelo

namespace Mirelo::HomeScene {

class OutfitCell : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<ZtTextButton> btnApply;
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<ZtText> textName;
    Engine::Ref<ZtText> textUsing;
    Engine::Ref<ZtText> textInfo;
    Engine::Ref<Engine::GameObject> groupLock;
    Engine::Ref<Engine::GameObject> groupUnlock;
    Engine::Ref<ZtButton> btnInfo;
    Engine::Ref<UiKit::Image> mascotPreview;
    // Indexed by outfit id.
    std::vector<std::shared_ptr<Gfx::Sprite>> mascotSprites;

    ~OutfitCell() override;

    // Follows every id SetData publishes: its texts are read from the
    // outfit's asset on the main thread, then UpdateUI runs.
    void Init();
    void SetData(const Outfits::Outfit& outfit);
    void SetIsUsing(bool isUsing);
    void UpdateUI();

    int OutfitID() const { return _thisOutfit.id; }
    const Outfits::Outfit& outfit() const { return _thisOutfit; }
    const std::string& lockKey() const { return _lockKey; }
    const std::string& nameKey() const { return _nameKey; }

    // The buttons' clicks, the first in any 0.5 s, as the cell's outfit id.
    Rx::Observable<int> OnClickApply();
    Rx::Observable<int> OnClickInfo();

    void OnDestroy() override;

  private:
    void LoadTexts(int id);

    Outfits::Outfit _thisOutfit;
    std::string _lockKey;
    std::string _nameKey;
    Rx::Subject<int> _onSetDataSubject;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::HomeScene
