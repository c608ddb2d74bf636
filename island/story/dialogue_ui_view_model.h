// DialogueUIViewModel: the runner of one story at a time on the dialogue
// screen. It walks the story graph, records the ids of the nodes shown (the
// player's choices) and publishes each node as a record for the screen. At a
// skin action it posts the choices so far to the server, then adds the skin
// on the island and goes on a second after the answer; a failed post shows
// the no-internet dialog and asks for the story's trigger to show again.
// The end of the story is announced with its gid, and for stories started
// from the island (syncToServer) the story service's finish event follows.
//
// Bad story data never stops the island: a graph without a start node is
// refused (its end is announced at once, so whoever waits is released); a
// node of no known kind, or a question with fewer than two answers, ends the
// story there; a line without a speaker shows without name and avatar. Each
// is logged. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/container/lazy.h"
#include "foundation/data/story_graph.h"
#include "island/story/story_node_item_data.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/unit.h"
#include "ui/views/ui_view_model.h"

namespace Mirelo {
class IslandManager;
class LocalizationManager;
class ZtAtlas;
namespace Utility {
class DialogManager;
}
}  // namespace Mirelo

namespace Mirelo::IslandScene {

class BuildingManager;
class StoryManager;

class DialogueUIViewModel : public Utility::UIViewModel {
  public:
    using NodeItemPtr = UI::Dialogue::StoryNodeItemDataPtr;
    using SkinItemPtr = std::shared_ptr<const UI::Dialogue::AddSkinActionNodeItemData>;

    // Seconds between the server's answer to a skin action and the next node.
    static constexpr double kCompleteStoryThrottleSeconds = 1.0;

    // Services come from the process-wide container.
    DialogueUIViewModel();
    // Services come from `container`, which must outlive this.
    explicit DialogueUIViewModel(DIContainer& container);

    // Plays `graph` from its start node. While a story plays, a warning and
    // nothing else.
    void StartStory(std::shared_ptr<StoryEditor::StoryGraph> graph, bool syncToServer);
    // Moves on after the bubble on show has closed (0 after a line, the
    // answer's index after a question); at the end of the walk the story ends.
    void NextNode(int selectIndex);
    // Records the node's id and publishes its record.
    void SetNode(StoryEditor::StoryNode* storyNode);
    // Queues a skin action for the server; the text is not read.
    void CompleteStory(const std::string& unused, SkinItemPtr item);
    // Builds the skin-action pipeline; later calls do nothing.
    void SubscribeCompleteStory();
    // The recorded ids followed by nextNodeChoice, as a new list.
    std::vector<int> GetNextNodeUserChoices(int nextNodeChoice) const;
    void ResetStoryView();
    void EndStartStoryEvent();
    // Forgets the story: the model is idle again.
    void CleanUpStoryGraph();
    void SetChoosedSkinIdInStory(int id) { _choosedSkinIdInStory = id; }
    void ReleaseAtlas();
    void AddSkin(std::shared_ptr<Data::BuildingData> building, int skinId);

    // The record on show (null at first); replays it to new subscribers.
    Rx::Observable<NodeItemPtr> NodeItem() const { return _nodeItem; }
    // The gid of each story that ended.
    Rx::Observable<int> endStoryEvent() const { return _endStoryEvent; }
    // A skin action failed: the story's trigger should show again.
    Rx::Observable<Rx::Unit> resetStoryViewEvent() const { return _resetStoryViewEvent; }

    const std::shared_ptr<StoryEditor::StoryGraph>& storyGraph() const { return _storyGraph; }
    bool isPlaying() const { return _storyGraph != nullptr; }
    const std::vector<int>& userChoices() const { return _userChoices; }
    int choosedSkinIdInStory() const { return _choosedSkinIdInStory; }
    const std::shared_ptr<ZtAtlas>& atlas() const { return _atlas; }

    void OnDestroy() override;

  private:
    struct SkinAnswer {
        SkinItemPtr item;
        bool advanced = false;
    };

    // The walk ended on the current node.
    void EndStory();
    Rx::Observable<SkinAnswer> SendSkinAction(const SkinItemPtr& item);
    void ShowNetworkDialog();

    Lazy<Utility::DialogManager> _lazyDialogManager;
    Lazy<IslandManager> _lazyIslandManager;
    Lazy<BuildingManager> _lazyBuildingManager;
    Lazy<StoryManager> _lazyStoryManager;
    Lazy<LocalizationManager> _lazyLocalizationManager;

    std::shared_ptr<StoryEditor::StoryGraph> _storyGraph;
    Rx::BehaviorSubject<NodeItemPtr> _nodeItem{nullptr};
    std::vector<int> _userChoices;
    bool _syncToServer = false;
    std::shared_ptr<ZtAtlas> _atlas;
    int _choosedSkinIdInStory = 0;
    Rx::Subject<std::pair<std::string, SkinItemPtr>> _completeStory;
    bool _completeStorySubscribed = false;
    Rx::Subject<Rx::Unit> _resetStoryViewEvent;
    Rx::Subject<int> _endStoryEvent;
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo::IslandScene
