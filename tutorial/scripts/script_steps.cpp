/*
 * Building blocks for tutorial phases: some act on the host or the audio player at once, others
 * return a task that follows a stream. The timer, the server request and the finger overlay all go
 * through Signal, which subscribes inside the call, so a step starts when it is called rather than
 * when its task is awaited. A missing host or target is logged and skipped, so the phase goes on.
 */
#include "tutorial/scripts/script_steps.h"

#include <exception>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "host_link/api/api_provider.h"
#include "host_link/api/endpoints.h"
#include "platform/engine/component.h"
#include "platform/engine/log.h"
#include "tutorial/tools/tool_box.h"

namespace Mirelo::Tutorial {

Async::Task<> ScriptSteps::Wait(double seconds) {
    return Signal(Rx::Timer(seconds));
}

void ScriptSteps::SetTouchEventEnable(Bridge::BridgeHolder* holder, bool enable) {
    if (!holder) {
        Engine::Log::Warning("[Tutorial] no host to set its touches");
        return;
    }
    holder->host().SetTouchEventEnable(enable);
}

void ScriptSteps::SetLoadingViewEnable(Bridge::BridgeHolder* holder, bool enable) {
    if (!holder) {
        Engine::Log::Warning("[Tutorial] no host to set its loading view");
        return;
    }
    holder->host().SetLoadingViewEnable(enable);
}

// The player is asked for only once the sounds are found, and an exception ends in the log, so a
// tap without sound cannot stop a phase.
void ScriptSteps::PlayTapSound(AudioBundleManager* bundles) {
    try {
        const GeneralAudioSets* sets = bundles ? bundles->generalAudioSets() : nullptr;
        GameAudioPlayer* player = sets ? GameAudioPlayer::instance() : nullptr;
        if (player) player->PlaySoundEffect(sets->TapBtn());
    } catch (...) {
        Engine::Log::Exception(std::current_exception(), "[Tutorial] no tap sound");
    }
}

Async::Task<> ScriptSteps::CompleteGoal(Utility::APIProvider& api, int gid) {
    return Signal(api.Request(Utility::Endpoints::CompleteAchievementGoalEndpoint(gid)));
}

Async::Task<> ScriptSteps::PointOnceAt(const Engine::Component* target, const char* what) {
    if (!target) {
        Engine::Log::Warning(std::string("[Tutorial] no ") + what + " to point at");
        return Async::Task<>::CompletedTask();
    }
    const Engine::Vector2 point = Tools::ToolBox::ToNativeScreenPointInPercentage(target->transform());
    // Signal drops the bool, so the task ends the same way whether the host answers true or false.
    return Signal(Tools::ToolBox::PointFingerAt(point, Tools::ToolBox::FingerType::ONCE, 0));
}

}  // namespace Mirelo::Tutorial
