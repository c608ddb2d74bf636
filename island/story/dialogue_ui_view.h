// DialogueUIView: the dialogue screen over the island. Each node record its
// model publishes becomes a bubble: a line opens the speech bubble, a
// question the question bubble; a skin action shows nothing and is handed to
// the model's server pipeline. When a bubble has closed its delegate calls
// NextNode, which moves the story on after a pause of real time.
//
//   view.StartStory(graph, false).Subscribe(...);  // emits once the story ended
//
// Create builds the screen in code (an overlay canvas above the island's
// screen with the two bubbles hidden) for scenes that have no authored one.
// Main thread only.
#pragma once

#include <memory>

#include "foundation/data/story_graph.h"
#include "island/story/dialogue_ui_view_model.h"
#include "platform/engine/ref.h"
#include "platform/rx/observable.h"
#include "platform/rx/unit.h"
#include "ui/views/ui_view.h"

namespace Engine {
class Transform;
}

namespace Mirelo::IslandScene {

class DialogueNodeItemView;
class OptionNodeItemView;

class DialogueUIView : public Utility::UIView<DialogueUIViewModel> {
  public:
    // Above the island screen's canvas.
    static constexpr int kCanvasSortingOrder = 10;

    // Scene settings.
    Engine::Ref<DialogueNodeItemView> dialogueNodeItemView;
    Engine::Ref<OptionNodeItemView> optionNodeItemView;

    // Starts the story through the model; the stream emits once, on the main
    // thread, when the story with the graph's gid has ended, and completes.
    // Without a graph or a model it emits at once.
    Rx::Observable<Rx::Unit> StartStory(std::shared_ptr<StoryEditor::StoryGraph> graph,
                                        bool syncToServer);
    // The model's NextNode after `delay` milliseconds of real time.
    void NextNode(int selectedIndex, int delay);

    void Start() override;

    // The screen with its model and both bubbles under `parent`; its services
    // come from `container`, which must outlive it.
    static DialogueUIView& Create(Engine::Transform& parent, DIContainer& container);

  private:
    void Show(const DialogueUIViewModel::NodeItemPtr& item);
};

}  // namespace Mirelo::IslandScene
