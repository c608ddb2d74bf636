#include <gtest/gtest.h>

#include "platform/engine/test_probe.h"
#include "platform/rx/add_to.h"
#include "platform/rx/rx.h"

namespace Rx {
namespace {

using AddToObject = Engine::Testing::WorldFixture;

TEST_F(AddToObject, DestroyingTheObjectDisposesItsSubscriptions) {
    Subject<int> s;
    Engine::GameObject& go = Make("Holder");
    AddTo(s.Subscribe(), go);
    AddTo(s.Where([](int) { return true; }).Subscribe(), go.transform());
    EXPECT_EQ(go.GetComponents<DisposeOnDestroy>().size(), 1u);
    Engine::Object::Destroy(go);
    EXPECT_TRUE(s.HasObservers());  // destruction takes effect at the end of the frame
    Frame();
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(AddToObject, ObjectThatWasNeverLiveStillReleasesThem) {
    Subject<int> s;
    Engine::GameObject& parent = Make("Parent");
    parent.SetActive(false);
    Engine::GameObject& child = Make("Child", &parent.transform());
    AddTo(s.Subscribe(), child);
    Engine::Object::DestroyImmediate(&parent);
    // Its components never woke, so they get no OnDestroy: the holder's own
    // end, when the frame frees the destroyed objects, releases them.
    Frame();
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(AddToObject, ObjectAlreadyMarkedForDestructionDisposesAtOnce) {
    Subject<int> s;
    Engine::GameObject& go = Make("Going");
    Engine::Object::Destroy(go);
    auto d = AddTo(s.Subscribe(), go);
    EXPECT_TRUE(d.IsDisposed());
    EXPECT_FALSE(s.HasObservers());
}

TEST_F(AddToObject, ObjectThatLivesOnKeepsThem) {
    Subject<int> s;
    int seen = 0;
    Engine::GameObject& go = Make("Stays");
    AddTo(s.Subscribe([&](int) { ++seen; }), go);
    Frame();
    go.SetActive(false);
    Frame();
    s.OnNext(1);
    EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace Rx
