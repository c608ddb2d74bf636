// The five audio sets: for each, a folder "<set>/audio_sets" (the set's asset
// key) holding index.json and one WAV clip per member. The index lists the
// clips in the order of the set's enumeration, so entry i is the clip of
// enumerator value i:
//
//   {"clips": [{"name": "CANCEL_BTN", "file": "cancel_btn.wav", "volume": 1.0}, ...]}
//
// "name" is the enumerator's name, "file" the clip beside the index, and
// "volume" (0..1) the level to play it at by default. Effects are 22 050 Hz
// mono; music and ambience layers, which run for seconds, 11 025 Hz mono.
#pragma once

#include <string>
#include <vector>

#include "tools/content_gen/content_generator.h"
#include "tools/content_gen/sound.h"

namespace ContentGen {

struct AudioSetClip {
    std::string name;
    float volume = 1.0f;
    Sound sound;
};

struct AudioSet {
    // The asset key, e.g. "general/audio_sets".
    std::string key;
    std::vector<AudioSetClip> clips;
};

std::vector<AudioSet> AudioSets();

// The index and the clip files of one set.
std::vector<GeneratedFile> AudioSetFiles(const AudioSet& set);

// The clip's file name: the enumerator's name in lower case, ".wav".
std::string ClipFileName(const std::string& name);

}  // namespace ContentGen
