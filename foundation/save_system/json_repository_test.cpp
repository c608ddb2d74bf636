/*
 * Drives JsonRepository against both storage modes and checks the stored text as well as the
 * answers. The Probe record makes merge, index building and index failure visible, while PutRaw
 * and GetRaw reach the same storage without going through the repository. Tests on
 * RepositoryByMode run once for each mode; the others deal with folders, paths, file-system errors
 * and writes that break off. Failed operations are expected as faulted tasks, whereas an unknown
 * mode throws from the constructor.
 */
#include "foundation/save_system/json_repository.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/save_system/game_constants_save_data.h"
#include "foundation/save_system/in_memory_data_store.h"
#include "foundation/save_system/island_save_data.h"
#include "foundation/save_system/save_system_test_support.h"
#include "foundation/save_system/user_save_data.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Mirelo::SaveSystem {
namespace {

using Testing::SaveFolderTest;

// A record whose merge takes one field and leaves another, so the
// insert-or-merge path can be told from a plain insert.
class Probe : public IEntity<Probe> {
  public:
    // Names the folder of the stored records, so it has to stay equal to kProbeFolder, through
    // which the raw helpers look.
    static constexpr std::string_view FullTypeName = "Mirelo.SaveSystem.Tests.Probe";

    Probe() = default;
    Probe(int64_t key, int merged, int kept) : key(key), merged(merged), kept(kept) {}

    // Leaves `kept` alone on purpose of the merge test: after an update the stored `kept`
    // survives, after a plain insert it is overwritten.
    void Update(Probe& value) override { merged = value.merged; }
    int64_t saveKey() const override { return key; }
    void BuildIndex() override {
        // Throwing here makes a load fail after the JSON itself was read without error.
        if (failIndex) throw std::invalid_argument("probe index refused");
        ++indexBuilds;
    }

    int64_t key = 0;
    int merged = 0;
    int kept = 0;
    // Saved, unlike the counter below, so a stored text can make its own load fail.
    bool failIndex = false;
    int indexBuilds = 0;  // not saved

    static auto JsonFields() {
        // indexBuilds is left out, so a record that was read counts only the builds since it was
        // created by the load.
        return Json::Fields(Json::Field("key", &Probe::key), Json::Field("merged", &Probe::merged),
                            Json::Field("kept", &Probe::kept),
                            Json::Field("failIndex", &Probe::failIndex),
                            Json::Property("saveKey", &Probe::saveKey));
    }
};

constexpr const char* kProbeFolder = "Mirelo.SaveSystem.Tests.Probe";

// Runs every TEST_P below in both modes. The raw helpers hide where the text lives, so one test
// body can plant broken text and compare what was written.
class RepositoryByMode : public SaveFolderTest, public ::testing::WithParamInterface<SavingMode> {
  protected:
    // Writes raw text where the repository of this mode looks for `fileName`.
    void PutRaw(const std::string& fileName, const std::string& text) {
        if (GetParam() == SavingMode::File) {
            WriteFile(kProbeFolder, fileName, text);
        } else {
            // A temporary store is enough: stores made with the same folder string see the same
            // texts, which therefore outlive the store object. The string must match the folder
            // the repository uses.
            InMemoryDataStore<std::string>("", root + "/" + kProbeFolder).Save(fileName, text);
        }
    }
    std::string GetRaw(const std::string& fileName) {
        // A missing text comes back as "<missing>", so a comparison fails with a readable value.
        if (GetParam() == SavingMode::File)
            return ReadFile(kProbeFolder, fileName).value_or("<missing>");
        return InMemoryDataStore<std::string>("<missing>", root + "/" + kProbeFolder)
            .Load(fileName)
            .Result();
    }
};

// The mode's name becomes the suffix of the test name; GoogleTest requires these suffixes to be
// unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Modes, RepositoryByMode,
                         ::testing::Values(SavingMode::File, SavingMode::InMemory),
                         [](const auto& info) { return SavingModeName(info.param); });

TEST_P(RepositoryByMode, InsertWritesCompactJsonAndGetReadsItBackWithIndices) {
    JsonRepository<Probe> repository(GetParam());
    // A negative key is valid and goes into the file name with its sign.
    ASSERT_TRUE(repository.Insert(Probe(-3, 4, 5)).IsSucceeded());
    EXPECT_EQ(GetRaw("-3.json"),
              R"({"key":-3,"merged":4,"kept":5,"failIndex":false,"saveKey":-3})");

    std::optional<Probe> read = repository.Get(-3).Result();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->merged, 4);
    EXPECT_EQ(read->kept, 5);
    // Exactly one build: the load indexes the record once before handing it out.
    EXPECT_EQ(read->indexBuilds, 1);
}

TEST_P(RepositoryByMode, MissingEmptyAndNullRecordsReadAsNone) {
    JsonRepository<Probe> repository(GetParam());
    EXPECT_FALSE(repository.Get(1).Result());
    // Empty text, a bare null and plain white space count as no record, not as damage, so the task
    // succeeds with an empty optional.
    PutRaw("2.json", "");
    PutRaw("3.json", "null");
    PutRaw("4.json", " \n");
    for (int64_t key : {2, 3, 4}) {
        Async::Task<std::optional<Probe>> task = repository.Get(key);
        ASSERT_TRUE(task.IsSucceeded()) << key;
        EXPECT_FALSE(task.Result()) << key;
    }
}

TEST_P(RepositoryByMode, UpdateInsertsWhenNothingIsStoredAndMergesOtherwise) {
    JsonRepository<Probe> repository(GetParam());
    Probe first(7, 1, 1);
    // Nothing is stored under 7 yet, so the record is written whole and `kept` becomes 1.
    ASSERT_TRUE(repository.Update(first).IsSucceeded());
    EXPECT_EQ(repository.Get(7).Result()->kept, 1);

    Probe second(7, 2, 2);
    // The stored record takes `merged` 2 and is written back. Overwriting it with `second` would
    // have left `kept` at 2.
    ASSERT_TRUE(repository.Update(second).IsSucceeded());
    std::optional<Probe> stored = repository.Get(7).Result();
    EXPECT_EQ(stored->merged, 2);
    EXPECT_EQ(stored->kept, 1) << "a field the merge does not take keeps its stored value";
    EXPECT_EQ(second.indexBuilds, 0) << "the entity passed in is not re-indexed";
}

TEST_P(RepositoryByMode, WritesCompleteBeforeTheCallReturns) {
    JsonRepository<Probe> repository(GetParam());
    Probe probe(1, 1, 1);
    // A braced list is evaluated from left to right, so the update finds the inserted record, the
    // delete removes it and the clear has nothing left to remove.
    std::vector<Async::Task<>> tasks = {repository.Insert(probe), repository.Update(probe),
                                        repository.Delete(probe), repository.Clear()};
    for (const auto& task : tasks) {
        EXPECT_TRUE(task.IsSucceeded());
        // Returns at once because the task is already complete; a pending one could block the
        // thread that has to finish it.
        task.Wait();
    }
}

TEST_P(RepositoryByMode, DeleteAndClearAreQuietAboutMissingRecords) {
    JsonRepository<Probe> repository(GetParam());
    Probe probe(9, 0, 0);
    repository.Insert(probe);
    repository.Insert(Probe(10, 0, 0));
    EXPECT_TRUE(repository.Delete(probe).IsSucceeded());
    // The second delete finds nothing and still succeeds, so callers need not check first. Record
    // 10 must be untouched by either.
    EXPECT_TRUE(repository.Delete(probe).IsSucceeded());
    EXPECT_FALSE(repository.Get(9).Result());
    EXPECT_TRUE(repository.Get(10).Result());

    EXPECT_TRUE(repository.Clear().IsSucceeded());
    EXPECT_TRUE(repository.Clear().IsSucceeded());
    EXPECT_FALSE(repository.Get(10).Result());
    EXPECT_TRUE(repository.Insert(probe).IsSucceeded()) << "the folder is made again";
    EXPECT_TRUE(repository.Get(9).Result());
}

// Stored text that cannot become a record.
struct BadText {
    const char* name;
    const char* text;
};

// To GoogleTest a derived fixture is a suite of its own, so it needs the instantiation below for
// its tests to run.
class UnreadableRecord : public RepositoryByMode {};

INSTANTIATE_TEST_SUITE_P(Modes, UnreadableRecord,
                         ::testing::Values(SavingMode::File, SavingMode::InMemory),
                         [](const auto& info) { return SavingModeName(info.param); });

// The first five fail while reading: text cut off, an array for an object, a string for a number,
// 4294967296 (2 to the 32nd, which would wrap to 0 in 32 bits) and null for a number. The last one
// reads well and fails in BuildIndex.
const BadText kBadTexts[] = {
    {"truncated", R"({"key":5,"merged":1,"ke)"},
    {"array", R"([{"key":5}])"},
    {"wrongType", R"({"key":5,"merged":"one"})"},
    {"outOfRange", R"({"key":5,"merged":4294967296})"},
    {"nullNumber", R"({"key":5,"merged":null})"},
    {"indexFails", R"({"key":5,"failIndex":true})"},
};

TEST_P(UnreadableRecord, GetFailsLogsAndLeavesTheStoredTextAlone) {
    JsonRepository<Probe> repository(GetParam());
    for (const BadText& bad : kBadTexts) {
        SCOPED_TRACE(bad.name);
        PutRaw("5.json", bad.text);
        // A new capture in each round, so a message from an earlier text cannot satisfy the check.
        Engine::LogCapture log;
        Async::Task<std::optional<Probe>> task = repository.Get(5);
        EXPECT_TRUE(task.IsFaulted());
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Mirelo.SaveSystem.Tests.Probe/5.json"));
        // A failed read only reports: the text stays where it is until an update sets it aside.
        EXPECT_EQ(GetRaw("5.json"), bad.text);
    }
}

TEST_P(UnreadableRecord, UpdateKeepsTheOldTextAsideAndWritesTheNewRecord) {
    JsonRepository<Probe> repository(GetParam());
    for (const BadText& bad : kBadTexts) {
        SCOPED_TRACE(bad.name);
        PutRaw("5.json", bad.text);
        Engine::LogCapture log;
        Probe incoming(5, 8, 9);
        // The failed load is answered by moving the old text to 5.json.bad and inserting. From the
        // second round on a .bad from the round before is already there and must give way.
        ASSERT_TRUE(repository.Update(incoming).IsSucceeded());
        EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "5.json.bad"));
        EXPECT_EQ(GetRaw("5.json.bad"), bad.text) << "an older .bad is replaced";
        std::optional<Probe> stored = repository.Get(5).Result();
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->kept, 9) << "written whole, as an insert";
    }
}

TEST_F(SaveFolderTest, GetOfAMissingRecordCreatesNoFolder) {
    JsonRepository<IslandSaveData> islands;
    // A read must leave no trace on disk; the folder is made by the first write.
    EXPECT_FALSE(islands.Get(5).Result());
    EXPECT_FALSE(Exists("Mirelo.SaveSystem.IslandSaveData"));
}

TEST_F(SaveFolderTest, RecordsLiveInTheirTypeFolderNamedByKey) {
    JsonRepository<UserSaveData> users;
    JsonRepository<GameConstantsSaveData> constants;
    users.Insert(UserSaveData());
    constants.Insert(GameConstantsSaveData());
    // Default keys show in the file names: -1 for a user, 0 for the constants. The .tmp check
    // makes sure a finished write leaves no temporary file behind.
    EXPECT_TRUE(Exists("Mirelo.SaveSystem.UserSaveData/-1.json"));
    EXPECT_TRUE(Exists("Mirelo.SaveSystem.GameConstantsSaveData/0.json"));
    EXPECT_FALSE(Exists("Mirelo.SaveSystem.UserSaveData/-1.json.tmp"));
}

TEST_F(SaveFolderTest, UnknownSavingModeThrowsItsNumber) {
    try {
        // Throws from the constructor, before there is a task that could carry the error.
        JsonRepository<Probe> repository(static_cast<SavingMode>(7));
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Unknow SavingMode7");
    }
}

TEST_F(SaveFolderTest, InMemoryClearLeavesOtherFoldersAlone) {
    JsonRepository<UserSaveData> users(SavingMode::InMemory);
    JsonRepository<IslandSaveData> islands(SavingMode::InMemory);
    // User 1 and island 1 share a key, so only the folder keeps them apart when the users are
    // cleared.
    users.Insert(UserSaveData(1));
    islands.Insert(IslandSaveData(1));
    islands.Insert(IslandSaveData(2));
    users.Clear();
    EXPECT_FALSE(users.Get(1).Result());
    EXPECT_TRUE(islands.Get(1).Result());
    EXPECT_TRUE(islands.Get(2).Result());
}

TEST_F(SaveFolderTest, TheFolderIsFixedWhenTheRepositoryIsMade) {
    JsonRepository<Probe> repository;
    std::string first = root;
    std::string other = Engine::MakeTempDirectory("mirelo-save-other");
    // Changes the path after the repository was made. The insert still goes to the first folder,
    // so records of one repository never split over two places.
    PersistencePaths::SetPersistentDataPath(other);
    repository.Insert(Probe(1, 0, 0));
    EXPECT_TRUE(std::filesystem::exists(first + "/" + kProbeFolder + "/1.json"));
    EXPECT_FALSE(std::filesystem::exists(other + "/" + kProbeFolder));
    std::filesystem::remove_all(other);
}

TEST_F(SaveFolderTest, FileSystemErrorsFailTheTask) {
    // A folder where the record's file should be.
    std::filesystem::create_directories(PathOf(kProbeFolder, "1.json"));
    JsonRepository<Probe> repository;
    Engine::LogCapture log;
    EXPECT_TRUE(repository.Get(1).IsFaulted());
    EXPECT_TRUE(repository.Insert(Probe(1, 0, 0)).IsFaulted());
    EXPECT_TRUE(repository.Delete(Probe(1, 0, 0)).IsFaulted());
    // The failed load carries a file-system error, which Update passes on. Treated as unreadable
    // content, the folder would have been renamed to 1.json.bad.
    Probe incoming(1, 0, 0);
    EXPECT_TRUE(repository.Update(incoming).IsFaulted()) << "nothing is set aside";
    EXPECT_FALSE(Exists(std::string(kProbeFolder) + "/1.json.bad"));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf(kProbeFolder, "1.json")));
}

// Lets writes grow a file only up to `bytes` while it lives (the disk-full
// case), with SIGXFSZ ignored so the write fails instead of killing us.
class FileSizeLimit {
  public:
    // The limit holds for the whole process, so the object should live only around the write under
    // test. Ignoring the signal comes first; otherwise a write in between could end the process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        _oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _saved;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in reverse: the limit goes first, so the old signal handler is never active while
        // writes are still cut short.
        setrlimit(RLIMIT_FSIZE, &_saved);
        signal(SIGXFSZ, _oldHandler);
    }

  private:
    rlimit _saved{};
    sighandler_t _oldHandler;
};

TEST_F(SaveFolderTest, AWriteThatFailsHalfwayLeavesThePreviousFileIntact) {
    JsonRepository<UserSaveData> users;
    UserSaveData small(5);
    ASSERT_TRUE(users.Insert(small).IsSucceeded());
    const std::string before = *ReadFile("Mirelo.SaveSystem.UserSaveData", "5.json");

    UserSaveData large(5);
    // 4000 numbers of seven digits with their commas take 31,999 characters, so half the size is
    // reached well inside the list, after part of the text was written.
    large.seenIslandIds.assign(4000, 1234567);
    const std::size_t size = Json::ToJson(large).size();
    Async::Task<> write;
    {
        // The inner block lifts the limit before the checks and before the last insert, which has
        // to succeed; `write` is declared outside to outlast it.
        FileSizeLimit limit(size / 2);
        write = users.Insert(large);
    }
    EXPECT_TRUE(write.IsFaulted());
    const std::string after = *ReadFile("Mirelo.SaveSystem.UserSaveData", "5.json");
    // Compared with == inside EXPECT_TRUE so a failure prints two sizes instead of the full texts.
    EXPECT_TRUE(after == before) << "the file now holds " << after.size() << " bytes, not "
                                 << before.size();
    EXPECT_FALSE(Exists("Mirelo.SaveSystem.UserSaveData/5.json.tmp"));
    EXPECT_TRUE(users.Insert(large).IsSucceeded()) << "the next write goes through";
}

TEST(PersistencePaths, FallsBackToTheRuntimeUntilAPathIsStored) {
    // The stored path is shared by the whole process, so one left by an earlier test must be
    // cleared first. With neither a path nor a runtime, asking is a logic error.
    PersistencePaths::Reset();
    EXPECT_THROW(PersistencePaths::PersistentDataPath(), std::logic_error);
    {
        // Declared before the runtime, which holds a pointer to it, and so destroyed after it.
        Engine::ManualClock clock;
        Engine::Runtime runtime({.clock = &clock});
        EXPECT_EQ(PersistencePaths::PersistentDataPath(),
                  runtime.application().persistentDataPath());
        EXPECT_EQ(PersistencePaths::TemporaryCachePath(),
                  runtime.application().temporaryCachePath());
        // From here the stored path wins over the runtime's, and the check after the block shows
        // that it outlives the runtime.
        PersistencePaths::SetPersistentDataPath("/data/mirelo");
        EXPECT_EQ(PersistencePaths::PersistentDataPath(), "/data/mirelo");
    }
    EXPECT_EQ(PersistencePaths::PersistentDataPath(), "/data/mirelo");
    // Keeps the made-up path from reaching later tests.
    PersistencePaths::Reset();
}

}  // namespace
}  // namespace Mirelo::SaveSystem
