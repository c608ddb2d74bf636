// IslandShareUIViewModel: the island snapshot share: asks its view to open,
// and hands the saved snapshot (the JPEG share file in the temporary cache)
// to the host's share sheet as an island share with its texts: the island's
// name on one and on two lines, how many days ago the island was unlocked,
// its conclusion once completed (a default text before), and today's date.
// Main thread.
#pragma once

#include <string>

#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_share_image_view_model.h"

namespace Mirelo::IslandScene {

class IslandShareUIViewModel : public Utility::UIShareImageViewModel {
  public:
    using UIShareImageViewModel::UIShareImageViewModel;

    // Asks the view to open.
    void TryShowShareCamera() { _shareCameraWillShowSubject.OnNext(Rx::unit); }
    Rx::Observable<Rx::Unit> ShareCameraWillShow() const { return _shareCameraWillShowSubject; }

    // Sends the island share; one unit once the host has answered (whatever
    // the user chose), the request's error otherwise.
    Rx::Observable<Rx::Unit> ShareImage();

    std::string GetIslandTitleOneLine();
    std::string GetIslandTitleTwoLine();
    // Whole local days from the island's unlock day to today.
    std::string GetIslandCreateString();
    std::string GetIslandDescriptionString();
    // Local midnights from the unlock time's day to now's day.
    static int64_t DaysSinceCreated(int64_t createdAt, int64_t now);

    int CurrentIslandId();
    DIContainer& services() const { return container(); }

  protected:
    bool _saveJPG() const override { return true; }

  private:
    Rx::Subject<Rx::Unit> _shareCameraWillShowSubject;
};

}  // namespace Mirelo::IslandScene
