// Routed views: Open and Close with and without an animator, TavrinUIView's
// animator lookup and language updates, the prefab loader, and the routed
// canvases' camera.
#include "ui/views/navigation_ui_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/container/di_container.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/gfx/scene/camera.h"
#include "platform/rx/test_recorder.h"
#include "platform/uikit/canvas.h"
#include "ui/routing/routing_test_support.h"
#include "ui/views/prefab_loader.h"
#include "ui/views/tavrin_ui_view.h"
#include "ui/views/ui_camera.h"
#include "ui/views/ui_canvas.h"
#include "ui/views/velo_animator.h"

namespace Tavrinex::Navigation {
namespace {

using Rx::Testing::Events;
using Rx::Testing::Recorder;

// Counts UpdateUI calls in place of writing texts, so a test can see how often the view was asked
// to refresh.
class LocalizedView : public TavrinUIView<UIViewModel> {
  public:
    // Outlives the view.
    std::shared_ptr<int> updates = std::make_shared<int>(0);
    void UpdateUI() override { ++*updates; }
};

using ViewTest = Testing::RoutingFixture;

TEST_F(ViewTest, WithoutAnimationOpenAndCloseSwitchTheObjectAtOnce) {
    for (bool needAnimation : {false, true}) {  // no animator: the same
        SCOPED_TRACE(needAnimation);
        auto& go = world.CreateGameObject("Screen");
        // Starts inactive, so a true activeSelf after Open can only come from Open itself.
        go.SetActive(false);
        auto& view = go.AddComponent<Testing::ScreenView>();
        view.Init();
        // The result is a stream of one state and then completion: "1" is Open, "2" further down
        // is Close, and "C" marks the end.
        EXPECT_EQ(Rx::Testing::Collect(view.Open(needAnimation)), (Events{"1", "C"}));
        EXPECT_TRUE(go.activeSelf());
        EXPECT_EQ(view.updates, 1);
        EXPECT_EQ(Rx::Testing::Collect(view.Close(needAnimation)), (Events{"2", "C"}));
        EXPECT_FALSE(go.activeSelf());
    }
}

// With an animator, Close returns the Play stream before it reaches SetActive(false), so the
// object stays active until the animator reports that it is done.
TEST_F(ViewTest, AnAnimatedCloseLeavesTheObjectToTheAnimator) {
    auto& go = world.CreateGameObject("Chest");
    auto& velo = go.AddComponent<VeloAnimator>();
    auto& view = go.AddComponent<LocalizedView>();
    EXPECT_EQ(view.GetAnimator().Get(), &velo);

    Mirelo::DIContainer empty;  // no bridge: logged, no updates
    view.SetContainer(&empty);
    view.Init();
    Recorder<int> close;
    // Subscribed before the animation ends, so the empty event list shows that Close has not
    // finished early.
    close.SubscribeTo(view.Close(true));
    EXPECT_TRUE(go.activeSelf());
    EXPECT_TRUE(close.events().empty());
    // Plays the part of the animation's end: the stream gives state 2 and completes, and the
    // object goes inactive.
    velo.OnAnimatorComplete(IAnimator::Close);
    EXPECT_EQ(close.events(), (Events{"2", "C"}));
    EXPECT_FALSE(go.activeSelf());
}

// A missing animator is no failure: the returned ref is empty, and UIView's Open and Close then
// act at once even when animation is asked for.
TEST_F(ViewTest, ATavrinViewWithoutAnAnimatorWarns) {
    auto& view = world.CreateGameObject("Gem").AddComponent<LocalizedView>();
    EXPECT_FALSE(view.GetAnimator());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning, "Can not get IAnimator"));
}

// Gives the container the fixture's bridge holder through a shared_ptr that owns nothing, so the
// view's lookup reaches this bridge and the holder's lifetime stays with the fixture.
struct LanguageTest : Mirelo::Testing::BridgeFixture {
    Mirelo::DIContainer container;
    LanguageTest() {
        container.Register<Mirelo::Bridge::BridgeHolder>([this] {
            return std::shared_ptr<Mirelo::Bridge::BridgeHolder>(std::shared_ptr<void>(),
                                                                 holder.get());
        });
    }
};

TEST_F(LanguageTest, ATavrinViewRewritesItsTextsOnTheMainThreadForEachLanguageCode) {
    auto& go = Engine::World::Current().CreateGameObject("Reward");
    auto& view = go.AddComponent<LocalizedView>();
    // Shares the counter before the view is destroyed, so it can still be read at the end.
    std::shared_ptr<int> updates = view.updates;
    view.SetContainer(&container);
    view.Init();
    EXPECT_EQ(*updates, 0);  // the replayed code waits for the main-thread pass
    Frame();
    EXPECT_EQ(*updates, 1);
    // The code is sent from the host thread, and the count must stay at 1 until the next frame
    // delivers it on the main thread.
    OnHostThread([this] { client().SetLanguageCode("th"); });
    EXPECT_EQ(*updates, 1);
    Frame();
    EXPECT_EQ(*updates, 2);

    // Leaves an update pending when the view is destroyed. The following frame must not reach the
    // dead view, so the count stays at 2.
    client().SetLanguageCode("ar");
    Engine::Object::DestroyImmediate(&go);
    Frame();
    EXPECT_EQ(*updates, 2);
}

TEST_F(ViewTest, ThePrefabLoaderLogsWhatItCannotMake) {
    EXPECT_NE(PrefabLoader::LoadPrefab<Testing::ScreenView>(Testing::kScreenTemplate), nullptr);

    EXPECT_EQ(PrefabLoader::LoadPrefab("Nowhere"), nullptr);
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Error, "Prefab at Nowhere not exist, please check!!"));

    // The template exists but has no BackdropView, so the typed load gives null and the error
    // names the wanted type.
    EXPECT_EQ(PrefabLoader::LoadPrefab<Testing::BackdropView>(Testing::kScreenTemplate), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "BackdropView"));
    Frame();
    // The single ScreenView left is from the first load, so the failed typed load leaves no stray
    // instance behind.
    EXPECT_EQ(world.FindObjectsOfType<Testing::ScreenView>(true).size(), 1u);
}

TEST_F(ViewTest, TheAsyncPrefabLoaderGivesTheInstanceOnTheMainThreadPass) {
    Engine::Ref<Testing::ScreenView> view;
    PrefabLoader::LoadPrefabAsync<Testing::ScreenView>(Testing::kScreenTemplate)
        .Subscribe([&](const Engine::Ref<Testing::ScreenView>& v) { view = v; });
    // Nothing may arrive during Subscribe itself; the instance comes with a later frame.
    EXPECT_FALSE(view.IsAlive());
    Frame();
    Frame();
    EXPECT_TRUE(view.IsAlive());

    // A missing template completes the stream without a value, so a caller that listens for values
    // alone would never learn that the load had ended.
    Events missing;
    PrefabLoader::LoadPrefabAsync("Nowhere").Subscribe(
        [&](const Engine::Ref<Engine::GameObject>&) { missing.push_back("value"); },
        [&] { missing.push_back("C"); });
    Frame();
    EXPECT_EQ(missing, (Events{"C"}));
}

TEST_F(ViewTest, RoutedCanvasesTakeTheFirstUICamerasCameraOnceThereIsOne) {
    auto& canvas = world.CreateGameObject("Canvas");
    auto& uiCanvas = canvas.AddComponent<UiKit::Canvas>();
    canvas.AddComponent<UICanvas>();
    // Frames without a UICamera must leave the canvas's camera null and do no harm, as the canvas
    // may exist before the camera does.
    Frame();
    Frame();
    EXPECT_EQ(uiCanvas.worldCamera(), nullptr);

    auto& first = world.CreateGameObject("UICamera");
    auto& camera = first.AddComponent<Gfx::Camera>();
    first.AddComponent<UICamera>().currentCamera = &camera;
    auto& second = world.CreateGameObject("UICamera2");
    // This one is given no camera, so the check on worldCamera would fail if the canvas took the
    // second UICamera instead of the first.
    second.AddComponent<UICamera>();
    // The plain reference dangles once the duplicate's object is destroyed, so its fate is read
    // through a ref.
    Engine::Ref<Engine::GameObject> secondRef(second);
    Frame();
    EXPECT_EQ(uiCanvas.worldCamera(), &camera);
    EXPECT_FALSE(secondRef.IsAlive());
    EXPECT_TRUE(logs.Contains(Engine::LogType::Warning,
                              "There is another UICamera in all scenes, please check!!"));
}

}  // namespace
}  // namespace Tavrinex::Navigation
