/*
 * Plays stories on the dialogue screen and builds that screen in code. A graph given to StartStory
 * goes to the model, which publishes node records; the subscription made in Start passes each
 * non-null one to Show, which opens the matching bubble or sends a skin back into the model.
 * NextNode closes the circle: after a pause it asks the model to move on, which brings the next
 * record or the end event that StartStory's stream waits for. Start has to run before records can
 * be shown.
 */
#include "island/story/dialogue_ui_view.h"

#include "island/story/dialogue_node_item_view.h"
#include "island/story/dialogue_node_item_view_animator_delegate.h"
#include "island/story/option_node_item_view.h"
#include "island/story/option_node_item_view_animator_delegate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/transform.h"
#include "platform/engine/world.h"
#include "platform/rx/replay_subject.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/text_component.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"
#include "ui/views/screen_fade_animator.h"

namespace Mirelo::IslandScene {

using UI::Dialogue::StoryNodeType;

Rx::Observable<Rx::Unit> DialogueUIView::StartStory(std::shared_ptr<StoryEditor::StoryGraph> graph,
                                                    bool syncToServer) {
    DialogueUIViewModel* model = viewModel();
    if (!graph || !model) {
        Engine::Log::Error("[DialogueUIView :] no story or no model to play it");
        return Rx::Return(Rx::unit);
    }
    // Listening starts before the story does: a story refused at once ends
    // inside StartStory.
    auto ended = std::make_shared<Rx::ReplaySubject<Rx::Unit>>(1);
    // Read here because the graph is moved into the model below, and the filter still needs the
    // gid when the story ends.
    const int storyGid = graph->storyGid;
    // Take(1) ties the stream to one ending: with gid 5 an end event for 7 is passed over, the
    // first 5 emits and completes. The replay buffer of one keeps that ending for a caller who
    // subscribes after it.
    _disposables.Add(model->endStoryEvent()
                         .Where([storyGid](int gid) { return gid == storyGid; })
                         .Take(1)
                         .Subscribe([ended](int) {
                             ended->OnNext(Rx::unit);
                             ended->OnCompleted();
                         }));
    model->StartStory(std::move(graph), syncToServer);
    Rx::Observable<Rx::Unit> done = *ended;
    return done.ObserveOnMainThread();
}

void DialogueUIView::NextNode(int selectedIndex, int delay) {
    Engine::Ref<DialogueUIView> self(this);
    // Dividing by 1000.0 keeps fractions: 250 ms becomes 0.25 s, where integer division would give
    // 0. The view is looked up again when the timer fires, as it may be gone by then.
    _disposables.Add(Rx::Timer(delay / 1000.0, Rx::Scheduler::RealTime())
                         .Subscribe([self, selectedIndex](int64_t) {
                             DialogueUIView* view = self.Get();
                             if (DialogueUIViewModel* model = view ? view->viewModel() : nullptr)
                                 model->NextNode(selectedIndex);
                         }));
}

void DialogueUIView::Start() {
    DialogueUIViewModel* model = viewModel();
    if (!model) return;
    // Comes before the node subscription, so that a skin record handed on by Show finds the
    // model's server pipeline already listening.
    model->SubscribeCompleteStory();
    Engine::Ref<DialogueUIView> self(this);
    _disposables.Add(model->NodeItem().ObserveOnMainThread().Subscribe(
        [self](const DialogueUIViewModel::NodeItemPtr& item) {
            if (DialogueUIView* view = self.Get(); view && item) view->Show(item);
        }));
}

void DialogueUIView::Show(const DialogueUIViewModel::NodeItemPtr& item) {
    switch (item->NodeType()) {
        case StoryNodeType::Dialogue:
            if (DialogueNodeItemView* bubble = dialogueNodeItemView.Get()) {
                bubble->gameObject().SetActive(true);
                bubble->SetState(DefaultUIComponentState::Open, true);
                bubble->SetDialogue(static_cast<const UI::Dialogue::DialogueNodeItemData&>(*item));
            }
            break;
        case StoryNodeType::Option:
            if (OptionNodeItemView* bubble = optionNodeItemView.Get()) {
                bubble->gameObject().SetActive(true);
                bubble->SetState(DefaultUIComponentState::Open, true);
                bubble->SetOption(static_cast<const UI::Dialogue::OptionNodeItemData&>(*item));
            }
            break;
        case StoryNodeType::ChangeSkinAction: {
            // Shares ownership, since the record travels on through the server request and is read
            // again when the answer arrives.
            auto skin =
                std::static_pointer_cast<const UI::Dialogue::AddSkinActionNodeItemData>(item);
            DialogueUIViewModel* model = viewModel();
            if (!model) break;
            // Set before CompleteStory, because the request built from this item reads the chosen
            // id from the model. There is no NextNode here: the model moves the graph itself while
            // sending.
            model->SetChoosedSkinIdInStory(skin->skin->id);
            model->CompleteStory("", skin);
            break;
        }
    }
}

// ---- the screen built in code

namespace {

// Reuses the object's RectTransform when there is one, as there is for objects made by Child, and
// adds one otherwise. Where the two anchors differ on an axis, the size is added to the stretch
// between them, so it can be negative.
UiKit::RectTransform& Rect(Engine::GameObject& object, Engine::Vector2 anchorMin,
                           Engine::Vector2 anchorMax, Engine::Vector2 position,
                           Engine::Vector2 size) {
    auto* rect = UiKit::RectTransform::Of(object);
    if (!rect) rect = &object.AddComponent<UiKit::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return *rect;
}

Engine::GameObject& Child(Engine::GameObject& parent, const char* name) {
    Engine::GameObject& child = parent.world().CreateGameObject(name, &parent.transform());
    child.AddComponent<UiKit::RectTransform>();
    return child;
}

UiKit::Image& Picture(Engine::GameObject& parent, const char* name, Engine::Vector2 anchorMin,
                      Engine::Vector2 anchorMax, Engine::Vector2 position, Engine::Vector2 size) {
    Engine::GameObject& object = Child(parent, name);
    Rect(object, anchorMin, anchorMax, position, size);
    return object.AddComponent<UiKit::Image>();
}

ZtText& Label(Engine::GameObject& parent, const char* name, Engine::Vector2 position,
              Engine::Vector2 size, float fontSize, DIContainer& container) {
    Engine::GameObject& object = Child(parent, name);
    Rect(object, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    auto& renderer = object.AddComponent<UiKit::TextComponent>();
    renderer.SetFontSize(fontSize);
    renderer.SetAlignment(UiKit::TextAlignment::TopLeft);
    ZtText& text = object.AddComponent<ZtText>(container);
    // The bubbles write their texts.
    text.autoSetTextByKey = false;
    return text;
}

// A bubble's own object: at the bottom of the screen, faded in and out.
Engine::GameObject& Bubble(Engine::GameObject& canvas, const char* name, float height) {
    Engine::GameObject& object = Child(canvas, name);
    // Anchored along the bottom edge: -32 makes the bubble 32 narrower than the canvas, so 368 of
    // 400. For height 160 the position is 160 / 2 + 24 = 104, which leaves 24 units free under a
    // bubble placed by its middle.
    Rect(object, {0, 0}, {1, 0}, {0, height / 2 + 24}, {-32, height});
    object.AddComponent<UiKit::CanvasGroup>();
    object.AddComponent<Utility::ScreenFadeAnimator>();
    return object;
}

}  // namespace

DialogueUIView& DialogueUIView::Create(Engine::Transform& parent, DIContainer& container) {
    Engine::World& world = parent.gameObject().world();
    Engine::GameObject& root = world.CreateGameObject("DialogueUIView", &parent);
    root.AddComponent<DialogueUIViewModel>(container);
    DialogueUIView& view = root.AddComponent<DialogueUIView>();

    Engine::GameObject& canvasObject = Child(root, "Canvas");
    Rect(canvasObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& canvas = canvasObject.AddComponent<UiKit::Canvas>();
    canvas.SetRenderMode(UiKit::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(kCanvasSortingOrder);

    // The speech bubble: avatar on the left, name above the text.
    Engine::GameObject& speech = Bubble(canvasObject, "DialogueNodeItemView", 160);
    auto& speechDelegate = speech.AddComponent<DialogueNodeItemViewAnimatorDelegate>();
    speechDelegate.dialogueUIView = view;
    auto& dialogue = speech.AddComponent<DialogueNodeItemView>(container);
    dialogue.imageBg = Picture(speech, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Takes 8 off each dimension of the bubble, which leaves a rim of 4 on every side.
    dialogue.imageDialogueBackground =
        Picture(speech, "Background", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    dialogue.imageArrow = Picture(speech, "Arrow", {1, 0}, {1, 0}, {-24, 16}, {16, 12});
    UiKit::Image& avatar = Picture(speech, "Speaker", {0, 0.5f}, {0, 0.5f}, {48, 0}, {72, 72});
    avatar.SetPreserveAspect(true);
    dialogue.imageSpeaker = avatar;
    // Name and content share x 40 and do not overlap: the name is 28 high around 52, so 38 to 66,
    // and the content 96 high around -12, so -60 to 36.
    dialogue.textSpeaker = Label(speech, "SpeakerName", {40, 52}, {220, 28}, 18, container);
    dialogue.textContent = Label(speech, "Content", {40, -12}, {220, 96}, 16, container);
    // Switched off once it is wired, as an enabled speech bubble takes every tap on the screen;
    // Show switches it on.
    speech.SetActive(false);

    // The question bubble: the question over two answers side by side.
    Engine::GameObject& question = Bubble(canvasObject, "OptionNodeItemView", 200);
    auto& questionDelegate = question.AddComponent<OptionNodeItemViewAnimatorDelegate>();
    questionDelegate.dialogueUIView = view;
    auto& option = question.AddComponent<OptionNodeItemView>(container);
    option.animatorDelegate = questionDelegate;
    option.imageBg = Picture(question, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    option.imageDialougeBackground =
        Picture(question, "Background", {0, 0}, {1, 1}, {0, 0}, {-8, -8});
    option.textQuestion = Label(question, "Question", {0, 50}, {300, 80}, 16, container);
    // Each answer is 140 wide, so centres at -80 and 80 give -150 to -10 and 10 to 150: a gap of
    // 20, and together the width of the 300 wide question above them.
    const float xs[] = {-80, 80};
    for (int i = 0; i < 2; ++i) {
        Engine::GameObject& object = Child(question, i == 0 ? "Option1" : "Option2");
        Rect(object, {0.5f, 0}, {0.5f, 0}, {xs[i], 40}, {140, 48});
        auto& background = object.AddComponent<UiKit::Image>();
        auto& button = object.AddComponent<ZtTextButton>(container);
        button._backgroundImage = background;
        ZtText& label = Label(object, "Label", {0, 0}, {130, 40}, 16, container);
        button._textComponent = label;
        (i == 0 ? option.btnOption1 : option.btnOption2) = button;
    }
    question.SetActive(false);

    // Show finds the bubbles through these two references only, and opens nothing for a kind whose
    // reference is unset.
    view.dialogueNodeItemView = dialogue;
    view.optionNodeItemView = option;
    return view;
}

}  // namespace Mirelo::IslandScene
