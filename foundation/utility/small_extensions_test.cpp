#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/utility/async_util.h"
#include "foundation/utility/collection/i_enumerable_extensions.h"
#include "foundation/utility/easer/easer_helper.h"
#include "foundation/utility/extension_methods.h"
#include "foundation/utility/random_list_extenision.h"
#include "foundation/utility/velo/scene_behaviour_extensions.h"
#include "foundation/utility/velo/texture_2d_extensions.h"
#include "foundation/utility/velo_test_utils.h"
#include "platform/engine/test_probe.h"
#include "platform/tween/tween.h"

namespace Mirelo::Utility {
namespace {

using Engine::Testing::WorldFixture;

TEST(RandomListExtenision, PicksEveryElementAndRefusesAnEmptyList) {
    Engine::ManualClock clock;
    Engine::Runtime runtime({.clock = &clock});
    const std::vector<int> list = {1, 2, 3};
    std::set<int> seen;
    // With 200 uniform draws from three elements, the chance of missing one is about 3 *
    // (2/3)^200, which is negligible. The empty list throws because at() rejects any index there.
    for (int i = 0; i < 200; ++i)
        seen.insert(RandomListExtenision::Shuffled(list));
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
    EXPECT_THROW(RandomListExtenision::Shuffled(std::vector<int>{}), std::out_of_range);
}

TEST(IEnumerableExtensions, OneTabbedLinePerItem) {
    using Collection::IEnumerableExtensions;
    EXPECT_EQ(IEnumerableExtensions::ToDebugString(std::vector<int>{1, 2}), "[\n\t1,\n\t2,\n]");
    EXPECT_EQ(IEnumerableExtensions::ToDebugString(std::vector<std::string>{}), "[\n]");
}

// Has the members the texture helper needs as a template argument. Pixels are stored row by row,
// so (x, y) is at y * w + x. They start white with alpha 1, so Kept reports a pixel whose alpha
// was left alone. Apply just counts its calls.
struct FakeTexture {
    int w, h;
    std::vector<Engine::Color> pixels;
    int uploads = 0;
    FakeTexture(int w, int h) : w(w), h(h), pixels(size_t(w * h), Engine::Color::white()) {}
    int width() const { return w; }
    int height() const { return h; }
    void SetPixel(int x, int y, Engine::Color c) { pixels[size_t(y * w + x)] = c; }
    void Apply() { ++uploads; }
    bool Kept(int x, int y) const { return pixels[size_t(y * w + x)].a == 1; }
};

TEST(Texture2DExtensions, KeepsOnlyPixelsInsideTheCircle) {
    FakeTexture texture(4, 4);
    Velo::Texture2DExtensions::MakeTextureRound(texture, 2);
    std::set<std::pair<int, int>> kept;
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y)
            if (texture.Kept(x, y)) kept.insert({x, y});
    // Five of the 16 pixels stay: (2, 2) and its four direct neighbours. A diagonal neighbour such
    // as (1, 1) is cleared.
    EXPECT_EQ(kept, (std::set<std::pair<int, int>>{{2, 2}, {1, 2}, {3, 2}, {2, 1}, {2, 3}}));
    // A cleared pixel loses its colour as well as its alpha, and the changes are uploaded once,
    // not per pixel.
    EXPECT_EQ(texture.pixels[0].r, 0);
    EXPECT_EQ(texture.uploads, 1);
}

// A type of its own, so a lookup by type can find just the markers these tests add.
struct Marker : Engine::Component {};

TEST_F(WorldFixture, PrepareComponentFillsOnlyAnEmptyField) {
    Engine::GameObject& go = Make("holder");
    Engine::Testing::Probe& self = AddProbe(go, "self");
    Marker& first = go.AddComponent<Marker>();
    Engine::Ref<Marker> field;
    Velo::SceneBehaviourExtensions::PrepareComponent(self, field);
    EXPECT_EQ(field.Get(), &first);

    Engine::GameObject& other = Make("other");
    Marker& elsewhere = other.AddComponent<Marker>();
    // Points at a marker on another object, so an unwanted refill from the holder would be
    // visible.
    field = &elsewhere;
    Velo::SceneBehaviourExtensions::PrepareComponent(self, field);
    EXPECT_EQ(field.Get(), &elsewhere) << "a live field is kept";

    // Destroying the object takes its marker along. The field was assigned but now refers to a
    // dead component, which must count as empty.
    Engine::Object::DestroyImmediate(other);
    Velo::SceneBehaviourExtensions::PrepareComponent(self, field);
    EXPECT_EQ(field.Get(), &first) << "a dead field is refilled";
}

TEST_F(WorldFixture, ReplaceTweenKillsTheOldOneWithoutCompletingIt) {
    bool oldFired = false, newFired = false;
    Tween::TweenHandle field;
    Easer::EaserHelper::ReplaceTween(field, Tween::DelayedCall(0.1f, [&] { oldFired = true; }));
    EXPECT_TRUE(field.IsActive()) << "an empty field kills nothing";
    // A second handle to the first tween: the field is about to be overwritten, and the old
    // tween's state is checked through this copy.
    Tween::TweenHandle old = field;
    Easer::EaserHelper::ReplaceTween(field, Tween::DelayedCall(0.1f, [&] { newFired = true; }));
    EXPECT_FALSE(old.IsActive());
    EXPECT_FALSE(old.IsComplete());
    // Ten frames of 0.05 s make 0.5 s, well past both 0.1 s delays, so the old callback would have
    // fired had its tween survived.
    for (int i = 0; i < 10; ++i)
        Frame(0.05);
    EXPECT_FALSE(oldFired);
    EXPECT_TRUE(newFired);
}

TEST_F(WorldFixture, WaitForFramesCountsFramesOfTheLoop) {
    EXPECT_TRUE(AsyncUtil::WaitForFrames(0).IsCompleted());
    EXPECT_TRUE(AsyncUtil::WaitForFrames(-2).IsCompleted());
    Async::Task<> wait = AsyncUtil::WaitForFrames(3);
    Frame();
    Frame();
    EXPECT_FALSE(wait.IsCompleted());
    Frame();
    EXPECT_TRUE(wait.IsSucceeded());

    Async::Task<> fromWorker;
    // Joined at once, so the task is assigned and the wait is posted before the main thread goes
    // on. The first frame drains the post, and the wait of one frame ends in the second.
    std::thread([&] { fromWorker = AsyncUtil::WaitForFrames(1); }).join();
    Frame();  // the post is drained at the end of this frame
    EXPECT_FALSE(fromWorker.IsCompleted());
    Frame();
    EXPECT_TRUE(fromWorker.IsSucceeded());
}

TEST_F(WorldFixture, SceneOperationsAreAwaitable) {
    Async::Task<> failed = ExtensionMethods::GetAwaiter(world.UnloadSceneAsync("NoSuchScene"));
    // Bounded, so an operation that never completes fails the check below instead of hanging the
    // test.
    for (int i = 0; i < 3 && !failed.IsCompleted(); ++i)
        Frame();
    EXPECT_TRUE(failed.IsFaulted());
}

TEST(VeloTestUtils, RunsToTheEndOnAWorkerAndRethrows) {
    std::thread::id caller = std::this_thread::get_id(), worker;
    std::thread completer;
    int value = VeloTestUtils::RunAsyncMethodSync([&] {
        worker = std::this_thread::get_id();
        Async::TaskCompletionSource<int> tcs;
        // The source is captured by value because this lambda's local is gone once it returns. The
        // thread lives outside the lambda so that it can be joined; destroying a joinable
        // std::thread ends the program.
        completer = std::thread([tcs] { tcs.SetResult(5); });
        return tcs.task();
    });
    completer.join();
    EXPECT_EQ(value, 5);
    EXPECT_NE(worker, caller);
    // The error held by the failed task must reach the caller with its own type.
    EXPECT_THROW(
        VeloTestUtils::RunAsyncMethodSync([]() -> Async::Task<> {
            return Async::Task<>::FromException(std::make_exception_ptr(std::runtime_error("no")));
        }),
        std::runtime_error);
}

}  // namespace
}  // namespace Mirelo::Utility
