/*
 * Resolves the audio manager and its island set, and lets the caller's selector pick the clip to
 * play; a missing set or a lookup that throws ends in a warning, not an exception.
 */
#include "island/world/island_sound.h"

#include <exception>

#include "core/audio/game_audio_player.h"
#include "platform/engine/log.h"

namespace Mirelo::IslandScene {

void PlayIslandSound(Lazy<AudioBundleManager>& audio,
                     const std::function<const ZtAudioClip&(const IslandAudioSets&)>& clip,
                     const std::string& who) {
    IslandAudioSets* sets = nullptr;
    try {
        if (AudioBundleManager* manager = audio.Value()) sets = manager->islandAudioSets();
    } catch (const std::exception& e) {
        Engine::Log::Warning("[" + who + " :] no audio bundle manager: " + e.what());
        return;
    }
    if (!sets) {
        Engine::Log::Warning("[" + who + " :] island sounds not loaded; the sound is skipped");
        return;
    }
    // The selector runs after both the set and the player are known to exist, so it can
    // dereference the set freely.
    if (GameAudioPlayer* player = GameAudioPlayer::instance()) player->PlaySoundEffect(clip(*sets));
}

}  // namespace Mirelo::IslandScene
