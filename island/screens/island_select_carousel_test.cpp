// The island strip: positions of the 14 islands, drags, settling, swipes and
// dot clicks on the frame clock; the page dots' colours.
#include "island/screens/island_select_carousel.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "island/screens/page_indicator.h"
#include "platform/engine/game_object.h"
#include "platform/engine/template_registry.h"
#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/rect_transform.h"
#include "ui/screen/screen_test_fixture.h"
#include "ui/widgets/carousel_item.h"

namespace Mirelo::IslandScene {
namespace {

constexpr const char* kCard = "island_select_carousel_test_card";

// The tests look at positions and indexes, so this item needs no picture of its own.
class Card : public Engine::Component, public ICarouselItem {
  public:
    void SetImage(const std::shared_ptr<Gfx::Sprite>&) override {}
};

// Holds a strip of 360 by 780 at device scale 3. `selected` collects every index the stream of
// Setup emits, the starting one included.
struct IslandSelectCarouselTest : Mirelo::Testing::ScreenFixture {
    IslandSelectCarousel* carousel = nullptr;
    std::vector<int> selected;
    Rx::Disposable sub;

    IslandSelectCarouselTest() {
        Engine::TemplateRegistry::Register(kCard, [](Engine::GameObject& root) {
            root.AddComponent<UiKit::RectTransform>().SetSizeDelta({300, 300});
            root.AddComponent<Card>();
        });
        SendDeviceInfo({3, 0, 0, {}});
        Engine::GameObject& go = Engine::GameObject::Create<UiKit::RectTransform>("Strip");
        UiKit::RectTransform::Of(go)->SetSizeDelta({360, 780});
        carousel = &go.AddComponent<IslandSelectCarousel>(container);
        carousel->itemPrefab = kCard;
        // A friction of 2 halves each step past the ends, which the edge test below relies on.
        carousel->bouncingFriction = 2;
    }
    ~IslandSelectCarouselTest() override {
        // The handler writes to this fixture's `selected`, so it is dropped before the members go.
        sub.Dispose();
        Engine::TemplateRegistry::Unregister(kCard);
    }

    void Setup(int count, int index) {
        auto texture = std::make_shared<Gfx::Texture2D>(4, 4);
        Carousel::SpriteList sprites;
        for (int i = 0; i < count; ++i)
            sprites.push_back(std::make_shared<Gfx::Sprite>(texture, Engine::Rect(0, 0, 4, 4),
                                                            Engine::Vector2{0.5f, 0.5f}, 100.0f));
        sub = carousel->Setup(sprites, index).Subscribe([this](int i) { selected.push_back(i); });
    }
    float Gap() const { return carousel->ScreenWidth() * carousel->itemGapMultiplier; }
    float X(int i) const { return carousel->itemPositions().at(size_t(i)); }
    // 30 frames of 0.05 s make 1.5 s, well beyond the 0.25 s a snap takes by default.
    void Settle() {
        for (int i = 0; i < 30; ++i)
            Frame(0.05);
    }
    // The two moves pass running totals, as the touch events do: for -600 they are -300 and -600,
    // which moves the strip by 600 pixels and not by 900.
    void Drag(float deltaX, bool swipe) {
        carousel->OnFingerDown(false);
        carousel->OnFingerHeld(deltaX / 2);
        carousel->OnFingerHeld(deltaX);
        carousel->OnFingerUp(swipe, deltaX);
        Settle();
    }
};

TEST_F(IslandSelectCarouselTest, FourteenIslandsStandOneGapApartAroundTheSelectedOne) {
    Setup(14, 5);
    ASSERT_EQ(carousel->itemPositions().size(), 14u);
    ASSERT_GT(Gap(), 0);
    // With 5 selected, island 0 stands at -5 gaps and island 13 at 8 gaps.
    for (int i = 0; i < 14; ++i)
        EXPECT_NEAR(X(i), (i - 5) * Gap(), 1e-3) << i;
    carousel->SetIndex(13);
    Settle();
    EXPECT_EQ(carousel->SelectedIndex(), 13);
    EXPECT_NEAR(X(13), 0, 1e-3);
    EXPECT_NEAR(X(0), -13 * Gap(), 1e-3);
    EXPECT_FALSE(carousel->IsSnapping());
}

struct DragCase {
    const char* name;
    int start;
    float fraction;  // of the gap, positive to the right
    bool swipe;
    int expected;
};

class IslandSelectCarouselDragTest : public IslandSelectCarouselTest,
                                     public ::testing::WithParamInterface<DragCase> {};

TEST_P(IslandSelectCarouselDragTest, ReleaseSettlesOnOnePicture) {
    const DragCase& c = GetParam();
    Setup(14, c.start);
    // Positions are in strip units and touches in pixels, hence the factor 3. A fraction of -0.6
    // leaves picture 5 at -0.6 gaps and picture 6 at 0.4, so 6 is the nearest.
    Drag(c.fraction * Gap() * 3, c.swipe);  // screen pixels at scale 3
    EXPECT_EQ(carousel->SelectedIndex(), c.expected);
    EXPECT_NEAR(X(c.expected), 0, 1e-2);
}

// The swipe cases use short distances that would return to the start without the swipe flag; at
// the two ends there is no neighbour, so the index stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, IslandSelectCarouselDragTest,
    ::testing::Values(DragCase{"lessThanHalfReturns", 5, -0.4f, false, 5},
                      DragCase{"moreThanHalfTakesTheNeighbour", 5, -0.6f, false, 6},
                      DragCase{"swipeLeftMovesOne", 5, -0.1f, true, 6},
                      DragCase{"swipeRightMovesOne", 5, 0.1f, true, 4},
                      DragCase{"swipeLeftOnTheLastSnapsBack", 13, -0.2f, true, 13},
                      DragCase{"swipeRightOnTheFirstSnapsBack", 0, 0.2f, true, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IslandSelectCarouselTest, PastTheFirstPictureTheStripFollowsByTheFriction) {
    Setup(14, 0);
    carousel->OnFingerDown(false);
    carousel->OnFingerHeld(30);  // not past the edge yet: moves fully
    const float afterFirst = X(0);
    carousel->OnFingerHeld(90);
    // From 30 to 90 are 60 pixels, or 20 units at scale 3, and the friction of 2 leaves 10.
    EXPECT_NEAR(X(0) - afterFirst, 60.0f / 3 / 2, 1e-3);
}

TEST_F(IslandSelectCarouselTest, TouchesStartedOnIgnoredObjectsOrWhileOffDoNothing) {
    Setup(14, 5);
    // The held and up events that follow belong to the refused touch, so even a swipe of -300 has
    // no effect.
    carousel->OnFingerDown(true);
    carousel->OnFingerHeld(-300);
    carousel->OnFingerUp(true, -300);
    Settle();
    EXPECT_NEAR(X(5), 0, 1e-3);

    // The same kind of swipe is tried with touch handling off and then on, to show that the switch
    // alone makes the difference.
    carousel->ToggleFunction(false);
    Drag(-600, true);
    EXPECT_EQ(carousel->SelectedIndex(), 5);
    carousel->ToggleFunction(true);
    Drag(-30, true);
    EXPECT_EQ(carousel->SelectedIndex(), 6);
}

TEST_F(IslandSelectCarouselTest, AFingerDownEarlyInASwipeSnapIsIgnoredOnRelease) {
    Setup(14, 5);
    carousel->OnFingerDown(false);
    carousel->OnFingerHeld(-30);
    carousel->OnFingerUp(true, -30);
    // One short frame leaves the swipe's snap near its start, with picture 6 still too far from
    // the centre for a new touch to take over.
    Frame(0.01);
    ASSERT_TRUE(carousel->IsSnapping());
    carousel->OnFingerDown(false);
    carousel->OnFingerUp(true, -30);
    Settle();
    EXPECT_EQ(carousel->SelectedIndex(), 6) << "one picture, not two";
    // 5 comes from Setup and 6 from the first swipe; a second accepted swipe would add a 7.
    EXPECT_EQ(selected, (std::vector<int>{5, 6}));
}

TEST_F(IslandSelectCarouselTest, SettingTheSelectedIndexAgainChangesNothing) {
    Setup(14, 3);
    // Neither a snap nor a second emission may follow, so the list keeps just the 3 from Setup.
    carousel->SetIndex(3);
    EXPECT_FALSE(carousel->IsSnapping());
    EXPECT_EQ(selected, (std::vector<int>{3}));
}

TEST_F(IslandSelectCarouselTest, PageDotsMarkOnlyTheActiveOneAfterASmallerSetup) {
    auto& dots = Engine::GameObject::Create("Dots").AddComponent<PageIndicator>();
    dots.activeItemColor = 0xFF0000FF;
    dots.deactiveItemColor = 0x10000000;
    std::vector<int> clicks;
    auto clickSub = dots.IndicatorCellDidClick().Subscribe([&](int i) { clicks.push_back(i); });
    // The first setup marks dot 13, which the second one no longer has; the five left must show
    // dot 2 as the one active.
    dots.Setup(14, 13);
    dots.Setup(5, 2);
    Frame();
    ASSERT_EQ(dots.CellCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(dots.Cell(i)->color(), i == 2 ? 0xFF0000FFu : 0x10000000u) << i;
    dots.Set(4);
    EXPECT_EQ(dots.Cell(2)->color(), 0x10000000u);
    EXPECT_EQ(dots.Cell(4)->color(), 0xFF0000FFu);
    dots.Cell(1)->OnPointerClick();
    Frame();
    EXPECT_EQ(clicks, (std::vector<int>{1}));
    // The handler refers to the local `clicks`, while the dots object is not owned by this test
    // body.
    clickSub.Dispose();
}

}  // namespace
}  // namespace Mirelo::IslandScene
