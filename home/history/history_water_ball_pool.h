// HistoryWaterBallPool: the ball views of the History field. Views are made
// from an object template under the field's root, a batch at a time, and
// reused: a returned view is reset and waits in the free queue; none is ever
// destroyed while the scene lives.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "home/history/history_water_ball_view.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/uikit/rect_transform.h"

namespace Mirelo::HistoryScene {

class HistoryWaterBallPool : public Engine::Component {
  public:
    // Scene settings.
    // Parent of the ball views; also the scrolled content.
    Engine::Ref<UiKit::RectTransform> waterballRoot;
    // Name of the registered object template of one ball.
    std::string waterballTemplate;
    int initCount = 250;
    int loadCount = 50;

    std::vector<Engine::Ref<HistoryWaterBallView>> allWaterball;
    std::deque<Engine::Ref<HistoryWaterBallView>> unusedWaterball;

    // Makes `count` views, resets them and queues them as free. A template
    // that cannot be made, or makes no ball view, is logged and stops the
    // batch.
    void LoadWaterball(int count);
    // A free view, after a new batch of loadCount when none is free; null
    // when no view can be made.
    HistoryWaterBallView* GetWaterball();
    // Resets the view and queues it as free.
    void Recycle(HistoryWaterBallView* view);
};

}  // namespace Mirelo::HistoryScene
