// Whole sessions of the development host, each run as the program on a data
// folder of the test's own, checked through the exit status, the saved files
// and the host calls the program records.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/file_util.h"
#include "platform/gfx/image_codec.h"
#include "platform/json/json.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

class ScenarioTest : public ::testing::Test {
  protected:
    std::string folder = Engine::MakeTempDirectory("mirelo-scenario");
    std::string data = folder + "/data";

    ~ScenarioTest() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Runs the program on `data` with the script; its output folder is out-<name>.
    RunResult Run(const std::string& name, const std::string& script) {
        const std::string scriptFile = folder + "/" + name + ".txt";
        Engine::WriteFileAtomically(scriptFile, script);
        const std::string out = folder + "/" + name + ".out";
        const std::string err = folder + "/" + name + ".err";
        const std::string command = std::string("'") + MIRELO_DEVHOST_PROGRAM + "' --data '" +
                                    data + "' --script '" + scriptFile + "' --output '" +
                                    Output(name) + "' >'" + out + "' 2>'" + err + "'";
        RunResult result;
        int raw = std::system(command.c_str());
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = Engine::ReadFileText(out).value_or("");
        result.err = Engine::ReadFileText(err).value_or("");
        return result;
    }
    std::string Output(const std::string& name) const { return folder + "/out-" + name; }

    std::string SavePath(const std::string& record, int key) const {
        return data + "/Mirelo.SaveSystem." + record + "/" + std::to_string(key) + ".json";
    }
    Json::Value Saved(const std::string& record, int key) const {
        std::optional<std::string> text = Engine::ReadFileText(SavePath(record, key));
        if (!text) return Json::Value();
        return Json::Parse(*text);
    }
    Json::Value User() const { return Saved("UserSaveData", 1); }

    // The host calls of a run, in order.
    std::vector<Json::Value> HostCalls(const std::string& name) const {
        std::vector<Json::Value> calls;
        std::ifstream in(Output(name) + "/host_calls.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) calls.push_back(Json::Parse(line));
        return calls;
    }
    static std::vector<Json::Value> CallsTo(const std::vector<Json::Value>& calls,
                                            const std::string& method) {
        std::vector<Json::Value> found;
        for (const Json::Value& call : calls)
            if (call["method"] == method) found.push_back(call);
        return found;
    }
    // The payloads of the requests of that name, parsed.
    static std::vector<Json::Value> Requests(const std::vector<Json::Value>& calls,
                                             const std::string& name) {
        std::vector<Json::Value> found;
        for (const Json::Value& call : CallsTo(calls, "sendRequest"))
            if (call["args"][1] == name)
                found.push_back(Json::Parse(call["args"][2].get<std::string>()));
        return found;
    }
};

TEST_F(ScenarioTest, EnergyBecomesKeysAcrossARestartOnTheSameDataFolder) {
    // The start-up sync brings the server's 99 keys and 4 energy; two tasks
    // (one great) make 7 energy: one key more, 1 left over.
    RunResult first = Run("first",
                          "start\n"
                          "tutorial-finished Tutorial_1\n"
                          "tasks 5 great 1\n"
                          "complete 2\n");
    ASSERT_EQ(first.status, 0) << first.err << first.out;
    Json::Value afterFirst = User();
    ASSERT_TRUE(afterFirst.is_object());
    EXPECT_EQ(afterFirst["keysLeft"], 100);
    EXPECT_EQ(afterFirst["energy"], 1);

    // While the module is not running the host completes the other three
    // (the last one great: 4 energy); the module starts offline, so only the
    // local record and the host's completed tasks count.
    RunResult second = Run("second",
                           "complete 3\n"
                           "offline on\n"
                           "start\n"
                           "wait 2s\n");
    ASSERT_EQ(second.status, 0) << second.err << second.out;
    Json::Value afterSecond = User();
    EXPECT_EQ(afterSecond["keysLeft"], 101);
    EXPECT_EQ(afterSecond["energy"], 0);

    // The restarted module asked for the tasks completed since its last
    // charge, and counted none of them twice in the offline fallback.
    auto asked = CallsTo(HostCalls("second"), "getCompletedTasks");
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front()["args"][0], afterFirst["lastSyncAt"]);
    EXPECT_GT(afterSecond["lastSyncAt"].get<int64_t>(), afterFirst["lastSyncAt"].get<int64_t>());
}

TEST_F(ScenarioTest, AFullSyncFillsEverySavedRecordFromTheMockServer) {
    RunResult run = Run("sync",
                        "offline on\n"
                        "start\n"
                        "expect gems 0\n"
                        "offline off\n"
                        "sync\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;

    Json::Value user = User();
    EXPECT_EQ(user["gemAmount"], 9999);
    EXPECT_EQ(user["charityEnergyAmount"], 555);
    EXPECT_EQ(user["keysLeft"], 99);
    EXPECT_EQ(user["energy"], 4);
    EXPECT_EQ(user["unlockedIslandIds"], Json::Parse("[1]"));
    EXPECT_EQ(user["currentIslandId"], 1);
    EXPECT_EQ(user["islandGidsWithDiariesLeft"], Json::Parse("[1,2,3]"));

    Json::Value constants = Saved("GameConstantsSaveData", 0);
    EXPECT_EQ(constants["waterEnergyPerKey"], 5);
    EXPECT_EQ(constants["chestWithKeyInterval"], 36000);

    Json::Value prices = Saved("GemProductSaveData", 0);
    ASSERT_EQ(prices["islandProducts"].size(), 2u);
    EXPECT_EQ(prices["islandProducts"][0]["islandId"], 2);
    EXPECT_EQ(prices["islandProducts"][0]["productId"], 2);
    EXPECT_EQ(prices["islandProducts"][0]["price"], 30);
    EXPECT_EQ(prices["islandProducts"][1]["islandId"], 3);

    Json::Value island = Saved("IslandSaveData", 1);
    ASSERT_TRUE(island.is_object());
    EXPECT_EQ(island["islandId"], 1);

    std::set<std::string> uris;
    for (const Json::Value& request : Requests(HostCalls("sync"), "NETWORK"))
        uris.insert(request["uri"].get<std::string>());
    for (const char* uri :
         {"/gaming_constants", "/users/1/gem", "/islands/unlocked?with_created_at=true",
          "/islands/current", "/islands/seen", "/islands/finished",
          "/unlocks/chest_with_key_status", "/users/1/charity_energy", "/islands/1/status",
          "/buildings?island_id=1", "/inhabitants/seen?island_id=1", "/islands/1/diary_pages/seen",
          "/story_lines?island_id=1", "/islands", "/gem_products/islands"})
        EXPECT_TRUE(uris.contains(uri)) << uri;
}

TEST_F(ScenarioTest, AnIslandPurchaseUnlocksTheIslandAfterThePlayerConfirms) {
    RunResult run = Run("buy", "start\nbuy-island 2\nexpect unlocked 1,2\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;

    EXPECT_EQ(User()["unlockedIslandIds"], Json::Parse("[1,2]"));
    EXPECT_TRUE(fs::exists(SavePath("IslandSaveData", 2)));

    auto calls = HostCalls("buy");
    ASSERT_EQ(Requests(calls, "DIALOG").size(), 1u);
    EXPECT_EQ(Requests(calls, "DIALOG")[0]["type"], "confirm");
    std::vector<Json::Value> purchases;
    for (const Json::Value& request : Requests(calls, "NETWORK"))
        if (request["uri"] == "/gem_products/2/purchases") purchases.push_back(request);
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["method"], "POST");
    EXPECT_EQ(Json::Parse(purchases[0]["body"].get<std::string>())["expected_price"], 30);

    bool logged = false;
    for (const Json::Value& call : CallsTo(calls, "logAnalyticsEvent"))
        if (call["args"][0] == "island_build") {
            Json::Value parameters = Json::Parse(call["args"][1].get<std::string>());
            logged = parameters["island_id"] == 2 && parameters["cost"] == 30;
        }
    EXPECT_TRUE(logged);

    // A restart finds the purchase on the server: its sync keeps the island.
    RunResult restart = Run("restart", "start\nsync\n");
    ASSERT_EQ(restart.status, 0) << restart.err << restart.out;
    EXPECT_EQ(User()["unlockedIslandIds"], Json::Parse("[1,2]"));
}

TEST_F(ScenarioTest, ADeclinedPurchaseSendsNothingToTheServer) {
    RunResult run = Run("decline", "answer DIALOG cancel\nstart\nbuy-island 2\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(User()["unlockedIslandIds"], Json::Parse("[1]"));
    for (const Json::Value& request : Requests(HostCalls("decline"), "NETWORK"))
        EXPECT_NE(request["uri"], "/gem_products/2/purchases");
}

TEST_F(ScenarioTest, ACorruptUserFileAtStartUpIsKeptAsideAndReplacedByTheServerRecord) {
    ASSERT_EQ(Run("first", "start\n").status, 0);
    const std::string broken = R"({"userId":1,"gemAm)";
    Engine::WriteFileAtomically(SavePath("UserSaveData", 1), broken);

    RunResult run = Run("corrupt",
                        "expect-error cannot load Mirelo.SaveSystem.UserSaveData/1.json\n"
                        "start\n"
                        "expect gems 9999\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_EQ(User()["userId"], 1);
    EXPECT_EQ(User()["unlockedIslandIds"], Json::Parse("[1]"));
    EXPECT_EQ(Engine::ReadFileText(SavePath("UserSaveData", 1) + ".bad").value_or(""), broken);
}

TEST_F(ScenarioTest, ASessionThatCannotReachItsEndExitsNonZeroWithTheReason) {
    struct Case {
        const char* name;
        const char* script;
        int status;
        const char* reason;
    } cases[] = {
        {"bad-step", "start\njump 3\n", 2, "line 2: unknown step \"jump\""},
        {"bad-line", "tasks three\n", 2, "line 1: task count \"three\" is not a whole number"},
        {"failed-expect", "start\nexpect keys 5\n", 1,
         "line 2: expect keys 5: the saved user record has keys 99"},
        {"unanswered", "answer DIALOG none\nstart\nbuy-island 2\n", 1,
         "line 3: buy-island 2: the confirm dialog did not end"},
        {"not-started", "sync\n", 1, "line 1: sync: the module is not started"},
        {"missing-error", "expect-error no such thing\nstart\n", 1,
         "line 1: expect-error no such thing: the module logged no such error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data = folder + "/data-" + c.name;
        RunResult run = Run(c.name, c.script);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A bad script stops before anything runs.
        if (c.status == 2) {
            EXPECT_FALSE(fs::exists(data));
        }
    }
}

TEST_F(ScenarioTest, AnErrorLoggedByTheModuleFailsTheSession) {
    // The first start keeps the game constants (only synced records are
    // cleared), so their broken file is read and its error logged.
    fs::create_directories(data + "/Mirelo.SaveSystem.GameConstantsSaveData");
    Engine::WriteFileAtomically(SavePath("GameConstantsSaveData", 0), "{broken");
    RunResult run = Run("broken", "start\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the module logged"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("GameConstantsSaveData/0.json"), std::string::npos) << run.err;
}

TEST_F(ScenarioTest, ADoubleTapOnABallCompletesItsTaskInTheHostAndChargesItsEnergy) {
    // 99 keys and 4 energy from the start-up sync; the second task's ball,
    // completed in the game, brings the fifth energy: a key.
    RunResult run = Run("double-tap",
                        "start\n"
                        "tutorial-finished Tutorial_1\n"
                        "tasks 3\n"
                        "scene Home\n"
                        "double-tap-ball 2\n"
                        "expect keys 100\n"
                        "expect energy 0\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    std::vector<Json::Value> calls = HostCalls("double-tap");
    std::vector<Json::Value> completed = CallsTo(calls, "onTaskCompleted");
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(completed[0]["args"][0], 2);
    // A double tap is no single tap: the task was not opened.
    EXPECT_TRUE(CallsTo(calls, "onTaskClicked").empty());

    // A ball that is not on the board fails the step (the host kept the two
    // open tasks of the run before, and gets one more).
    RunResult missing = Run("missing", "start\ntasks 1\nscene Home\ntap-ball 4\n");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("only"), std::string::npos) << missing.err;
}

TEST_F(ScenarioTest, ALongPressOnTheMascotOpensTheOutfitsAndAnAppliedOneIsKept) {
    RunResult run = Run("outfits",
                        "outfits 3 locked 1\n"
                        "start\n"
                        "tutorial-finished Tutorial_1\n"
                        "scene Home\n"
                        "press-mascot\n"
                        "click Apply\n");
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // Outfit 0 is worn at first, so the first apply button is outfit 1's,
    // and the choice is kept in the device preferences.
    Json::Value prefs =
        Json::Parse(Engine::ReadFileText(data + "/player_prefs.json").value_or("{}"));
    EXPECT_EQ(prefs["current_mascot_outfit"]["value"], 1) << prefs.dump();
    bool selected = false;
    for (const Json::Value& call : CallsTo(HostCalls("outfits"), "logAnalyticsEvent"))
        selected |= call.dump().find("outfit_select_1") != std::string::npos;
    EXPECT_TRUE(selected);
}

TEST_F(ScenarioTest, TheDefaultSessionReachesItsEnd) {
    const std::string command = std::string("'") + MIRELO_DEVHOST_PROGRAM + "' --data '" + data +
                                "' >'" + folder + "/default.out' 2>&1";
    int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    std::string out = Engine::ReadFileText(folder + "/default.out").value_or("");
    EXPECT_EQ(WEXITSTATUS(raw), 0) << out;
    EXPECT_NE(out.find("session complete"), std::string::npos);
    EXPECT_EQ(Engine::ReadFileText(data + "/output/session.log").value_or(""),
              out.substr(out.find('\n') + 1));

    // The host saw Island, History and Home load, in that order.
    std::vector<int> loaded;
    std::ifstream in(data + "/output/host_calls.jsonl");
    for (std::string line; std::getline(in, line);) {
        Json::Value call = Json::Parse(line);
        if (call["method"] == "onSceneLoaded") loaded.push_back(call["args"][0].get<int>());
    }
    EXPECT_EQ(loaded, (std::vector<int>{1, 2, 0}));

    // One screenshot of each, the size of the offscreen screen, each scene
    // in its own colour.
    std::set<uint32_t> centres;
    for (const char* name : {"01-Island.png", "02-History.png", "03-Home.png"}) {
        SCOPED_TRACE(name);
        std::optional<std::vector<uint8_t>> bytes = Engine::ReadFileBytes(data + "/output/" + name);
        ASSERT_TRUE(bytes);
        Gfx::DecodedImage image = Gfx::DecodeImage(*bytes, name);
        EXPECT_EQ(image.width, 540);
        EXPECT_EQ(image.height, 1170);
        // A point left of the title, away from its letters.
        size_t at = (static_cast<size_t>(image.height / 2) * image.width + 20) * 4;
        uint32_t pixel = 0;
        for (int i = 0; i < 4; ++i)
            pixel = pixel << 8 | image.pixels.at(at + i);
        centres.insert(pixel);
    }
    EXPECT_EQ(centres.size(), 3u);
}

}  // namespace
