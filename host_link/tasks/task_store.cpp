/*
 * Turns each SetTasks event into a status step followed by a new immutable snapshot. One mutex
 * covers the whole step, so that events are handled one at a time. A second one is held just for
 * copying or swapping the snapshot pointer, so readers do not wait for subscribers' handlers.
 */
#include "host_link/tasks/task_store.h"

#include <utility>

namespace Mirelo {

// Starting from an empty snapshot means GetSnapshot never returns null.
TaskStore::TaskStore(const Bridge::Client::VeloClient& client)
    : _snapshot(std::make_shared<const Snapshot>()) {
    _disposables.Add(client.SetTasksEvent().Subscribe(
        [this](const Bridge::Client::VeloClient::SetTasksArgs& args) { OnSetTasks(args); }));
}

TaskStore::~TaskStore() {
    // The subscription ends first, so that no later event can refill the cleared snapshot.
    _disposables.Dispose();
    std::lock_guard lock(_snapshotMutex);
    _snapshot = std::make_shared<const Snapshot>();
}

std::shared_ptr<const TaskStore::Snapshot> TaskStore::GetSnapshot() const {
    std::lock_guard lock(_snapshotMutex);
    return _snapshot;
}

std::optional<Task> TaskStore::GetTaskByTitle(const std::string& title) const {
    const std::shared_ptr<const Snapshot> snapshot = GetSnapshot();
    if (!snapshot->tasks) return std::nullopt;
    for (const Task& task : *snapshot->tasks)
        if (task.title == title) return task;
    return std::nullopt;
}

void TaskStore::OnSetTasks(const Bridge::Client::VeloClient::SetTasksArgs& args) {
    std::lock_guard update(_updateMutex);
    const std::shared_ptr<const Snapshot> previous = GetSnapshot();

    // 1. The status, against the previous list's session id and status.
    std::optional<Status> status;
    // With SOMETHING shown for session 4, an empty list for session 4 gives CLEAN and one for
    // session 5 gives EMPTY.
    if (!args.tasks.empty())
        status = Status::SOMETHING;
    else if (args.sessionId != previous->sessionId)
        status = Status::EMPTY;
    else if (_status.Value() == Status::SOMETHING)
        status = Status::CLEAN;
    if (status) {
        // Set before the subject fires, so its handlers already read the new CurrentStatus.
        _status.SetValue(*status);
        _statusSubject.OnNext(*status);
    }

    // 2. The list itself.
    auto next = std::make_shared<const Snapshot>(Snapshot{args.tasks, args.sessionId});
    {
        std::lock_guard lock(_snapshotMutex);
        _snapshot = std::move(next);
    }
    // Published outside the snapshot lock, because handlers may read the store.
    _tasksDidChangeSubject.OnNext(TasksChange{args.tasks, args.withCompleteAnimation});
}

}  // namespace Mirelo
