// TaskStore: the host's latest list of open tasks, the session id that came
// with it, and a status for the home scene: EMPTY (no tasks), SOMETHING
// (tasks to show) or CLEAN (the list was emptied by completing every ball of
// the session). It follows the host's setTasks calls on the host's thread:
// first the status, then the list is stored and TasksDidChange publishes, so
// a TasksDidChange subscriber always sees the status already updated.
//
//   non-empty list                         -> SOMETHING
//   empty list, session id changed         -> EMPTY
//   empty list, same session, SOMETHING    -> CLEAN
//   empty list, same session, otherwise    -> nothing published
// The first three publish also when the status does not change.
//
// The list and the session id are one immutable snapshot, swapped under a
// lock, so any thread reads a list together with its own session id.
// setTasks calls that the host makes at once on several threads are handled
// one after another.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host_link/bridge/client/velo_client.h"
#include "host_link/model/task.h"
#include "platform/rx/behavior_subject.h"
#include "platform/rx/composite_disposable.h"
#include "platform/rx/reactive_property.h"

namespace Mirelo {

class TaskStore {
  public:
    enum class Status : int32_t { CLEAN = 0, EMPTY = 1, SOMETHING = 2 };

    // One setTasks call as the store keeps it.
    struct Snapshot {
        // None until the first list.
        std::optional<std::vector<Task>> tasks;
        int32_t sessionId = 0;
    };

    struct TasksChange {
        std::vector<Task> tasks;
        bool withCompleteAnimation = false;

        bool operator==(const TasksChange&) const = default;
    };

    // Subscribes to the client's SetTasksEvent at once.
    explicit TaskStore(const Bridge::Client::VeloClient& client);
    // Ends the subscription and clears the list.
    ~TaskStore();
    TaskStore(const TaskStore&) = delete;
    TaskStore& operator=(const TaskStore&) = delete;

    // The latest list and its session id, read together. Any thread.
    std::shared_ptr<const Snapshot> GetSnapshot() const;
    std::optional<std::vector<Task>> tasks() const { return GetSnapshot()->tasks; }
    int32_t sessionId() const { return GetSnapshot()->sessionId; }

    Status CurrentStatus() const { return _status.Value(); }
    // A new property on each read: the current status, then changes only.
    Rx::ReadOnlyReactiveProperty<Status> StatusObservable() const { return _status.AsReadOnly(); }
    // Changes only: no current value, no repeat of an equal status.
    Rx::Observable<Status> StatusDidChange() const {
        return _statusSubject.DistinctUntilChanged().Skip(1);
    }
    // Replays the latest (tasks, withCompleteAnimation); (empty, false) at first.
    Rx::Observable<TasksChange> TasksDidChange() const { return _tasksDidChangeSubject; }

    // The first task with exactly this title, in the host's order; none while
    // no list has arrived.
    std::optional<Task> GetTaskByTitle(const std::string& title) const;

  private:
    void OnSetTasks(const Bridge::Client::VeloClient::SetTasksArgs& args);

    mutable std::mutex _snapshotMutex;
    std::shared_ptr<const Snapshot> _snapshot;
    // Serialises whole setTasks steps; re-entrant for a subscriber that
    // pushes a list from its handler.
    std::recursive_mutex _updateMutex;

    // Every status step, repeats included.
    Rx::BehaviorSubject<Status> _statusSubject{Status::EMPTY};
    // The same status with changes only, behind StatusObservable: views of
    // it need not be kept by their subscribers.
    Rx::ReactiveProperty<Status> _status{Status::EMPTY};
    Rx::BehaviorSubject<TasksChange> _tasksDidChangeSubject{TasksChange{}};
    Rx::CompositeDisposable _disposables;
};

}  // namespace Mirelo
