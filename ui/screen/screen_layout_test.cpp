// Screen layout: safe-area offsets and their follower, the main camera's
// registration and single audio listener, the layout-element cap and the
// fixed colour scheme.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/audio_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/color_scheme.h"
#include "ui/screen/content_size_filter_justifier.h"
#include "ui/screen/mirelo_camera.h"
#include "ui/screen/safe_area.h"
#include "ui/screen/safe_area_justfier.h"
#include "ui/screen/screen_test_fixture.h"

namespace Mirelo {
namespace {

using Bridge::Client::DeviceInfo;
using UiKit::RectTransform;

// Base of the camera tests as well. Each test body starts one frame in, so the frames it counts
// come after that first record.
struct ScreenLayoutTest : Testing::ScreenFixture {
    ScreenLayoutTest() { Frame(); }  // the host's first record arrives

    // A panel stretched over a 400 x 800 parent, inset by the given offsets.
    static RectTransform& MakePanel(Engine::Vector2 offsetMin, Engine::Vector2 offsetMax) {
        // With the anchors at opposite corners, the offsets are distances from the parent's own
        // corners: offsetMin from the bottom left, offsetMax from the top right and negative when
        // inset. Offsets (5, 7) and (-6, -8) leave a panel of 400 - 5 - 6 = 389 by 800 - 7 - 8 =
        // 785. Each call makes a fresh root, so cases do not share a panel.
        Engine::GameObject& root = Engine::GameObject::Create<RectTransform>("Root");
        RectTransform::Of(root)->SetSizeDelta({400, 800});
        Engine::GameObject& go =
            Engine::GameObject::Create<RectTransform>("Panel", &root.transform());
        RectTransform& panel = *RectTransform::Of(go);
        panel.SetAnchors({0, 0}, {1, 1});
        panel.SetOffsetMin(offsetMin);
        panel.SetOffsetMax(offsetMax);
        return panel;
    }
};

// A moved edge is worked out from the original padding, not from the offset the panel had: the top
// is -10 - 44 = -54, the bottom 0 + 34 = 34. The x offsets 5 and -6 stay, and so does the y of an
// edge that the mode leaves out.
TEST_F(ScreenLayoutTest, SafeAreaMovesTheChosenEdgesByTheHostPaddings) {
    using Mode = SafeArea::PaddingMode;
    struct Case {
        Mode mode;
        Engine::Vector2 offsetMin, offsetMax;
    };
    const Case cases[] = {
        {Mode::Top, {5, 7}, {-6, -54}},
        {Mode::Bottom, {5, 34}, {-6, -8}},
        {Mode::TopAndBottom, {5, 34}, {-6, -54}},
        {static_cast<Mode>(7), {5, 7}, {-6, -8}},
    };
    for (const Case& c : cases) {
        RectTransform& panel = MakePanel({5, 7}, {-6, -8});
        auto& area = panel.gameObject().AddComponent<SafeArea>(container);
        area.mode = c.mode;
        area.originalTopPadding = -10;
        area.originalBottomPadding = 0;
        std::vector<SafeArea::Offsets> published;
        auto sub = area.setOffsetEvent().Subscribe(
            [&](const SafeArea::Offsets& o) { published.push_back(o); });

        // The record holds scale, top padding and bottom padding. The paddings count as sent: the
        // scale of 2 neither doubles nor halves them.
        SendDeviceInfo({2, 44, 34, {}});
        Frame();
        EXPECT_EQ(panel.offsetMin(), c.offsetMin) << int(c.mode);
        EXPECT_EQ(panel.offsetMax(), c.offsetMax) << int(c.mode);
        // Offsets takes offsetMax first, then offsetMin. back() needs at least one entry, so the
        // unknown mode relies on the subscription itself delivering the default value.
        const SafeArea::Offsets last =
            int(c.mode) <= 2 ? SafeArea::Offsets{panel.offsetMax(), panel.offsetMin()}
                             : SafeArea::Offsets{};  // an unknown mode publishes nothing
        EXPECT_EQ(published.back(), last) << int(c.mode);
        // The subscriber writes into this iteration's vector, so it is dropped before the vector
        // goes away. The reset after it keeps 44 and 34 from being the next case's starting
        // paddings.
        sub.Dispose();
        SendDeviceInfo(DeviceInfo::Initial());
    }
}

// The mode stays at its default, under which both edges move. Until the host sends paddings they
// count as zero, so the first frames leave the original values -10 and 4.
TEST_F(ScreenLayoutTest, SafeAreaAppliesOnceAtStartWithZeroPaddingsAndAgainOnEachChange) {
    RectTransform& panel = MakePanel({0, 0}, {0, 0});
    auto& area = panel.gameObject().AddComponent<SafeArea>(container);
    area.originalTopPadding = -10;
    area.originalBottomPadding = 4;
    Frame();
    Frame();
    EXPECT_EQ(panel.offsetMax().y, -10);
    EXPECT_EQ(panel.offsetMin().y, 4);
    // Now the top is -10 - 20 = -30 and the bottom 4 + 10 = 14.
    SendDeviceInfo({3, 20, 10, {}});
    Frame();
    EXPECT_EQ(panel.offsetMax().y, -30);
    EXPECT_EQ(panel.offsetMin().y, 14);
}

// The justfier's own margins are combined with the safe area's offsets. Left gives 20 - 5 = 15,
// right 30 + 6 = 36, top 10 + 54 = 64 and bottom 40 - 34 = 6; the size stays 50 x 30.
TEST_F(ScreenLayoutTest, JustfierPlacesItsPanelByAnchorAgainstTheSafeAreaOffsets) {
    using Anchor = SafeAreaJustfier::AnchorStyle;
    Engine::GameObject& go = Engine::GameObject::Create<RectTransform>("Badge");
    RectTransform& own = *RectTransform::Of(go);
    own.SetSizeDelta({50, 30});
    auto& justfier = go.AddComponent<SafeAreaJustfier>();
    justfier.top = 10;
    justfier.left = 20;
    justfier.right = 30;
    justfier.bottom = 40;
    // Top and Bottom have no horizontal margin to apply, so they must return the x that the
    // panel's rect already has.
    const float x = own.rect().x;
    struct Case {
        Anchor anchor;
        Engine::Vector2 position;
    };
    // offsetMin (5, 34), offsetMax (-6, -54).
    const Case cases[] = {
        {Anchor::TopLeft, {15, 64}},   {Anchor::TopRight, {36, 64}},   {Anchor::Top, {x, 64}},
        {Anchor::BottomLeft, {15, 6}}, {Anchor::BottomRight, {36, 6}}, {Anchor::Bottom, {x, 6}},
    };
    for (const Case& c : cases) {
        justfier.currentAnchor = c.anchor;
        // The arguments come as offsetMax, then offsetMin, the same order as in SafeArea::Offsets.
        EXPECT_EQ(justfier.UpdateRect({-6, -54}, {5, 34}),
                  Engine::Rect(c.position.x, c.position.y, 50, 30))
            << int(c.anchor);
    }
    EXPECT_EQ(own.sizeDelta(), (Engine::Vector2{50, 30})) << "the panel itself is left alone";
}

// With all margins at their defaults, the result is the safe area's inset alone: y is 44 from the
// top padding and x is 0.
TEST_F(ScreenLayoutTest, JustfierFollowsItsSafeArea) {
    RectTransform& panel = MakePanel({0, 0}, {0, 0});
    auto& area = panel.gameObject().AddComponent<SafeArea>(container);
    Engine::GameObject& go = Engine::GameObject::Create<RectTransform>("Badge");
    auto& justfier = go.AddComponent<SafeAreaJustfier>();
    justfier.safeArea = &area;
    justfier.currentAnchor = SafeAreaJustfier::AnchorStyle::TopLeft;
    Frame();
    Frame();
    SendDeviceInfo({2, 44, 34, {}});
    Frame();
    Frame();  // the safe area's publication reaches the main thread in turn
    EXPECT_EQ(justfier.justifiedRect().y, 44);
    EXPECT_EQ(justfier.justifiedRect().x, 0);
}

struct MireloCameraTest : ScreenLayoutTest {
    struct Made {
        Gfx::Camera* camera;
        Audio::AudioListener* listener;
        MireloCamera* main;
    };
    // The order matters: MireloCamera registers as soon as it is added, with no frame in between,
    // and the screen then reads the size. Camera settings and listener must therefore be in place
    // first.
    Made MakeMainCamera(const std::string& name, float size) {
        Engine::GameObject& go = Engine::GameObject::Create(name);
        auto& camera = go.AddComponent<Gfx::Camera>();
        camera.SetOrthographicSize(size);
        camera.SetAspect(0.5f);
        auto& listener = go.AddComponent<Audio::AudioListener>();
        auto& main = go.AddComponent<MireloCamera>(container);
        return {&camera, &listener, &main};
    }
};

// Registration is immediate for the first camera. The second has its listener switched off at once
// and keeps checking until the instance is gone, so there is one active listener at a time.
TEST_F(MireloCameraTest, FirstCameraRegistersAndASecondWaitsSilentlyThenTakesOver) {
    Made home = MakeMainCamera("HomeCamera", 5);
    EXPECT_EQ(MireloCamera::instance().Get(), home.main);
    EXPECT_FLOAT_EQ(screen().OrthographicSize(), 5);
    EXPECT_TRUE(home.listener->enabled());

    Made chest = MakeMainCamera("ChestCamera", 7);
    EXPECT_FALSE(chest.listener->enabled());
    EXPECT_TRUE(chest.main->needCheckInstance());
    // While the first camera lives, passing frames must not let the waiting one in.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(MireloCamera::instance().Get(), home.main);
    EXPECT_FLOAT_EQ(screen().OrthographicSize(), 5);
    EXPECT_TRUE(home.listener->enabled());
    EXPECT_TRUE(chest.camera->enabled()) << "cameras are never switched";

    // The first frame removes the object at its end, so the waiting camera can take over only in
    // the second. The view width is then 2 * 7 * 0.5 = 7.
    Engine::World::Current().Destroy(&home.main->gameObject());
    Frame();  // destroyed at the end of this frame
    Frame();
    EXPECT_EQ(MireloCamera::instance().Get(), chest.main);
    EXPECT_FLOAT_EQ(screen().OrthographicSize(), 7);
    EXPECT_FLOAT_EQ(screen().CurrentCameraSize().x, 7);
    EXPECT_TRUE(chest.listener->enabled());
    EXPECT_FALSE(chest.main->needCheckInstance());
}

// Both later cameras are waiting when the first goes. The one created earlier wins, so the size
// becomes 6 and not 8, and the third goes on waiting behind the new instance.
TEST_F(MireloCameraTest, OnlyTheOldestWaitingCameraTakesOver) {
    Made home = MakeMainCamera("HomeCamera", 5);
    Made second = MakeMainCamera("Second", 6);
    Made third = MakeMainCamera("Third", 8);
    Engine::World::Current().Destroy(&home.main->gameObject());
    Frame();
    Frame();
    EXPECT_EQ(MireloCamera::instance().Get(), second.main);
    EXPECT_TRUE(second.listener->enabled());
    EXPECT_FALSE(third.listener->enabled());
    EXPECT_TRUE(third.main->needCheckInstance());
    EXPECT_FLOAT_EQ(screen().OrthographicSize(), 6);
}

// Both rects start at 200 x 100, which becomes the cap. Each axis is capped only when it grows
// beyond its start; being equal to it does not count.
TEST_F(ScreenLayoutTest, ContentSizeFilterCapsAGrowingElementAtItsStartSize) {
    Engine::GameObject& go = Engine::GameObject::Create<RectTransform>("Frame");
    RectTransform::Of(go)->SetSizeDelta({200, 100});
    auto& justifier = go.AddComponent<ContentSizeFilterJustifier>();
    Engine::GameObject& content = Engine::GameObject::Create<RectTransform>("Content");
    RectTransform& target = *RectTransform::Of(content);
    target.SetSizeDelta({200, 100});
    auto& element = content.AddComponent<UiKit::LayoutElement>();
    element.SetPreferredHeight(55);
    justifier.layoutElement = &element;
    Frame();
    Frame();
    EXPECT_EQ(element.preferredWidth(), -1);
    EXPECT_EQ(element.preferredHeight(), 55) << "the start size changes nothing";

    // Only the width exceeds its cap (300 > 200), so only the preferred width is set.
    target.SetSizeDelta({300, 80});
    Frame();
    EXPECT_EQ(element.preferredWidth(), 200);
    EXPECT_EQ(element.preferredHeight(), 55) << "not taller: the height keeps its preference";

    // Once neither axis exceeds the cap, both preferences go back to -1. This also clears the 55
    // set by hand; it is not restored.
    target.SetSizeDelta({150, 80});
    Frame();
    EXPECT_EQ(element.preferredWidth(), -1);
    EXPECT_EQ(element.preferredHeight(), -1);
}

// A level is a tenth of full alpha, so each step is 25.5 and odd levels end in a half. Level 1
// gives 25.5 and rounds to 26, while level 3 gives 76.5 and rounds to 76; rounding halves up would
// give 77 there.
TEST(ColorSchemeTest, AlphaLevelsRoundHalvesToEvenAndClamp) {
    const int expected[] = {0, 26, 51, 76, 102, 128, 153, 178, 204, 230, 255};
    for (int level = 0; level <= 10; ++level) {
        EXPECT_EQ(ColorScheme::WHITE_ALPHA(level),
                  (Gfx::Color32{255, 255, 255, uint8_t(expected[level])}))
            << level;
        EXPECT_EQ(ColorScheme::BLACK_ALPHA(level),
                  (Gfx::Color32{0, 0, 0, uint8_t(expected[level])}))
            << level;
    }
    // Levels outside 0 to 10 end at the nearest limit instead of wrapping in the 8-bit channel: 12
    // would be 306, which wraps to 50.
    EXPECT_EQ(ColorScheme::BLACK_ALPHA(-1).a, 0);
    EXPECT_EQ(ColorScheme::BLACK_ALPHA(12).a, 255);
    EXPECT_EQ(ColorScheme::WHITE_ALPHA(100).a, 255);
    EXPECT_EQ(ColorScheme::PRIMARY_BLUE, (Gfx::Color32{0x77, 0x35, 0xD9, 255}));
    EXPECT_EQ(ColorScheme::SUNRISE_PRIMARY_DEEP, (Gfx::Color32{0x66, 0x8D, 0xB2, 255}));
}

}  // namespace
}  // namespace Mirelo
