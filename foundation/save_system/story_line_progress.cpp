/*
 * Writes a story's progress as text and overwrites one progress with another.
 */
#include "foundation/save_system/story_line_progress.h"

namespace Mirelo::SaveSystem {

std::string StoryLineProgress::ToString() const {
    std::string text = "{\n";
    text += "story gid : " + std::to_string(storyGid);
    text += "story line id: " + std::to_string(storyLineId) + ",\n";
    text += "player choice: [";
    for (int choice : playerChoices)
        text += std::to_string(choice) + ", ";
    text += "]\n";
    text += "}";
    return text;
}

void StoryLineProgress::Update(const StoryLineProgress& progress) {
    storyGid = progress.storyGid;
    storyLineId = progress.storyLineId;
    // Replaces the whole list instead of merging: [1, 2] updated from [3] becomes [3].
    playerChoices = progress.playerChoices;
}

}  // namespace Mirelo::SaveSystem
