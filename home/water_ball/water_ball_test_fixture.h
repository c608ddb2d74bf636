// Test fixture of the water balls: the host bridge on a manual clock, a
// small headless GL screen, a camera registered with the screen metrics,
// the services a ball reads (screen metrics, texts from the host as
// "<language><key>" or "<language><key>|<args>", the daily review) in a container of the test's
// own, the ball template and a pool over a shared command buffer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/container/di_container.h"
#include "foundation/utility/time_stamp_util.h"
#include "home/home_services.h"
#include "home/services/daily_review_manager.h"
#include "home/water_ball/water_ball_template.h"
#include "home/water_ball/water_ball_view.h"
#include "home/water_ball/water_ball_view_pool.h"
#include "host_link/bridge/bridge_test_fixture.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gfx/command_buffer.h"
#include "platform/gfx/device.h"
#include "platform/gfx/render_texture.h"
#include "platform/gfx/scene/camera.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/ui_system.h"
#include "ui/screen/screen_aspect_manager.h"
#include "ui/text/localization_manager.h"

namespace Mirelo::HomeScene::Testing {

class WaterBallFixture : public Mirelo::Testing::BridgeFixture {
  protected:
    static constexpr int kWidth = 180, kHeight = 320;
    static constexpr float kOrthographicSize = 5;

    static void SetUpTestSuite() {
        s_device = std::make_unique<Gfx::Device>(
            Gfx::DeviceOptions{.screenWidth = kWidth, .screenHeight = kHeight});
    }
    static void TearDownTestSuite() { s_device.reset(); }

    WaterBallFixture() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        bridge->Respond([language = hostLanguage](
                            const Java::RecordedCall& call) -> std::optional<Java::Value> {
            if (call.method != "getText") return std::nullopt;
            std::string text = *language + call.args.at(0).Get<std::string>();
            if (call.args.size() > 1) text += "|" + call.args.at(1).Get<std::string>();
            return Java::Value(text);
        });
        container.Add<Bridge::BridgeHolder>(
            std::shared_ptr<Bridge::BridgeHolder>(std::shared_ptr<void>(), holder.get()));
        LocalizationManager::Register(container);
        ScreenAspectManager::Register(container);
        HomeServices::RegisterDailyReviewManager(container);

        auto& cameraObject = Engine::GameObject::Create("Ball Camera");
        cameraObject.transform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<Gfx::Camera>();
        camera->SetOrthographicSize(kOrthographicSize);
        camera->SetBackgroundColor(Engine::Color::black());
        camera->AddCommandBuffer(Gfx::CameraEvent::BeforeTransparent, buffer);
        container.GetObject<ScreenAspectManager>()->SetCamera(*camera);

        WaterBallTemplate::Register(&container);
        pool = &Engine::GameObject::Create("Pool").AddComponent<WaterBallViewPool>();
        pool->Initialize(4, WaterBallTemplate::kName, buffer);
    }
    ~WaterBallFixture() override {
        WaterBallTemplate::Unregister();
        Utility::TimeStampUtil::SetNowSourceForTesting(nullptr);
    }

    // One frame as the board runs it: the shared buffer cleared first.
    void BoardFrame(double dt = 1.0 / 60) {
        buffer->Clear();
        Frame(dt);
    }
    void Run(double seconds, double dt = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += dt)
            BoardFrame(dt);
    }

    static Task MakeTask(int id, bool great = false) {
        Task task;
        task.id = id;
        task.title = "Task " + std::to_string(id);
        task.tagColor = int32_t(0xFF3366CCu);
        task.tagShadowColor = int32_t(0xFF112244u);
        task.tagTextColor = int32_t(0xFFFFFFFFu);
        task.isGreatBall = great;
        task.dueDate = Utility::TimeStampUtil::NowInSeconds();
        return task;
    }

    // The screen as the camera drew it this frame.
    std::shared_ptr<Gfx::Texture2D> Screen() {
        s_device->Finish();
        return s_device->screen().ToTexture2D();
    }
    // The screen pixel of a world point (32 pixels per world unit).
    static Engine::Vector2Int PixelOf(Engine::Vector2 world) {
        const float perUnit = float(kHeight) / (2 * kOrthographicSize);
        return {int(float(kWidth) / 2 + world.x * perUnit),
                int(float(kHeight) / 2 + world.y * perUnit)};
    }

    // The camera's visible width in world units.
    static float WorldWidth() { return 2 * kOrthographicSize * float(kWidth) / float(kHeight); }

    // Put before every text the host answers; the tests play a language change with it.
    std::shared_ptr<std::string> hostLanguage = std::make_shared<std::string>();
    DIContainer container;
    std::shared_ptr<Gfx::CommandBuffer> buffer =
        std::make_shared<Gfx::CommandBuffer>("Meta ball list renderer");
    Gfx::Camera* camera = nullptr;
    WaterBallViewPool* pool = nullptr;

    static inline std::unique_ptr<Gfx::Device> s_device;
};

}  // namespace Mirelo::HomeScene::Testing
