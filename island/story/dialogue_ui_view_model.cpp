/*
 * Walks a story graph and publishes a record for each node the screen can show. StartStory takes
 * the graph, SetNode turns the current node into a record, NextNode moves on and EndStory
 * announces the end; a set _storyGraph means a story is running, and these steps do nothing
 * without one. Skin nodes take a longer way: CompleteStory feeds the pipeline of
 * SubscribeCompleteStory, which sends the choices to the server and shows the next node only once
 * it has answered. That pipeline has to be subscribed before the first skin node is reached.
 */
#include "island/story/dialogue_ui_view_model.h"

#include "core/container/di_container.h"
#include "core/island/island_manager.h"
#include "foundation/data/inhabitant_data.h"
#include "host_link/dialogs/dialog.h"
#include "host_link/dialogs/dialog_manager.h"
#include "island/services/building_manager.h"
#include "island/story/story_manager.h"
#include "island/story/story_nodes.h"
#include "platform/engine/log.h"
#include "platform/engine/ref.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene {

namespace {

constexpr const char* kPrefix = "[DialogueUIViewModel :] ";

using UI::Dialogue::AddSkinActionNodeItemData;
using UI::Dialogue::DialogueNodeItemData;
using UI::Dialogue::OptionNodeItemData;

std::string Describe(const StoryEditor::StoryGraph& graph, const StoryEditor::StoryNode& node) {
    return "story " + std::to_string(graph.storyGid) + " node " + std::to_string(node.id());
}

}  // namespace

DialogueUIViewModel::DialogueUIViewModel() : DialogueUIViewModel(DIContainer::instance()) {}

DialogueUIViewModel::DialogueUIViewModel(DIContainer& container)
    : UIViewModel(container),
      _lazyDialogManager(container),
      _lazyIslandManager(container),
      _lazyBuildingManager(container),
      _lazyStoryManager(container),
      _lazyLocalizationManager(container) {}

void DialogueUIViewModel::OnDestroy() {
    _disposables.Dispose();
}

void DialogueUIViewModel::StartStory(std::shared_ptr<StoryEditor::StoryGraph> graph,
                                     bool syncToServer) {
    // One story at a time: a second one is refused with no end event, and the running one goes on
    // untouched.
    if (_storyGraph) {
        Engine::Log::Warning("story not get null, please check story data");
        return;
    }
    if (!graph) {
        Engine::Log::Error(std::string(kPrefix) + "no story to start");
        return;
    }
    _syncToServer = syncToServer;
    _userChoices.clear();
    _storyGraph = graph;
    // Without the sheet the lines lose only their speakers' pictures, so the story is played all
    // the same.
    try {
        _atlas = _lazyIslandManager->currentIslandZtAtlas();
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "no island sprite sheet for the speakers");
        _atlas = nullptr;
    }
    graph->StartStory();
    if (!graph->currentNode()) {
        // Nothing can be shown; whoever waits for the story is released.
        Engine::Log::Error(std::string(kPrefix) + "story " + std::to_string(graph->storyGid) +
                           " has no start node " + std::to_string(graph->StartNodeId()) +
                           "; it is not played");
        _atlas = nullptr;
        // Cleared before the event, so that a listener may start another story at once. The
        // parameter still owns the graph, so its gid can be read below.
        _storyGraph = nullptr;
        _endStoryEvent.OnNext(graph->storyGid);
        return;
    }
    SetNode(graph->currentNode());
}

void DialogueUIViewModel::NextNode(int selectIndex) {
    // A pause timer may fire after the story has been dropped; such a late call does nothing.
    if (!_storyGraph) return;
    if (_storyGraph->NextNode(selectIndex))
        SetNode(_storyGraph->currentNode());
    else
        EndStory();
}

void DialogueUIViewModel::EndStory() {
    if (!_storyGraph) return;
    const int storyGid = _storyGraph->storyGid;
    _atlas = nullptr;
    // Sent while _storyGraph is still set, so a StartStory made inside a listener is refused; the
    // graph is let go at the end of this method.
    _endStoryEvent.OnNext(storyGid);
    if (_syncToServer) {
        _choosedSkinIdInStory = 0;
        // A throw is held back here, otherwise the graph would stay set and StartStory would
        // refuse every later story.
        try {
            _lazyStoryManager->FinishStory();
        } catch (...) {
            Engine::Log::Exception(std::current_exception(),
                                   std::string(kPrefix) + "the story's end is not announced");
        }
    }
    _storyGraph = nullptr;
}

void DialogueUIViewModel::SetNode(StoryEditor::StoryNode* storyNode) {
    if (!storyNode || !_storyGraph) return;
    const StoryEditor::StoryGraph& graph = *_storyGraph;
    _userChoices.push_back(storyNode->id());
    switch (storyNode->type()) {
        case StoryEditor::NodeType::AddBuildingSkinAction: {
            auto* node = dynamic_cast<StoryEditor::Nodes::AddBuildingSkinActionNode*>(storyNode);
            if (!node || !node->building || !node->buildingSkin) {
                Engine::Log::Error(std::string(kPrefix) + Describe(graph, *storyNode) +
                                   " grants no building skin; the story ends there");
                EndStory();
                return;
            }
            // Publishes without moving on. The graph advances in SendSkinAction, when the choices
            // are sent.
            _nodeItem.OnNext(
                std::make_shared<AddSkinActionNodeItemData>(node->building, node->buildingSkin));
            return;
        }
        case StoryEditor::NodeType::Option: {
            auto* node = dynamic_cast<StoryEditor::Nodes::OptionNode*>(storyNode);
            // The record carries two answers, so at least two are needed and further options are
            // not passed on.
            if (!node || node->options().size() < 2) {
                Engine::Log::Error(std::string(kPrefix) + Describe(graph, *storyNode) +
                                   " offers fewer than two answers; the story ends there");
                EndStory();
                return;
            }
            _nodeItem.OnNext(std::make_shared<OptionNodeItemData>(
                node->questionKey, node->options()[0], node->options()[1]));
            return;
        }
        case StoryEditor::NodeType::Dialogue: {
            auto* node = dynamic_cast<StoryEditor::Nodes::DialogueNode*>(storyNode);
            if (!node) break;
            std::shared_ptr<Gfx::Sprite> sprite;
            std::string nameKey;
            if (node->inhabitant) {
                nameKey = node->inhabitant->GetNameKey();
                const std::string avatar =
                    "characters_avatar_" + std::to_string(node->inhabitant->id);
                // Inhabitant 1 gives "characters_avatar_1". A missing sheet or sprite is only
                // logged, and the record then carries a null sprite.
                if (_atlas) sprite = _atlas->GetSprite(avatar);
                if (!sprite)
                    Engine::Log::Warning(std::string(kPrefix) + "no sprite " + avatar +
                                         " in the island's sheet");
            } else {
                Engine::Log::Error(std::string(kPrefix) + Describe(graph, *storyNode) +
                                   " has no speaker; the line shows without one");
            }
            _nodeItem.OnNext(
                std::make_shared<DialogueNodeItemData>(sprite, nameKey, node->dialogueKey));
            return;
        }
        default:
            break;
    }
    Engine::Log::Error(std::string(kPrefix) + Describe(graph, *storyNode) +
                       " is of no kind the screen shows; the story ends there");
    EndStory();
}

void DialogueUIViewModel::CompleteStory(const std::string&, SkinItemPtr item) {
    _completeStory.OnNext({std::string(), std::move(item)});
}

std::vector<int> DialogueUIViewModel::GetNextNodeUserChoices(int nextNodeChoice) const {
    // A copy, as SetNode records the next node itself when it is shown: with {0, 1, 3} and next
    // node 4 the server gets {0, 1, 3, 4} while _userChoices stays as it is. Adding 4 to the
    // member here would list it twice later.
    std::vector<int> choices = _userChoices;
    choices.push_back(nextNodeChoice);
    return choices;
}

Rx::Observable<DialogueUIViewModel::SkinAnswer> DialogueUIViewModel::SendSkinAction(
    const SkinItemPtr& item) {
    if (!_storyGraph || !item) return Rx::Empty<SkinAnswer>();
    // The graph moves on before the request, because the server is told the node that follows. The
    // result travels with the answer and later decides between showing that node and ending the
    // story.
    const bool advanced = _storyGraph->NextNode(0);
    // The choices run up to the node after the skin action; a skin action
    // that ends the story is the last one.
    std::vector<int> choices =
        advanced ? GetNextNodeUserChoices(_storyGraph->currentNode()->id()) : _userChoices;
    Engine::Ref<DialogueUIViewModel> self(this);
    // Both ways of failing, a throw here and an error in the stream, are turned into the dialog
    // and an empty stream. An error passed on would end the outer pipeline, and later skin nodes
    // would get no answer.
    try {
        return _lazyStoryManager
            ->CompleteStory(*_storyGraph, std::move(choices), _choosedSkinIdInStory)
            .Take(1)
            .Select([item, advanced](const std::string&) {
                return SkinAnswer{item, advanced};
            })
            .Catch(std::function<Rx::Observable<SkinAnswer>(const Rx::Error&)>(
                [self](const Rx::Error& error) {
                    Engine::Log::Exception(error,
                                           std::string(kPrefix) + "the story's choices not stored");
                    if (DialogueUIViewModel* model = self.Get()) model->ShowNetworkDialog();
                    return Rx::Empty<SkinAnswer>();
                }));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "the story's choices not sent");
        ShowNetworkDialog();
        return Rx::Empty<SkinAnswer>();
    }
}

void DialogueUIViewModel::SubscribeCompleteStory() {
    // A second subscription would send each skin action twice.
    if (_completeStorySubscribed) return;
    _completeStorySubscribed = true;
    Engine::Ref<DialogueUIViewModel> self(this);
    Rx::Observable<std::pair<std::string, SkinItemPtr>> items = _completeStory;
    _disposables.Add(items.ObserveOnMainThread()
                         .SelectMany([self](const std::pair<std::string, SkinItemPtr>& entry) {
                             DialogueUIViewModel* model = self.Get();
                             return model ? model->SendSkinAction(entry.second)
                                          : Rx::Empty<SkinAnswer>();
                         })
                         .ObserveOnMainThread()
                         .Do([self](const SkinAnswer& answer) {
                             // Stands before the throttle, so each answer adds its skin even if
                             // the throttle drops it from the steps after.
                             DialogueUIViewModel* model = self.Get();
                             if (!model) return;
                             // The server holds the skin now, also when the story ends here.
                             model->AddSkin(answer.item->building, answer.item->skin->id);
                             model->_choosedSkinIdInStory = answer.item->skin->id;
                         })
                         .Throttle(kCompleteStoryThrottleSeconds)
                         .Subscribe([self](const SkinAnswer& answer) {
                             DialogueUIViewModel* model = self.Get();
                             // The story may have been dropped while the throttle held the answer
                             // back.
                             if (!model || !model->_storyGraph) return;
                             // SendSkinAction has already moved the graph, so its current node is
                             // shown directly; NextNode would skip one.
                             if (answer.advanced)
                                 model->SetNode(model->_storyGraph->currentNode());
                             else
                                 model->EndStory();
                         }));
}

void DialogueUIViewModel::ShowNetworkDialog() {
    Engine::Ref<DialogueUIViewModel> self(this);
    // Shared by the ways out of the dialog: either answer, an error from it, or a dialog that
    // cannot be shown. The story graph is not touched here.
    auto reset = [self] {
        if (DialogueUIViewModel* model = self.Get()) model->ResetStoryView();
    };
    try {
        LocalizationManager& texts = *_lazyLocalizationManager;
        Utility::InfoDialog dialog(texts.GetLocalizedString("dialog_network_inavailable_content"),
                                   texts.GetLocalizedString("common_btn_ok"),
                                   texts.GetLocalizedString("dialog_network_inavailable"),
                                   std::string("dialog_no_internet"));
        _disposables.Add(_lazyDialogManager->Show(dialog).ObserveOnMainThread().Subscribe(
            [reset](bool) { reset(); }, [reset](const Rx::Error&) { reset(); }));
    } catch (...) {
        Engine::Log::Exception(std::current_exception(),
                               std::string(kPrefix) + "no dialog for the failed story");
        reset();
    }
}

void DialogueUIViewModel::ResetStoryView() {
    _resetStoryViewEvent.OnNext(Rx::unit);
}

void DialogueUIViewModel::EndStartStoryEvent() {
    // Announces the end but keeps the story. It reads the gid from the graph, so it has to be
    // called before CleanUpStoryGraph.
    if (_storyGraph) _endStoryEvent.OnNext(_storyGraph->storyGid);
}

void DialogueUIViewModel::CleanUpStoryGraph() {
    // Drops the story with no end event; after it NextNode and answers still on their way find no
    // graph and show nothing.
    _storyGraph = nullptr;
}

void DialogueUIViewModel::ReleaseAtlas() {
    _atlas = nullptr;
}

void DialogueUIViewModel::AddSkin(std::shared_ptr<Data::BuildingData> building, int skinId) {
    // A failure is only logged: an exception leaving this step would break the pipeline it is
    // called from, and the story would not go on.
    try {
        _lazyBuildingManager->AddSkin(std::move(building), skinId);
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), std::string(kPrefix) + "skin not added");
    }
}

}  // namespace Mirelo::IslandScene
