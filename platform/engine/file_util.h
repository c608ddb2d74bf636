// File helpers shared by the modules that keep files: whole-file reads and
// atomic whole-file writes (temporary file, flush, fsync, rename), so a process
// killed mid-write leaves either the old file or the new one.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The whole file, or nullopt when it does not exist. Throws FileError on other failures.
std::optional<std::string> ReadFileText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path);

// Writes `<path>.tmp` in the same folder, fsyncs it and renames it over `path`;
// creates missing parent folders. Throws FileError; on failure the previous
// file is untouched.
void WriteFileAtomically(const std::string& path, std::string_view data);
void WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& data);

// Creates the folder and its parents; throws FileError.
void EnsureDirectory(const std::string& path);

// A fresh empty folder under the system's temporary folder, e.g. "/tmp/mirelo-k3Jd9a".
std::string MakeTempDirectory(const std::string& prefix = "mirelo");

}  // namespace Engine
