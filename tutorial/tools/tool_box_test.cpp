/*
 * Drives the overlay calls against a scripted host, with a frame loop that the tests step by hand.
 * A request goes from ToolBox through the broker the fixture installs to the bridge, which records
 * it; Reply feeds an answer back from a separate thread, and the recorded stream shows what came
 * out and on which thread. A test therefore subscribes, steps frames until the request is out,
 * replies, and steps again before it reads the result. The later tests leave the host aside and
 * check the conversion to screen fractions and a tooltip object that lives until a signal.
 */
#include "tutorial/tools/tool_box.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/sync/scripted_host_fixture.h"
#include "platform/assets/resources.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/scene/camera.h"
#include "platform/rx/subject.h"
#include "platform/rx/task_conversions.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"
#include "tutorial/tools/request_broker.h"
#include "tutorial/tools/share_tooltips.h"
#include "tutorial/tutorial_manager.h"
#include "ui/text/localization_manager.h"
#include "ui/text/zt_text.h"
#include "ui/text/zt_text_button.h"

namespace Mirelo::Tutorial::Tools {
namespace {

using Page = Tools::Page;
using Button = Page::Button;

// What a stream delivered, and on which threads.
struct Recorded {
    // Grows in step with threads: entry i of one belongs to entry i of the other.
    std::vector<bool> values;
    std::vector<std::thread::id> threads;
    // With this false and error empty, the stream is still open.
    bool completed = false;
    std::optional<std::string> error;
};

struct ToolBoxTest : Testing::ScriptedHostFixture {
    ToolBoxTest() {
        LocalizationManager::Register(container);
        ToolBox::SetRequestBroker(std::make_shared<AsyncRequestBroker>(container));
    }
    // The setter is static, so the broker it stores is not tied to this object's lifetime. It was
    // built on this fixture's container and has to be dropped along with it.
    ~ToolBoxTest() override { ToolBox::SetRequestBroker(nullptr); }

    // The callbacks share ownership of the record, so a caller may ignore the returned pointer, as
    // the payload test does, and a late delivery still has somewhere to write.
    std::shared_ptr<Recorded> Record(const Rx::Observable<bool>& stream) {
        auto recorded = std::make_shared<Recorded>();
        stream.Subscribe(
            [recorded](bool value) {
                recorded->values.push_back(value);
                recorded->threads.push_back(std::this_thread::get_id());
            },
            [recorded](const Rx::Error& error) { recorded->error = Engine::Log::Describe(error); },
            [recorded] { recorded->completed = true; });
        return recorded;
    }
    // The overlay requests the host has received: (guid, name, payload).
    std::vector<Java::RecordedCall> Overlays() const { return bridge->CallsTo("sendRequest"); }
    // Frames until the host has received `count` requests.
    void FramesUntilSent(size_t count = 1) {
        // `count` is the total since the test began, not the number of new requests. The limit of
        // ten frames turns a request that never leaves into a failure instead of an endless loop.
        for (int i = 0; i < 10 && Overlays().size() < count; ++i)
            Frames(1);
        // Equality also catches a request sent twice. A failed ASSERT leaves only this helper, and
        // the calling test runs on.
        ASSERT_EQ(Overlays().size(), count);
    }
    // The host answers the last request, from a thread of its own.
    void Reply(const std::string& answer) {
        // The guid ties the answer to its request, so it is read back from the recorded call. At
        // least one request must have gone out before, because back() needs a non-empty list.
        const std::string guid = Overlays().back().args.at(0).Get<std::string>();
        OnHostThread([&] { api.Call<void>("receiveResponse", guid, answer); });
    }
    std::thread::id mainThread() { return runtime.loop().mainThreadId(); }
};

TEST_F(ToolBoxTest, EachOverlayGoesToTheHostUnderItsNameWithItsData) {
    struct Case {
        const char* what;
        std::function<Rx::Observable<bool>()> show;
        const char* name;
        std::string payload;
    };
    // Payloads are compared as exact text, so key order, number format (1.0, not 1) and explicit
    // nulls are all part of what is checked. Enum values travel as numbers: TWICE as 1, SWIPE as
    // 2.
    const std::vector<Case> cases = {
        {"finger",
         [] {
             return ToolBox::PointFingerAt({0.5f, 0.5f}, ToolBox::FingerType::TWICE, 0);
         },
         "TUTORIAL_FINGER", R"({"data":{"x":0.5,"y":0.5,"type":1,"rotation":0.0}})"},
        {"swipe",
         [] {
             return ToolBox::PointFingerAt({0.25f, 1}, ToolBox::FingerType::SWIPE, -90);
         },
         "TUTORIAL_FINGER", R"({"data":{"x":0.25,"y":1.0,"type":2,"rotation":-90.0}})"},
        {"two phrases",
         [] {
             return ToolBox::PresentDialog({"Hello", "Tap the ball"});
         },
         "TUTORIAL_DIALOGUE", R"({"data":"Hello\n\nTap the ball"})"},
        {"one phrase", [] { return ToolBox::PresentDialog({"Hello"}); }, "TUTORIAL_DIALOGUE",
         R"({"data":"Hello"})"},
        {"page without buttons", [] { return ToolBox::PresentPages({Page("intro", "T", "C")}); },
         "TUTORIAL_PAGES",
         R"({"data":[{"imageName":"intro","title":"T","content":"C","btnFirst":null,"btnSecond":null}]})"},
        {"pages with buttons",
         [] {
             // Colours travel as signed 32-bit numbers: 0xFF2060C0 lies 14655296 below 2^32, hence
             // -14655296 in the payload. The second page leaves out its first button and its last
             // colour, and both must appear as null rather than vanish.
             return ToolBox::PresentPages(
                 {Page("a", "A", "1", Button("Next", int32_t(0xFF2060C0), -1)),
                  Page("b", "B", "2", std::nullopt,
                       Button("Go", "arrow", Button::ImagePosition::Right, 7, std::nullopt))});
         },
         "TUTORIAL_PAGES",
         R"({"data":[{"imageName":"a","title":"A","content":"1","btnFirst":{"text":"Next",)"
         R"("imageName":null,"imagePosition":null,"backgroundColorHex":-14655296,)"
         R"("foregroundColorHex":-1},"btnSecond":null},{"imageName":"b","title":"B",)"
         R"("content":"2","btnFirst":null,"btnSecond":{"text":"Go","imageName":"arrow",)"
         R"("imagePosition":1,"backgroundColorHex":7,"foregroundColorHex":null}}]})"},
    };
    // The bridge keeps the calls of earlier cases, so the expected count runs on over the whole
    // table.
    size_t sent = 0;
    for (const Case& c : cases) {
        Rx::Observable<bool> stream = c.show();
        // These frames give a request that starts too early time to go out; an unchanged count
        // then shows that creating the stream sends nothing.
        Frames(3);
        EXPECT_EQ(Overlays().size(), sent) << c.what << ": nothing goes out before subscribing";
        Record(stream);
        FramesUntilSent(++sent);
        const Java::RecordedCall call = Overlays().back();
        EXPECT_EQ(call.args.at(1).Get<std::string>(), c.name) << c.what;
        EXPECT_EQ(call.args.at(2).Get<std::string>(), c.payload) << c.what;
        // Closes this case's request; the answer is delivered during the next case's opening
        // frames.
        Reply(R"({"result":true})");
    }
}

TEST_F(ToolBoxTest, TheHostsAnswerIsYieldedOnceOnTheMainThread) {
    struct Case {
        const char* answer;
        std::optional<bool> value;  // none: the stream fails
    };
    // An object without "result" counts as false, while text that does not parse ends the stream
    // with an error.
    for (Case c : {Case{R"({"result":true})", true}, Case{R"({"result":false})", false},
                   Case{"{}", false}, Case{"not json", std::nullopt}}) {
        auto recorded = Record(ToolBox::PresentDialog({"Hi"}));
        // The target is one more than the count read just after subscribing. This relies on the
        // request leaving in a later frame: if it left inside Subscribe, the target would be one
        // too high.
        FramesUntilSent(Overlays().size() + 1);
        Reply(c.answer);
        EXPECT_TRUE(recorded->values.empty() && !recorded->completed && !recorded->error)
            << c.answer << ": the host thread's answer waits for the main thread";
        Frames(1);
        if (c.value) {
            // Comparing the whole list, not just its first entry, also rules out a second value.
            EXPECT_EQ(recorded->values, std::vector<bool>{*c.value}) << c.answer;
            EXPECT_TRUE(recorded->completed) << c.answer;
            // Guards the front() below, which needs an entry.
            ASSERT_EQ(recorded->threads.size(), 1u);
            EXPECT_EQ(recorded->threads.front(), mainThread()) << c.answer;
        } else {
            EXPECT_TRUE(recorded->values.empty());
            EXPECT_TRUE(recorded->error.has_value()) << c.answer;
        }
    }
}

TEST_F(ToolBoxTest, ADialogWithoutPhrasesFailsAndSendsNothing) {
    auto recorded = Record(ToolBox::PresentDialog({}));
    // Checked before a frame has run, so the error has to arrive during Subscribe itself.
    EXPECT_TRUE(recorded->error.has_value());
    Frames(5);
    EXPECT_TRUE(Overlays().empty());
}

TEST_F(ToolBoxTest, AnUnknownKindIsSentWithoutAName) {
    EXPECT_EQ(TypeExtensions::GetAsyncRequestType(ToolBox::Type::PAGES), "TUTORIAL_PAGES");
    // The value 7 is cast in to stand for a kind without a name. Convert leaves the name empty
    // rather than failing, and still wraps the payload under "data".
    Utility::AsyncRequest request = AsyncRequestBroker::RequestAdapter::Convert(
        {static_cast<ToolBox::Type>(7), Json::Value(3)});
    EXPECT_EQ(request.name, "");
    EXPECT_EQ(Json::Dump(request.payload), R"({"data":3})");
}

// A script that waits for the host's answer to a dialogue and notes where it
// went on, and where its next phase ran.
class DialogueScript : public TutorialScript {
  public:
    DialogueScript() : TutorialScript(typeid(DialogueScript), "Test_Dialogue") {}
    std::vector<Phase> GetAllPhases() override {
        // Phases are functions, so the second body runs only when the script gets to it. It
        // returns a finished task, and the thread it notes is simply the one that called it.
        return {[this] { return Welcome(); },
                [this] {
                    nextPhaseThread = std::this_thread::get_id();
                    return Async::Task<>::CompletedTask();
                }};
    }
    // Empty until the coroutine has passed its wait, which lets the test tell "not yet" from "on
    // the wrong thread".
    std::optional<std::thread::id> resumedThread;
    std::optional<std::thread::id> nextPhaseThread;

  private:
    Async::Task<> Welcome() {
        Async::Task<bool> answered = Rx::ToTask(ToolBox::PresentDialog({std::string("Welcome")}));
        co_await answered;
        // Reached only after the answer; the id is that of whichever thread resumed the coroutine.
        resumedThread = std::this_thread::get_id();
    }
};

TEST_F(ToolBoxTest, AScriptWaitingOnTheHostGoesOnOnTheMainThread) {
    TutorialManager manager;
    auto script = std::make_shared<DialogueScript>();
    bool ended = false;
    ASSERT_TRUE(manager.Activate(script, [&] { ended = true; }).Result());
    FramesUntilSent();
    Frames(3);
    // Steps count from 1: the value is already 1 while the first phase is still waiting.
    EXPECT_EQ(script->currentStep(), 1) << "the phase waits for the host";

    Reply(R"({"result":true})");
    // The answer has come in on the host's thread, yet the coroutine must not continue there; it
    // takes a frame to move it on.
    EXPECT_FALSE(script->resumedThread);
    Frames(2);
    ASSERT_TRUE(script->resumedThread && script->nextPhaseThread);
    EXPECT_EQ(*script->resumedThread, mainThread());
    EXPECT_EQ(*script->nextPhaseThread, mainThread());
    EXPECT_TRUE(ended);
    EXPECT_TRUE(manager.IsScriptFinished(*script).Result());
}

TEST_F(ToolBoxTest, ScreenFractionsRunFromTheTopLeftCorner) {
    Engine::GameObject& cameraObject = Engine::GameObject::Create("Main Camera");
    cameraObject.transform().SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<Gfx::Camera>();
    camera.SetMainCamera(true);
    // orthographicSize is half the visible height. With the camera at x = y = 0, the view runs
    // from -halfWidth to halfWidth and from -halfHeight to halfHeight.
    const float halfHeight = camera.orthographicSize();
    const float halfWidth = halfHeight * camera.aspect();
    Engine::GameObject& target = Engine::GameObject::Create("Target");

    // An overlay canvas's world units are screen pixels.
    UiKit::UiSystem::Current().SetScreenSize(400, 800);
    Engine::GameObject& canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject.AddComponent<UiKit::RectTransform>();
    canvasObject.AddComponent<UiKit::Canvas>().UpdateRootRect();
    Engine::GameObject& button = Engine::GameObject::Create("Button", &canvasObject.transform());
    button.AddComponent<UiKit::RectTransform>();

    struct Case {
        Engine::GameObject* object;
        Engine::Vector3 world;
        Engine::Vector2 fractions;
    };
    // World y grows upwards but the fraction grows downwards. On the 400 by 800 canvas, (100, 600)
    // gives 100/400 = 0.25 and (800 - 600)/800 = 0.25. For the camera, y = halfHeight/2 lies a
    // quarter of the full height below the top edge, so 0.25 as well.
    for (Case c :
         {Case{&target, {-halfWidth, halfHeight, 0}, {0, 0}},
          Case{&target, {halfWidth, -halfHeight, 0}, {1, 1}},
          Case{&target, {0, halfHeight / 2, 0}, {0.5f, 0.25f}}, Case{&button, {0, 800, 0}, {0, 0}},
          Case{&button, {400, 0, 0}, {1, 1}}, Case{&button, {100, 600, 0}, {0.25f, 0.25f}}}) {
        c.object->transform().SetPosition(c.world);
        const Engine::Vector2 at = ToolBox::ToNativeScreenPointInPercentage(c.object->transform());
        EXPECT_NEAR(at.x, c.fractions.x, 1e-4) << c.object->name() << " " << c.world.x;
        EXPECT_NEAR(at.y, c.fractions.y, 1e-4) << c.object->name() << " " << c.world.y;
    }

    // Destroyed at once, so that the next call already finds no camera without a frame in between.
    Engine::Object::DestroyImmediate(&cameraObject);
    // The target still stands where its last case put it, which gave y = 0.25. A result of 0.5
    // therefore shows the fixed fallback and not a computed point, and can be compared exactly.
    const Engine::Vector2 centre = ToolBox::ToNativeScreenPointInPercentage(target.transform());
    EXPECT_EQ(centre.x, 0.5f);
    EXPECT_EQ(centre.y, 0.5f);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "no main camera"));
}

TEST_F(ToolBoxTest, TheShareTooltipShowsUnderItsParentUntilTheSignal) {
    ShareTooltips::Register(&container);
    auto origin = Assets::Resources::Load<Assets::ObjectTemplate>(ShareTooltips::kResourcePath);
    ASSERT_TRUE(origin);
    Engine::GameObject& shareButton = Engine::GameObject::Create("btnShare");
    shareButton.AddComponent<UiKit::RectTransform>();
    Rx::Subject<Rx::Unit> close;

    // The reference turns false once the object is destroyed, which is how the end of the test
    // sees the tooltip go.
    Engine::Ref<Engine::GameObject> shown;
    Rx::Observable<Rx::Unit> signal = ToolBox::PresentUI(
        origin, &shareButton.transform(),
        [&](Engine::GameObject& tooltip) {
            shown = &tooltip;
            auto* button = tooltip.GetComponent<ZtTextButton>();
            ASSERT_NE(button, nullptr);
            button->SetBackgroundColor(Engine::Color::black());
            button->SetButtonColor(Engine::Color::black());
            button->SetTextByKey("island_share_newuser_tooltips_content");
        },
        close.AsObservable());
    ASSERT_TRUE(shown) << "the set-up runs before PresentUI returns";
    EXPECT_EQ(shown->transform().parent(), &shareButton.transform());
    auto* button = shown->GetComponent<ZtTextButton>();
    EXPECT_EQ(button->text(), "text:island_share_newuser_tooltips_content");
    EXPECT_EQ(button->_backgroundImage->color(), Engine::Color::black());
    EXPECT_EQ(button->iconImage()->color(), Engine::Color::black()) << "the arrow takes it too";

    bool signalled = false;
    signal.Subscribe([&](const Rx::Unit&) { signalled = true; });
    Frames(2);
    EXPECT_TRUE(shown) << "shown until the signal";
    // Subscribers are called inside OnNext, so `signalled` is checked without a frame; the tooltip
    // itself is gone only after the next one.
    close.OnNext(Rx::unit);
    EXPECT_TRUE(signalled) << "the caller waits on the same signal";
    Frames(1);
    EXPECT_FALSE(shown);
}

TEST_F(ToolBoxTest, NoTemplateShowsNothingButStillPassesTheSignal) {
    Rx::Subject<Rx::Unit> close;
    bool called = false;
    // With a null template the set-up callback is skipped and an error logged, but the returned
    // stream still follows `close`, so a script waiting on it is not left hanging.
    Rx::Observable<Rx::Unit> signal = ToolBox::PresentUI(
        nullptr, nullptr, [&](Engine::GameObject&) { called = true; }, close.AsObservable());
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no object template"));
    bool signalled = false;
    signal.Subscribe([&](const Rx::Unit&) { signalled = true; });
    close.OnNext(Rx::unit);
    EXPECT_TRUE(signalled);
}

}  // namespace
}  // namespace Mirelo::Tutorial::Tools
