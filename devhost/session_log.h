// SessionLog: the development host's readable record of a session. Each line
// carries the simulated time and a kind ("step", "host", "call", "request",
// "answer", "log", ...) and goes to stdout and, once a file is opened, to
// that file too. Lines stay deterministic for a given script: no real times,
// no request guids (requests are numbered in send order) and no absolute
// paths of temporary folders. Any thread.
#pragma once

#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace Mirelo::DevHost {

class SessionLog {
  public:
    // `now` gives the simulated time in seconds; `echo` writes lines to stdout.
    explicit SessionLog(std::function<double()> now, bool echo = true);

    // Every later line is also written to this file (truncated first).
    bool OpenFile(const std::string& path);

    void Line(std::string_view kind, std::string_view text);
    // A line without time and kind (headers, the summary).
    void Plain(std::string_view text);

    // Cuts a text to `limit` characters, marking the cut with "...".
    static std::string Shorten(std::string_view text, size_t limit = 160);

  private:
    void Write(const std::string& line);

    std::function<double()> _now;
    bool _echo;
    std::mutex _mutex;
    std::ofstream _file;
};

}  // namespace Mirelo::DevHost
