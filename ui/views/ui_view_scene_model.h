// UIViewSceneModel: the view model of a content scene's root screen. It names
// its scene ("Home", "Island" or "History", the scene's registered name) and
// says when the scene is ready; scene switching waits for that signal to
// close the transition overlay.
//
// The signal keeps no value: a PublishSceneReady made before anyone has
// subscribed is lost, and each call emits again.
#pragma once

#include <string>

#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo::Utility {

class UIViewSceneModel : public UIViewModel {
  public:
    using UIViewModel::UIViewModel;

    virtual std::string SceneName() const = 0;

    Rx::Observable<Rx::Unit> SceneReady() const { return _sceneReady.AsObservable(); }
    void PublishSceneReady() { _sceneReady.OnNext(Rx::unit); }

  private:
    Rx::Subject<Rx::Unit> _sceneReady;
};

}  // namespace Mirelo::Utility
