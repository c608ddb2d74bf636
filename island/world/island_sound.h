// PlayIslandSound: plays one clip of the island's sound set as a sound
// effect through the scene's GameAudioPlayer. While the set has not loaded
// (or there is no player) the sound is skipped with a warning naming `who`.
#pragma once

#include <functional>
#include <string>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/island_audio_sets.h"
#include "core/container/lazy.h"

namespace Mirelo::IslandScene {

void PlayIslandSound(Lazy<AudioBundleManager>& audio,
                     const std::function<const ZtAudioClip&(const IslandAudioSets&)>& clip,
                     const std::string& who);

}  // namespace Mirelo::IslandScene
