// ShareView: the card the island-complete pop-up renders for sharing: the
// island's picture, today's date and the island's conclusion on white. The
// share camera sees it only while the pop-up has focus.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/gfx/fwd.h"

namespace UiKit {
class Image;
}

namespace Mirelo {
class ZtText;
}

namespace Mirelo::IslandScene {

class ShareView : public Engine::Component {
  public:
    // Scene settings.
    Engine::Ref<UiKit::Image> imageBackground;
    Engine::Ref<UiKit::Image> imageScreenshot;
    Engine::Ref<ZtText> textDate;
    Engine::Ref<ZtText> textConclusion;

    void SetData(int islandId, std::shared_ptr<Gfx::Sprite> screenshot, const std::string& date,
                 const std::string& conclusion);
};

}  // namespace Mirelo::IslandScene
