// The module's client of the host interface inside a real JVM: Java code,
// on a thread of its own, calls every method of the app's VeloApi interface
// and the module's streams publish what it sent.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "host_link/bridge/client/android_client.h"
#include "host_link/bridge/client/velo_client.h"
#include "platform/engine/log.h"
#include "platform/java/java_class.h"
#include "platform/java/jni_backend.h"

namespace Mirelo::Bridge::Client {
namespace {

// One JVM serves every test in the process, because HotSpot cannot create a second one after the
// first. The function-local static builds it on the first call and later calls share it, so Java
// static state carries over from one test to the next.
std::shared_ptr<Java::JniBackend> Jvm() {
    // The class path is fixed when the JVM starts, so HostDriver has to be on it here. With -Xrs
    // the JVM leaves signals such as SIGINT and SIGTERM to the process.
    static std::shared_ptr<Java::JniBackend> backend =
        Java::JniBackend::Create({std::string("-Djava.class.path=") + MIRELO_JAVA_CLASSES, "-Xrs"});
    return backend;
}

// Every stream's values, as text, in the order they came.
class Journal {
  public:
    // Labels each value with the stream's name, so one list shows the order across all streams:
    // resume and then pause gives "resume ()", "pause ()". The subscription keeps a pointer to
    // this journal, which therefore must not move or die before its subscriptions are disposed.
    template <class T, class F>
    void Watch(const std::string& stream, const Rx::Observable<T>& observable, F text) {
        _subscriptions.push_back(observable.Subscribe([this, stream, text](const T& value) {
            // Values are published on the Java caller's thread while the test thread owns the
            // journal, so both sides take the lock.
            std::lock_guard lock(_mutex);
            _entries.push_back(stream + " " + text(value));
        }));
    }
    // Hands over the entries and empties the list under one lock, so a second call returns only
    // what came in between.
    std::vector<std::string> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_entries, {});
    }
    // Runs before the members are destroyed, so the subscriptions end while the mutex and the list
    // they write to still exist.
    ~Journal() {
        for (auto& s : _subscriptions)
            s.Dispose();
    }

  private:
    std::mutex _mutex;
    std::vector<std::string> _entries;
    std::vector<Rx::Disposable> _subscriptions;
};

// Events without a value still need a text, so that their entry, such as "resume ()", shows that
// they fired.
std::string Unit(Rx::Unit) {
    return "()";
}
std::string Flag(bool v) {
    return v ? "true" : "false";
}
std::string Number(int32_t v) {
    return std::to_string(v);
}
// Closes each task with a semicolon, the last one too, so the text of one task can be placed
// unchanged inside a longer expected line. An empty list gives an empty text.
std::string Tasks(const std::vector<Task>& tasks) {
    std::string out;
    for (const Task& t : tasks)
        out += std::to_string(t.id) + ":" + t.title + ":" + Flag(t.isGreatBall) + ":" +
               std::to_string(t.dueDate) + ":" + std::to_string(t.checkListItemCount) + ";";
    return out;
}

class AndroidClientJvmTest : public ::testing::Test {
  protected:
    // Follows the member order below: the Java backend has to be active before the AndroidClient
    // makes its Java object through it, and the client it wraps has to exist first.
    AndroidClientJvmTest() : backend(Jvm()), active(backend), android(client) {
        journal.Watch("resume", client.ResumeEvent(), Unit);
        journal.Watch("pause", client.PauseEvent(), Unit);
        journal.Watch("willEnterForeground", client.AppWillEnterForegroundEvent(), Unit);
        journal.Watch("didEnterForeground", client.AppDidEnterForegroundEvent(), Unit);
        journal.Watch("willEnterBackground", client.AppWillEnterBackgroundEvent(), Unit);
        journal.Watch("didEnterBackground", client.AppDidEnterBackgroundEvent(), Unit);
        // std::to_string writes floating-point values with six decimals, so a scale of 2.5 appears
        // as "2.500000" in the expected entry.
        journal.Watch("deviceInfo", client.SetDeviceInfoEvent(), [](const DeviceInfo& d) {
            return std::to_string(d.scaleFactor) + "," + std::to_string(d.topPadding) + "," +
                   std::to_string(d.bottomPadding) + "," + std::to_string(int(d.storeType));
        });
        journal.Watch("setTasks", client.SetTasksEvent(), [](const VeloClient::SetTasksArgs& a) {
            return Tasks(a.tasks) + " " + Flag(a.withCompleteAnimation) + " " + Number(a.sessionId);
        });
        journal.Watch("convertToEnergy", client.ConvertToEnergyEvent(), Tasks);
        journal.Watch("switchScene", client.SwitchSceneEvent(), Number);
        journal.Watch("startHomeTutorial", client.StartHomeTutorialEvent(), Unit);
        journal.Watch("dailyReview", client.SetDailyReviewTimeRangeEvent(),
                      [](const DailyReviewTimeRange& r) {
                          return std::to_string(r.from) + "," + std::to_string(r.to) + "," +
                                 Flag(r.isInMorning);
                      });
        journal.Watch("captureIdea", client.IsCaptureIdeaRequired().AsObservable(), Flag);
        journal.Watch("addGems", client.AddGemsEvent(), [](const VeloClient::AddGemsArgs& a) {
            return Number(a.current) + "," + Number(a.target);
        });
        journal.Watch("charity", client.AddCharityEnergyEvent(),
                      [](const VeloClient::AddCharityEnergyArgs& a) {
                          return Number(a.current) + "," + Number(a.target) + "," + Number(a.max);
                      });
        journal.Watch("syncAll", client.SyncAllEvent(), Unit);
        journal.Watch("theme", client.onThemeStyleChanged(),
                      [](VeloClient::ThemeStyle s) { return Number(int32_t(s)); });
        journal.Watch("sound", client.SoundEnabledSubject(), Flag);
        journal.Watch("music", client.MusicEnabledSubject(), Flag);
        journal.Watch("language", client.SetLanguageCodeEvent(),
                      [](const std::string& code) { return code; });
        journal.Watch("firstDay", client.SetFirstDayOfWeekSubjectEvent(), Number);
        journal.Watch("tutorial", client.SetTutorialScriptIsFinishedEvent(),
                      [](const VeloClient::TutorialScriptArgs& a) {
                          return a.name + "," + Flag(a.isFinished);
                      });
        journal.Watch("mascotTutorial", client.SetMascotTutorialModeEvent(), Flag);
        journal.Watch("cleanUserData", client.CleanUserDataEvent(), Unit);
        journal.Watch("newTask", client.NotifyCreateNewTaskEvent(), Unit);
        journal.Watch("stage", client.SetIsStageEvent(), Flag);
        journal.Watch("historyYear", client.SetHistoryViewYearEvent(), Number);
        journal.Watch("outfits", client.SetOutfitsEvent(),
                      [](const std::optional<std::vector<Outfits::Outfit>>& outfits) {
                          // Keeps "no list was ever set" apart from "an empty list was set": the
                          // first gives "null", the second an empty text.
                          if (!outfits) return std::string("null");
                          std::string out;
                          for (const auto& o : *outfits)
                              out += std::to_string(o.id) + ":" + Flag(o.unlock) + ";";
                          return out;
                      });
        // Without this the first test would find entries such as "sound true" ahead of its own,
        // and the second could never see an empty journal.
        journal.Take();  // the held values every new subscriber gets
    }

    // Runs a static method of the Java driver and returns its text, "ok" when all went well. The
    // tests read the journal straight after, so the Java method must not return before the calls
    // made on its own thread have ended.
    std::string Drive(const char* method) {
        return Java::Class("mirelo.hosttest.HostDriver").CallStatic<std::string>(method);
    }

    // Declaration order matters here. Members are destroyed from the bottom up: the journal
    // unsubscribes while the client lives, and the AndroidClient goes before both the client it
    // refers to and the backend it was made with.
    std::shared_ptr<Java::JniBackend> backend;
    Java::ScopedBackend active;
    VeloClient client;
    AndroidClient android;
    Journal journal;
};

// Compares the whole journal, so a missing, doubled or misplaced value fails as well as a wrong
// one. The order is that of the calls in the Java driver.
TEST_F(AndroidClientJvmTest, EveryHostCallFromAJavaThreadReachesItsStream) {
    ASSERT_EQ(Drive("driveAll"), "ok");
    // The cup lies outside Unicode's basic plane: Java holds it as a surrogate pair, and JNI's
    // modified UTF-8 would spell it in six bytes. The entry matches only if it arrives as ordinary
    // four-byte UTF-8.
    const std::string task = "4:Tea 🍵:true:1714550400:3;";
    // The end time 4102444800 is above the int32 limit of 2147483647, so it survives only if the
    // range travels as 64-bit values all the way.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{
                                  "resume ()",
                                  "pause ()",
                                  "willEnterForeground ()",
                                  "didEnterForeground ()",
                                  "willEnterBackground ()",
                                  "didEnterBackground ()",
                                  "deviceInfo 2.500000,44.000000,34.000000,2",
                                  "setTasks " + task + " true 7",
                                  "convertToEnergy " + task,
                                  "switchScene 1",
                                  "startHomeTutorial ()",
                                  "dailyReview 1714550400,4102444800,true",
                                  "captureIdea true",
                                  "addGems 3,9",
                                  "charity 1,2,5",
                                  "syncAll ()",
                                  "theme 1",
                                  "sound false",
                                  "music false",
                                  "language ar",
                                  "firstDay 7",
                                  "tutorial Tutorial_1,true",
                                  "mascotTutorial true",
                                  "cleanUserData ()",
                                  "newTask ()",
                                  "stage true",
                                  "historyYear 2040",
                                  "outfits 1:true;2:false;",
                              }));
}

// The error has to travel back into Java, where the driver turns it into the text checked here,
// and the decoding has to fail before any stream gets a value.
TEST_F(AndroidClientJvmTest, ATaskListTheModuleCannotReadFailsTheAppsCallAndPublishesNothing) {
    Engine::LogCapture logs;
    const std::string outcome = Drive("sendBadTasks");
    EXPECT_NE(outcome.find("Exception"), std::string::npos) << outcome;
    EXPECT_TRUE(journal.Take().empty());
}

}  // namespace
}  // namespace Mirelo::Bridge::Client
