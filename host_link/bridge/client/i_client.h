// What the host asks of the game module, one typed call each, in the host's
// slot order. AndroidClient decodes the host's Java calls into these;
// VeloClient does the work. Calls arrive on the host's threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/outfits/outfit.h"
#include "host_link/bridge/client/device_info.h"
#include "host_link/model/task.h"
#include "host_link/utility/i_async_response_receiver.h"

namespace Mirelo::Bridge::Client {

class IClient : public Utility::IAsyncResponseReceiver {
  public:
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void AppWillEnterForeground() = 0;
    virtual void AppDidEnterForeground() = 0;
    virtual void AppWillEnterBackground() = 0;
    virtual void AppDidEnterBackground() = 0;
    // Home 0, Island 1, History 2.
    virtual void SwitchScene(int32_t sceneId) = 0;
    virtual void SetTasks(const std::vector<Task>& tasks, bool withCompleteAnimation,
                          int32_t sessionId) = 0;
    virtual void StartHomeTutorial() = 0;
    virtual void ConvertToEnergy(const std::vector<Task>& tasks) = 0;
    virtual void SetDeviceInfo(const DeviceInfo& info) = 0;
    virtual void SetDailyReviewTimeRange(int64_t from, int64_t to, bool isInMorning) = 0;
    virtual void SetIsCaptureIdeaRequired(bool isRequired) = 0;
    virtual void SyncAll() = 0;
    // The back key: whether something was popped.
    virtual bool PopNavigationStack() = 0;
    virtual void AddGems(int32_t current, int32_t target) = 0;
    virtual void AddCharityEnergy(int32_t current, int32_t target, int32_t max) = 0;
    virtual void SetSound(bool enabled) = 0;
    virtual void SetMusic(bool enabled) = 0;
    virtual void SetLanguageCode(const std::string& isoCode) = 0;
    virtual void SetFirstDayOfWeek(int32_t theDay) = 0;
    virtual void SetTutorialScriptIsFinished(const std::string& name, bool isFinished) = 0;
    virtual void SetMascotTutorialMode(bool enabled) = 0;
    virtual void CleanUserData() = 0;
    virtual void NotifyCreateNewTask() = 0;
    virtual void SetWinterTheme(bool enabled) = 0;
    virtual void SetIsStage(bool isStage) = 0;
    virtual void SetHistoryViewYear(int32_t year) = 0;
    virtual void SetOutfits(const std::vector<Outfits::Outfit>& outfits) = 0;
};

}  // namespace Mirelo::Bridge::Client
