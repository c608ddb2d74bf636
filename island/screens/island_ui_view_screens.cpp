// The island screen's side of the screens that join it in the scene: the
// stories controller behind the story steps, the diary button and the share
// viewfinder's capture mode, which keeps the story triggers off.
#include "island/screens/diary_ui_view.h"
#include "island/screens/island_ui_view.h"
#include "island/story/stories_controller.h"
#include "island/story/story_nodes.h"
#include "island/world/island_camera_controller.h"
#include "ui/navigation/stack_root_element_extensions.h"

namespace Mirelo::IslandScene {

// Connects the stories controller, the diary button and the camera's capture mode, each on its own
// and only if present. Story hooks that are already set are kept. The callbacks hold a checked
// reference to the screen, since a click or mode change may arrive after it is destroyed.
void IslandUIView::AttachScreens() {
    auto self = Engine::Ref<IslandUIView>(this);
    if (storiesController.IsAlive()) {
        if (!steps.updateStoryViews)
            steps.updateStoryViews = [self](const SaveSystem::IslandSaveData* record) {
                IslandUIView* view = self.Get();
                if (StoriesController* stories = view ? view->storiesController.Get() : nullptr)
                    stories->UpdateStoryViews(record);
            };
        if (!steps.setStoryCanBeTriggered)
            steps.setStoryCanBeTriggered = [self](bool flag) {
                IslandUIView* view = self.Get();
                if (StoriesController* stories = view ? view->storiesController.Get() : nullptr)
                    stories->SetIsStoryCanBeTriggered(flag);
            };
    }
    if (IconButton* diary = btnDiary.Get())
        _disposables.Add(
            diary->ThrottledClick().ObserveOnMainThread().Subscribe([self](const Rx::Unit&) {
                if (IslandUIView* view = self.Get()) view->OpenDiary();
            }));
    if (IslandCameraController* camera = islandCameraController.Get())
        _disposables.Add(camera->CaptureMode().ObserveOnMainThread().Subscribe([self](bool on) {
            IslandUIView* view = self.Get();
            IslandUIViewModel* model = view ? view->viewModel() : nullptr;
            if (!model) return;
            // Capture mode on means triggers off, and the reverse. The flag is set first, so the
            // update that follows already runs under it. Both hooks are tested because they stay
            // empty when no stories controller was alive at attach time and nobody else supplied
            // them.
            if (view->steps.setStoryCanBeTriggered) view->steps.setStoryCanBeTriggered(!on);
            if (view->steps.updateStoryViews)
                view->steps.updateStoryViews(model->IslandStatus().Value().get());
        }));
}

// Needs the tutorial story to be set on the model beforehand; without a model, story or resident
// it changes nothing. The check for residents also guards front(), which is undefined on an empty
// list.
void IslandUIView::BindTutorialStory(const Data::IslandData& island) {
    IslandUIViewModel* model = viewModel();
    if (!model || !model->storyTutorial || island.inhabitants.empty()) return;
    // The tutorial story has no speaker of its own: the island's first
    // resident tells it.
    for (NodeGraph::Node* node : model->storyTutorial->nodes())
        if (auto* line = dynamic_cast<StoryEditor::Nodes::DialogueNode*>(node))
            if (!line->inhabitant) line->inhabitant = island.inhabitants.front();
}

void IslandUIView::OpenDiary() {
    IslandUIViewModel* model = viewModel();
    DiaryUIView* diary = diaryUIView.Get();
    if (!model || !diary) return;
    // The diaries are read anew at each opening and handed over before the push, so the screen has
    // its content by the time it joins the stack.
    diary->Init(model->GetDiaries());
    Navigation::StackRootElementExtensions::Push(
        Navigation::StackElementRef<Navigation::IStackRootElement>(this),
        Navigation::StackElementRef<Navigation::IStackElement>(diary));
    // Reached only when the diary was really pushed; the early return above leaves the sync
    // indicator as it is.
    CloseSyncIndicator();
}

}  // namespace Mirelo::IslandScene
