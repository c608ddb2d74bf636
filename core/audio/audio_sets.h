// AudioSets<E>: an audio-set asset, one clip per enumerator of E, indexed by
// the enumerator's value. The five sets of the game and their enumerations
// are declared in their own headers.
//
// On disk a set is a folder key ("general/audio_sets") whose index.json lists
// the clips beside it:
//
//   {"clips": [{"name": "CANCEL_BTN", "file": "cancel_btn.wav", "volume": 1.0}, ...]}
//
// An entry is matched to its enumerator by name, so the order of the list
// does not matter; keys other than "name" and "file" (such as "volume") are
// not read, so a member plays at its clip's own level. A clip that cannot be
// decoded, an entry without a name or file, or an index that is not such a
// list fails the load naming the key; an unknown name is logged and skipped,
// and an enumerator without an entry is logged and keeps a null clip.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "core/audio/zt_audio_clip.h"
#include "platform/assets/asset_source.h"

namespace Mirelo {

namespace Detail {

// The clips of one set's index, entry i for names[i]; throws AssetLoadError.
std::vector<ZtAudioClip> LoadAudioSetClips(const Assets::AssetSource& source,
                                           std::span<const std::string_view> names,
                                           std::string_view typeName);

}  // namespace Detail

template <class E, size_t N>
class AudioSets {
  public:
    using Type = E;
    static constexpr size_t kCount = N;

    virtual ~AudioSets() = default;

    // The entry of the enumerator; an empty clip for a value outside E.
    const ZtAudioClip& GetAudioClip(E type) const {
        static const ZtAudioClip none;
        const auto index = static_cast<size_t>(type);
        return index < N ? _currentAudios[index] : none;
    }
    void SetAudioClip(ZtAudioClip clip, E type) {
        const auto index = static_cast<size_t>(type);
        if (index < N) _currentAudios[index] = std::move(clip);
    }

  protected:
    AudioSets() = default;

    // Fills a set of type Set from its index; Set::kNames lists the
    // enumerator names by value.
    template <class Set>
    static std::shared_ptr<Set> Load(const Assets::AssetSource& source, std::string_view typeName) {
        auto set = std::make_shared<Set>();
        std::vector<ZtAudioClip> clips = Detail::LoadAudioSetClips(source, Set::kNames, typeName);
        for (size_t i = 0; i < N; ++i)
            static_cast<AudioSets&>(*set)._currentAudios[i] = std::move(clips[i]);
        return set;
    }

    std::array<ZtAudioClip, N> _currentAudios{};
};

}  // namespace Mirelo
