// Test fixture of the chest scene: the app core's scripted host (the mock
// server behind "NETWORK", "DATA_SYNC" answered by `dataSync`, a runtime on a
// manual clock) with the services the chest screens use, the chest scene and
// its templates registered, the shipped content for island sheets and
// pictures, and "now" for countdowns following the frame loop's clock. It
// opens the scene the way the home screen does and finds the screens.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chest/chest_scenes.h"
#include "chest/chest_services.h"
#include "chest/key/chest_router.h"
#include "chest/key/chest_status_gate.h"
#include "chest/key/chest_ui_view.h"
#include "chest/reward/chest_reward_router.h"
#include "chest/scene/chest_common_router.h"
#include "chest/scene/chest_scene_router_context.h"
#include "core/audio/audio_bundle_manager.h"
#include "core/sync/scripted_host_fixture.h"
#include "foundation/utility/time_stamp_util.h"
#include "host_link/dialogs/dialog_manager.h"
#include "platform/assets/catalog.h"
#include "platform/gfx/scene/asset_loaders.h"
#include "platform/input/touch.h"
#include "platform/json/date_time.h"
#include "platform/text/test_fonts.h"
#include "platform/uikit/event_handlers.h"
#include "ui/buttons/zt_button.h"
#include "ui/routing/router.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/font_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::ChestScene::Testing {

class ChestFixture : public Mirelo::Testing::ScriptedHostFixture {
  public:
    // Unix seconds at clock 0.
    static constexpr int64_t kEpoch = 1'800'000'000;
    static constexpr double kFrame = 0.05;

    std::shared_ptr<ChestSceneRouterContext> context;
    std::shared_ptr<ChestCommonRouter> root;
    std::optional<ChestCommonRouter::LeaveReason> result;
    Rx::Disposable activation;

    ChestFixture() {
        Gfx::RegisterAssetLoaders();
        Assets::Catalog::Current().SetRoot(ShippedContent());
        container.Register<Utility::DialogManager>([this] {
            return std::make_shared<Utility::DialogManager>(
                *container.GetObject<Utility::AsyncRequestManager>());
        });
        ScreenAspectManager::Register(container);
        AudioBundleManager::Register(container);
        LocalizationManager::Register(container);
        bridge->Answer("getSystemFonts", std::vector<std::string>{Text::TestFonts::NotoSansPath()});
        Utility::FontManager::Register(container);
        ChestServices::Register(container);
        ChestScenes::Register(&container);
        clockNow = &clock;
        Utility::TimeStampUtil::SetNowSourceForTesting(
            [] { return Json::DateTime::FromUnixTimeSeconds(NowSeconds()); });
        dataSync = [](const std::string&) { return std::string(R"({"success":true})"); };
        server.data().AddIsland(
            {.id = 11, .gid = 1, .title = "one", .has_unlocked = true, .is_current = true});
        // The constants' defaults: 5 energy per key, a 36000 s chest interval.
        EXPECT_TRUE(RunUntilEnded(sync().InitAll()));
    }
    ~ChestFixture() override {
        EndChestScene();
        // A test may have dropped a screen's stream, so its router never
        // hears its result.
        if (context) context->DetachAll();
        activation.Dispose();
        root.reset();
        context.reset();
        for (int i = 0; i < 40; ++i)
            Frame(kFrame);
        ChestScenes::Unregister();
        Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
        clockNow = nullptr;
    }

    static int64_t NowSeconds() {
        return kEpoch + static_cast<int64_t>(clockNow ? clockNow->Now() : 0);
    }

    // The chest status the server gives in user syncs.
    void ScriptChestStatus(int keys, int energy, int64_t secondsToNextChest,
                           std::vector<int> partsLeft = {}, std::vector<int> diariesLeft = {}) {
        Json::Value body = Json::Value::object();
        body["next_chest_with_key_at"] =
            Json::DateTime::FromUnixTimeSeconds(NowSeconds() + secondsToNextChest)
                .ToRoundTripString();
        body["keys_left"] = keys;
        body["water_energy"] = energy;
        body["island_gids_with_chest_with_key"] = Json::Value::array();
        body["chest_with_key_interval"] = 36000;
        body["water_energy_per_key"] = 5;
        body["island_gids_with_building_parts_left"] = partsLeft;
        body["island_gids_with_diaries_left"] = diariesLeft;
        Script("/unlocks/chest_with_key_status", body);
    }

    // As the home screen does: a new context and root router, activated.
    void OpenChestScene(bool shouldSync = true) {
        context = std::make_shared<ChestSceneRouterContext>(&container);
        root = Tavrinex::Navigation::MakeRouter<ChestCommonRouter>(shouldSync, context);
        activation = root->Activate().Subscribe(
            [this](ChestCommonRouter::LeaveReason reason) { result = reason; });
    }

    UserManager::Record UserStatusValue() { return Get<UserManager>().UserStatus().Value(); }

    template <class R>
    std::shared_ptr<R> Current() const {
        return context ? std::dynamic_pointer_cast<R>(context->currentRouter()) : nullptr;
    }
    ChestUIView* KeyScreen() const {
        auto router = Current<ChestRouter>();
        return router ? router->GetView().Get() : nullptr;
    }

    // Routers and their context hold one another until the routers detach,
    // so a test that stops mid-visit ends the scene as a user would.
    void EndChestScene() {
        for (int attempt = 0; attempt < 6 && context && context->currentRouter(); ++attempt) {
            auto attached = [](const auto& router) { return router && router->context(); };
            if (auto key = Current<ChestRouter>(); attached(key))
                key->Dismiss(ChestRouter::LeaveReason::OnClickDim);
            else if (auto select = Current<ChestSelectRouter>(); attached(select))
                select->Dismiss(ChestSelectResult(-1, std::nullopt, false));
            else if (auto gem = Current<ChestGemRouter>(); attached(gem))
                gem->Dismiss(std::nullopt);
            else if (auto reveal = Current<ChestRewardRouter>(); attached(reveal))
                reveal->Dismiss(RewardItems{});
            else if (auto summary = Current<ChestRewardResultRouter>(); attached(summary))
                summary->GetViewModel()->Leave(ChestRewardResultLeaveReason::OnClickBack);
            else if (attached(root))
                root->Dismiss(ChestCommonRouter::LeaveReason::Error);
            Run(1.5);
        }
    }

    // Frames over `seconds`; before each, the key screen's workers settle.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) {
            if (ChestUIView* view = KeyScreen()) {
                EXPECT_TRUE(view->statusGate().WaitUntilSettled(std::chrono::seconds(5)));
            }
            Frame(kFrame);
        }
    }

    // Runs until `done`, at most `seconds`.
    template <class F>
    bool RunUntil(F done, double seconds = 15) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Run(kFrame);
        }
        return done();
    }

    // A press and release over the button.
    static void Click(ZtButtonBase& button) {
        button.playSound = false;
        UiKit::PointerEventData event;
        event.pointerCurrentRaycast.gameObject = &button.gameObject();
        event.pointerPress = &button.gameObject();
        button.OnPointerDown(event);
        button.OnPointerUp(event);
    }

    // A finger down and up in the next frame, anywhere on the screen.
    void TapScreen(Engine::Vector2 at = {100, 100}) {
        Input::InputSource& source = Input::Touch::Current().source();
        source.PushTouch(7, Input::TouchPhase::Began, at);
        Run(kFrame);
        source.PushTouch(7, Input::TouchPhase::Ended, at);
        Run(kFrame);
    }

    // The texts of the dialogs sent to the host, in order.
    std::vector<Json::Value> Dialogs() const {
        std::vector<Json::Value> dialogs;
        for (const auto& call : bridge->CallsTo("sendRequest")) {
            if (call.args.at(1).Get<std::string>() == "DIALOG")
                dialogs.push_back(Json::Parse(call.args.at(2).Get<std::string>()));
        }
        return dialogs;
    }

  private:
    static std::filesystem::path ShippedContent() {
        namespace fs = std::filesystem;
        if (const char* source = std::getenv("MIRELO_SOURCE_DIR"))
            return fs::path(source) / "content";
        for (fs::path at = fs::current_path(); !at.empty(); at = at.parent_path()) {
            if (fs::exists(at / "content/island_1_ui")) return at / "content";
            if (at == at.parent_path()) break;
        }
        return "content";
    }

    static inline Engine::ManualClock* clockNow = nullptr;
};

}  // namespace Mirelo::ChestScene::Testing
