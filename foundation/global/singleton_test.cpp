// Singleton<T>: found by type on first read, cached, searched again only
// while absent (with a warning naming the type), persistence on wake.
#include "foundation/global/singleton.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"

namespace Mirelo::Testing {
// Lives in a named namespace because the warning text carries the full dotted type name. As its
// own T it also gets its own static cache, apart from that of any other Singleton.
class FakeManager : public Singleton<FakeManager> {};
}  // namespace Mirelo::Testing

namespace {

using Mirelo::Testing::FakeManager;

constexpr const char* kWarning =
    "An instance of Mirelo.Testing.FakeManager is needed in the scene, but there is none.";

// Gives each test a fresh runtime, while the cached instance is static and outlives the test. That
// works because a reference into an ended runtime counts as absent, so a later test searches
// again.
struct SingletonFixture : ::testing::Test {
    // Declared before rt, which is given its address, so that the clock is destroyed after the
    // runtime.
    Engine::ManualClock clock;
    std::optional<Engine::Runtime> rt{std::in_place, Engine::RuntimeOptions{.clock = &clock}};
    Engine::LogCapture log;

    static FakeManager& Make(const char* name = "manager") {
        return Engine::GameObject::Create(name).AddComponent<FakeManager>();
    }
    // Counts exact matches of both type and text, so other messages logged during a test do not
    // disturb the numbers.
    size_t Warnings() const {
        size_t n = 0;
        for (const auto& m : log.Messages())
            n += m.type == Engine::LogType::Warning && m.condition == kWarning;
        return n;
    }
};

TEST_F(SingletonFixture, WarnsWithTheFullTypeNameWhileNoneExistsThenFindsTheOne) {
    EXPECT_EQ(FakeManager::instance(), nullptr);
    EXPECT_EQ(FakeManager::instance(), nullptr);
    EXPECT_EQ(Warnings(), 2u) << "every read searches again while none exists";
    FakeManager& made = Make();
    EXPECT_EQ(FakeManager::instance(), &made);
    EXPECT_EQ(Warnings(), 2u);
}

TEST_F(SingletonFixture, IsExistOnlyReportsTheCache) {
    FakeManager& made = Make();
    // The component exists by now, but nothing has read instance() since it was made, so the cache
    // is still empty.
    EXPECT_FALSE(FakeManager::isExist()) << "it never searches";
    EXPECT_EQ(FakeManager::instance(), &made);
    EXPECT_TRUE(FakeManager::isExist());
}

TEST_F(SingletonFixture, TheFirstFoundStaysTheInstanceWhileItLives) {
    FakeManager& first = Make("first");
    ASSERT_EQ(FakeManager::instance(), &first);
    Make("second");
    // Cached: not searched again, so an inactive first one is still the one.
    first.gameObject().SetActive(false);
    EXPECT_EQ(FakeManager::instance(), &first);

    // Destroys at once, so the very next line can already see the cached reference as dead.
    Engine::Object::DestroyImmediate(&first.gameObject());
    EXPECT_FALSE(FakeManager::isExist());
    // With the cache dead this read searches again, and "second" is the one component left to
    // find.
    FakeManager* next = FakeManager::instance();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->gameObject().name(), "second");
}

TEST_F(SingletonFixture, AnInstanceOfAnEndedRuntimeCountsAsAbsent) {
    Make();
    ASSERT_NE(FakeManager::instance(), nullptr);
    // Ends the runtime while the static cache still refers to its component; the reference must
    // read as dead rather than dangle into the new runtime.
    rt.reset();
    EXPECT_FALSE(FakeManager::isExist());
    EXPECT_EQ(FakeManager::instance(), nullptr) << "no runtime: nothing to search";
    rt.emplace(Engine::RuntimeOptions{.clock = &clock});
    FakeManager& made = Make();
    EXPECT_EQ(FakeManager::instance(), &made);
}

TEST_F(SingletonFixture, APersistentOneSurvivesItsSceneAndAPlainOneDoesNot) {
    auto& world = Engine::World::Current();
    auto& scene = world.CreateScene("level");
    world.SetActiveScene(scene);
    auto make = [](const char* name, bool persistent) -> Engine::GameObject& {
        auto& go = Engine::GameObject::Create(name);
        go.SetActive(false);  // wake after the setting is made, as a scene does
        go.AddComponent<FakeManager>().SetIsPersistant(persistent);
        go.SetActive(true);
        return go;
    };
    // Held as Refs because the unload destroys one of the two objects, and a Ref can still be
    // asked whether its object lives.
    Engine::Ref<Engine::GameObject> kept = make("kept", true);
    Engine::Ref<Engine::GameObject> plain = make("plain", false);
    world.UnloadSceneAsync(scene);
    // The unload is asynchronous, so a frame has to run before its effect on the two objects can
    // be checked.
    rt->loop().Frame(0.016);
    EXPECT_TRUE(kept.IsAlive());
    EXPECT_FALSE(plain.IsAlive());
}

}  // namespace
