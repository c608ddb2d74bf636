/*
 * Checks activation, resuming, saving, refusal and reset against real record files in the
 * runtime's data folder. DrivenScript supplies phases that finish, wait, throw or fault on demand,
 * and notes at each call which step was on disk, which shows the order of saves and phases. The
 * fixture activates scripts, counts callbacks and turns frames by hand; a waiting phase goes on
 * when a test sets its result and then runs a frame. Several tests build a second manager over the
 * same files, which has an empty table but sees the same records.
 */
#include "tutorial/tutorial_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/save_system/persistence_paths.h"
#include "platform/engine/clock.h"
#include "platform/engine/file_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/engine/world.h"
#include "tutorial/tutorial1.h"

namespace Mirelo::Tutorial {
namespace {

// How a phase of DrivenScript behaves when invoked.
enum class Mode { Instant, Pending, Throws, Faults };

// A script whose phases the test drives. Each phase records its index and
// the step stored when it was invoked; pending phases complete when the test
// says so.
class DrivenScript : public TutorialScript {
  public:
    // The stored step comes in as a function so that it is read afresh at each phase call, not
    // once at construction.
    DrivenScript(int count, std::function<int()> storedStep)
        : TutorialScript(typeid(DrivenScript), "Test_Driven"),
          _count(count),
          _storedStep(std::move(storedStep)) {}

    std::vector<Phase> GetAllPhases() override {
        // Counted because building the list is also how the phases are counted, and a test checks
        // how often that happens.
        ++enumerations;
        std::vector<Phase> phases;
        for (int i = 1; i <= _count; ++i)
            phases.push_back([this, i] { return Run(i); });
        return phases;
    }
    void PostAction() override { ++postActions; }

    std::map<int, Mode> behaviour;
    std::map<int, Async::TaskCompletionSource<>> pending;
    std::vector<int> invoked;
    std::vector<int> storedAtInvoke;
    int enumerations = 0;
    int postActions = 0;

  private:
    Async::Task<> Run(int index) {
        // The call is recorded before the outcome is chosen, so phases that throw or fault show up
        // in the lists too.
        invoked.push_back(index);
        storedAtInvoke.push_back(_storedStep());
        EXPECT_EQ(currentStep(), index);
        // A phase without an entry is Instant.
        switch (behaviour.count(index) ? behaviour[index] : Mode::Instant) {
            case Mode::Instant:
                return Async::Task<>::CompletedTask();
            case Mode::Pending:
                // The source is created on first access, so the test can complete the same one
                // later through pending.
                return pending[index].task();
            case Mode::Throws:
                throw std::runtime_error("phase " + std::to_string(index) + " threw");
            case Mode::Faults:
                return Async::Task<>::FromException(
                    std::make_exception_ptr(std::runtime_error("phase failed")));
        }
        return {};
    }

    int _count;
    std::function<int()> _storedStep;
};

class OtherScriptWithTheSameName : public TutorialScript {
  public:
    OtherScriptWithTheSameName()
        : TutorialScript(typeid(OtherScriptWithTheSameName), "Test_Driven") {}
    // The phase list is irrelevant here: the test is about the constructor, which claims a name
    // under a different type.
    std::vector<Phase> GetAllPhases() override { return {}; }
};

class TutorialManagerTest : public ::testing::Test {
  protected:
    TutorialManagerTest() { SaveSystem::PersistencePaths::SetPersistentDataPath(root()); }
    ~TutorialManagerTest() override { SaveSystem::PersistencePaths::Reset(); }

    std::string root() { return runtime.application().persistentDataPath(); }
    std::string ProgressFile(int id) {
        return root() + "/Mirelo.Tutorial.TutorialProgress/" + std::to_string(id) + ".json";
    }
    // Writes the record's file directly, which lets a test set up any step without going through a
    // manager.
    void Store(int id, int step) {
        Engine::WriteFileAtomically(
            ProgressFile(id),
            "{\"id\":" + std::to_string(id) + ",\"currentStep\":" + std::to_string(step) + "}");
    }
    // The step stored for the driven script; -1 when nothing is stored.
    int Stored() {
        const std::string path = ProgressFile(TutorialManager::GetIdFromString("Test_Driven"));
        // The -1 keeps "no record" apart from a stored 0, which the manager itself treats alike.
        if (!std::filesystem::exists(path)) return -1;
        return Json::FromJson<TutorialProgress>(Engine::ReadFileText(path).value_or(""))
            .currentStep;
    }
    std::shared_ptr<DrivenScript> Script(int phases) {
        return std::make_shared<DrivenScript>(phases, [this] { return Stored(); });
    }
    // Activates and returns the result, which must be there at once.
    bool Activate(
        const std::shared_ptr<DrivenScript>& script,
        TutorialManager::ActivationConfig config = TutorialManager::ActivationConfig::Default()) {
        Async::Task<bool> started = manager.Activate(script, config, [this] { ++callbacks; });
        EXPECT_TRUE(started.IsCompleted()) << "activation must not need a later frame";
        return started.Result();
    }
    bool Finished(TutorialScript& script) {
        Async::Task<bool> finished = manager.IsScriptFinished(script);
        EXPECT_TRUE(finished.IsCompleted()) << "the check must not need a later frame";
        return finished.Result();
    }
    void Frame() { runtime.loop().Frame(1.0 / 60); }

    // Members are destroyed in reverse order, so the manager goes before the runtime, which its
    // destructor still needs to find the main thread and dispose the dispatcher.
    Engine::LogCapture log;
    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
    TutorialManager manager;
    int callbacks = 0;
};

TEST(TutorialManagerIds, HashTheNameAsTheHostKnowsIt) {
    struct Case {
        const char* name;
        int id;
    };
    // The last unit is XORed with 0, so raising the last character by one adds 31: "Tutorial_1"
    // gives 30857 and "Tutorial_2" 30888. Likewise "Tutorial_13" is 62 above "Tutorial_11".
    for (Case c : {Case{"", 0}, Case{"a", 3007}, Case{"abc", 9113}, Case{"Tutorial_1", 30857},
                   Case{"Tutorial_2", 30888}, Case{"Tutorial_10", 32335},
                   Case{"Tutorial_11", 32366}, Case{"Tutorial_13", 32428}})
        EXPECT_EQ(TutorialManager::GetIdFromString(c.name), c.id) << c.name;
}

TEST(TutorialManagerIds, CountUtf16UnitsOfNonAsciiNames) {
    // "é" is one UTF-16 unit (0xE9): (0xE9 * 31) ^ 0.
    EXPECT_EQ(TutorialManager::GetIdFromString("\xC3\xA9"), 0xE9 * 31);
    // U+1F600 is a surrogate pair: two units.
    const int high = (0xD83D * 31) ^ 1, low = (0xDE00 * 31) ^ 0;
    // The high unit comes first of two and is XORed with 1, the low one with 0: 1716066 + 1761792
    // = 3477858.
    EXPECT_EQ(TutorialManager::GetIdFromString("\xF0\x9F\x98\x80"), high + low);
}

TEST_F(TutorialManagerTest, PhasesRunOneAfterAnotherAndEachEndIsSaved) {
    auto script = Script(3);
    // All three wait, so each transition needs both a result and a frame, and can be looked at on
    // its own.
    script->behaviour = {{1, Mode::Pending}, {2, Mode::Pending}, {3, Mode::Pending}};
    ASSERT_TRUE(Activate(script));
    EXPECT_EQ(script->invoked, std::vector<int>{1}) << "the first phase runs inside Activate";
    EXPECT_TRUE(manager.HasRun(*script));

    Frame();
    Frame();
    EXPECT_EQ(script->invoked, std::vector<int>{1}) << "phase 2 waits for phase 1";
    // Phase 1 has been called but has not ended, so there is no record yet.
    EXPECT_EQ(Stored(), -1);

    script->pending[1].SetResult();
    EXPECT_EQ(script->invoked.size(), 1u) << "the script goes on in the frame loop";
    Frame();
    EXPECT_EQ(script->invoked, (std::vector<int>{1, 2}));
    // Phase 2 already saw step 1 on disk: the save of one phase comes before the call of the next.
    EXPECT_EQ(script->storedAtInvoke.back(), 1);

    script->pending[2].SetResult();
    Frame();
    script->pending[3].SetResult();
    // The last result alone does not end the run; the routine has to be stepped once more.
    EXPECT_EQ(callbacks, 0);
    Frame();
    EXPECT_EQ(script->invoked, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Stored(), 3);
    EXPECT_EQ(script->postActions, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(Finished(*script));
    // Compares the whole text, which pins down the field names, their order and the absence of
    // spaces.
    EXPECT_EQ(Engine::ReadFileText(ProgressFile(TutorialManager::GetIdFromString("Test_Driven"))),
              R"({"id":)" + std::to_string(TutorialManager::GetIdFromString("Test_Driven")) +
                  R"(,"currentStep":3})");
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(callbacks, 1) << "the callback runs once";
}

TEST_F(TutorialManagerTest, AScriptResumesAtItsSavedPhaseAndSavesTheSkippedOnes) {
    auto script = Script(6);
    // Step 3 means that phase 3 was the last one saved, and the run starts with that phase again.
    // The skipped phases save 1 and then 2 over the stored 3, which is why phase 3 finds 2 on
    // disk.
    Store(TutorialManager::GetIdFromString("Test_Driven"), 3);
    ASSERT_TRUE(Activate(script));
    // Instant phases all run inside Activate.
    EXPECT_EQ(script->invoked, (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(script->storedAtInvoke.front(), 2) << "phases 1 and 2 saved again before phase 3";
    EXPECT_EQ(Stored(), 6);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(Finished(*script));
    EXPECT_EQ(script->enumerations, 2) << "once to count the phases, once to run them";
}

TEST_F(TutorialManagerTest, AWindowRunsOnlyItsPhases) {
    auto script = Script(6);
    // Both bounds are positive, so the stored step plays no part in the window.
    ASSERT_TRUE(Activate(script, {2, 3}));
    EXPECT_EQ(script->invoked, (std::vector<int>{2, 3}));
    EXPECT_EQ(script->storedAtInvoke.front(), 1) << "phase 1 skipped but saved";
    EXPECT_EQ(Stored(), 3) << "phases after the window are neither run nor saved";
    EXPECT_EQ(callbacks, 1);
    // The window ended normally, yet the stored 3 is below the 6 phases, so the script does not
    // count as finished.
    EXPECT_FALSE(Finished(*script));
}

TEST_F(TutorialManagerTest, AFailedPhaseCountsAsDoneInTheSameFrame) {
    for (Mode failure : {Mode::Throws, Mode::Faults}) {
        TutorialManager fresh;
        // Deletes the record left by the previous pass, so that the first phase reads -1 in both
        // passes.
        ASSERT_TRUE(fresh.Reset().IsSucceeded());
        auto script = Script(3);
        script->behaviour = {{1, failure}, {3, Mode::Pending}};
        ASSERT_TRUE(fresh.Activate(script).Result());
        EXPECT_EQ(script->invoked, (std::vector<int>{1, 2, 3}));
        // The failed phase 1 was saved like a successful one, since phase 2 reads 1. All of this
        // happens inside Activate, before any frame, and phase 3 then holds the run open.
        EXPECT_EQ(script->storedAtInvoke, (std::vector<int>{-1, 1, 2}));
    }
}

TEST_F(TutorialManagerTest, FinishedOrAlreadyActivatedScriptsAreRefused) {
    const int id = TutorialManager::GetIdFromString("Test_Driven");
    // One value equal to the phase count, one above it and the host's finished mark; all pass the
    // "at least" comparison.
    for (int stored : {4, 9, TutorialManager::kFinishedStep}) {
        TutorialManager fresh;
        Store(id, stored);
        auto script = Script(4);
        Async::Task<bool> started = fresh.Activate(script, [this] { ++callbacks; });
        ASSERT_TRUE(started.IsCompleted());
        EXPECT_FALSE(started.Result()) << stored;
        // A refusal for being finished leaves no entry in the table, unlike a run that was
        // started.
        EXPECT_FALSE(fresh.HasRun(*script));
        EXPECT_TRUE(script->invoked.empty());
    }
    EXPECT_EQ(callbacks, 0);

    ASSERT_TRUE(manager.Reset().IsSucceeded());
    auto script = Script(2);
    script->behaviour = {{2, Mode::Pending}};
    ASSERT_TRUE(Activate(script));
    EXPECT_FALSE(Activate(Script(2))) << "refused while it runs";
    script->pending[2].SetResult();
    Frame();
    ASSERT_EQ(callbacks, 1);
    // With 0 stored the script no longer counts as finished, so the refusal that follows comes
    // from the table alone.
    ASSERT_TRUE(manager.SetScriptIsFinished("Test_Driven", false).IsSucceeded());
    EXPECT_FALSE(Activate(Script(2))) << "refused after it ended, though not finished";

    ASSERT_TRUE(manager.Reset().IsSucceeded());
    auto again = Script(2);
    EXPECT_TRUE(Activate(again)) << "Reset lets it run again";
    EXPECT_EQ(again->invoked, (std::vector<int>{1, 2}));
}

TEST_F(TutorialManagerTest, ResetStopsARunningScriptAtOnce) {
    auto script = Script(3);
    script->behaviour = {{2, Mode::Pending}};
    ASSERT_TRUE(Activate(script));
    ASSERT_EQ(script->invoked, (std::vector<int>{1, 2}));
    ASSERT_TRUE(manager.Reset().IsSucceeded());
    EXPECT_FALSE(manager.HasRun(*script));

    // The phase's own task still completes after the reset, but no routine is left to notice it,
    // save the step or call back.
    script->pending[2].SetResult();
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(script->invoked, (std::vector<int>{1, 2}));
    EXPECT_EQ(Stored(), -1) << "nothing is saved after the reset";
    EXPECT_EQ(script->postActions, 0);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TutorialManagerTest, AnUnreadableRecordFailsActivationAndStartsNothing) {
    // The text breaks off inside a key, so it cannot be parsed as JSON.
    Engine::WriteFileAtomically(ProgressFile(TutorialManager::GetIdFromString("Test_Driven")),
                                "{\"id\":1,\"curr");
    auto script = Script(2);
    Async::Task<bool> started = manager.Activate(script, [this] { ++callbacks; });
    ASSERT_TRUE(started.IsCompleted());
    EXPECT_TRUE(started.IsFaulted());
    EXPECT_TRUE(script->invoked.empty());
    EXPECT_FALSE(manager.HasRun(*script));
    // The record is read before the dispatcher is asked for, so a failed read does not even create
    // its object.
    EXPECT_EQ(TutorialManager::Dispatcher::Existing(), nullptr);
}

TEST_F(TutorialManagerTest, AScriptMarkedNotFinishedRunsFromItsFirstPhaseInANewProcess) {
    ASSERT_TRUE(manager.SetScriptIsFinished("Test_Driven", true).IsSucceeded());
    ASSERT_TRUE(manager.SetScriptIsFinished("Test_Driven", false).IsSucceeded());
    EXPECT_EQ(Stored(), 0);
    // The table belongs to each manager, so a new one over the same files knows the records but no
    // earlier activations, as after a restart.
    TutorialManager nextProcess;
    auto script = Script(2);
    ASSERT_TRUE(nextProcess.Activate(script).Result());
    EXPECT_EQ(script->invoked, (std::vector<int>{1, 2}));
}

TEST_F(TutorialManagerTest, ScriptsRunOnOneDispatcherThatOutlivesSceneLoads) {
    auto script = Script(1);
    script->behaviour = {{1, Mode::Pending}};
    ASSERT_TRUE(Activate(script));
    TutorialManager::Dispatcher* dispatcher = TutorialManager::Dispatcher::Existing();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(dispatcher->gameObject().name(), "TutorialDispatcher");
    EXPECT_EQ(&TutorialManager::Dispatcher::Instance(), dispatcher);
    EXPECT_EQ(dispatcher->gameObject().scene(), &Engine::World::Current().dontDestroyOnLoadScene());

    // The weak reference turns false once the object is destroyed. Awake asks for the destruction,
    // and the frame carries it out.
    Engine::Ref<Engine::GameObject> second = &Engine::GameObject::Create("Second");
    second->AddComponent<TutorialManager::Dispatcher>();
    Frame();
    EXPECT_FALSE(second) << "a second dispatcher destroys its own object";
    EXPECT_EQ(TutorialManager::Dispatcher::Existing(), dispatcher);

    // Ending the manager ends its scripts with the dispatcher.
    { TutorialManager other; }
    // The other manager started nothing, but the dispatcher is shared, so its destructor disposed
    // the one in use.
    EXPECT_EQ(TutorialManager::Dispatcher::Existing(), nullptr);
    // The first manager and its state are still alive here, so it is the stopped routine, not an
    // expired state, that prevents the save and the callback.
    script->pending[1].SetResult();
    Frame();
    EXPECT_EQ(Stored(), -1);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(TutorialManagerTest, ANameBelongsToTheFirstScriptClassThatUsedIt) {
    auto first = Script(1);
    auto same = Script(1);
    // Building a script claims its name for its type, and two objects of one type do not conflict.
    EXPECT_EQ(same->name, "Test_Driven") << "the same class may be built again";
    try {
        OtherScriptWithTheSameName other;
        FAIL() << "a second class took the name";
    } catch (const ScriptNameNotUniqueException& e) {
        EXPECT_STREQ(e.what(), "The name(Test_Driven) is not unique");
    }
    // The failed construction must not have taken the name over from the first class.
    EXPECT_EQ(Script(1)->name, "Test_Driven") << "the first class keeps the name";
}

TEST_F(TutorialManagerTest, TheHostsFlagStoresTheFinishedStepOrZero) {
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    EXPECT_EQ(Engine::ReadFileText(ProgressFile(30857)),
              R"({"id":30857,"currentStep":2147483647})");
    // The stored 2147483647 is at least any phase count, so the check needs no special case for
    // it.
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().Result());

    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", false).IsSucceeded());
    EXPECT_EQ(Engine::ReadFileText(ProgressFile(30857)), R"({"id":30857,"currentStep":0})");
    EXPECT_FALSE(manager.IsFirstHomeTutorialFinished().Result());
    EXPECT_EQ(manager.FirstHomeTutorialName(), "Tutorial_1");
}

TEST_F(TutorialManagerTest, TheFirstHomeScriptFinishesAtItsSixthPhase) {
    Tutorial1 script;
    EXPECT_EQ(script.NumberOfPhases(), 6);
    // Step 5 means that phase 6 has not been saved yet, so one phase is still missing.
    Store(30857, 5);
    EXPECT_FALSE(manager.IsFirstHomeTutorialFinished().Result());
    Store(30857, 6);
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().Result());
}

TEST_F(TutorialManagerTest, AnUnreadableRecordIsReplacedByTheHostsFlag) {
    Engine::WriteFileAtomically(ProgressFile(30857), "{\"id\":30857,\"curr");
    // Reading fails on the broken text, while the write below sets it aside and stores a fresh
    // record.
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().IsFaulted());
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    EXPECT_TRUE(manager.IsFirstHomeTutorialFinished().Result());
}

TEST_F(TutorialManagerTest, ResetForgetsEveryScriptsProgress) {
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_1", true).IsSucceeded());
    ASSERT_TRUE(manager.SetScriptIsFinished("Tutorial_2", true).IsSucceeded());
    // Neither script was activated, so the records are deleted whether or not the table knows
    // their names.
    ASSERT_TRUE(manager.Reset().IsSucceeded());
    EXPECT_FALSE(std::filesystem::exists(ProgressFile(30857)));
    EXPECT_FALSE(std::filesystem::exists(ProgressFile(30888)));
    // Without a record the step counts as 0, which is below the six phases.
    EXPECT_FALSE(manager.IsFirstHomeTutorialFinished().Result());
}

TEST(TutorialProgressText, NamesItsIdAndStep) {
    EXPECT_EQ(TutorialProgress(30857, 3).ToString(),
              "TutorialProgress { id: 30857, currentStep: 3 }");
    // Leaving the step out gives 0, the same value as for a script that has not started.
    EXPECT_EQ(TutorialProgress(7).currentStep, 0);
}

}  // namespace
}  // namespace Mirelo::Tutorial
