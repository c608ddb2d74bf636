// The five states of the home screen's top bar. Each is a small value object
// that says which elements show and whether its flow waits for their fades;
// a fresh instance is made for every transition, so a property holding one
// notifies on every change. The charge, gem and charity-energy states carry
// what their flows need.
#pragma once

#include <memory>

#include "platform/engine/math.h"

namespace Mirelo::HomeScene::HomeUIViewStates {

// How a state treats a counter: fade it in, fade it out, or leave it as it is.
enum class UIShowState { Show = 0, Hide = 1, DontSet = 2 };

class IHomeUIViewState {
  public:
    virtual ~IHomeUIViewState() = default;

    virtual bool showMenuButton() const = 0;
    virtual bool showChestButton() const = 0;
    virtual bool showProgressbar() const = 0;
    virtual bool showTextDate() const = 0;
    virtual UIShowState showUserGemAmount() const = 0;
    virtual UIShowState showUserCharityEnergyAmount() const = 0;
    virtual bool showNewKeyToast() const = 0;
    // The state's flow starts only once every fade has finished.
    virtual bool waitForFadeIn() const = 0;
};

using HomeUIViewStatePtr = std::shared_ptr<IHomeUIViewState>;

// Idle: menu, chest button and date.
class NormalState final : public IHomeUIViewState {
  public:
    bool showMenuButton() const override { return true; }
    bool showChestButton() const override { return true; }
    bool showProgressbar() const override { return false; }
    bool showTextDate() const override { return true; }
    UIShowState showUserGemAmount() const override { return UIShowState::Hide; }
    UIShowState showUserCharityEnergyAmount() const override { return UIShowState::Hide; }
    bool showNewKeyToast() const override { return false; }
    bool waitForFadeIn() const override { return true; }
};

// A completed task's energy flows into the key bar, while the bar fades in.
class ChargeEnergyState final : public IHomeUIViewState {
  public:
    bool showMenuButton() const override { return false; }
    bool showChestButton() const override { return true; }
    bool showProgressbar() const override { return true; }
    bool showTextDate() const override { return false; }
    UIShowState showUserGemAmount() const override { return UIShowState::Hide; }
    UIShowState showUserCharityEnergyAmount() const override { return UIShowState::Hide; }
    bool showNewKeyToast() const override { return false; }
    bool waitForFadeIn() const override { return false; }

    // World position of the exploded ball.
    Engine::Vector3 explodePosition;
    // The energy of the previous charge; -1 when none since start-up or since
    // the user's data were cleared.
    int lastEnergy = -1;
    // The energy after this charge, below the energy per key.
    int energy = 0;
};

// The new-key toast.
class NewKeyState final : public IHomeUIViewState {
  public:
    bool showMenuButton() const override { return false; }
    bool showChestButton() const override { return true; }
    bool showProgressbar() const override { return false; }
    bool showTextDate() const override { return false; }
    UIShowState showUserGemAmount() const override { return UIShowState::Hide; }
    UIShowState showUserCharityEnergyAmount() const override { return UIShowState::Hide; }
    bool showNewKeyToast() const override { return true; }
    bool waitForFadeIn() const override { return true; }
};

// Gems arriving from the host; the charity counter is left as it is.
class ReceiveGemState final : public IHomeUIViewState {
  public:
    bool showMenuButton() const override { return false; }
    bool showChestButton() const override { return false; }
    bool showProgressbar() const override { return false; }
    bool showTextDate() const override { return false; }
    UIShowState showUserGemAmount() const override { return UIShowState::Show; }
    UIShowState showUserCharityEnergyAmount() const override { return UIShowState::DontSet; }
    bool showNewKeyToast() const override { return false; }
    bool waitForFadeIn() const override { return true; }

    int currentGems = 0;
    int targetGems = 0;
};

// Charity energy arriving from the host; the gem counter is left as it is.
class ReceiveCharityEnergyState final : public IHomeUIViewState {
  public:
    bool showMenuButton() const override { return false; }
    bool showChestButton() const override { return false; }
    bool showProgressbar() const override { return false; }
    bool showTextDate() const override { return false; }
    UIShowState showUserGemAmount() const override { return UIShowState::DontSet; }
    UIShowState showUserCharityEnergyAmount() const override { return UIShowState::Show; }
    bool showNewKeyToast() const override { return false; }
    bool waitForFadeIn() const override { return true; }

    int currentEnergy = 0;
    int targetEnergy = 0;
    int maxEnergy = 0;
};

}  // namespace Mirelo::HomeScene::HomeUIViewStates
