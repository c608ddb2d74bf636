// Test support of the water-ball board: a ball that records what it is asked
// and answers every animation at once, the pool it comes from, a start-up
// stand-in for the tutorial flag, and a fixture with the board built in a
// scene over a 5 x 10 world-unit camera (6 balls a page).
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/constants/i_game_manager.h"
#include "foundation/events/event_store.h"
#include "home/board/i_water_ball_view.h"
#include "home/board/water_ball_board_template.h"
#include "home/board/water_ball_container_view.h"
#include "home/board/water_ball_page.h"
#include "home/board/water_ball_view_link.h"
#include "home/home_services.h"
#include "host_link/tasks/task_store.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/rx/subject.h"
#include "platform/uikit/image.h"
#include "ui/screen/screen_test_fixture.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::HomeScene::Testing {

// Scene component and ball in one, so the board can find it with GetComponent under a tapped
// collider. Calls are logged in public counters and lists that nothing here clears, not even
// reuse, so they cover the view's whole life and not just its latest turn on a page.
class FakeWaterBallView : public Engine::Component, public IWaterBallView {
  public:
    // The layer the board's tap ray tests.
    static constexpr int kBallLayer = 9;

    Engine::Transform& ballTransform() override { return transform(); }
    const std::optional<Task>& task() const override { return _task; }
    float Radius() const override { return radius; }

    Rx::Observable<Rx::Unit> BallWillExplode() override { return *_willExplode; }
    Rx::Observable<Rx::Unit> BallWillDestroy() override { return *_willDestroy; }
    Rx::Observable<Rx::Unit> BallOnDisable() override { return _onDisable; }

    // Keeps the latest task in _task and the history in taskIds, so a reused view shows which
    // tasks it carried and in what order.
    void SetTask(const Task& task) override {
        _task = task;
        taskIds.push_back(task.id);
    }
    void SetBasePosition(Engine::Vector3 p) override {
        basePosition = p;
        transform().SetPosition(p);
        placements.push_back(p);
    }
    // Activation and logging happen at the call itself, even if nobody subscribes. Without a gate,
    // the position and shown change on subscription. With a gate, both stay as they were and the
    // stream ends with the gate's next unit.
    Rx::Observable<Rx::Unit> Layout(Engine::Vector3 position, bool animated) override {
        gameObject().SetActive(true);
        lastLayoutAnimated = animated;
        ++layouts;
        // A held layout (swipe-in, hide) ends only when the gate opens.
        if (gate) return gate->AsObservable().Take(1);
        // The stream may be subscribed after the ball is destroyed. The Ref then gives null, so
        // the move is skipped and the unit is still delivered, where a captured this would dangle.
        Engine::Ref<FakeWaterBallView> self(this);
        return Rx::Defer([self, position] {
            if (FakeWaterBallView* v = self.Get()) {
                v->SetBasePosition(position);
                v->shown = true;
            }
            return Rx::Return(Rx::unit);
        });
    }
    // Without a gate the ball counts as hidden at the call, before any subscription. With a gate,
    // shown stays true even after the gate opens, until something else clears it, such as
    // deactivating the object.
    Rx::Observable<Rx::Unit> Hide(bool) override {
        ++hides;
        if (gate) return gate->AsObservable().Take(1);  // still shrinking
        shown = false;
        return Rx::Return(Rx::unit);
    }
    // Unlike a held Layout, a held swipe still moves and shows the ball on subscription; the gate
    // delays only the end of the stream.
    Rx::Observable<Rx::Unit> SwipeIn(float startX, Engine::Vector3 destination) override {
        swipeIns.push_back(startX);
        Engine::Ref<FakeWaterBallView> self(this);
        // Copied at the call, so replacing or clearing gate afterwards does not change what this
        // swipe waits for.
        std::shared_ptr<Rx::Subject<Rx::Unit>> held = gate;
        return Rx::Defer([self, destination, held] {
            if (FakeWaterBallView* v = self.Get()) {
                v->SetBasePosition(destination);
                v->shown = true;
            }
            return held ? held->AsObservable().Take(1) : Rx::Return(Rx::unit);
        });
    }
    // Ignores the gate and takes effect at the call. The object stays active, so only shown tells
    // that the ball has left.
    Rx::Observable<Rx::Unit> SwipeOut(float endX) override {
        swipeOuts.push_back(endX);
        shown = false;
        return Rx::Return(Rx::unit);
    }
    // Runs the whole explosion inside the call. The order matters to listeners: the collider is
    // already off and shown still true when BallWillExplode fires, while onCompleted runs after
    // the ball is hidden and before BallWillDestroy fires.
    void Explode(std::function<void()> onCompleted) override {
        ++explosions;
        if (auto* collider = GetComponent<Physics2D::BoxCollider2D>()) collider->SetEnabled(false);
        _willExplode->OnNext(Rx::unit);
        shown = false;
        if (onCompleted) onCompleted();
        _willDestroy->OnNext(Rx::unit);
    }

    // What the pool does before queueing the view again.
    void PrepareForReuse() {
        // Deactivating comes first, so BallOnDisable listeners hear of the return while the old
        // explosion streams are still in place.
        gameObject().SetActive(false);
        // New subjects cut off the subscribers of the previous use; otherwise a slot that once
        // held this ball would react to its next explosion. _onDisable is not replaced, so its
        // subscribers stay attached across reuse.
        _willExplode = std::make_shared<Rx::Subject<Rx::Unit>>();
        _willDestroy = std::make_shared<Rx::Subject<Rx::Unit>>();
        // Undoes what Explode did to the collider; without this a reused ball could not be tapped.
        if (auto* collider = GetComponent<Physics2D::BoxCollider2D>()) collider->SetEnabled(true);
    }
    // Clears shown before telling the listeners, so they already see a hidden ball.
    void OnDisable() override {
        shown = false;
        _onDisable.OnNext(Rx::unit);
    }

    float radius = 0.5f;
    // Set by the placing steps and cleared by the hiding ones. It says nothing about the parent
    // page, which is why ShownBalls also asks whether the object is active in the hierarchy.
    bool shown = false;
    bool lastLayoutAnimated = false;
    int layouts = 0, hides = 0, explosions = 0;
    Engine::Vector3 basePosition;
    std::vector<Engine::Vector3> placements;
    std::vector<float> swipeIns, swipeOuts;
    std::vector<int32_t> taskIds;
    // Null lets Layout, Hide and SwipeIn finish without waiting. The pool overwrites it at each
    // acquire, so a test that wants held balls from the start sets the pool's gate.
    std::shared_ptr<Rx::Subject<Rx::Unit>> gate;

  private:
    // Empty until the first SetTask, and kept when the view goes back to the pool.
    std::optional<Task> _task;
    std::shared_ptr<Rx::Subject<Rx::Unit>> _willExplode = std::make_shared<Rx::Subject<Rx::Unit>>();
    std::shared_ptr<Rx::Subject<Rx::Unit>> _willDestroy = std::make_shared<Rx::Subject<Rx::Unit>>();
    Rx::Subject<Rx::Unit> _onDisable;
};

// Grows on demand and hands idle balls out again oldest first. Initialize only records its
// arguments for tests to read; balls are built in AcquireWaterBallView and not from the named
// template.
class FakeWaterBallViewPool : public Engine::Component, public IWaterBallViewPool {
  public:
    void Initialize(int cap, const std::string& ballTemplate,
                    std::shared_ptr<Gfx::CommandBuffer> buffer) override {
        capacity = cap;
        templateName = ballTemplate;
        commandBuffer = std::move(buffer);
    }
    // Counts every request, reused or new, while made grows only for new balls: acquired at 3 with
    // two entries in made means one ball was reused. A reused ball comes back inactive, still
    // carrying its old task and records.
    IWaterBallView* AcquireWaterBallView() override {
        ++acquired;
        if (!idle.empty()) {
            FakeWaterBallView* view = idle.front().Get();
            idle.pop_front();
            // An idle ball may have been destroyed with its scene object. Its entry is dropped and
            // a new ball made, without trying the rest of the queue.
            if (view) {
                // Assigned even when null, so a reused ball does not keep waiting on a gate from
                // its earlier use.
                view->gate = gate;
                return view;
            }
        }
        Engine::GameObject& go = Engine::GameObject::Create("Ball");
        go.SetLayer(FakeWaterBallView::kBallLayer);
        go.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
        auto& view = go.AddComponent<FakeWaterBallView>();
        view.gate = gate;
        // Balls stay listed here while idle or destroyed; readers must check the Ref and the
        // ball's state.
        made.push_back(&view);
        return &view;
    }
    // The counter rises before the duplicate check, so returning one ball twice counts as 2 but
    // queues it once.
    void RecycleBallView(IWaterBallView* view) override {
        ++recycled;
        auto* fake = dynamic_cast<FakeWaterBallView*>(view);
        // A ball queued twice would be handed to two slots at the same time.
        for (auto& queued : idle)
            if (queued.Get() == fake) return;
        fake->PrepareForReuse();
        // Takes the ball off the page it was parented to, so it no longer depends on that page.
        fake->transform().SetParent(&transform());
        idle.push_back(fake);
    }

    int capacity = 0;
    std::string templateName;
    std::shared_ptr<Gfx::CommandBuffer> commandBuffer;
    // Set: the layouts of balls handed out from now on wait for it.
    std::shared_ptr<Rx::Subject<Rx::Unit>> gate;
    int acquired = 0, recycled = 0;
    std::deque<Engine::Ref<FakeWaterBallView>> idle;
    std::vector<Engine::Ref<FakeWaterBallView>> made;
};

class FakeGameManager : public IGameManager {
  public:
    bool tutorial = false;
    Rx::Subject<bool> changes;
    bool IsTutorialMode() override { return tutorial; }
    Rx::Observable<bool> IsTutorialModeDidChange() override { return changes; }
};

// An empty title becomes one made from the id, so MakeTask(7) is titled "task 7".
inline Task MakeTask(int32_t id, bool great = false, std::string title = {}) {
    Task t;
    t.id = id;
    t.title = title.empty() ? "task " + std::to_string(id) : std::move(title);
    t.isGreatBall = great;
    return t;
}

// Ids run upwards from first: MakeTasks(3, 2) gives 3 and 4. A count of zero or less gives an
// empty list.
inline std::vector<Task> MakeTasks(int first, int count) {
    std::vector<Task> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(MakeTask(first + i));
    return tasks;
}

// The container of the screen fixture with the task store, the event bus
// and the tutorial flag; the camera is 5 x 10 world units (aspect 0.5).
struct BoardServicesFixture : Mirelo::Testing::ScreenFixture {
    std::shared_ptr<FakeGameManager> gameManager = std::make_shared<FakeGameManager>();
    Gfx::Camera* camera = nullptr;

    explicit BoardServicesFixture(float aspect = 0.5f) {
        // The factory captures this, so it may run only while the fixture is alive.
        container.Register<TaskStore>([this] { return std::make_shared<TaskStore>(client()); });
        container.Register<Events::EventStore>(
            [] { return std::make_shared<Events::EventStore>(); });
        container.Add<IGameManager>(gameManager);
        Engine::World::Current().CreateScene("Home");
        // The 5 is half the view's height; the width is 10 * aspect, so 5 by default.
        camera = &MakeCamera(5, aspect, "BallCamera");
        camera->transform().SetPosition({0, 0, -10});
        screen().SetCamera(*camera);
    }

    // Goes through the host thread instead of calling the client from the test's own; frames must
    // run afterwards before the board shows anything.
    void SendTasks(const std::vector<Task>& tasks, int32_t session = 1) {
        OnHostThread([&] { client().SetTasks(tasks, false, session); });
    }
    void Frames(int count, double dt = 0.02) { runtime.loop().RunFrames(count, dt); }
};

// The board in the Home scene with its templates, detectors and pool: the
// recording pool above, or with `realBalls` the water-ball view's own pool
// and template behind the board's link (a GL device must exist then).
struct BoardFixture : BoardServicesFixture {
    static constexpr const char* kPageTemplate = "Test/WaterBallPage";
    static constexpr const char* kIndicatorTemplate = "Test/PageIndicator";

    // These pointers refer to scene objects and are not owned by the fixture.
    WaterBallContainerView* board = nullptr;
    FakeWaterBallViewPool* pool = nullptr;  // null with real balls
    IWaterBallViewPool* ballPool = nullptr;
    WaterBallContainerViewTap* tap = nullptr;
    WaterBallContainerViewSwipe* swipe = nullptr;
    Engine::Transform* indicators = nullptr;

    explicit BoardFixture(float aspect = 0.5f, bool realBalls = false)
        : BoardServicesFixture(aspect) {
        Engine::TemplateRegistry::Register(
            kPageTemplate, [](Engine::GameObject& root) { root.AddComponent<WaterBallPage>(); });
        Engine::TemplateRegistry::Register(kIndicatorTemplate, [](Engine::GameObject& root) {
            root.AddComponent<UiKit::Image>();
        });
        indicators = &Engine::GameObject::Create("Indicators").transform();
        // This path returns before any fake is made, so pool stays null and tests reach the balls
        // through ballPool.
        if (realBalls) {
            LocalizationManager::Register(container);
            HomeServices::RegisterDailyReviewManager(container);
            board = &WaterBallBoardTemplate::Build(nullptr, *camera, indicators, container);
            ballPool = board->waterBallPool.Get();
            tap = board->tapGesture.Get();
            swipe = board->swipeGesture.Get();
            return;
        }
        Engine::TemplateRegistry::Register(
            kPageTemplate, [](Engine::GameObject& root) { root.AddComponent<WaterBallPage>(); });
        Engine::TemplateRegistry::Register(kIndicatorTemplate, [](Engine::GameObject& root) {
            root.AddComponent<UiKit::Image>();
        });
        pool = &Engine::GameObject::Create("Pool").AddComponent<FakeWaterBallViewPool>();
        ballPool = pool;

        Engine::GameObject& go = Engine::GameObject::Create("Board");
        // Built inactive so that every field is set before the components come to life; activating
        // the object is therefore the last step.
        go.SetActive(false);
        tap = &go.AddComponent<WaterBallContainerViewTap>();
        tap->renderCamera = camera;
        swipe = &go.AddComponent<WaterBallContainerViewSwipe>();
        swipe->container = &container;
        go.AddComponent<WaterBallContainerViewModel>(container);
        board = &go.AddComponent<WaterBallContainerView>();
        board->waterBallCamera = camera;
        board->ballTemplate = "Test/WaterBall";
        board->pageTemplate = kPageTemplate;
        board->indicatorTemplate = kIndicatorTemplate;
        board->indicatorContainer = indicators;
        board->tapGesture = tap;
        board->swipeGesture = swipe;
        board->waterBallPool = pool;
        go.SetActive(true);
    }
    // The registry is shared by the whole process, so names left in it would reach the next test.
    ~BoardFixture() override {
        Engine::TemplateRegistry::Unregister(kPageTemplate);
        Engine::TemplateRegistry::Unregister(kIndicatorTemplate);
        WaterBallBoardTemplate::UnregisterTemplates();
    }

    // Balls shown on the board now, over every page.
    std::vector<FakeWaterBallView*> ShownBalls() const {
        // Real balls are not FakeWaterBallViews and keep no such records, so there is nothing to
        // list.
        if (!pool) return {};
        std::vector<FakeWaterBallView*> out;
        for (auto& ref : pool->made)
            if (FakeWaterBallView* v = ref.Get();
                v && v->shown && v->gameObject().activeInHierarchy())
                out.push_back(v);
        return out;
    }
    // Sorted so that tests need not know which ball got which task. Balls without a task are
    // skipped, and a task shown by two balls appears twice.
    std::vector<int32_t> ShownTaskIds() const {
        std::vector<int32_t> ids;
        for (FakeWaterBallView* v : ShownBalls())
            if (v->task()) ids.push_back(v->task()->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Tasks reach the board after 300 ms of quiet and a frame or two.
    void SendTasksAndSettle(const std::vector<Task>& tasks) {
        SendTasks(tasks);
        // 20 frames of 0.02 s make 0.4 s, which leaves 0.1 s, or five frames, after the quiet
        // time.
        Frames(20);
    }
};

}  // namespace Mirelo::HomeScene::Testing
