// Test fixture of the mascot, its bubbles and the outfit screen: the widgets
// fixture (runtime on a manual clock, host bridge, screen metrics, bus,
// localization and fonts) with a 1080 x 2340 screen at scale factor 3, a
// main camera of orthographic size 5, a small palette, host texts by key,
// the task store, the daily-review and capture-idea managers, the outfit
// manager and preferences in the container, and outfits 0 to 4 as content
// whose character and backdrop templates are built here.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/outfits/outfit_manager.h"
#include "core/preferences/player_prefs_manager.h"
#include "foundation/data/outfit_data.h"
#include "foundation/events/analytics_event.h"
#include "foundation/events/event_names.h"
#include "foundation/events/event_store_reactive_extensions.h"
#include "home/home_services.h"
#include "home/mascot/mascot.h"
#include "home/mascot/mascot_theme.h"
#include "home/mascot/mascot_view_dialogue_down.h"
#include "home/mascot/mascot_view_dialogue_up.h"
#include "host_link/tasks/task_store.h"
#include "platform/assets/catalog.h"
#include "platform/engine/file_util.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/scene/sprite_renderer.h"
#include "platform/physics2d/box_collider_2d.h"
#include "platform/uikit/rounded_corners.h"
#include "ui/buttons/zt_button.h"
#include "ui/text/text_sizer.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo::HomeScene::Testing {

// Shades by name; every colour the mascot and the outfit screen read.
inline constexpr const char* kPalette = R"({
  "black_alpha": {"200": {"r": 0, "g": 0, "b": 0, "a": 51},
                  "400": {"r": 0, "g": 0, "b": 0, "a": 102},
                  "600": {"r": 0, "g": 0, "b": 0, "a": 153},
                  "800": {"r": 0, "g": 0, "b": 0, "a": 204}},
  "white_alpha": {"800": {"r": 255, "g": 255, "b": 255, "a": 204},
                  "1000": {"r": 255, "g": 255, "b": 255, "a": 255}},
  "secondary_gray": {"100": {"r": 240, "g": 240, "b": 240, "a": 255},
                     "400": {"r": 180, "g": 180, "b": 180, "a": 255}},
  "secondary_yellow": {"300": {"r": 255, "g": 220, "b": 120, "a": 255},
                       "600": {"r": 250, "g": 180, "b": 0, "a": 255},
                       "800": {"r": 150, "g": 100, "b": 0, "a": 255}},
  "primary_blue": {"300": {"r": 150, "g": 200, "b": 255, "a": 255},
                   "500": {"r": 40, "g": 120, "b": 250, "a": 255},
                   "600": {"r": 20, "g": 100, "b": 240, "a": 255},
                   "700": {"r": 10, "g": 80, "b": 200, "a": 255},
                   "800": {"r": 5, "g": 60, "b": 160, "a": 255}},
  "secondary_red": {"700": {"r": 200, "g": 30, "b": 30, "a": 255}}
})";

// Maps 0 to 255 onto 0 to 1: an alpha of 51 becomes 0.2. The float divisor matters, as
// whole-number division would turn everything below 255 into 0.
inline Engine::Color ToColor(Gfx::Color32 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}
// The expected colour for a comparison, read from the same table as the code under test:
// "black_alpha" with "200" gives black at alpha 0.2.
inline Engine::Color Palette(const char* type, const char* option) {
    return ToColor(Colors::GetGeneralColor(type, option));
}

// Sets up the process-wide state the mascot reads (palette, templates, content root) together with
// the container's services. The destructor takes the palette and templates down again, so one test
// does not see another's.
struct MascotFixture : Mirelo::Testing::WidgetsFixture {
    // Outfit ids run from 0 to kOutfits - 1. WriteOutfits and the destructor both loop over it, so
    // every template registered is also removed.
    static constexpr int kOutfits = 5;

    // The host's answers to getText by key. It is searched at each call, so a test can add texts
    // after construction; a key that is absent is answered with the key itself.
    std::map<std::string, std::string> texts;
    // Made before the constructor body runs, since WriteOutfits fills it there, and deleted with
    // the fixture.
    std::filesystem::path contentRoot = Engine::MakeTempDirectory("mirelo-mascot");
    Gfx::Camera* camera = nullptr;

    MascotFixture() {
        // Comes first so that the palette is in place before any component is built.
        Colors::SetInstance(Colors::FromJson(kPalette));
        bridge->Respond([this](const Java::RecordedCall& call) -> std::optional<Java::Value> {
            // Only getText is answered here; an empty result declines the other host calls.
            if (call.method != "getText") return std::nullopt;
            auto it = texts.find(call.args.at(0).Get<std::string>());
            return Java::Value(it == texts.end() ? call.args.at(0).Get<std::string>() : it->second);
        });
        // The factories run when an object is first asked for, not here.
        container.Register<TaskStore>([this] { return std::make_shared<TaskStore>(client()); });
        container.Register<PlayerPrefsManager>([] { return std::make_shared<PlayerPrefsManager>(); });
        container.Register<OutfitManager>([] { return std::make_shared<OutfitManager>(); });
        HomeServices::RegisterDailyReviewManager(container);
        HomeServices::RegisterCaptureIdeaManager(container);
        // Built now so that it hears the host's first list.
        container.GetObject<TaskStore>();
        // Size 5 is half the visible height: 10 units tall and about 4.6 wide at this aspect, or
        // 234 pixels a unit on the 2340 pixel screen.
        camera = &MakeCamera(5, 1080.0f / 2340.0f, "Main Camera");
        // Moved back along z so that objects near z 0 lie in front of the camera.
        camera->transform().SetPosition({0, 0, -10});
        screen().SetCamera(*camera);
        SendDeviceInfo({3, 0, 30, Bridge::Client::StoreType::GooglePlay});
        // Last step, and it leaves the catalog pointing at the temporary folder. A derived fixture
        // that wants other content sets its own root afterwards.
        WriteOutfits();
    }
    // The registry and the palette outlive the fixture, so they are cleared by hand.
    ~MascotFixture() override {
        for (int id = 0; id < kOutfits; ++id) {
            Engine::TemplateRegistry::Unregister(MascotTemplate(id));
            Engine::TemplateRegistry::Unregister(ThemeTemplate(id));
        }
        Colors::SetInstance(nullptr);
        std::error_code ec;
        // The error_code form reports a failed delete instead of throwing, which would end the
        // program from inside a destructor.
        std::filesystem::remove_all(contentRoot, ec);
    }

    // The "Test/" prefix keeps these names apart from the built-in "HomeScene/" ones, so both sets
    // can be registered at the same time.
    static std::string MascotTemplate(int id) { return "Test/Mascot_" + std::to_string(id); }
    static std::string ThemeTemplate(int id) { return "Test/MascotTheme_" + std::to_string(id); }

    // Writes one content file for each outfit and registers the two templates it names. Id 2 gives
    // outfit_2/data/outfit_2.asset with name_key "outfit_2_name", lock_key "outfit_2_lock",
    // mascotPrefab "Test/Mascot_2" and themePrefab "Test/MascotTheme_2".
    void WriteOutfits() {
        for (int id = 0; id < kOutfits; ++id) {
            const auto folder = contentRoot / ("outfit_" + std::to_string(id)) / "data";
            // An ofstream creates the file but not its folders.
            std::filesystem::create_directories(folder);
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before the catalog is pointed at the folder.
            std::ofstream(folder / ("outfit_" + std::to_string(id) + ".asset"))
                << R"({"id": )" << id << R"(, "name_key": "outfit_)" << id
                << R"(_name", "lock_key": "outfit_)" << id << R"(_lock", "mascotPrefab": ")"
                << MascotTemplate(id) << R"(", "themePrefab": ")" << ThemeTemplate(id) << R"("})";
            // The builder captures nothing, so it stays valid apart from the fixture, and outfits
            // differ only in their template names.
            Engine::TemplateRegistry::Register(MascotTemplate(id), [](Engine::GameObject& root) {
                root.AddComponent<Physics2D::BoxCollider2D>(Engine::Vector2{1, 1});
                auto& mascot = root.AddComponent<Mascot>();
                mascot.idleStateSettings = {{Mascot::AnimationState::Idle2, 2, 2}};
            });
            // The renderers sit on two child objects and get no sprite; they are there so that the
            // theme's pointers are set.
            Engine::TemplateRegistry::Register(ThemeTemplate(id), [](Engine::GameObject& root) {
                auto& theme = root.AddComponent<MascotTheme>();
                Engine::GameObject& mask = Engine::GameObject::Create("Mask", &root.transform());
                Engine::GameObject& bg = Engine::GameObject::Create("Background", &root.transform());
                theme._mask = &mask.AddComponent<Gfx::SpriteRenderer>();
                theme._background = &bg.AddComponent<Gfx::SpriteRenderer>();
            });
        }
        Assets::Catalog::Current().SetRoot(contentRoot);
    }

    // Frames of kFrame until `seconds` have passed.
    void Run(double seconds) { Advance(seconds); }

    // A bubble with every part the styles touch, under `parent`.
    template <class Bubble>
    Bubble& MakeBubble(const std::string& name, Engine::Transform* parent = nullptr) {
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>(name, parent);
        auto& rt = *UiKit::RectTransform::Of(go);
        rt.SetSizeDelta({10, 10});
        auto& background = go.AddComponent<UiKit::Image>();
        auto& corners = go.AddComponent<UiKit::RoundedCorners>();
        auto& button = go.AddComponent<ZtButton>(container);
        // Sound and press animation are off, so a click in a test brings only the bubble's own
        // effects.
        button.playSound = false;
        button.showAnimation = false;
        auto& bubble = go.AddComponent<Bubble>(container);
        bubble.dialogueRT = &rt;
        bubble.imageDialogueBackground = &background;
        bubble.roundedCorners = &corners;
        bubble.btnDialogue = &button;
        UiKit::Image& arrow = MakeImage(name + "Arrow", &rt, {12, 8});
        bubble.imageDialogueArrow = &arrow;
        bubble.dialogueArrowRT = UiKit::RectTransform::Of(arrow.gameObject());
        bubble.imageDialogueChatUp = &MakeImage(name + "ChatUp", &rt, {4, 4});
        bubble.imageDialogueChatDown = &MakeImage(name + "ChatDown", &rt, {4, 4});
        UiKit::RectTransform& textRect = MakeRect(name + "Text", &rt, {80, 20});
        textRect.gameObject().AddComponent<UiKit::TextComponent>();
        auto& text = textRect.gameObject().AddComponent<ZtText>(container);
        text.autoSetTextByKey = false;
        bubble.textDialogue = &text;
        bubble.textRT = &textRect;
        bubble.textSizer = &textRect.gameObject().AddComponent<TextSizer>();
        return bubble;
    }

    // The analytics events logged on the bus from now on, as "name k=v ...".
    std::shared_ptr<std::vector<std::string>> ListenAnalytics() {
        // Shared between the caller and the subscription, so the handler can still append after
        // the test has dropped its copy.
        auto logged = std::make_shared<std::vector<std::string>>();
        auto* bus = container.GetObject<Events::EventStore>();
        _analytics.push_back(Events::EventStoreReactiveExtensions::SubscribeEvent(
                                 *bus, Events::EventNames::AnalyticsLogEvent)
                                 .Subscribe([logged](const Events::Event& e) {
                                     const auto* event = e.args.at(0).As<Events::AnalyticsEvent>();
                                     // Null when the first argument is not an AnalyticsEvent; such
                                     // an event is skipped.
                                     if (!event) return;
                                     std::string line = event->name;
                                     // Builds a line such as "component_click
                                     // component_name=tada". The parameters follow the container's
                                     // own order, and each value must be a string, since
                                     // get<std::string> throws on other kinds.
                                     for (const auto& [k, v] : event->parameters)
                                         line += " " + k + "=" + v.get<std::string>();
                                     logged->push_back(line);
                                 }));
        return logged;
    }

  private:
    // Keeps the subscriptions alive until the fixture ends. As a member of this class it is
    // destroyed before the base fixture, which holds the container and its bus.
    std::vector<Rx::ScopedDisposable> _analytics;
};

}  // namespace Mirelo::HomeScene::Testing
