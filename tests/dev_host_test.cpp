// The development host's Java side on its own, with a recording object in
// the module's place: what the host answers and what it calls back.
#include "devhost/dev_host.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devhost/session_log.h"
#include "platform/java/backend.h"
#include "platform/java/in_process_backend.h"
#include "platform/java/java_class.h"
#include "platform/java/recording_object.h"
#include "platform/json/json.h"

namespace Mirelo::DevHost {
namespace {

constexpr const char* kVeloApi = "com.tavrinex.orvalapp.feature.game.velo.bridge.api.VeloApi";

// Each test calls the host through `bridge`, as the module would, then runs the queued host jobs
// and reads what arrived in `module`. Calls that return a value, such as getText, answer at once
// and need no job run.
class DevHostTest : public ::testing::Test {
  protected:
    std::shared_ptr<Java::InProcessBackend> backend = std::make_shared<Java::InProcessBackend>();
    // Java::Class below is given no backend, so it depends on this scope. Members are destroyed in
    // reverse order, which keeps the scope alive until after the host is gone.
    Java::ScopedBackend active{backend};
    SessionLog log{[] { return 0.0; }, false};
    // The host reads this member through the lambda at each call, so time stands still unless a
    // test changes it. The value fits in int32_t, which the range query's casts rely on.
    int64_t now = 1'700'000'000;
    std::unique_ptr<DevHost> host = std::make_unique<DevHost>(
        backend, log, [this] { return now; }, 7);
    // What the module would be: it records the host's calls into it.
    std::shared_ptr<Java::RecordingObject> module = std::make_shared<Java::RecordingObject>();
    Java::Object bridge;

    DevHostTest() {
        // Install comes before the lookup, because getAndroidHost has to return this host's
        // bridge.
        host->Install();
        Java::Class holder(kBridgeHolderClass);
        bridge = holder.CallStatic<Java::Object>("getAndroidHost");
        holder.CallStatic<void>(
            "setVeloClient", Java::Value::Declared(kVeloApi, backend->NewObject(kVeloApi, module)));
    }
    ~DevHostTest() override {
        // The bridge reference and then the host are dropped here, while the backend is still
        // active and the log and recorder they use still exist.
        bridge = Java::Object();
        host.reset();
        module->Clear();
    }

    // Keeps the order of the JSON array, so comparisons check order as well as membership; an
    // empty array gives an empty vector.
    std::vector<int> Ids(const std::string& tasksJson) {
        std::vector<int> ids;
        for (const Json::Value& task : Json::Parse(tasksJson))
            ids.push_back(task["id"].get<int>());
        return ids;
    }
};

TEST_F(DevHostTest, ATaskCompletedInTheGameBecomesEnergyAndLeavesTheList) {
    // Makes ids 1 to 3 with one great task, which is the last: id 3.
    host->AddTasks(3, 1);
    bridge.Call<void>("onTaskCompleted", int32_t{3});
    EXPECT_EQ(module->Count("convertToEnergy"), 0u) << "only from the host's own thread";
    host->RunHostJobs();

    auto energy = module->CallsTo("convertToEnergy");
    ASSERT_EQ(energy.size(), 1u);
    Json::Value given = Json::Parse(energy[0].args.at(0).Get<std::string>());
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]["id"], 3);
    EXPECT_EQ(given[0]["isGreatBall"], true);
    auto lists = module->CallsTo("setTasks");
    // The recorder has counted since construction, so adding the tasks delivered no list of its
    // own.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(Ids(lists[0].args.at(0).Get<std::string>()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(lists[0].args.at(1).Get<bool>());

    // Completed tasks are those after the stamp: one charged in the stamp's
    // own second is not handed out again.
    EXPECT_EQ(Ids(bridge.Call<std::string>("getCompletedTasks", now - 1)), (std::vector<int>{3}));
    EXPECT_TRUE(Ids(bridge.Call<std::string>("getCompletedTasks", now)).empty());
    // Both ends of the range are inclusive: from now to now still finds task 3, unlike the
    // exclusive stamp above.
    EXPECT_EQ(Ids(bridge.Call<std::string>("getCompletedTasksInRange", int32_t(now), int32_t(now))),
              (std::vector<int>{3}));

    // A task that is not open changes nothing.
    bridge.Call<void>("onTaskCompleted", int32_t{3});
    host->RunHostJobs();
    // The count is cumulative, so 1 means the repeated completion added no call.
    EXPECT_EQ(module->Count("convertToEnergy"), 1u);
}

TEST_F(DevHostTest, RequestsAreAnsweredAsTheScriptSays) {
    host->SetAnswer("SHARE", DevHost::Answer::Cancel);
    host->SetAnswer("DIALOG", DevHost::Answer::None);
    struct Case {
        const char* name;
        const char* answer;  // null: held
    } cases[] = {
        {"DATA_SYNC", R"({"success":true})"},
        {"SHARE", R"({"confirm":false})"},
        {"TUTORIAL_PAGES", R"({"result":true})"},
        {"NETWORK", R"({"statusCode":503,"responseBody":"no server"})"},
        {"DIALOG", nullptr},
        {"SOMETHING_ELSE", nullptr},
    };
    // Incremented before use, so cases[i] is sent as guid i + 1.
    int guid = 0;
    for (const Case& c : cases)
        bridge.Call<void>("sendRequest", "guid-" + std::to_string(++guid), std::string(c.name),
                          std::string("{}"));
    EXPECT_EQ(module->Count("receiveResponse"), 0u) << "answers come from the host thread";
    host->RunHostJobs();

    std::vector<std::pair<std::string, std::string>> answers;
    for (const auto& call : module->CallsTo("receiveResponse"))
        answers.emplace_back(call.args.at(0).Get<std::string>(),
                             call.args.at(1).Get<std::string>());
    // The two held cases stand last in the table, so the first four answers line up with the first
    // four cases and no null answer is compared.
    ASSERT_EQ(answers.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(answers[i].first, "guid-" + std::to_string(i + 1));
        EXPECT_EQ(answers[i].second, cases[i].answer) << cases[i].name;
    }
    auto requests = host->Requests();
    ASSERT_EQ(requests.size(), 6u);
    // Request 4 is held because the script says None, request 5 because its name has no answer.
    EXPECT_TRUE(requests[4].held && !requests[4].answered);
    EXPECT_TRUE(requests[5].held && !requests[5].answered);
    // Held requests don't count as outstanding, so this is 0 although two were never answered.
    EXPECT_EQ(host->OutstandingRequests(), 0u);
}

TEST_F(DevHostTest, TextsComeInTheHostsLanguageWithTheirArguments) {
    EXPECT_EQ(bridge.Call<std::string>("getText", std::string("home_title")), "Home");
    host->SetLanguage("ar");
    EXPECT_EQ(bridge.Call<std::string>("getText", std::string("home_title")), "الرئيسية");
    // Missing in Arabic: the English text; unknown everywhere: the key.
    EXPECT_EQ(bridge.Call<std::string>("getText", std::string("notification_event_title")),
              "Someone new arrived");
    EXPECT_EQ(bridge.Call<std::string>("getText", std::string("no_such_key")), "no_such_key");
    host->SetLanguage("en");
    // Arguments travel as a JSON array in a string: the number 12 fills the text and the surplus
    // "x" is ignored.
    EXPECT_EQ(bridge.Call<std::string>("getText", std::string("energy_count"),
                                       std::string(R"([12,"x"])")),
              "12 energy");
    // The 7 is the last constructor argument given to the host in the fixture.
    EXPECT_EQ(bridge.Call<int64_t>("getUserId"), 7);
    EXPECT_FALSE(bridge.Call<std::vector<std::string>>("getSystemFonts").empty());
}

}  // namespace
}  // namespace Mirelo::DevHost
