/*
 * Fills the reusable card through references that may be unset, each tested before use. SetCard
 * stores `isNew` and TryPlayParticle acts on the stored value, so it has to follow the SetCard of
 * the same reward.
 */
#include "chest/reward/reward_card_big.h"

#include "platform/engine/game_object.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/image.h"
#include "ui/widgets/particle_system_player.h"

namespace Mirelo::ChestScene {

void RewardCardBig::SetBackgroundColor(Engine::Color color) {
    if (UiKit::Image* image = imageBackground.Get()) image->SetColor(color);
}

void RewardCardBig::SetCard(std::shared_ptr<Gfx::Sprite> sprite, bool isNew) {
    if (Engine::GameObject* badge = rootNew.Get()) badge->SetActive(isNew);
    _tempIsNew = isNew;
    if (UiKit::Image* image = imageReward.Get()) image->SetSprite(std::move(sprite));
}

// Drops just the picture: the badge and `_tempIsNew` keep the last card's values until the next
// SetCard.
void RewardCardBig::Clear() {
    if (UiKit::Image* image = imageReward.Get()) image->SetSprite(nullptr);
}

void RewardCardBig::TryPlayParticle() {
    ParticleSystemPlayer* particles = newParticle.Get();
    if (!particles) return;
    if (_tempIsNew)
        particles->PlayParticle();
    else
        particles->StopParticle();
}

}  // namespace Mirelo::ChestScene
