/*
 * Collects the sprite sheets and audio sets as path and byte pairs in memory, and writes them to
 * disk as a separate step. GenerateContent gathers the files, GeneratedFolders derives their
 * folders from the paths, and WriteContent stores them below a root.
 */
#include "tools/content_gen/content_generator.h"

#include <algorithm>
#include <set>

#include "platform/engine/file_util.h"
#include "tools/content_gen/audio_sets.h"
#include "tools/content_gen/general_art.h"
#include "tools/content_gen/island_art.h"

namespace ContentGen {

namespace {

// A sheet under its key: "<key>/index.json" and the image it names.
void AddSheet(std::vector<GeneratedFile>& files, const std::string& key,
              const SheetBuilder& sheet) {
    // The image name built here must equal the one the sheet's SheetBuilder was constructed with.
    PackedSheet packed = sheet.Build();
    const std::string image = key + ".png";
    files.push_back({key + "/" + image, std::move(packed.png)});
    files.push_back({key + "/index.json", {packed.indexJson.begin(), packed.indexJson.end()}});
}

}  // namespace

std::vector<GeneratedFile> GenerateContent() {
    std::vector<GeneratedFile> files;
    AddSheet(files, "island_1_ui", IslandOneSheet());
    for (int id = kFirstIslandId; id <= kLastIslandId; ++id)
        AddSheet(files, "placeholder_island_" + std::to_string(id), PlaceholderSheet(id));
    AddSheet(files, "general_ui", GeneralSheet());
    for (const AudioSet& set : AudioSets()) {
        for (GeneratedFile& file : AudioSetFiles(set))
            files.push_back(std::move(file));
    }
    // Plain byte order: placeholder_island_10 comes before placeholder_island_2.
    std::sort(files.begin(), files.end(),
              [](const GeneratedFile& a, const GeneratedFile& b) { return a.path < b.path; });
    return files;
}

// The set drops repeats: both files of general_ui give the one folder general_ui.
std::vector<std::string> GeneratedFolders(const std::vector<GeneratedFile>& files) {
    std::set<std::string> folders;
    for (const GeneratedFile& file : files)
        folders.insert(file.path.substr(0, file.path.rfind('/')));
    return {folders.begin(), folders.end()};
}

// Files are replaced one at a time and none is deleted. If a write throws, the earlier files stay
// written.
void WriteContent(const std::vector<GeneratedFile>& files, const std::filesystem::path& root) {
    for (const GeneratedFile& file : files)
        Engine::WriteFileAtomically((root / file.path).string(), file.bytes);
}

}  // namespace ContentGen
