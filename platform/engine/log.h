// The process-wide log: levels, console output and a message notification
// that forwarders (and tests) subscribe to. Safe to use from any thread.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine {

// The numbering scene engines use; the names are what the host receives.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogMessage {
    LogType type = LogType::Log;
    std::string condition;
    std::string stackTrace;
    bool onMainThread = false;
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    // Removes its listener when destroyed.
    class Subscription {
    public:
        Subscription() = default;
        explicit Subscription(uint64_t id) : _id(id) {}
        Subscription(Subscription&& o) noexcept : _id(o._id) { o._id = 0; }
        Subscription& operator=(Subscription&& o) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { Reset(); }
        void Reset();

    private:
        uint64_t _id = 0;
    };

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    // Logs an exception's message (type Exception); the context, when given, leads the line.
    static void Exception(const std::exception_ptr& error, std::string_view context = {});
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Listeners run on the logging thread, outside any lock, in the order added.
    // A listener added or removed while a message is dispatched takes effect
    // from the next message.
    [[nodiscard]] static Subscription AddListener(Listener listener);

    // Console output (stderr) of every message. Off unless MIRELO_LOG_CONSOLE is
    // set, so tests stay quiet; programs turn it on.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();

    // The thread whose messages count as main-thread messages.
    static void SetMainThread(std::thread::id id);

    // Text of an exception_ptr's message ("unknown exception" for non-std types).
    static std::string Describe(const std::exception_ptr& error);
};

// Collects every message logged while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    std::vector<LogMessage> Messages() const;
    // Whether a message of this type contains the text.
    bool Contains(LogType type, std::string_view text) const;
    bool Contains(std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    mutable std::mutex _mutex;
    std::vector<LogMessage> _messages;
    Log::Subscription _subscription;
};

}  // namespace Engine
