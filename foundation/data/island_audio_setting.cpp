/*
 * Reads the setting of one ambience track from JSON into a default-constructed IslandAudioSetting,
 * so the class defaults are the starting values.
 */
#include "foundation/data/island_audio_setting.h"

#include "foundation/data/content_json.h"

namespace Mirelo::Data {

IslandAudioSetting IslandAudioSetting::FromValue(const Json::Value& value) {
    using namespace ContentJson;
    IslandAudioSetting setting;
    Read(value, "play", setting.play);
    Read(value, "loop", setting.loop);
    Read(value, "startDelay", setting.startDelay);
    Read(value, "fadeLoop", setting.fadeLoop);
    Read(value, "fadeLoopDelay", setting.fadeLoopDelay);
    Read(value, "fadeOutDelay", setting.fadeOutDelay);
    Read(value, "fadeInOutDuration", setting.fadeInOutDuration);
    // ReadEase runs inside Within so that an error in the ease is reported under this member's
    // name.
    if (const Json::Value* ease = Find(value, "fadeInOutEase"))
        setting.fadeInOutEase = Within("fadeInOutEase", [&] { return ReadEase(*ease); });
    return setting;
}

}  // namespace Mirelo::Data
