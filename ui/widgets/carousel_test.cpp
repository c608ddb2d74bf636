// Carousel: card positions and visibility, the view pool, item scale, edge
// flags, drag damping and the snap routine driven by the frame loop.
#include "ui/widgets/carousel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/screen_test_fixture.h"

namespace Mirelo {
namespace {

constexpr const char* kCardTemplate = "carousel_test_card";

// Keeps the sprite it was given, so a test can compare it with the one passed to Setup.
class TestCard : public Engine::Component, public ICarouselItem {
  public:
    void SetImage(const std::shared_ptr<Gfx::Sprite>& sprite) override { image = sprite; }
    std::shared_ptr<Gfx::Sprite> image;
};

// What the island-select carousels do on top: pick the selected card.
class TestCarousel : public Carousel {
  public:
    using Carousel::Carousel;
    void Select(int index) { selectedItemIndex->SetValue(index); }
};

// At scale factor 3 the screen is 360 points wide and the 900 unit template gives a card width of
// 300, so a card is visible while its x lies between -630 and 630. The expected lists of shown
// cards below follow from that range.
struct CarouselTest : Testing::ScreenFixture {
    CarouselTest() {
        Engine::TemplateRegistry::Register(kCardTemplate, [](Engine::GameObject& root) {
            auto& rect = root.AddComponent<UiKit::RectTransform>();
            rect.SetSizeDelta({900, 1200});
            root.AddComponent<TestCard>();
        });
        SendDeviceInfo({3, 0, 0, {}});
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>("Carousel");
        UiKit::RectTransform::Of(go)->SetSizeDelta({360, 780});
        carousel = &go.AddComponent<TestCarousel>(container);
        // The pool is not made until the first Clear or Setup, so a test can still put another
        // template here.
        carousel->itemPrefab = kCardTemplate;
    }
    // The registry is static and would otherwise keep the template after the test.
    ~CarouselTest() override { Engine::TemplateRegistry::Unregister(kCardTemplate); }

    // The sprites share a texture but are separate objects, so comparing pointers tells which card
    // got which picture.
    static Carousel::SpriteList Sprites(int count) {
        auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
        Carousel::SpriteList sprites;
        for (int i = 0; i < count; ++i)
            sprites.push_back(std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                                            Engine::Vector2{0.5f, 0.5f}, 100.0f));
        return sprites;
    }

    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (int i = 0; i < int(carousel->itemPositions().size()); ++i)
            if (carousel->ViewOf(i)) shown.push_back(i);
        return shown;
    }

    static void ExpectPositions(const std::vector<float>& actual,
                                const std::vector<float>& expected) {
        // Ends the helper on a size mismatch, before the loop could index past the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 1e-3) << i;
    }

    TestCarousel* carousel = nullptr;
};

TEST_F(CarouselTest, SetupLaysOutCardsAScreenApartAndShowsThoseNearTheCentre) {
    Carousel::SpriteList sprites = Sprites(5);
    std::vector<int> selected;
    auto sub = carousel->Setup(sprites, 2).Subscribe([&](int i) { selected.push_back(i); });

    EXPECT_FLOAT_EQ(carousel->ScreenWidth(), 360);
    EXPECT_FLOAT_EQ(carousel->ItemWidth(), 300);
    ExpectPositions(carousel->itemPositions(), {-720, -360, 0, 360, 720});
    // The outer cards at -720 and 720 lie beyond 630 and get no view.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    for (int i : {1, 2, 3}) {
        Engine::GameObject* view = carousel->ViewOf(i);
        EXPECT_EQ(view->name(), "Item " + std::to_string(i));
        EXPECT_TRUE(view->activeSelf());
        EXPECT_EQ(view->GetComponent<TestCard>()->image, sprites[size_t(i)]);
        EXPECT_NEAR(UiKit::RectTransform::Of(*view)->anchoredPosition().x,
                    carousel->itemPositions()[size_t(i)], 1e-3);
    }
    EXPECT_FALSE(carousel->HasOverLeftEdge());
    EXPECT_FALSE(carousel->HasOverRightEdge());
    // One entry without any change made: subscribing delivers the current index.
    EXPECT_EQ(selected, (std::vector<int>{2}));
    sub.Dispose();
}

TEST_F(CarouselTest, DragsMoveCardsAndSetTheEdgeFlags) {
    carousel->Setup(Sprites(5), 2);
    carousel->UpdateItems(-1000, false);
    ExpectPositions(carousel->itemPositions(), {-1720, -1360, -1000, -640, -280});
    EXPECT_FALSE(carousel->HasOverLeftEdge());
    EXPECT_TRUE(carousel->HasOverRightEdge());
    // Card 3 at -640 is just outside the range and card 4 at -280 inside, so two of the three
    // views go back to the pool.
    EXPECT_EQ(Shown(), (std::vector<int>{4}));
    EXPECT_EQ(carousel->PoolCount(), 2u);

    // Screen pixels are divided by the scale factor first.
    carousel->UpdateItems(3 * 2000, true);
    ExpectPositions(carousel->itemPositions(), {280, 640, 1000, 1360, 1720});
    EXPECT_TRUE(carousel->HasOverLeftEdge());
    EXPECT_FALSE(carousel->HasOverRightEdge());
    // Moving 2000 points back puts card 0 at 280 and card 1 at 640, again just out of range.
    EXPECT_EQ(Shown(), (std::vector<int>{0}));
}

TEST_F(CarouselTest, ACardWithoutAFreeViewIsShownOnceAnotherReturnsOne) {
    // Half a gap puts the cards 180 points apart, so all five are in range and compete for three
    // views.
    carousel->itemGapMultiplier = 0.5f;
    carousel->Setup(Sprites(5), 2);
    ExpectPositions(carousel->itemPositions(), {-360, -180, 0, 180, 360});
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2})) << "all five are visible; three views";

    // The cards move to -760, -580, -400, -220 and -40. Card 0 leaves the range and its view goes
    // to card 3, the first one waiting; card 4 is visible too but finds the pool empty.
    carousel->UpdateItems(-400, false);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3})) << "card 0 gave its view to card 3";
    // A pass without movement frees no view, so the holders must stay the same.
    carousel->UpdateItems(0, false);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(carousel->PoolCount(), 0u);
}

TEST_F(CarouselTest, ClearReturnsEveryViewAndSetupReplacesTheSelectedStream) {
    std::vector<int> first;
    auto sub = carousel->Setup(Sprites(3), 1).Subscribe([&](int i) { first.push_back(i); });
    carousel->Clear();
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(carousel->PoolCount(), 3u);

    std::vector<int> second;
    auto sub2 = carousel->Setup(Sprites(3), 0).Subscribe([&](int i) { second.push_back(i); });
    // Reaches the second stream alone. It moves no card either: the row stays at 0, 360 and 720,
    // so cards 0 and 1 remain shown.
    carousel->Select(2);
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_EQ(second, (std::vector<int>{0, 2}));
    EXPECT_EQ(Shown(), (std::vector<int>{0, 1}));
    EXPECT_EQ(carousel->transform().childCount(), 3) << "the pool is made once";
    sub.Dispose();
    sub2.Dispose();
}

// Half the screen is 180 points, so 90 on either side is halfway between the two scales, 0.9, and
// from 180 outwards the scale stays at 0.8.
TEST_F(CarouselTest, ItemScaleFollowsDistanceFromTheCentre) {
    carousel->useItemScale = true;
    carousel->minItemScale = 0.8f;
    carousel->maxItemScale = 1;
    carousel->Setup(Sprites(1), 0);
    struct Case {
        float x, scale;
    };
    auto& rect = *UiKit::RectTransform::Of(*carousel->ViewOf(0));
    for (const Case& c :
         {Case{0, 1}, Case{90, 0.9f}, Case{-90, 0.9f}, Case{180, 0.8f}, Case{-500, 0.8f}}) {
        // Moves the view but not the carousel's stored position, which stays 0; that is why the
        // later UpdateItems(90) puts the card at 90 and not at -410.
        rect.SetAnchoredPosition({c.x, 0});
        carousel->UpdateItemScale(rect);
        EXPECT_NEAR(rect.localScale().x, c.scale, 1e-5) << c.x;
        EXPECT_NEAR(rect.localScale().y, c.scale, 1e-5) << c.x;
        EXPECT_FLOAT_EQ(rect.localScale().z, 1);
    }
    // Moving applies it to every shown card.
    carousel->UpdateItems(90, false);
    EXPECT_NEAR(rect.localScale().x, 0.9f, 1e-5);
}

TEST_F(CarouselTest, BouncingDampsByTheFriction) {
    EXPECT_FLOAT_EQ(carousel->Bouncing(30), 20);
    carousel->bouncingFriction = 3;
    EXPECT_FLOAT_EQ(carousel->Bouncing(-30), -10);
}

TEST_F(CarouselTest, SnapBringsTheSelectedCardToTheCentreOverItsDuration) {
    carousel->Setup(Sprites(5), 2);
    carousel->Select(3);
    int started = 0, completed = 0;
    // Sets the frame's delta time to 0.1 before the routine starts, because its first step runs
    // inside StartRoutine and reads it.
    Frame(0.1);
    carousel->StartRoutine(carousel->Snapping(
        0.5f, Engine::AnimationCurve::Linear(0, 0, 1, 1), [&] { ++started; },
        [&] { ++completed; }));
    EXPECT_EQ(started, 1);
    // Card 3 has 360 points to go in 0.5 seconds, so a linear curve moves it 72 points per 0.1
    // second step.
    EXPECT_NEAR(carousel->itemPositions()[3], 360 - 72, 1e-2) << "the first step moves at once";
    // Three more steps make four: 288 points covered, 72 left, and completion not yet reported.
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(carousel->itemPositions()[3], 360 - 4 * 72, 1e-2);
    // Allows for the fifth step, the resume that ends the loop and one spare frame, in case the
    // summed float time falls just short of 0.5.
    for (int i = 0; i < 3; ++i)
        Frame(0.1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    ExpectPositions(carousel->itemPositions(), {-1080, -720, -360, 0, 360});
}

// With no factor in the device info, the 480 density has to yield 3: 1080 pixels become 360
// points, and a drag of -30 pixels moves the cards by -10.
TEST_F(CarouselTest, ScaleFactorZeroUsesTheScreenDensity) {
    SetScreen(1080, 2340, 480);
    SendDeviceInfo({0, 0, 0, {}});
    carousel->Setup(Sprites(2), 0);
    EXPECT_FLOAT_EQ(carousel->ScreenWidth(), 360);
    EXPECT_FLOAT_EQ(carousel->ItemWidth(), 300);
    carousel->UpdateItems(-30, true);
    ExpectPositions(carousel->itemPositions(), {-10, 350});
}

// An empty row has no first or last position to read, yet Setup still makes the pool, so all three
// views wait in it.
TEST_F(CarouselTest, WithoutCardsNothingIsShownAndNoEdgeIsPassed) {
    carousel->Setup({}, 0);
    carousel->UpdateItems(500, true);
    carousel->UpdateItems(-5000, false);
    EXPECT_TRUE(carousel->itemPositions().empty());
    EXPECT_FALSE(carousel->HasOverLeftEdge());
    EXPECT_FALSE(carousel->HasOverRightEdge());
    EXPECT_EQ(carousel->PoolCount(), 3u);
}

// Making the pool fails and is logged, but the positions are computed without views: -360, 0 and
// 360 still move by -100.
TEST_F(CarouselTest, AnUnknownCardTemplateLeavesTheCarouselEmptyButWorking) {
    carousel->itemPrefab = "no_such_card";
    carousel->Setup(Sprites(3), 1);
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(log.Contains("[Carousel]"));
    carousel->UpdateItems(-100, false);
    ExpectPositions(carousel->itemPositions(), {-460, -100, 260});
}

}  // namespace
}  // namespace Mirelo
