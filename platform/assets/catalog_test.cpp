/*
 * Exercises the catalog against a folder of test content: sharing, release, failure, sub-assets,
 * waiting and shutdown. The fixture builds a runtime on a manual clock and registers loaders whose
 * counters show how often a file was read and how many assets are alive. Loads are queued, so a
 * typical test asks for handles, calls Frame() once to run them and then checks the handles. The
 * last test builds its own runtime instead, because it must destroy it while handles remain.
 */
#include "platform/assets/catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/object_template.h"
#include "platform/assets/text_asset.h"
#include "platform/engine/file_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/template_registry.h"
#include "platform/engine/world.h"

namespace Assets {
namespace {

// A data asset: read through its JSON field table with no loader of its own.
struct IslandRecord {
    int id = 0;
    std::string name;
    std::vector<float> volumes;
    static auto JsonFields() {
        return Json::Fields(Json::Field("id", &IslandRecord::id),
                            Json::Field("name", &IslandRecord::name),
                            Json::Field("volumes", &IslandRecord::volumes));
    }
};

// Counts its loads and live instances, to see sharing and unloading.
struct Counted {
    // Static because loaders create the instances out of a test's reach; the fixture sets both
    // back to zero for each test.
    static inline int loads = 0;
    static inline int alive = 0;
    std::string text;
    // Only this constructor counts up while every destruction counts down, so instances must be
    // built in place, as make_shared does, and not copied.
    explicit Counted(std::string t) : text(std::move(t)) { ++alive; }
    ~Counted() { --alive; }
};

// A folder key: the index lists files beside it.
struct ClipSet {
    std::vector<std::string> clips;
};

// Its field table lets it be read as an element of Sheet's "parts"; as an asset of its own it is
// reached through the sub-asset loader that the fixture registers.
struct Part {
    std::string name;
    int size = 0;
    static auto JsonFields() {
        return Json::Fields(Json::Field("name", &Part::name), Json::Field("size", &Part::size));
    }
};
struct Sheet {
    std::vector<Part> parts;
    static auto JsonFields() { return Json::Fields(Json::Field("parts", &Sheet::parts)); }
};

struct NoLoader {
    int x = 0;
};

// Members are set up before the constructor's body and destroyed after the destructor's, so
// loaders are registered and removed while the runtime exists.
struct CatalogTest : ::testing::Test {
    CatalogTest() {
        Counted::loads = 0;
        Counted::alive = 0;
        Loaders::Register<Counted>([](const AssetSource& s) {
            ++Counted::loads;
            return std::make_shared<Counted>(s.ReadText());
        });
        Loaders::Register<ClipSet>([](const AssetSource& s) {
            auto set = std::make_shared<ClipSet>();
            Json::Value index = Json::Parse(s.ReadText());
            for (const auto& file : index["clips"])
                set->clips.push_back(
                    *Engine::ReadFileText(s.Resolve(file.get<std::string>()).string()));
            return set;
        });
        // Returns a pointer into the sheet's own vector, so a part is valid only while its sheet
        // lives. Null means that no part has the name and fails the load.
        Loaders::RegisterSubAsset<Sheet, Part>([](Sheet& sheet, std::string_view name) -> Part* {
            for (auto& part : sheet.parts)
                if (part.name == name) return &part;
            return nullptr;
        });
    }
    ~CatalogTest() override {
        // Registration is not tied to a runtime or fixture, so it is undone here to keep these
        // loaders out of other tests.
        Loaders::Unregister<Counted>();
        Loaders::Unregister<ClipSet>();
        Loaders::Unregister<Part>();
    }

    // Declaration order matters: the runtime is given the clock's address, and Catalog::Current()
    // needs a current runtime.
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock, .streamingAssetsPath = MIRELO_ASSETS_TESTDATA}};
    Catalog& catalog = Catalog::Current();

    // Runs the loads that are queued; tests call it wherever a handle is expected to settle.
    void Frame() { runtime.loop().Frame(0.02); }
    static std::string Message(const std::exception_ptr& error) {
        return Engine::Log::Describe(error);
    }
};

constexpr const char* kIsland = "island_1_island/data/data.asset";

TEST_F(CatalogTest, ADataAssetLoadsFromItsFileOnTheNextFrame) {
    auto handle = LoadAssetAsync<IslandRecord>(kIsland);
    // Taken before the load runs, to check that a task made early completes along with the handle.
    auto task = handle.ToTask();
    EXPECT_EQ(handle.Status(), AssetStatus::Pending);
    EXPECT_FALSE(handle.Result());
    EXPECT_FALSE(task.IsCompleted());

    Frame();

    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(handle->id, 1);
    EXPECT_EQ(handle->name, "Lagoon");
    EXPECT_EQ(handle->volumes, (std::vector<float>{1, 0.5f, 0.25f}));
    ASSERT_TRUE(task.IsSucceeded());
    // Handle and task must lead to the same object, not to two loads of it.
    EXPECT_EQ(task.Result().Get(), handle.Result().Get());
}

TEST_F(CatalogTest, LoadsOfOneKeyShareOneAssetUntilTheLastReferenceGoes) {
    auto first = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    // Joins the entry that is still pending, so the frame below runs a single load and
    // Counted::loads stays 1.
    auto second = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    Frame();
    auto third = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    // Already loaded: complete at once, on the same object.
    EXPECT_EQ(third.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(Counted::loads, 1);
    EXPECT_EQ(first.Result().Get(), second.Result().Get());
    EXPECT_EQ(first.Result().Get(), third.Result().Get());
    EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 3);
    // A ref does not add to the count: three handles make 3, and two releases leave 1 although the
    // ref is still held.
    AssetRef<Counted> ref = first.Result();

    first.Release();
    second.Release();
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(first.Status(), AssetStatus::None);
    EXPECT_TRUE(catalog.IsLoaded("notes/readme.txt"));
    EXPECT_EQ(ref->text, "first note\n");
    EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 1);

    third.Release();
    EXPECT_FALSE(catalog.IsLoaded("notes/readme.txt"));
    EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 0);
    // The last release destroys the asset at once, without a frame or an unload sweep.
    EXPECT_EQ(Counted::alive, 0);
    // The outstanding ref turns empty instead of dangling, and compares equal to one that never
    // held anything.
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, AssetRef<Counted>());

    // Unloaded: the next load reads the file again.
    auto again = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    Frame();
    EXPECT_EQ(again.Status(), AssetStatus::Succeeded);
    // One load from before the unload and one after it.
    EXPECT_EQ(Counted::loads, 2);
}

TEST_F(CatalogTest, CopiesCountAndDroppingAHandleReleasesIt) {
    auto handle = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    Frame();
    {
        auto copy = handle;
        auto retained = handle.Retain();
        // The original, the copy and the retained handle make 3.
        EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 3);
        // A move hands over the copy's reference, so the count stays 3 and only the source becomes
        // invalid.
        auto moved = std::move(copy);
        EXPECT_FALSE(copy.IsValid());  // NOLINT: checking the moved-from state
        EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 3);
        retained = AssetHandle<Counted>();  // assigning over drops its reference
        EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 2);
    }
    // Leaving the block destroyed `moved`, taking 2 to 1; `copy` and `retained` were empty by then
    // and released nothing.
    EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 1);
    handle = AssetHandle<Counted>();
    EXPECT_EQ(Counted::alive, 0);
}

TEST_F(CatalogTest, ReleasingTwiceLogsAndLeavesOtherReferencesAlone) {
    auto a = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    auto b = a;
    Frame();
    Engine::LogCapture log;
    a.Release();
    // Two handles share the entry. The first release takes the count from 2 to 1; this one must
    // not take the reference that b still holds.
    a.Release();
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "notes/readme.txt"));
    EXPECT_EQ(catalog.ReferenceCount("notes/readme.txt"), 1);
    EXPECT_TRUE(b.Result());

    AssetHandle<Counted> empty;
    empty.Release();
    // One warning comes from the second a.Release() and one from the empty handle; the valid
    // release logs none.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
}

TEST_F(CatalogTest, AHandleReleasedBeforeItsLoadRanCancelsTheLoad) {
    auto handle = catalog.LoadAssetAsync<Counted>("notes/readme.txt");
    auto task = handle.ToTask();
    handle.Release();
    // The entry leaves the catalog with the release itself, before the queued run gets its turn.
    EXPECT_EQ(catalog.EntryCount(), 0u);
    Frame();
    // The queued run is still due in this frame but finds the entry gone or no longer pending, so
    // the loader is not called.
    EXPECT_EQ(Counted::loads, 0);
    ASSERT_TRUE(task.IsFaulted());
    // A task taken earlier does not hang: the release completes it with an error.
    EXPECT_NE(Message(task.Error()).find("released before"), std::string::npos);
}

TEST_F(CatalogTest, AMissingKeyFailsNamingTheKeyAndTheFrameGoesOn) {
    Engine::LogCapture log;
    auto missing = LoadAssetAsync<IslandRecord>("island_9_island/data/data.asset");
    // Queued behind the missing key, so its success shows that one failed load does not stop those
    // after it.
    auto present = LoadAssetAsync<IslandRecord>(kIsland);
    Frame();

    ASSERT_EQ(missing.Status(), AssetStatus::Failed);
    // A failed handle still holds its entry, which is what keeps the error readable.
    EXPECT_TRUE(missing.IsValid());
    EXPECT_FALSE(missing.Result());
    try {
        std::rethrow_exception(missing.Error());
    } catch (const AssetNotFoundError& error) {
        EXPECT_EQ(error.key(), "island_9_island/data/data.asset");
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "island_9_island/data/data.asset"));
    EXPECT_EQ(present.Status(), AssetStatus::Succeeded);
    // Asking for a task after the failure gives one that is already faulted.
    EXPECT_TRUE(missing.ToTask().IsFaulted());
}

struct BadLoad {
    const char* key;
    const char* mentions;  // besides the key
};

class BadContentTest : public CatalogTest, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(BadContentTest, FailsWithAnErrorNamingTheKey) {
    const BadLoad& bad = GetParam();
    Engine::LogCapture log;
    auto handle = LoadAssetAsync<IslandRecord>(bad.key);
    Frame();
    ASSERT_EQ(handle.Status(), AssetStatus::Failed);
    std::string message = Message(handle.Error());
    // The key is expected in quotes and exactly as asked, including any bracket part.
    EXPECT_NE(message.find(std::string("'") + bad.key + "'"), std::string::npos) << message;
    EXPECT_NE(message.find(bad.mentions), std::string::npos) << message;
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, bad.key));
    // Failed entries are not cached, even while a handle to one is still held.
    EXPECT_EQ(catalog.EntryCount(), 0u);
}

// The first two keys fail while their file's content is read. The other four are turned down by
// RunLoad before any loader is called: three by ParseKey, and the "[part]" key because
// IslandRecord has no sub-assets.
INSTANTIATE_TEST_SUITE_P(
    Keys, BadContentTest,
    ::testing::Values(BadLoad{"broken/data.asset", "syntax error"},
                      BadLoad{"wrong_shape/data.asset", "member 'id'"},
                      BadLoad{"../testdata/island_1_island/data/data.asset", "'..'"},
                      BadLoad{"/etc/hostname", "relative"},
                      BadLoad{"island_1_island/data/data.asset[part]", "no parts"},
                      BadLoad{"sheet[icon", "key[name]"}));

TEST_F(CatalogTest, ATypeWithoutLoaderFailsSayingSo) {
    // The same key loads well as IslandRecord, so the failure can only come from the type.
    auto handle = catalog.LoadAssetAsync<NoLoader>(kIsland);
    Frame();
    ASSERT_EQ(handle.Status(), AssetStatus::Failed);
    EXPECT_NE(Message(handle.Error()).find("no loader"), std::string::npos);
}

TEST_F(CatalogTest, AFailedKeyIsTriedAgainOnTheNextLoad) {
    // A fresh folder lets the file be absent for the first load and present for the second,
    // without touching the shared test content.
    std::string root = Engine::MakeTempDirectory("assets-test");
    catalog.SetRoot(root);
    auto before = catalog.LoadAssetAsync<IslandRecord>("late.asset");
    Frame();
    ASSERT_EQ(before.Status(), AssetStatus::Failed);

    // Leaves out the name and volumes, so the load must also accept a record with members missing.
    Engine::WriteFileAtomically(root + "/late.asset", R"({"id": 5})");
    auto after = catalog.LoadAssetAsync<IslandRecord>("late.asset");
    Frame();
    ASSERT_EQ(after.Status(), AssetStatus::Succeeded);
    EXPECT_EQ(after->id, 5);
    // The second load gets a new entry; the earlier handle keeps its own failed one and does not
    // recover.
    EXPECT_EQ(before.Status(), AssetStatus::Failed);
    std::filesystem::remove_all(root);
}

TEST_F(CatalogTest, AFolderKeyReadsItsIndexAndTheFilesBesideIt) {
    auto handle = catalog.LoadAssetAsync<ClipSet>("general/audio_sets");
    Frame();
    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded) << Message(handle.Error());
    // The texts come in the order in which the index lists the files, each found through Resolve()
    // next to index.json.
    EXPECT_EQ(handle->clips, (std::vector<std::string>{"tap sound\n", "cancel sound\n"}));
}

TEST_F(CatalogTest, ABracketedKeyNamesAPartThatKeepsItsContainerAlive) {
    auto icon = catalog.LoadAssetAsync<Part>("sheet[icon]");
    auto missing = catalog.LoadAssetAsync<Part>("sheet[banner]");
    // The plain key names the whole sheet, which is not a Part, so this must fail although the
    // content exists.
    auto whole = catalog.LoadAssetAsync<Part>("sheet");
    Frame();
    ASSERT_EQ(icon.Status(), AssetStatus::Succeeded) << Message(icon.Error());
    // The test holds no handle to the Sheet, so the part stays readable only because its own entry
    // keeps the sheet alive.
    EXPECT_EQ(icon->size, 16);
    ASSERT_EQ(missing.Status(), AssetStatus::Failed);
    EXPECT_NE(Message(missing.Error()).find("no part named 'banner'"), std::string::npos);
    EXPECT_EQ(whole.Status(), AssetStatus::Failed);
}

TEST_F(CatalogTest, WaitForCompletionLoadsAtOnce) {
    auto handle = catalog.LoadAssetAsync<TextAsset>("notes/readme.txt");
    // No Frame() comes before this, so the load has to run inside the call.
    AssetRef<TextAsset> text = handle.WaitForCompletion();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "first note\n");
    EXPECT_EQ(text->bytes().size(), text->text.size());
    Frame();  // the queued run finds the load done
    EXPECT_EQ(handle.Status(), AssetStatus::Succeeded);
}

TEST_F(CatalogTest, ACoroutineAwaitsAHandle) {
    // The handle is taken by value, so the coroutine's frame owns a reference while it is
    // suspended; the caller's temporary is gone by then.
    auto body = [](AssetHandle<IslandRecord> handle) -> Async::Task<int> {
        AssetRef<IslandRecord> island = co_await handle;
        co_return island->id;
    };
    Async::Task<int> task = body(LoadAssetAsync<IslandRecord>(kIsland));
    EXPECT_FALSE(task.IsCompleted());
    Frame();
    ASSERT_TRUE(task.IsSucceeded());
    EXPECT_EQ(task.Result(), 1);
}

// Here the key names a template registered in code and not a file, so the load must succeed with
// an empty path.
TEST_F(CatalogTest, ObjectTemplatesLoadByTheirRegisteredKey) {
    Engine::TemplateRegistry::Register("island_1_prefab", [](Engine::GameObject& root) {
        Engine::World::Current().CreateGameObject("beach", &root.transform());
    });
    auto handle = catalog.LoadAssetAsync<ObjectTemplate>("island_1_prefab");
    auto missing = catalog.LoadAssetAsync<ObjectTemplate>("island_2_prefab");
    Frame();
    ASSERT_EQ(handle.Status(), AssetStatus::Succeeded) << Message(handle.Error());
    Engine::GameObject& island = handle->Instantiate();
    EXPECT_EQ(island.name(), "island_1_prefab");
    // The one child is the "beach" object that the registered function added to the root.
    EXPECT_EQ(island.transform().childCount(), 1);
    ASSERT_EQ(missing.Status(), AssetStatus::Failed);
    EXPECT_NE(Message(missing.Error()).find("island_2_prefab"), std::string::npos);
    // Templates are registered through static calls, so this one would otherwise stay for later
    // tests.
    Engine::TemplateRegistry::Unregister("island_1_prefab");
}

// Handles, ref and task are declared outside the block so that they are still there when the
// runtime, and its catalog with it, is destroyed.
TEST(CatalogShutdownTest, HandlesThatOutliveTheRuntimeHoldNothing) {
    AssetHandle<TextAsset> loaded, pending;
    AssetRef<TextAsset> ref;
    Async::Task<AssetRef<TextAsset>> waiting;
    {
        Engine::ManualClock clock;
        Engine::Runtime runtime{{.clock = &clock, .streamingAssetsPath = MIRELO_ASSETS_TESTDATA}};
        loaded = LoadAssetAsync<TextAsset>("notes/readme.txt");
        runtime.loop().Frame(0.02);
        ref = loaded.Result();
        // No frame follows, so this load is still pending at shutdown.
        pending = LoadAssetAsync<TextAsset>("sheet");
        waiting = pending.ToTask();
    }
    // The asset was loaded and never released, yet shutdown unloads it and both the handle and the
    // ref report nothing.
    EXPECT_FALSE(loaded.IsValid());
    EXPECT_FALSE(ref);
    // The catalog's destructor fails loads that never finished, so whoever waits on the task gets
    // an answer.
    EXPECT_TRUE(waiting.IsFaulted());
    Engine::LogCapture log;
    loaded.Release();  // holds nothing any more
    // The handle still knows its key after the catalog is gone, and can name it in the warning.
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "notes/readme.txt"));
}

}  // namespace
}  // namespace Assets
