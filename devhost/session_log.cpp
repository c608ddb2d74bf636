/*
 * Line and Plain compose the whole text first and then pass it to Write, the one place that takes
 * the lock for output, so lines from different threads never mix.
 */
#include "devhost/session_log.h"

#include <cstdio>

namespace Mirelo::DevHost {

SessionLog::SessionLog(std::function<double()> now, bool echo)
    : _now(std::move(now)), _echo(echo) {}

bool SessionLog::OpenFile(const std::string& path) {
    std::lock_guard lock(_mutex);
    _file.open(path, std::ios::out | std::ios::trunc);
    return _file.is_open();
}

void SessionLog::Line(std::string_view kind, std::string_view text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.3f] ", _now ? _now() : 0.0);
    std::string line = stamp;
    line += kind;
    // Pads the kind to eight columns so that the texts line up; a longer kind is kept whole and
    // pushes its text to the right.
    if (kind.size() < 8) line.append(8 - kind.size(), ' ');
    line += ' ';
    line += text;
    Write(line);
}

void SessionLog::Plain(std::string_view text) {
    Write(std::string(text));
}

// The limit counts bytes. A character that straddles it is kept whole, so the result can run
// slightly past limit plus the three dots.
std::string SessionLog::Shorten(std::string_view text, size_t limit) {
    std::string out;
    out.reserve(std::min(text.size(), limit + 3));
    for (char c : text) {
        // Cut only before the first byte of a character.
        if (out.size() >= limit && (static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            out += "...";
            break;
        }
        out += (c == '\n' || c == '\r') ? ' ' : c;
    }
    return out;
}

void SessionLog::Write(const std::string& line) {
    std::lock_guard lock(_mutex);
    if (_echo) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    if (_file.is_open()) _file << line << '\n' << std::flush;
}

}  // namespace Mirelo::DevHost
