/*
 * Builds each log message once and passes it, on the calling thread, to the listeners registered
 * at that moment, with optional output to stderr. The listener list is never changed in place:
 * adding or removing one swaps in a new copy under the mutex, and a write takes the current list
 * under the same mutex, then calls out without it. Exceptions are first turned into text and take
 * the same path. LogCapture is a listener that stores messages for later queries.
 */
#include "platform/engine/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace Engine {

namespace {

struct ListenerEntry {
    uint64_t id;
    std::shared_ptr<Log::Listener> fn;
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<const std::vector<ListenerEntry>> listeners =
        std::make_shared<const std::vector<ListenerEntry>>();
    // Starts at 1 because a subscription id of 0 means there is nothing to remove.
    uint64_t nextId = 1;
    std::atomic<bool> console{std::getenv("MIRELO_LOG_CONSOLE") != nullptr};
    // Until SetMainThread is called, the thread that first touches the log counts as the main one.
    std::thread::id mainThread = std::this_thread::get_id();
};

LogState& State() {
    static LogState* state = new LogState();  // never destroyed: logging may happen at exit
    return *state;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

Log::Subscription& Log::Subscription::operator=(Subscription&& o) noexcept {
    if (this != &o) {
        // Removes the listener held so far; overwriting its id first would leave it registered
        // with no way to remove it.
        Reset();
        _id = o._id;
        o._id = 0;
    }
    return *this;
}

void Log::Subscription::Reset() {
    if (_id == 0) return;
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<std::vector<ListenerEntry>>();
    for (const auto& e : *s.listeners)
        if (e.id != _id) next->push_back(e);
    s.listeners = std::move(next);
    _id = 0;
}

void Log::Info(std::string_view message) { Write(LogType::Log, message); }
void Log::Warning(std::string_view message) { Write(LogType::Warning, message); }
void Log::Error(std::string_view message) { Write(LogType::Error, message); }

std::string Log::Describe(const std::exception_ptr& error) {
    // rethrow_exception needs a non-null pointer, and rethrowing is how the stored exception's
    // type can be examined.
    if (!error) return "no exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Log::Exception(const std::exception_ptr& error, std::string_view context) {
    std::string text;
    // Context "Update" and error "boom" give "Update: boom"; without context the text is just
    // "boom".
    if (!context.empty()) {
        text.append(context);
        text.append(": ");
    }
    text.append(Describe(error));
    Write(LogType::Exception, text);
}

void Log::Write(LogType type, std::string_view message, std::string_view stackTrace) {
    auto& s = State();
    LogMessage msg{type, std::string(message), std::string(stackTrace), false};
    std::shared_ptr<const std::vector<ListenerEntry>> listeners;
    {
        // Held only while the list pointer and thread id are read, so a listener may itself log or
        // change subscriptions without deadlocking on this mutex. Such changes reach later writes,
        // not this one.
        std::lock_guard lock(s.mutex);
        listeners = s.listeners;
        msg.onMainThread = std::this_thread::get_id() == s.mainThread;
    }
    if (s.console.load(std::memory_order_relaxed)) {
        std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), msg.condition.c_str());
    }
    for (const auto& e : *listeners) {
        try {
            (*e.fn)(msg);
        } catch (...) {
            // A failing listener must not take logging down with it.
        }
    }
}

Log::Subscription Log::AddListener(Listener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto next = std::make_shared<std::vector<ListenerEntry>>(*s.listeners);
    uint64_t id = s.nextId++;
    next->push_back({id, std::make_shared<Listener>(std::move(listener))});
    s.listeners = std::move(next);
    return Subscription(id);
}

void Log::SetConsoleEnabled(bool enabled) { State().console.store(enabled); }
bool Log::ConsoleEnabled() { return State().console.load(); }

void Log::SetMainThread(std::thread::id id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.mainThread = id;
}

// The callback keeps this object's address and may run on whichever thread logs, hence the
// separate mutex around the messages.
LogCapture::LogCapture()
    : _subscription(Log::AddListener([this](const LogMessage& m) {
          std::lock_guard lock(_mutex);
          _messages.push_back(m);
      })) {}

std::vector<LogMessage> LogCapture::Messages() const {
    std::lock_guard lock(_mutex);
    return _messages;
}

// Matches a case-sensitive substring; an empty text matches as soon as one message of the type
// exists.
bool LogCapture::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& m : _messages)
        if (m.type == type && m.condition.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& m : _messages)
        if (m.condition.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const auto& m : _messages)
        if (m.type == type) ++n;
    return n;
}

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _messages.clear();
}

}  // namespace Engine
