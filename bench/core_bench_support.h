// Shared by the app core's benchmarks: where the project's content folder is
// (MIRELO_SOURCE_DIR when set, else the first folder above the working
// directory that holds it), and the removal of an engine runtime's own
// temporary folder, which nothing else removes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace MireloBench {

inline std::string ShippedContent() {
    namespace fs = std::filesystem;
    if (const char* source = std::getenv("MIRELO_SOURCE_DIR"))
        return (fs::path(source) / "content").string();
    for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
        if (fs::exists(at / "content/mock/mock_data_loader.asset"))
            return (at / "content").string();
        if (at == at.parent_path()) break;
    }
    return "content";
}

// The folder a runtime made for its default paths, given its persistent-data
// path; a path the runtime was given is left alone.
inline void RemoveRuntimeFolder(const std::string& persistentDataPath) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(persistentDataPath).parent_path();
    std::error_code ec;
    if (root.filename().string().rfind("mirelo-runtime", 0) == 0) fs::remove_all(root, ec);
}

}  // namespace MireloBench
