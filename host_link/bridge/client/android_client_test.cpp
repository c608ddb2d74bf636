#include "host_link/bridge/client/android_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "host_link/bridge/bridge_test_fixture.h"
#include "host_link/bridge/client/velo_client.h"
#include "platform/java/java_exception.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::Bridge::Client {
namespace {

using Testing::BridgeFixture;
using Args = VeloClient;

// The Text overloads give each stream value a short form that the tables can spell out. Record
// picks one by type, and for bool, int32_t and std::string it finds only overloads declared above
// it, so new ones belong here.
std::string Text(Rx::Unit) {
    return "()";
}
// A string literal passed to Text would land here, since a pointer converts to bool before it
// converts to std::string. Wrap literals in std::string first.
std::string Text(bool v) {
    return v ? "true" : "false";
}
std::string Text(int32_t v) {
    return std::to_string(v);
}
std::string Text(const std::string& v) {
    return v;
}
std::string Text(VeloClient::ThemeStyle v) {
    return std::to_string(int(v));
}
// A stream prints floating-point values without trailing zeros, so the expected texts read
// "2.5,44,34,2" and "1,0,0,0". The int cast prints the store type as its number.
std::string Text(const DeviceInfo& v) {
    std::ostringstream os;
    os << v.scaleFactor << "," << v.topPadding << "," << v.bottomPadding << "," << int(v.storeType);
    return os.str();
}
// Calls std::to_string for the two times because Text has no 64-bit overload; an int64_t argument
// would be ambiguous between the bool and int32_t ones.
std::string Text(const DailyReviewTimeRange& v) {
    return std::to_string(v.from) + "," + std::to_string(v.to) + "," + Text(v.isInMorning);
}
std::string Text(const std::vector<Task>& tasks) {
    std::string s = "[";
    for (const Task& t : tasks) {
        // A size above 1 means that something already follows the opening bracket, so a separator
        // is due. Two tasks give "[1:Drink:2;2:Walk:0]" and an empty list gives "[]".
        if (s.size() > 1) s += ";";
        s += std::to_string(t.id) + ":" + t.title + ":" + std::to_string(t.checkListItemCount);
    }
    return s + "]";
}
std::string Text(const Args::SetTasksArgs& v) {
    return Text(v.tasks) + " " + Text(v.withCompleteAnimation) + " " + Text(v.sessionId);
}
std::string Text(const Args::AddGemsArgs& v) {
    return Text(v.current) + "," + Text(v.target);
}
std::string Text(const Args::AddCharityEnergyArgs& v) {
    return Text(v.current) + "," + Text(v.target) + "," + Text(v.max);
}
std::string Text(const Args::TutorialScriptArgs& v) {
    return v.name + "," + Text(v.isFinished);
}
// An outfit list that was never set reads "null" and an empty one "[]", so the tests can tell the
// two apart.
std::string Text(const std::optional<std::vector<Outfits::Outfit>>& v) {
    if (!v) return "null";
    std::string s = "[";
    for (const Outfits::Outfit& o : *v) {
        if (s.size() > 1) s += ";";
        s += std::to_string(o.id) + ":" + Text(o.unlock);
    }
    return s + "]";
}

// One stream seen as text, with the thread each value came on.
struct Seen {
    // Host threads append while the test thread reads. The mutex is not recursive, so a test that
    // holds it must not call Values() or Clear().
    std::mutex mutex;
    std::vector<std::string> values;
    std::vector<std::thread::id> threads;

    std::vector<std::string> Values() {
        // Returns a copy made under the lock, so the comparison afterwards needs no lock of its
        // own.
        std::lock_guard lock(mutex);
        return values;
    }
    // Empties both lists together, because each thread id belongs to the value at the same index.
    void Clear() {
        std::lock_guard lock(mutex);
        values.clear();
        threads.clear();
    }
};

using Watch = std::function<Rx::Disposable(VeloClient&, Seen&)>;

// The subscription writes into seen by reference, so seen must outlive it. The tests declare the
// Seen first and keep the result in a ScopedDisposable after it, which is then destroyed first.
template <class T>
Rx::Disposable Record(const Rx::Observable<T>& stream, Seen& seen) {
    return stream.Subscribe([&seen](const T& v) {
        std::lock_guard lock(seen.mutex);
        seen.values.push_back(Text(v));
        seen.threads.push_back(std::this_thread::get_id());
    });
}

// Turns the name of a stream getter into a Watch. It captures nothing and gets the client as an
// argument, so a table can list streams without being tied to a particular client.
#define STREAM(name) [](VeloClient& c, Seen& s) { return Record(c.name(), s); }

// The second task carries a key the record does not have, "extra", which the reader has to skip
// without an error.
constexpr const char* kTwoTasks =
    R"([{"id":1,"title":"Drink","tagColor":-1,"tagTextColor":0,"tagShadowColor":0,)"
    R"("isGreatBall":true,"dueDate":1714550400,"isReminderEnabled":false,"checkListItemCount":2},)"
    R"({"id":2,"title":"Walk","tagColor":0,"tagTextColor":0,"tagShadowColor":0,)"
    R"("isGreatBall":false,"dueDate":0,"isReminderEnabled":true,"checkListItemCount":0,"extra":1}])";
// Leaves out checkListItemCount. The same text is good input for convertToEnergy, which reads the
// count as 0, and bad input for setTasks, which rejects it.
constexpr const char* kTaskWithoutCheckList =
    R"([{"id":5,"title":"Run","tagColor":0,)"
    R"("tagTextColor":0,"tagShadowColor":0,"isGreatBall":false,)"
    R"("dueDate":0,"isReminderEnabled":false}])";

struct Clients : BridgeFixture {};

TEST_F(Clients, TheHostGetsTheClientOfItsVeloApiInterface) {
    // The fixture has built the client by now, so its registration is already recorded. It must
    // happen exactly once, through the setVeloClient overload that takes a VeloApi and returns
    // void.
    ASSERT_EQ(holderClass->Count("setVeloClient"), 1u);
    EXPECT_EQ(holderClass->CallsTo("setVeloClient")[0].signature,
              "(Lcom/tavrinex/orvalapp/feature/game/velo/bridge/api/VeloApi;)V");
    EXPECT_EQ(api.className(), Java::Testing::kVeloApi);
    // The host object was fetched before the client went to the host.
    auto calls = holderClass->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].method, "getAndroidHost");
    EXPECT_EQ(calls[1].method, "setVeloClient");
}

// No host call is made before these subscriptions, so whatever arrives is the value the stream
// held from the start.
TEST_F(Clients, StreamsThatHoldAValueStartWithTheirDefaults) {
    struct Case {
        const char* stream;
        Watch watch;
        std::vector<std::string> first;
    };
    // An empty list in the last column means that subscribing alone must deliver nothing.
    const std::vector<Case> cases = {
        {"SetDeviceInfoEvent", STREAM(SetDeviceInfoEvent), {"1,0,0,0"}},
        {"SetDailyReviewTimeRangeEvent", STREAM(SetDailyReviewTimeRangeEvent), {"0,0,false"}},
        {"IsCaptureIdeaRequired", STREAM(IsCaptureIdeaRequired), {"false"}},
        {"onThemeStyleChanged", STREAM(onThemeStyleChanged), {"0"}},
        {"SoundEnabledSubject", STREAM(SoundEnabledSubject), {"true"}},
        {"MusicEnabledSubject", STREAM(MusicEnabledSubject), {"true"}},
        {"SetLanguageCodeEvent", STREAM(SetLanguageCodeEvent), {"en"}},
        {"SetFirstDayOfWeekSubjectEvent", STREAM(SetFirstDayOfWeekSubjectEvent), {"1"}},
        {"SetMascotTutorialModeEvent", STREAM(SetMascotTutorialModeEvent), {"false"}},
        {"SetIsStageEvent", STREAM(SetIsStageEvent), {"false"}},
        {"SetHistoryViewYearEvent", STREAM(SetHistoryViewYearEvent), {"2022"}},
        {"SetOutfitsEvent", STREAM(SetOutfitsEvent), {"null"}},
        // Plain subjects keep nothing.
        {"SetTasksEvent", STREAM(SetTasksEvent), {}},
        {"ResumeEvent", STREAM(ResumeEvent), {}},
        {"AddGemsEvent", STREAM(AddGemsEvent), {}},
    };
    for (const Case& c : cases) {
        Seen seen;
        // Declared after seen, so the subscription ends before the object it writes to goes out of
        // scope, on every pass of the loop.
        Rx::ScopedDisposable d = c.watch(client(), seen);
        EXPECT_EQ(seen.Values(), c.first) << c.stream;
    }
}

TEST_F(Clients, EveryHostCallDecodesOnTheHostThreadAndPublishesOnItsStream) {
    struct Case {
        const char* call;
        std::function<void(const Java::Object&)> host;
        Watch watch;
        std::string published;
    };
    using O = const Java::Object&;
    // The cases share one client and run in order, so held values carry over. The device info with
    // only a scale follows a full one and still gives "3,0,0,0": missing keys take defaults, not
    // the previous values. A repeated setWinterTheme(true) must publish 1 again, so equal values
    // are not suppressed.
    const std::vector<Case> cases = {
        {"resume", [](O a) { a.Call("resume"); }, STREAM(ResumeEvent), "()"},
        {"pause", [](O a) { a.Call("pause"); }, STREAM(PauseEvent), "()"},
        {"onAppEnterForeground", [](O a) { a.Call("onAppEnterForeground"); },
         STREAM(AppWillEnterForegroundEvent), "()"},
        {"onAppEnteredForeground", [](O a) { a.Call("onAppEnteredForeground"); },
         STREAM(AppDidEnterForegroundEvent), "()"},
        {"onAppEnterBackground", [](O a) { a.Call("onAppEnterBackground"); },
         STREAM(AppWillEnterBackgroundEvent), "()"},
        {"onAppEnteredBackground", [](O a) { a.Call("onAppEnteredBackground"); },
         STREAM(AppDidEnterBackgroundEvent), "()"},
        {"setDeviceInfo",
         [](O a) {
             a.Call("setDeviceInfo",
                    R"({"scaleFactor":2.5,"topPadding":44,"bottomPadding":34,"storeType":2})");
         },
         STREAM(SetDeviceInfoEvent), "2.5,44,34,2"},
        {"setDeviceInfo with only the scale",
         [](O a) { a.Call("setDeviceInfo", R"({"scaleFactor":3})"); }, STREAM(SetDeviceInfoEvent),
         "3,0,0,0"},
        {"setTasks", [](O a) { a.Call("setTasks", kTwoTasks, true, 7); }, STREAM(SetTasksEvent),
         "[1:Drink:2;2:Walk:0] true 7"},
        {"setTasks empty", [](O a) { a.Call("setTasks", "[]", false, 3); }, STREAM(SetTasksEvent),
         "[] false 3"},
        {"convertToEnergy with a missing key",
         [](O a) { a.Call("convertToEnergy", kTaskWithoutCheckList); },
         STREAM(ConvertToEnergyEvent), "[5:Run:0]"},
        {"switchScene", [](O a) { a.Call("switchScene", 2); }, STREAM(SwitchSceneEvent), "2"},
        {"startHomeTutorial", [](O a) { a.Call("startHomeTutorial"); },
         STREAM(StartHomeTutorialEvent), "()"},
        {"setDailyReviewTimeRange",
         [](O a) {
             // Both times exceed 32 bits. Cut to 32 bits, 5000000000 would arrive as 705032704, so
             // the case fails if any step narrows them.
             a.Call("setDailyReviewTimeRange", int64_t{5'000'000'000}, int64_t{5'000'003'600},
                    true);
         },
         STREAM(SetDailyReviewTimeRangeEvent), "5000000000,5000003600,true"},
        {"setIsCaptureIdeaRequired", [](O a) { a.Call("setIsCaptureIdeaRequired", true); },
         STREAM(IsCaptureIdeaRequired), "true"},
        {"addGems", [](O a) { a.Call("addGems", 3, 10); }, STREAM(AddGemsEvent), "3,10"},
        {"addCharityEnergy", [](O a) { a.Call("addCharityEnergy", 1, 4, 9); },
         STREAM(AddCharityEnergyEvent), "1,4,9"},
        {"syncAll", [](O a) { a.Call("syncAll"); }, STREAM(SyncAllEvent), "()"},
        {"setWinterTheme true", [](O a) { a.Call("setWinterTheme", true); },
         STREAM(onThemeStyleChanged), "1"},
        {"setWinterTheme true again", [](O a) { a.Call("setWinterTheme", true); },
         STREAM(onThemeStyleChanged), "1"},
        {"setWinterTheme false", [](O a) { a.Call("setWinterTheme", false); },
         STREAM(onThemeStyleChanged), "0"},
        {"setSound", [](O a) { a.Call("setSound", false); }, STREAM(SoundEnabledSubject), "false"},
        {"setMusic", [](O a) { a.Call("setMusic", false); }, STREAM(MusicEnabledSubject), "false"},
        {"setLanguageCode", [](O a) { a.Call("setLanguageCode", "ar"); },
         STREAM(SetLanguageCodeEvent), "ar"},
        {"setFirstDayOfWeek", [](O a) { a.Call("setFirstDayOfWeek", 2); },
         STREAM(SetFirstDayOfWeekSubjectEvent), "2"},
        {"setTutorialScriptIsFinished",
         [](O a) { a.Call("setTutorialScriptIsFinished", "Tutorial_1", true); },
         STREAM(SetTutorialScriptIsFinishedEvent), "Tutorial_1,true"},
        {"setMascotTutorialMode", [](O a) { a.Call("setMascotTutorialMode", true); },
         STREAM(SetMascotTutorialModeEvent), "true"},
        {"clearUserData", [](O a) { a.Call("clearUserData"); }, STREAM(CleanUserDataEvent), "()"},
        {"notifyCreateNewTask", [](O a) { a.Call("notifyCreateNewTask"); },
         STREAM(NotifyCreateNewTaskEvent), "()"},
        {"setIsStage", [](O a) { a.Call("setIsStage", true); }, STREAM(SetIsStageEvent), "true"},
        {"setHistoryViewYear", [](O a) { a.Call("setHistoryViewYear", 2024); },
         STREAM(SetHistoryViewYearEvent), "2024"},
        {"setOutfits",
         [](O a) {
             // The unknown key "x" must be skipped, just as in the task list.
             a.Call("setOutfits", R"([{"id":1,"unlock":true},{"id":2,"unlock":false,"x":0}])");
         },
         STREAM(SetOutfitsEvent), "[1:true;2:false]"},
        {"setOutfits empty", [](O a) { a.Call("setOutfits", "[]"); }, STREAM(SetOutfitsEvent),
         "[]"},
    };
    for (const Case& c : cases) {
        Seen seen;
        Rx::ScopedDisposable d = c.watch(client(), seen);
        // Streams that hold a value deliver it on subscribing, on the test's thread. Left in, it
        // would break both the count and the thread check below.
        seen.Clear();  // a replayed current value
        std::thread::id hostThread;
        // The id is taken inside the host thread, so it can be compared with the thread on which
        // the subscriber ran. Equal ids show that the value was published during the call itself
        // and not posted elsewhere.
        OnHostThread([&] {
            hostThread = std::this_thread::get_id();
            c.host(api);
        });
        // Compares with a list of one, so a value published twice fails too. Values() takes the
        // lock itself and so has to be called before the guard below.
        EXPECT_EQ(seen.Values(), std::vector<std::string>{c.published}) << c.call;
        std::lock_guard lock(seen.mutex);
        for (auto id : seen.threads)
            EXPECT_EQ(id, hostThread) << c.call;
    }
    // None of the calls above may leave an exception in the log, including those with missing or
    // extra keys.
    EXPECT_FALSE(log.Contains(Engine::LogType::Exception, ""));
}

// The calls are finished before anyone subscribes, so only streams that hold their value can
// deliver something.
TEST_F(Clients, AStoredValueReachesLateSubscribersAndPlainEventsDoNot) {
    OnHostThread([&] {
        api.Call("setDeviceInfo", R"({"scaleFactor":2})");
        api.Call("setDeviceInfo", R"({"scaleFactor":3,"storeType":4})");
        api.Call("setTasks", "[]", true, 1);
        api.Call("setOutfits", R"([{"id":3,"unlock":true}])");
    });
    Seen device, tasks, outfits;
    Rx::ScopedDisposable a = Record(client().SetDeviceInfoEvent(), device);
    Rx::ScopedDisposable b = Record(client().SetTasksEvent(), tasks);
    Rx::ScopedDisposable c = Record(client().SetOutfitsEvent(), outfits);
    // Only the second device info arrives, as "3,0,0,4"; the earlier one with scale 2 was replaced
    // and is not replayed.
    EXPECT_EQ(device.Values(), std::vector<std::string>{"3,0,0,4"});
    EXPECT_TRUE(tasks.Values().empty());
    EXPECT_EQ(outfits.Values(), std::vector<std::string>{"[3:true]"});
}

// Covers text that is no JSON, JSON of the wrong shape, a missing key, a value of the wrong type
// and a malformed request id. Each one must raise a Java error in the caller.
TEST_F(Clients, ATextThatDoesNotDecodeFailsTheHostCallAndPublishesNothing) {
    struct Case {
        const char* call;
        std::function<void(const Java::Object&)> host;
    };
    using O = const Java::Object&;
    const std::vector<Case> cases = {
        {"setTasks with a missing key",
         [](O a) { a.Call("setTasks", kTaskWithoutCheckList, false, 1); }},
        {"setTasks with an element that is no object",
         [](O a) { a.Call("setTasks", "[1]", false, 1); }},
        {"setTasks with no JSON", [](O a) { a.Call("setTasks", "[{", false, 1); }},
        {"setTasks with an object", [](O a) { a.Call("setTasks", "{}", false, 1); }},
        {"convertToEnergy with no JSON", [](O a) { a.Call("convertToEnergy", "tasks"); }},
        {"setDeviceInfo with no JSON", [](O a) { a.Call("setDeviceInfo", "{scale"); }},
        {"setDeviceInfo with a text scale",
         [](O a) { a.Call("setDeviceInfo", R"({"scaleFactor":"x"})"); }},
        {"setOutfits with a missing key", [](O a) { a.Call("setOutfits", R"([{"id":1}])"); }},
        {"setOutfits with an object",
         [](O a) { a.Call("setOutfits", R"({"id":1,"unlock":true})"); }},
        {"receiveResponse with a malformed id",
         [](O a) { a.Call("receiveResponse", "1234", "{}"); }},
    };
    Seen tasks, energy, device, outfits;
    Rx::ScopedDisposable d1 = Record(client().SetTasksEvent(), tasks);
    Rx::ScopedDisposable d2 = Record(client().ConvertToEnergyEvent(), energy);
    Rx::ScopedDisposable d3 = Record(client().SetDeviceInfoEvent(), device);
    Rx::ScopedDisposable d5 = Record(client().SetOutfitsEvent(), outfits);
    // Drops the values replayed on subscribing, "1,0,0,0" and "null", so that anything found after
    // the loop comes from a failed call. The other two streams hold nothing to replay.
    device.Clear();
    outfits.Clear();
    for (const Case& c : cases) {
        Java::JavaError error;
        // The error is caught inside the host thread, where the call raises it, and carried out
        // through the captured variable. An empty class name means that the call went through
        // without an error.
        OnHostThread([&] { error = Java::Testing::JavaErrorOf([&] { c.host(api); }); });
        EXPECT_FALSE(error.className.empty()) << c.call;
    }
    EXPECT_TRUE(tasks.Values().empty());
    EXPECT_TRUE(energy.Values().empty());
    EXPECT_TRUE(device.Values().empty());
    EXPECT_TRUE(outfits.Values().empty());
    // The stored device info is still the first one.
    Seen late;
    Rx::ScopedDisposable d4 = Record(client().SetDeviceInfoEvent(), late);
    // A new subscriber gets the held value, so this shows that the failed calls did not overwrite
    // it either.
    EXPECT_EQ(late.Values(), std::vector<std::string>{"1,0,0,0"});
    // The logged error names the key that the first case left out, which lets a reader of the log
    // find the bad field.
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "checkListItemCount"));
}

// Subscribers run inside the host's call, so an exception from one of them ends that call. The
// Java error must keep the original text.
TEST_F(Clients, ASubscriberThatThrowsFailsTheHostCall) {
    Rx::ScopedDisposable d = client().SyncAllEvent().Subscribe(
        [](Rx::Unit) { throw std::runtime_error("sync refused"); });
    Java::JavaError error;
    OnHostThread([&] { error = Java::Testing::JavaErrorOf([&] { api.Call("syncAll"); }); });
    EXPECT_NE(error.message.find("sync refused"), std::string::npos) << error.message;
}

// ---- answers of the request channel

struct Answers : Utility::IAsyncResponseReceiver {
    std::mutex mutex;
    std::vector<std::string> received;
    // Joins the id and the payload in one line, so the test checks both the pairing and the order
    // of the answers.
    void ReceiveResponse(const Json::Guid& guid, const std::string& payload) override {
        std::lock_guard lock(mutex);
        received.push_back(guid.ToString() + " " + payload);
    }
};

// Holds the receiver and the counter outside the bridge fixture, because the resolver given to
// that fixture's constructor refers to both. They therefore exist before the bridge and outlive
// it.
struct Responses : ::testing::Test {
    Answers answers;
    std::atomic<int> resolved{0};
    struct Fixture : BridgeFixture {
        explicit Fixture(Responses& r)
            : BridgeFixture([&r]() -> Utility::IAsyncResponseReceiver& {
                  ++r.resolved;
                  return r.answers;
              }) {}
        // gtest's Test declares TestBody pure virtual, so a fixture that is created by hand inside
        // a test needs an empty one.
        void TestBody() override {}
    };
};

TEST_F(Responses, AnswersGoToTheChannelResolvedOnTheFirstAnswer) {
    // Built as a local object, so gtest does not run SetUp or TearDown on it; what the test needs
    // comes from its constructor.
    Fixture f(*this);
    // Building the bridge must not ask for the channel yet; that happens when the first answer
    // arrives.
    EXPECT_EQ(resolved.load(), 0);
    BridgeFixture::OnHostThread([&] {
        // The ids come in three spellings, upper case, in braces and plain, and must all reach the
        // receiver in the plain lower-case form. The third call passes a Java null as its payload,
        // which arrives as the text "null".
        f.api.Call("receiveResponse", "0F8FAD5B-D9CB-469F-A165-70867728950E",
                   R"({"confirm":true})");
        f.api.Call("receiveResponse", "{0f8fad5b-d9cb-469f-a165-70867728950f}", "{}");
        f.api.Call("receiveResponse", "0f8fad5b-d9cb-469f-a165-708677289510",
                   std::optional<std::string>());
    });
    // Three answers but one lookup: the channel found for the first answer is kept for the later
    // ones.
    EXPECT_EQ(resolved.load(), 1);
    std::lock_guard lock(answers.mutex);
    EXPECT_EQ(answers.received, (std::vector<std::string>{
                                    R"(0f8fad5b-d9cb-469f-a165-70867728950e {"confirm":true})",
                                    "0f8fad5b-d9cb-469f-a165-70867728950f {}",
                                    "0f8fad5b-d9cb-469f-a165-708677289510 null",
                                }));
}

// This fixture is built without a resolver. The answer is well formed, so the call must end
// normally and leave only a warning.
TEST_F(Clients, AnAnswerWithNoChannelIsDroppedWithAWarning) {
    OnHostThread(
        [&] { api.Call("receiveResponse", "0f8fad5b-d9cb-469f-a165-70867728950e", "{}"); });
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no request channel"));
}

// ---- the back key

struct BackKey : BridgeFixture {
    // Counts pops that have started, whether or not they return an answer.
    std::atomic<int> pops{0};
    // A plain field without a lock, so read it only after the press has returned its answer.
    std::thread::id popThread;

    // The stream scheduler made on the main thread, so the only post a
    // press makes is its pop.
    BackKey() { Rx::Scheduler::MainThread().Now(); }

    // The callback keeps its own copy of answer, since it runs after this function has returned.
    // Calling this again replaces the earlier callback, which lets one test try several answers.
    void PopAnswers(std::function<bool()> answer) {
        client().SetNavigationStackPop([this, answer] {
            ++pops;
            popThread = std::this_thread::get_id();
            return answer();
        });
    }

    // onBackButtonClick() on a host thread; its answer once it returns.
    std::future<bool> PressOnHostThread() {
        // std::launch::async forces a real second thread. A deferred task would run inside get()
        // on the test's own thread, which is the main thread here, and nothing would ever be
        // posted for AwaitPosted to see.
        return std::async(std::launch::async,
                          [this] { return api.Call<bool>("onBackButtonClick"); });
    }

    // Until the host thread's pop waits in the main-thread queue.
    void AwaitPosted() {
        // Reads the queue without running it, so the pop is still waiting when this returns. It
        // loops until a post appears, so call it only after a press from a host thread.
        while (runtime.loop().PendingPosts() == 0)
            std::this_thread::yield();
    }
    // Frames until the press has its answer (a bounded number, well inside
    // the 5 s of real time the host thread waits).
    bool Answer(std::future<bool>& pressed) {
        // Each frame lets the main thread run its queue, and the zero wait then asks whether the
        // host thread has finished, without blocking the next frame.
        for (int i = 0; i < 60; ++i) {
            Frame();
            if (pressed.wait_for(std::chrono::seconds(0)) == std::future_status::ready) break;
        }
        // Also reached when the frames run out; get() then blocks until the host thread gives up
        // waiting.
        return pressed.get();
    }
};

TEST_F(BackKey, OnTheMainThreadThePopRunsAtOnce) {
    PopAnswers([] { return true; });
    // No frame runs in this test, so the answer can only come from a direct call. Posting to its
    // own queue and waiting would hold up the main thread.
    EXPECT_TRUE(api.Call<bool>("onBackButtonClick"));
    EXPECT_EQ(pops.load(), 1);
}

TEST_F(BackKey, AHostThreadWaitsForTheMainThreadsPopAndGetsItsAnswer) {
    // Tries both answers, so that a fixed result cannot pass.
    for (bool answer : {true, false}) {
        PopAnswers([answer] { return answer; });
        std::future<bool> pressed = PressOnHostThread();
        AwaitPosted();
        // The pop is queued but no frame has run yet, so it must not have started on the host
        // thread.
        EXPECT_EQ(pops.load(), 0);
        EXPECT_EQ(Answer(pressed), answer);
        EXPECT_EQ(pops.load(), 1);
        // The test's thread plays the main thread, so this shows that the pop ran there and not on
        // the pressing thread.
        EXPECT_EQ(popThread, std::this_thread::get_id());
        // The counter belongs to the fixture and would read 2 in the second round.
        pops = 0;
    }
}

TEST_F(BackKey, APopThatThrowsAnswersFalseAtOnce) {
    // The return type is spelled out because a lambda that only throws is deduced as void, which
    // std::function<bool()> does not accept.
    PopAnswers([]() -> bool { throw std::runtime_error("stack broken"); });
    EXPECT_FALSE(api.Call<bool>("onBackButtonClick"));

    // The second press takes the other path: the exception is raised on the main thread and must
    // still release the waiting host thread with false.
    std::future<bool> pressed = PressOnHostThread();
    AwaitPosted();
    EXPECT_FALSE(Answer(pressed));
    // One pop for each press. The counter goes up before the exception is thrown, so a retry after
    // the failure would show here.
    EXPECT_EQ(pops.load(), 2);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "stack broken"));
}

TEST_F(BackKey, AMainThreadThatNeverDrainsAnswersFalseAfterFiveSeconds) {
    PopAnswers([] { return true; });
    std::future<bool> pressed = PressOnHostThread();
    AwaitPosted();
    // The clock is stepped by hand, and only after the press has posted its pop, so the wait has
    // begun. 4.9 s leaves it just short of its limit, and the 0.1 s below completes the 5 s.
    clock.Advance(4.9);
    // A chance to answer early; the right wait does not.
    EXPECT_EQ(pressed.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    clock.Advance(0.1);
    // No frame has run so far, so the false comes from the time limit and not from the pop, which
    // would have answered true.
    EXPECT_FALSE(pressed.get());
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "within 5 s"));
    // The host was told nothing popped, so the late pop is skipped.
    Frame();
    // The frame drained the queue in which the pop was still waiting. The count stays 0, so the
    // posted work checks whether its press has been given up before it touches the stack.
    EXPECT_EQ(pops.load(), 0);
}

// PopAnswers is not called here. The press must answer false and leave a warning, so the host
// learns that nothing was popped.
TEST_F(BackKey, WithoutARegisteredStackNothingIsPopped) {
    EXPECT_FALSE(api.Call<bool>("onBackButtonClick"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "before a navigation stack"));
}

}  // namespace
}  // namespace Mirelo::Bridge::Client
