/*
 * Turns calls from the host into events and answers the back key. Most calls only wrap their
 * arguments in a value and publish it on the matching Rx stream, on the thread that called.
 * PopNavigationStack has to give a result, so off the main thread it posts the pop there and waits
 * on a PendingPop that both threads share. ReceiveResponse forwards to a request channel that is
 * looked up when first needed. The registered pop is guarded by its mutex and the channel pointer
 * by a once flag, because host threads may reach either at any time.
 */
#include "host_link/bridge/client/velo_client.h"

#include <chrono>
#include <exception>
#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/rx/scheduler.h"

namespace Mirelo::Bridge::Client {

namespace {

constexpr std::string_view kPrefix = "[VeloClient :] ";

// One back-key pop handed from a host thread to the main thread.
struct PendingPop {
    // Guards the three flags below, which the waiting host thread and the main thread both read or
    // write.
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;  // the host thread stopped waiting
    bool result = false;
};

void Warn(const std::string& message) {
    Engine::Log::Warning(std::string(kPrefix) + message);
}

// Never throws: a failing pop counts as nothing popped.
bool RunPop(const std::function<bool()>& pop) {
    // Calling an empty std::function would throw std::bad_function_call; testing first gives the
    // log the real reason.
    if (!pop) {
        Warn("the back key arrived before a navigation stack was registered; nothing popped");
        return false;
    }
    // When the pop was posted, an exception escaping here would skip setting finished, and the
    // host thread would wait out its whole deadline.
    try {
        return pop();
    } catch (...) {
        Warn("popping the navigation stack failed (" +
             Engine::Log::Describe(std::current_exception()) + "); the back key answers false");
        return false;
    }
}

}  // namespace

VeloClient::VeloClient(LazyResponseReceiver asyncRequestManager)
    : _lazyAsyncRequestManager(std::move(asyncRequestManager)) {}

VeloClient::~VeloClient() = default;

void VeloClient::SetNavigationStackPop(std::function<bool()> pop) {
    std::lock_guard lock(_popMutex);
    _navigationStackPop = std::move(pop);
}

std::function<bool()> VeloClient::NavigationStackPop() const {
    std::lock_guard lock(_popMutex);
    // Returns a copy made under the lock, so the pop itself runs with _popMutex free and may
    // register another pop without deadlock.
    return _navigationStackPop;
}

void VeloClient::Pause() {
    _pause.OnNext(Rx::unit);
}

void VeloClient::Resume() {
    _resume.OnNext(Rx::unit);
}

void VeloClient::AppWillEnterForeground() {
    _willEnterForeground.OnNext(Rx::unit);
}

void VeloClient::AppDidEnterForeground() {
    _didEnterForeground.OnNext(Rx::unit);
}

void VeloClient::AppWillEnterBackground() {
    _willEnterBackground.OnNext(Rx::unit);
}

void VeloClient::AppDidEnterBackground() {
    _didEnterBackground.OnNext(Rx::unit);
}

void VeloClient::SwitchScene(int32_t sceneId) {
    _switchScene.OnNext(sceneId);
}

void VeloClient::SetTasks(const std::vector<Task>& tasks, bool withCompleteAnimation,
                          int32_t sessionId) {
    // The event holds its own copy of the list, so it does not refer to the caller's vector.
    _setTasks.OnNext(SetTasksArgs{tasks, withCompleteAnimation, sessionId});
}

void VeloClient::StartHomeTutorial() {
    _startHomeTutorial.OnNext(Rx::unit);
}

void VeloClient::ConvertToEnergy(const std::vector<Task>& tasks) {
    _convertToEnergy.OnNext(tasks);
}

void VeloClient::SetDeviceInfo(const DeviceInfo& info) {
    _deviceInfo.OnNext(info);
}

void VeloClient::SetDailyReviewTimeRange(int64_t from, int64_t to, bool isInMorning) {
    // The three values travel as one, so a replay cannot pair the start of one call with the end
    // of another.
    _dailyReviewTimeRange.OnNext(DailyReviewTimeRange{from, to, isInMorning});
}

void VeloClient::SetIsCaptureIdeaRequired(bool isRequired) {
    _isCaptureIdeaRequired.SetValue(isRequired);
}

void VeloClient::SyncAll() {
    _syncAll.OnNext(Rx::unit);
}

bool VeloClient::PopNavigationStack() {
    // Copied at the key press: a pop registered while this thread waits does not replace the one
    // already posted.
    const std::function<bool()> pop = NavigationStackPop();
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (!runtime) {
        Warn("the back key arrived with no engine running; nothing popped");
        return false;
    }
    Engine::FrameLoop& loop = runtime->loop();
    // The main thread must not post and wait, since it would be blocking the very queue that has
    // to run the pop.
    if (loop.IsMainThread()) return RunPop(pop);

    // The deadline is on the runtime's real clock, so tests move it by hand;
    // the short waits below only bound how late a moved clock is noticed.
    // Taken before the post, so the wait counts from the key press.
    const double deadline = loop.realtimeSinceStartup() + kBackKeyTimeoutSeconds;
    // Shared ownership, because after a timeout this function returns while the posted job may
    // still be queued and will lock the mutex later.
    auto pending = std::make_shared<PendingPop>();
    try {
        Rx::Scheduler::PostToMainThread([pending, pop] {
            {
                std::lock_guard lock(pending->mutex);
                if (pending->abandoned) return;
            }
            // The pop runs with the mutex released, so the waiting thread can wake up and check
            // its deadline meanwhile.
            const bool result = RunPop(pop);
            {
                std::lock_guard lock(pending->mutex);
                // Both writes share one lock, so a waiter that sees finished also sees the result
                // that belongs to it.
                pending->result = result;
                pending->finished = true;
            }
            pending->done.notify_all();
        });
    } catch (...) {
        Warn("the back key could not reach the main thread (" +
             Engine::Log::Describe(std::current_exception()) + "); nothing popped");
        // No job will set finished, so answer now instead of waiting for the deadline.
        return false;
    }

    std::unique_lock lock(pending->mutex);
    // Finished is tested before the clock, so a late result still counts. With a press at 12.0 the
    // deadline is 17.0; a wake-up at 17.003 returns the result if the pop is done, and gives up
    // otherwise.
    while (!pending->finished) {
        if (loop.realtimeSinceStartup() >= deadline) {
            pending->abandoned = true;
            // Released before logging, so a job that starts now can read abandoned without waiting
            // for the log.
            lock.unlock();
            Warn(
                "the main thread did not pop the navigation stack within 5 s; the back key "
                "answers false");
            return false;
        }
        // Gives up the mutex while asleep, which lets the job record its result. A spurious
        // wake-up does no harm, as the loop tests everything again.
        pending->done.wait_for(lock, std::chrono::milliseconds(5));
    }
    return pending->result;
}

void VeloClient::AddGems(int32_t current, int32_t target) {
    _addGems.OnNext(AddGemsArgs{current, target});
}

void VeloClient::AddCharityEnergy(int32_t current, int32_t target, int32_t max) {
    _addCharityEnergy.OnNext(AddCharityEnergyArgs{current, target, max});
}

void VeloClient::SetSound(bool enabled) {
    _soundEnabled.OnNext(enabled);
}

void VeloClient::SetMusic(bool enabled) {
    _musicEnabled.OnNext(enabled);
}

void VeloClient::SetLanguageCode(const std::string& isoCode) {
    _languageCode.OnNext(isoCode);
}

void VeloClient::SetFirstDayOfWeek(int32_t theDay) {
    _firstDayOfWeek.OnNext(theDay);
}

void VeloClient::SetTutorialScriptIsFinished(const std::string& name, bool isFinished) {
    _tutorialScriptIsFinished.OnNext(TutorialScriptArgs{name, isFinished});
}

void VeloClient::SetMascotTutorialMode(bool enabled) {
    _mascotTutorialMode.OnNext(enabled);
}

void VeloClient::CleanUserData() {
    _cleanUserData.OnNext(Rx::unit);
}

void VeloClient::NotifyCreateNewTask() {
    _notifyCreateNewTask.OnNext(Rx::unit);
}

void VeloClient::SetWinterTheme(bool enabled) {
    _themeStyle.OnNext(enabled ? ThemeStyle::Winter : ThemeStyle::Default);
}

void VeloClient::SetIsStage(bool isStage) {
    _isStage.OnNext(isStage);
}

void VeloClient::SetHistoryViewYear(int32_t year) {
    _historyViewYear.OnNext(year);
}

void VeloClient::SetOutfits(const std::vector<Outfits::Outfit>& outfits) {
    // The stream holds an optional, so an empty list sent by the host stays distinct from no list
    // sent yet.
    _outfits.OnNext(outfits);
}

Utility::IAsyncResponseReceiver* VeloClient::AsyncRequestManager() {
    // Tested outside call_once, where calling an empty producer would throw instead of giving the
    // null that ReceiveResponse handles.
    if (!_lazyAsyncRequestManager) return nullptr;
    // A producer that throws leaves the flag unset, so the next answer asks again.
    std::call_once(_asyncRequestManagerOnce,
                   [this] { _asyncRequestManager = &_lazyAsyncRequestManager(); });
    // Reading without a lock is sound here: call_once makes the stored pointer visible to each
    // thread that has passed it.
    return _asyncRequestManager;
}

void VeloClient::ReceiveResponse(const Json::Guid& guid, const std::string& payload) {
    Utility::IAsyncResponseReceiver* manager = AsyncRequestManager();
    if (!manager) {
        Warn("an answer for " + guid.ToString() +
             " arrived with no request channel to take it; dropped");
        return;
    }
    manager->ReceiveResponse(guid, payload);
}

}  // namespace Mirelo::Bridge::Client
