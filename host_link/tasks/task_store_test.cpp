/*
 * Drives the task store through a client whose SetTasks plays the host, then checks the status,
 * the published changes and the stored list. Most tests share the fixture's client and store,
 * while the status table builds a new pair for each case. Calls are delivered synchronously, so
 * results can be checked right after SetTasks returns. The last test alone writes from a second
 * thread, to check that readers never see a list mixed with another call's session id.
 */
#include "host_link/tasks/task_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "host_link/bridge/client/velo_client.h"

namespace Mirelo {
namespace {

using Status = TaskStore::Status;
using Bridge::Client::VeloClient;

Task Named(int32_t id, std::string title) {
    Task task;
    task.id = id;
    task.title = std::move(title);
    return task;
}

// Ids and titles count from 1: Tasks(2) holds "task 1" with id 1 and "task 2" with id 2.
std::vector<Task> Tasks(int count) {
    std::vector<Task> tasks;
    for (int i = 0; i < count; ++i)
        tasks.push_back(Named(i + 1, "task " + std::to_string(i + 1)));
    return tasks;
}

struct Store : ::testing::Test {
    // Declared before the store, which subscribes to it on construction and is destroyed first.
    VeloClient client;
    TaskStore store{client};
};

TEST_F(Store, StatusFollowsTheListAndTheSessionId) {
    // One SetTasks call and the status expected straight after it.
    struct Step {
        int tasks;
        int32_t sessionId;
        Status after;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<Status> changes;  // what StatusDidChange shows
    };
    // The store begins at EMPTY with session 0. A first empty list for session 0 therefore
    // publishes nothing, while one for session 5 publishes EMPTY again, which StatusDidChange
    // filters out as a repeat; both rows expect no changes. In the third row the second empty list
    // finds CLEAN instead of SOMETHING, so the status stays as it is.
    const std::vector<Case> cases = {
        {"first list empty, session 0", {{0, 0, Status::EMPTY}}, {}},
        {"first list empty, session 5", {{0, 5, Status::EMPTY}}, {}},
        {"emptied within the session, then a new session",
         {{2, 0, Status::SOMETHING},
          {0, 0, Status::CLEAN},
          {0, 0, Status::CLEAN},
          {0, 1, Status::EMPTY}},
         {Status::SOMETHING, Status::CLEAN, Status::EMPTY}},
        {"emptied by a new session",
         {{1, 1, Status::SOMETHING}, {0, 2, Status::EMPTY}},
         {Status::SOMETHING, Status::EMPTY}},
        {"empty again after an empty list", {{0, 3, Status::EMPTY}, {0, 3, Status::EMPTY}}, {}},
        {"a second list",
         {{1, 1, Status::SOMETHING}, {3, 1, Status::SOMETHING}},
         {Status::SOMETHING}},
        {"clean, then tasks again",
         {{1, 0, Status::SOMETHING}, {0, 0, Status::CLEAN}, {2, 0, Status::SOMETHING}},
         {Status::SOMETHING, Status::CLEAN, Status::SOMETHING}},
    };
    for (const Case& c : cases) {
        // A fresh pair for each case keeps the session id and status of one row from deciding the
        // next.
        VeloClient host;
        TaskStore s(host);
        std::vector<Status> changes;
        Rx::ScopedDisposable d =
            s.StatusDidChange().Subscribe([&](Status status) { changes.push_back(status); });
        for (const Step& step : c.steps) {
            host.SetTasks(Tasks(step.tasks), false, step.sessionId);
            EXPECT_EQ(s.CurrentStatus(), step.after) << c.name;
            EXPECT_EQ(s.sessionId(), step.sessionId) << c.name;
        }
        EXPECT_EQ(changes, c.changes) << c.name;
    }
}

TEST_F(Store, StatusObservableReplaysTheStatusThenChangesOnly) {
    std::vector<Status> seen;
    Rx::ScopedDisposable d =
        store.StatusObservable().Subscribe([&](Status status) { seen.push_back(status); });
    client.SetTasks(Tasks(1), false, 1);
    // Still SOMETHING, so this list adds nothing to what the subscriber sees.
    client.SetTasks(Tasks(2), false, 1);
    client.SetTasks({}, false, 1);
    EXPECT_EQ(seen, (std::vector<Status>{Status::EMPTY, Status::SOMETHING, Status::CLEAN}));
}

TEST_F(Store, ListSubscribersSeeTheStatusAlreadyUpdated) {
    std::vector<std::string> seen;
    Rx::ScopedDisposable d = store.TasksDidChange().Subscribe([&](const TaskStore::TasksChange& c) {
        // Encodes list size, animation flag and status number: "2+2" is two tasks, animated,
        // SOMETHING, and "0+0" is an empty animated list with the status already CLEAN.
        seen.push_back(std::to_string(c.tasks.size()) + (c.withCompleteAnimation ? "+" : "-") +
                       std::to_string(int(store.CurrentStatus())));
    });
    client.SetTasks(Tasks(2), true, 4);
    client.SetTasks({}, true, 4);
    // The session id goes from 4 to 0, so this empty list gives EMPTY and not CLEAN.
    client.SetTasks({}, false, 0);
    // The first is the replayed (empty, false).
    EXPECT_EQ(seen, (std::vector<std::string>{"0-1", "2+2", "0+0", "0-1"}));

    // A late subscriber gets the latest pair.
    std::vector<bool> flags;
    Rx::ScopedDisposable late = store.TasksDidChange().Subscribe(
        [&](const TaskStore::TasksChange& c) { flags.push_back(c.withCompleteAnimation); });
    EXPECT_EQ(flags, std::vector<bool>{false});
}

TEST_F(Store, GetTaskByTitleFindsTheFirstExactTitle) {
    EXPECT_FALSE(store.GetTaskByTitle("Drink").has_value());
    // No list yet is a different state from an empty list, which the end of this test checks.
    EXPECT_FALSE(store.tasks().has_value());
    client.SetTasks({Named(1, "Walk"), Named(2, "Drink"), Named(3, "Drink")}, false, 1);
    ASSERT_TRUE(store.GetTaskByTitle("Drink").has_value());
    // Two tasks carry the title; the one earlier in the host's order wins.
    EXPECT_EQ(store.GetTaskByTitle("Drink")->id, 2);
    EXPECT_FALSE(store.GetTaskByTitle("drink").has_value());
    EXPECT_FALSE(store.GetTaskByTitle("").has_value());
    client.SetTasks({}, false, 1);
    EXPECT_FALSE(store.GetTaskByTitle("Drink").has_value());
    ASSERT_TRUE(store.tasks().has_value());
    EXPECT_TRUE(store.tasks()->empty());
}

TEST_F(Store, AFinishedStoreNoLongerFollowsTheHost) {
    auto s = std::make_unique<TaskStore>(client);
    std::vector<Status> changes;
    Rx::ScopedDisposable d =
        s->StatusDidChange().Subscribe([&](Status status) { changes.push_back(status); });
    s.reset();
    // The fixture's own store still follows this client, but changes listens only to the destroyed
    // one.
    client.SetTasks(Tasks(1), false, 1);
    EXPECT_TRUE(changes.empty());
}

// Each read sees the list and the session id of one setTasks call: call i
// sends session i and tasks whose ids are all i.
TEST_F(Store, ReadsOnTheMainThreadSeeWholeListsWhileTheHostThreadWrites) {
    constexpr int kCalls = 10'000;
    std::atomic<bool> done{false};
    std::thread host([&] {
        for (int i = 1; i <= kCalls; ++i) {
            std::vector<Task> tasks{Named(i, "t"), Named(i, "u")};
            // Every third call sends an empty list, so a task found by title can never have an id
            // divisible by 3.
            if (i % 3 == 0) tasks.clear();
            client.SetTasks(tasks, false, i);
        }
        done = true;
    });
    int reads = 0;
    int mismatches = 0;
    int32_t lastSession = 0;
    // The second condition forces at least one read even if the writer finishes before the loop
    // starts.
    while (!done.load() || reads == 0) {
        std::shared_ptr<const TaskStore::Snapshot> snapshot = store.GetSnapshot();
        if (snapshot->tasks)
            for (const Task& task : *snapshot->tasks)
                if (task.id != snapshot->sessionId) ++mismatches;
        // The writer's session ids only grow. A reader may skip some, but going back would mean an
        // older snapshot had replaced a newer one.
        if (snapshot->sessionId < lastSession) ++mismatches;
        lastSession = snapshot->sessionId;
        if (auto task = store.GetTaskByTitle("t")) {
            // This lookup takes its own snapshot, possibly newer than the one above, so the id is
            // checked against what the writer can send and not against that session id.
            if (task->id < 1 || task->id > kCalls || task->id % 3 == 0) ++mismatches;
        }
        ++reads;
    }
    host.join();
    EXPECT_EQ(mismatches, 0);
    // After the join the last call must be the one stored.
    EXPECT_EQ(store.sessionId(), kCalls);
    EXPECT_GT(reads, 0);
}

}  // namespace
}  // namespace Mirelo
