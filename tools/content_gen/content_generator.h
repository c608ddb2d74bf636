// The content generator: draws the sprite sheets and synthesises the audio
// sets that content/ holds, all in memory, then writes them under a content
// root. What it makes (paths relative to the root):
//
//   island_1_ui/index.json, island_1_ui.png        island 1's sheet (key "island_1_ui")
//   placeholder_island_{id}/index.json, .png       placeholder picture of each island
//   general_ui/index.json, general_ui.png          shared UI sprites (key "general_ui")
//   {general,home,island,chest_reward,chest_music_player}/audio_sets/
//       index.json and one WAV file per clip        the five audio sets
//
// The same program gives the same bytes on every run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace ContentGen {

struct GeneratedFile {
    // Relative to the content root, '/'-separated.
    std::string path;
    std::vector<uint8_t> bytes;
};

// Island ids that get a placeholder picture: every island the module supports.
inline constexpr int kFirstIslandId = 1;
inline constexpr int kLastIslandId = 14;

// Every file, sorted by path.
std::vector<GeneratedFile> GenerateContent();

// The folders (relative, '/'-separated) whose files all come from the
// generator; anything else in them is stale.
std::vector<std::string> GeneratedFolders(const std::vector<GeneratedFile>& files);

// Writes every file under `root`, creating folders. Throws Engine::FileError.
void WriteContent(const std::vector<GeneratedFile>& files, const std::filesystem::path& root);

}  // namespace ContentGen
