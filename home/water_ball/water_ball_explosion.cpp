/*
 * Joins a random sound, an animator trigger and particles into one burst, paced by the animation
 * clip. Explode starts the sound and the animation; the clip then calls back through
 * OnAnimationEvent to start the particles and, at the end, to stop them and notify subscribers.
 * Without an animator neither callback comes from a clip. The notification stream completes after
 * one burst, so Reset must come before the next.
 */
#include "home/water_ball/water_ball_explosion.h"

#include <exception>
#include <string>

#include "core/audio/audio_bundle_manager.h"
#include "core/audio/game_audio_player.h"
#include "core/audio/home_audio_sets.h"
#include "foundation/utility/random_list_extenision.h"
#include "foundation/utility/velo/scene_behaviour_extensions.h"
#include "platform/engine/log.h"

namespace Mirelo::HomeScene {

namespace {

constexpr const char* kPrefix = "[WaterBallExplosion] ";

}  // namespace

WaterBallExplosion::WaterBallExplosion() = default;

WaterBallExplosion::WaterBallExplosion(DIContainer& container)
    : _lazyAudioBundleManager(container) {}

void WaterBallExplosion::Awake() {
    Utility::Velo::SceneBehaviourExtensions::PrepareComponent(*this, _animator);
    Utility::Velo::SceneBehaviourExtensions::PrepareComponent(*this, _particlePlayer);
    CollectClips();
}

// Awake and each Explode call this until the sounds are found; after that the filled list is kept
// and the container is not asked again.
void WaterBallExplosion::CollectClips() {
    if (!_clips.empty()) return;
    HomeAudioSets* sets = nullptr;
    // Resolving the manager can throw. The error is logged and the list stays empty, so the burst
    // still runs and the next Explode tries again.
    try {
        if (AudioBundleManager* audio = _lazyAudioBundleManager.Value())
            sets = audio->homeAudioSets();
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "no audio bundle manager: " + e.what());
    }
    if (!sets) return;
    _clips.reserve(2);
    _clips.push_back(sets->WaterBallExplodeA());
    _clips.push_back(sets->WaterBallExplodeB());
}

void WaterBallExplosion::SetColor(Engine::Color color) {
    if (_particlePlayer) _particlePlayer->SetColor(color);
}

void WaterBallExplosion::SetScale(float scale) {
    if (_particlePlayer) _particlePlayer->SetScale(scale);
}

void WaterBallExplosion::Explode() {
    // The home sounds may have loaded after this explosion came to life.
    CollectClips();
    if (_clips.empty()) {
        Engine::Log::Warning(std::string(kPrefix) + "home sounds not loaded; the burst is silent");
    } else if (GameAudioPlayer* player = GameAudioPlayer::instance()) {
        player->PlaySoundEffect(Utility::RandomListExtenision::Shuffled(_clips));
    }
    if (_animator)
        _animator->SetTrigger("explode");
    else
        Engine::Log::Warning(std::string(kPrefix) + "no animator on " + name());
}

void WaterBallExplosion::Reset() {
    if (_animator) _animator->Rebind();
    // A completed subject sends nothing more, so it is replaced. Subscribers of the old one do not
    // hear the next burst and must subscribe again.
    _ballDidExplodeSubject.Dispose();
    _ballDidExplodeSubject = Rx::Subject<Rx::Unit>();
}

void WaterBallExplosion::PlayParticle() {
    if (_particlePlayer) _particlePlayer->PlayParticle();
}

void WaterBallExplosion::InvokeBallDidExplode() {
    if (_particlePlayer) _particlePlayer->StopParticle();
    // The value must go out before the completion, since a completed subject passes on no values.
    _ballDidExplodeSubject.OnNext(Rx::unit);
    _ballDidExplodeSubject.OnCompleted();
}

bool WaterBallExplosion::OnAnimationEvent(std::string_view function, int) {
    if (function == "PlayParticle") {
        PlayParticle();
        return true;
    }
    if (function == "InvokeBallDidExplode") {
        InvokeBallDidExplode();
        return true;
    }
    return false;
}

}  // namespace Mirelo::HomeScene
