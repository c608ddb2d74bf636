/*
 * Drives two progress bar widgets with tables of values and checks what they write to their images
 * and texts. The first fixture wires a bar whose fill amount, arrow colour, arrow scale and item
 * icon are read back; the second wires one that changes the width of its fill inside a background.
 * Each fixture builds its images and text before the bar that refers to them, and the pulse test
 * steps frames by hand, so its timing does not depend on the wall clock.
 */
#include "ui/widgets/building_progressbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/gfx/material.h"
#include "ui/theme/colors.h"
#include "ui/widgets/non_clip_progressbar.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

// Two clearly different colours, so a mix-up of the unfilled and filled arrow shows in the
// comparison.
constexpr Gfx::Color32 kUnfilled{10, 20, 30, 255}, kFilled{200, 100, 50, 255};

struct BuildingProgressbarTest : Testing::WidgetsFixture {
    UiKit::Image& fill = MakeImage("Fill");
    UiKit::Image& arrowImage = MakeImage("Arrow");
    Widgets::CountText& text = MakeText("Text");
    // Has to stay the last member: members are initialised in declaration order, and MakeBar reads
    // fill, arrowImage and text.
    BuildingProgressbar& bar = MakeBar();

    BuildingProgressbar& MakeBar() {
        auto& b = MakeRect("Bar").gameObject().AddComponent<BuildingProgressbar>();
        b.imagePercentage = fill;
        b.imageArrow = arrowImage;
        b.rootArrow = &arrowImage.gameObject();
        b.textPercentage = text;
        b.SetArrowColor(kUnfilled, kFilled);
        return b;
    }
    float ArrowScale() const { return arrowImage.transform().localScale().x; }
};

// Full means value >= max with a maximum above zero: 7 of 5 caps the fill at 1 and takes the
// filled colour, while 0 of 0 counts as empty and keeps the unfilled one.
TEST_F(BuildingProgressbarTest, CapsTheFillAndColoursTheArrowByFullness) {
    struct Case {
        float value, max, fill;
        Gfx::Color32 arrow;
        const char* count;
        const char* max_text;
    };
    const Case cases[] = {
        {7, 5, 1, kFilled, "7", "5"},
        {5, 5, 1, kFilled, "5", "5"},
        {2.5f, 10, 0.25f, kUnfilled, "2", "10"},  // halves to even
        {3.5f, 7.5f, 3.5f / 7.5f, kUnfilled, "4", "7.5"},
        {0, 0, 0, kUnfilled, "0", "0"},
    };
    for (const Case& c : cases) {
        bar.SetProgress(c.value, c.max);
        EXPECT_FLOAT_EQ(fill.fillAmount(), c.fill) << c.value << " of " << c.max;
        EXPECT_EQ(arrowImage.color(), Widgets::ToColor(c.arrow)) << c.value << " of " << c.max;
        // The count is rounded to a whole number, but the maximum keeps its fraction: 3.5 of 7.5
        // reads "4" and "7.5".
        EXPECT_EQ(text.text(), std::string("<size=14><b>") + c.count + "</b></size> <size=12>/ " +
                                   c.max_text + "</size>");
    }
}

// The grey look needs both a current value of 0 and no unlock; either one alone lifts it, as the
// second and third cases show.
TEST_F(BuildingProgressbarTest, ItemIconIsGreyedUntilCollectedOrUnlocked) {
    // The colour set is shared through a static setter, so the test installs its own and takes it
    // out again at the end, or later tests would see these values.
    Colors::SetInstance(Colors::FromJson(R"({
        "white_alpha": {"1000": {"r": 255, "g": 255, "b": 255, "a": 255}},
        "secondary_gray": {"500": {"r": 120, "g": 121, "b": 122, "a": 255}}})"));
    auto& item = MakeImage("Item");
    auto& icon = MakeImage("Icon", item.rectTransform());
    bar.rootItem = item;
    bar.imageItem = icon;
    bar.tintMaterial = std::make_shared<Gfx::Material>(nullptr, "tint");
    auto sprite = std::shared_ptr<Gfx::Sprite>();

    struct Case {
        float current;
        bool unlocked, tinted;
    };
    for (Case c : {Case{0, false, true}, Case{1, false, false}, Case{0, true, false}}) {
        // Switches between cases (true, false, true), so the item's active state is checked in
        // both directions.
        bar.enableWithItem = c.current == 0;
        bar.Init(c.current, 5, sprite, c.unlocked);
        EXPECT_EQ(item.gameObject().activeSelf(), bar.enableWithItem);
        EXPECT_EQ(icon.material() == bar.tintMaterial, c.tinted);
        EXPECT_EQ(icon.color(),
                  c.tinted ? Widgets::ToColor({120, 121, 122, 255}) : Engine::Color::white());
    }
    Colors::SetInstance(nullptr);
}

TEST_F(BuildingProgressbarTest, ArrowPulsesWhenAnAnimationEndsFull) {
    Frame(kFrame);  // started: the arrow listens
    // The largest arrow scale over the next second, and the scale after it.
    auto pulse = [&] {
        float largest = ArrowScale();
        for (int i = 0; i < 60; ++i) {
            Frame(kFrame);
            largest = std::max(largest, ArrowScale());
        }
        return std::pair{largest, ArrowScale()};
    };
    // Ends at 4 of 5, short of full, so the arrow must keep scale 1 through all 60 frames.
    bar.SetProgress(1, 5);
    bar.AnimateTo(4, 5);
    EXPECT_FLOAT_EQ(pulse().first, 1);

    // The other way to animate: the target is stored first and AnimateIfNeeded starts it. It ends
    // at 5 of 5, so the arrow swells to about 1.5 and settles back at 1.
    bar.SetAnimateTarget(5, 5);
    bar.AnimateIfNeeded();
    auto [largest, last] = pulse();
    // The scale is sampled once per frame and can miss the exact peak, hence the wider tolerance.
    EXPECT_NEAR(largest, 1.5f, 0.01f);
    EXPECT_NEAR(last, 1, 1e-4f);
}

struct NonClipProgressbarTest : Testing::WidgetsFixture {
    UiKit::Image& background = MakeImage("Background", nullptr, {300, 20});
    // Starts 50 wide, a width none of the expected results share, so a test can tell an untouched
    // fill from a resized one.
    UiKit::Image& fill = MakeImage("Fill", background.rectTransform(), {50, 16});
    Widgets::CountText& text = MakeText("Text");

    NonClipProgressbar& MakeBar(Engine::GameObject& go) {
        auto& b = go.AddComponent<NonClipProgressbar>(container);
        b.imageBackground = background;
        b.imagePercentage = fill;
        b.textPercentage = text;
        b.padding = 10;
        return b;
    }
    float FillWidth() const { return fill.rectTransform()->rect().width; }
};

// The usable width is 300 less 10 of padding on both sides, 280. So 2.5 of 5 gives 140, 6 of 5
// stops at 280 and -1 of 5 stops at 0, though the text still shows the real value.
TEST_F(NonClipProgressbarTest, ResizesTheFillWithinThePadding) {
    auto& bar = MakeBar(MakeRect("Bar").gameObject());
    struct Case {
        float value, max, width;
        const char* text;
    };
    const Case cases[] = {
        {6, 5, 280, "6 / 5"},
        {2.5f, 5, 140, "2 / 5"},  // halves to even
        {3.5f, 5.9f, 3.5f / 5.9f * 280, "4 / 5"},
        {0, 0, 0, "0 / 0"},  // no maximum: empty, never NaN
        {-1, 5, 0, "-1 / 5"},
    };
    for (const Case& c : cases) {
        bar.SetProgress(c.value, c.max);
        EXPECT_NEAR(FillWidth(), c.width, 1e-3f) << c.text;
        EXPECT_EQ(text.text(), c.text);
    }
}

TEST_F(NonClipProgressbarTest, WakingAppliesTheLatestValues) {
    auto& sleeping = MakeRect("Bar").gameObject();
    // Put to sleep before the component is added, so that the bar does not wake until the test has
    // set its values.
    sleeping.SetActive(false);
    auto& bar = MakeBar(sleeping);
    bar.imageBackground = nullptr;  // nothing to measure yet
    bar.SetProgress(4, 5);
    EXPECT_FLOAT_EQ(FillWidth(), 50);
    bar.imageBackground = background;
    sleeping.SetActive(true);
    // The 4 of 5 given while asleep was kept: on waking, with a background to measure, it becomes
    // 224 of 280.
    EXPECT_FLOAT_EQ(FillWidth(), 4.0f / 5 * 280);
    EXPECT_EQ(text.text(), "4 / 5");

    // Woken before any value: value 0 of max 0.
    auto& fresh = MakeRect("Fresh").gameObject();
    fresh.SetActive(false);
    // Uses the same fill and text as the bar above, so the width has to drop from 224 to 0.
    MakeBar(fresh);
    fresh.SetActive(true);
    EXPECT_FLOAT_EQ(FillWidth(), 0);
    EXPECT_EQ(text.text(), "0 / 0");
}

TEST_F(NonClipProgressbarTest, ProgressPositionRunsAlongTheFillInWorldUnits) {
    // 2340 px high over 10 units at scale factor 3: 78 layout points per unit.
    SendDeviceInfo({3, 0, 0, {}});
    auto& bar = MakeBar(MakeRect("Bar").gameObject());
    background.transform().SetPosition({1, 2, 3});
    const float ppu = 2340.0f / 10 / 3;
    struct Case {
        float value, max, x;
    };
    // Value 0 lies half the background's width left of its centre: 1 - 150 / 78 is about -0.92. A
    // full bar adds 280 / 78, about 3.59, and 1 of 4 adds a quarter of that.
    for (Case c : {Case{0, 5, 1 - 150 / ppu}, Case{5, 5, 1 - 150 / ppu + 280 / ppu},
                   Case{1, 4, 1 - 150 / ppu + 70 / ppu}}) {
        Engine::Vector3 p = bar.GetProgressScreenPosition(c.value, c.max);
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.value;
        EXPECT_FLOAT_EQ(p.y, 2);
        EXPECT_FLOAT_EQ(p.z, 3);
    }
}

}  // namespace
}  // namespace Mirelo
