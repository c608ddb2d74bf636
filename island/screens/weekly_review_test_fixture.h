// Test fixture of the weekly review: the scripted host with a clock pinned
// by the test (TimeStampUtil's now and the TZ zone, both restored after),
// texts that answer "text:<key>" unless the test gives a key its own text,
// a share manager that keeps every record, the user on island 1 (seen,
// unlocked at a given time) and the review's view model on its own object.
#pragma once

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/startup/i_localization_manager.h"
#include "core/sync/scripted_host_fixture.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/dialogs/share_manager.h"
#include "island/screens/weekly_review_ui_view_model.h"
#include "platform/engine/game_object.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::IslandScene::Testing {

class ReviewTexts : public ILocalizationManager {
  public:
    std::map<std::string, std::string> texts;
    void UpdateCurrentLanguageCode(const std::string&) override {}
    std::string GetLocalizedString(const std::string& key) override {
        auto it = texts.find(key);
        return it != texts.end() ? it->second : "text:" + key;
    }
};

class RecordingShares : public Utility::ShareManager {
  public:
    using ShareManager::ShareManager;
    std::vector<Json::Value> shared;
    Rx::Observable<bool> Share(const Utility::Share& share) override {
        shared.push_back(share.ToJson());
        return Rx::Return(false);
    }
};

inline Json::DateTime& PinnedNow() {
    static Json::DateTime now = Json::DateTime::UnixEpoch();
    return now;
}

struct WeeklyReviewFixture : Mirelo::Testing::ScriptedHostFixture {
    std::shared_ptr<ReviewTexts> texts = std::make_shared<ReviewTexts>();
    RecordingShares* shares = nullptr;
    std::optional<std::string> previousZone;

    WeeklyReviewFixture() {
        if (const char* zone = std::getenv("TZ")) previousZone = zone;
        container.Register<ILocalizationManager>([t = texts] { return t; });
        LocalizationManager::Register(container);
        container.Register<Utility::ShareManager>([this] {
            auto made = std::make_shared<RecordingShares>(
                *container.GetObject<Utility::AsyncRequestManager>());
            shares = made.get();
            return made;
        });
        Utility::TimeStampUtil::SetNowSourceForTesting([] { return PinnedNow(); });
        UseZone("UTC0");
    }
    ~WeeklyReviewFixture() override {
        Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
        if (previousZone)
            setenv("TZ", previousZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    static void UseZone(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    // A UTC instant "YYYY-MM-DDTHH:MM:SSZ" or a local one without the Z.
    static Json::DateTime At(const std::string& text) { return Json::DateTime::Parse(text); }
    static int64_t Seconds(const std::string& text) {
        return Utility::TimeStampUtil::ToUnixtime(At(text));
    }
    static void SetNow(const std::string& text) {
        PinnedNow() = Json::DateTime::SpecifyKind(
            Json::DateTime::FromUnixTimeSeconds(Seconds(text)), Json::DateTimeKind::Utc);
    }

    // The user on island 1, unlocked at `unlockedAt` (Unix seconds), seen or not.
    void MakeUser(int64_t unlockedAt, bool seen = true) {
        auto user = std::make_shared<SaveSystem::UserSaveData>(kUserId);
        user->unlockedIslandIds = {1};
        user->unlockedIslandCreatedTime = {unlockedAt};
        user->currentIslandId = 1;
        if (seen) user->seenIslandIds = {1};
        user->BuildIndex();
        ASSERT_TRUE(RunUntilEnded(Get<UserManager>().Update(user)));
    }

    WeeklyReviewUIViewModel& MakeModel() {
        return Engine::GameObject::Create("WeeklyReview")
            .AddComponent<WeeklyReviewUIViewModel>(container);
    }
    // The host's first day of the week, as the host sends it.
    void SetFirstDayOfWeek(int day) {
        OnHostThread([&] { client().SetFirstDayOfWeek(day); });
        Frames(2);
    }
    PlayerPrefsManager& prefs() { return Get<PlayerPrefsManager>(); }
};

}  // namespace Mirelo::IslandScene::Testing
