// The collection detail pages' share button: the island inside the page's
// frame is photographed and saved as the share file; once it is written the
// click is logged and the host's share sheet gets the picture with the page's
// texts. Main thread.
#pragma once

#include <string>

#include "platform/rx/disposable.h"

namespace UiKit {
class RectTransform;
}

namespace Mirelo::Utility {
class UIDevelopmentShareViewModel;
}

namespace Mirelo::IslandScene {

class IslandCameraController;

// `appAction` names the page in the click's log. Nothing is shared without a
// picture; a failed save or share is logged and ends only this share. The
// returned subscription holds the share while it runs.
Rx::Disposable ShareFramedIsland(Utility::UIDevelopmentShareViewModel& model,
                                 IslandCameraController& camera, UiKit::RectTransform& frame,
                                 const std::string& appAction, std::string subhead,
                                 std::string description, const std::string& logPrefix);

}  // namespace Mirelo::IslandScene
