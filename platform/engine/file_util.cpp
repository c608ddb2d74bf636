/*
 * Reads whole files and replaces them in one step through POSIX calls, turning failures into
 * FileError with the system's reason. Both public readers share one template and both writers
 * share one routine, which fills a temporary file, flushes it and renames it over the target.
 * Interrupted and partial system calls are handled in the loops, so callers see all of the data or
 * an exception.
 */
#include "platform/engine/file_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace Engine {

namespace fs = std::filesystem;

namespace {

// Reads errno when called, so a system call made after the failing one can change the reason
// reported.
std::string ErrnoText(const std::string& what, const std::string& path) {
    return what + " '" + path + "': " + std::strerror(errno);
}

template <class Buffer>
std::optional<Buffer> ReadWhole(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file counts as "nothing there"; a refused permission, for example,
        // throws.
        if (errno == ENOENT) return std::nullopt;
        throw FileError(ErrnoText("cannot open", path));
    }
    Buffer out;
    char chunk[65536];
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            // close may overwrite errno, and the message below still needs the reason read failed.
            int saved = errno;
            ::close(fd);
            errno = saved;
            throw FileError(ErrnoText("cannot read", path));
        }
        // Zero means end of file, so an empty file yields an empty buffer and not nullopt.
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    ::close(fd);
    return out;
}

void WriteAll(int fd, const char* data, size_t size, const std::string& path) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw FileError(ErrnoText("cannot write", path));
        }
        // write may take only part of the data: if 4 of 10 bytes went out, the next round sends
        // the remaining 6.
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void WriteAtomically(const std::string& path, const char* data, size_t size) {
    fs::path target(path);
    if (target.has_parent_path()) EnsureDirectory(target.parent_path().string());
    // In the target's own folder, because rename cannot move a file between file systems.
    std::string tmp = path + ".tmp";
    // O_TRUNC clears what an earlier interrupted write may have left under this name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw FileError(ErrnoText("cannot create", tmp));
    try {
        WriteAll(fd, data, size, tmp);
        // Must come before the rename; otherwise the new name could reach the disk ahead of the
        // contents, and a crash would leave a damaged file in place of the old one.
        if (::fsync(fd) != 0) throw FileError(ErrnoText("cannot flush", tmp));
    } catch (...) {
        ::close(fd);
        ::unlink(tmp.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        ::unlink(tmp.c_str());
        throw FileError(ErrnoText("cannot close", tmp));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        errno = saved;
        throw FileError(ErrnoText("cannot replace", path));
    }
    // Make the rename itself durable.
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so a folder that cannot be opened is not reported
    // as a failure.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

}  // namespace

std::optional<std::string> ReadFileText(const std::string& path) { return ReadWhole<std::string>(path); }

std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path) {
    return ReadWhole<std::vector<uint8_t>>(path);
}

void WriteFileAtomically(const std::string& path, std::string_view data) {
    WriteAtomically(path, data.data(), data.size());
}

void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data) {
    WriteAtomically(path, reinterpret_cast<const char*>(data.data()), data.size());
}

void EnsureDirectory(const std::string& path) {
    // Selects the overload that does not throw, so callers get FileError here too; a folder that
    // already exists is no error.
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) throw FileError("cannot create folder '" + path + "': " + ec.message());
}

std::string MakeTempDirectory(const std::string& prefix) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the six X characters in place, so templ then holds the real name.
    if (!::mkdtemp(templ.data())) throw FileError(ErrnoText("cannot create temporary folder", templ));
    return templ;
}

}  // namespace Engine
