/*
 * Checks where the slot templates put their balls in a view of known size whose origin is its
 * centre. Static layouts are compared with exact points after their randomly drawn variant is
 * replaced by a chosen one. The random one-ball layout is drawn many times and held to bounds
 * instead. Further tests count the places per template and cover the centred layout and the error
 * for an unknown variant.
 */
#include "home/board/slot_templates.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "home/board/board_test_support.h"

namespace Mirelo::HomeScene {
namespace {

using Variant = StaticSlotTemplate::Variant;

// The camera is 5 x 10 world units: Rn = 0.775, Rg = 1.
struct SlotTemplateTest : Testing::BoardServicesFixture {};

// The tolerance absorbs float rounding in sizes computed as fractions of the view.
void ExpectNear(Engine::Vector2 actual, Engine::Vector2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << actual;
}

// Mirroring moves the points but keeps their order, so results are compared index by index. The
// "dual great" case expects (-0.75, 0.1) after both flips about (0, 1.05), so the template's own
// point is (0.75, 2.0).
TEST_F(SlotTemplateTest, StaticTemplatesPlaceTheirBallsInEachMirrorImage) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<StaticSlotTemplate>()> make;
        Variant variant;
        std::optional<Engine::Vector2> great;
        std::vector<Engine::Vector2> normal;
    };
    // Dual: x in [-1.75, 1.75], y in [-0.9, 3.0], centre (0, 1.05).
    // Triple: x in [-1.875, 1.875], y in [-1.2, 3.0], centre (0, 0.9).
    auto dual = [this](bool great) { return std::make_unique<DualSlotTemplate>(container, great); };
    auto triple = [this](bool great) {
        return std::make_unique<TripleSlotTemplate>(container, great);
    };
    // A ball touching an edge of the area stands one radius inside it. For the dual's first ball,
    // x = -1.75 + 0.775 = -0.975 and y = -0.9 + 0.775 = -0.125. The triple's great ball uses
    // radius 1: x = -1.875 + 1 = -0.875 and y = -1.2 + 1 = -0.2.
    const Case cases[] = {
        {"dual",
         [&] { return dual(false); },
         Variant::NORMAL,
         std::nullopt,
         {{-0.975f, -0.125f}, {0.975f, 2.225f}}},
        {"dual flipped",
         [&] { return dual(false); },
         Variant::HORIZONTALLY_FLIPPED,
         std::nullopt,
         {{0.975f, -0.125f}, {-0.975f, 2.225f}}},
        {"dual upside down",
         [&] { return dual(false); },
         Variant::VERTICALLY_FLIPPED,
         std::nullopt,
         {{-0.975f, 2.225f}, {0.975f, -0.125f}}},
        {"dual great",
         [&] { return dual(true); },
         Variant::TOTALLY_FLIPPED,
         Engine::Vector2{-0.75f, 0.1f},
         {{0.975f, 2.225f}}},
        {"triple great",
         [&] { return triple(true); },
         Variant::NORMAL,
         Engine::Vector2{-0.875f, -0.2f},
         {{-0.44375f, 2.225f}, {1.1f, 0.205f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = c.make();
        // Overrides the constructor's random draw; the getters apply the variant on each read, so
        // this is enough.
        t->SetVariant(c.variant);
        // Must stop the test on a mismatch, as the next line dereferences the optional.
        ASSERT_EQ(t->GreatTaskPosition().has_value(), c.great.has_value());
        if (c.great) ExpectNear(*t->GreatTaskPosition(), *c.great);
        std::vector<Engine::Vector2> normal = t->NormalTaskPositions();
        // Must stop the test too, since the loop indexes both lists by the size of one.
        ASSERT_EQ(normal.size(), c.normal.size());
        for (size_t i = 0; i < normal.size(); ++i)
            ExpectNear(normal[i], c.normal[i]);
    }
}

// A great ball takes the place of one normal ball: the triple gives 2 normal places with it and 3
// without.
TEST_F(SlotTemplateTest, TemplatesGiveOneNormalPlacePerNonGreatBall) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<SlotTemplate>(bool)> make;
        size_t withGreat, withoutGreat;
    };
    const Case cases[] = {
        {"mono", [this](bool g) { return std::make_unique<MonoSlotTemplate>(container, g); }, 0, 1},
        {"dual", [this](bool g) { return std::make_unique<DualSlotTemplate>(container, g); }, 1, 2},
        {"triple", [this](bool g) { return std::make_unique<TripleSlotTemplate>(container, g); }, 2,
         3},
        {"quad", [this](bool g) { return std::make_unique<QuadSlotTemplate>(container, g); }, 3, 4},
        {"penta", [this](bool g) { return std::make_unique<PentaSlotTemplate>(container, g); }, 4,
         5},
        {"hexa", [this](bool g) { return std::make_unique<HexaSlotTemplate>(container, g); }, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto great = c.make(true);
        auto plain = c.make(false);
        EXPECT_TRUE(great->GreatTaskPosition().has_value());
        EXPECT_FALSE(plain->GreatTaskPosition().has_value());
        EXPECT_EQ(great->NormalTaskPositions().size(), c.withGreat);
        EXPECT_EQ(plain->NormalTaskPositions().size(), c.withoutGreat);
        // Every ball stands inside the view.
        for (auto* t : {great.get(), plain.get()})
            for (Engine::Vector2 p : t->NormalTaskPositions()) {
                // The limits are half the view's width and height. Only the centre points of the
                // normal balls are tested, not their outlines.
                EXPECT_LT(std::abs(p.x), 2.5f);
                EXPECT_LT(std::abs(p.y), 5.0f);
            }
    }
}

TEST_F(SlotTemplateTest, TheOneBallTemplateKeepsItsRandomPointARadiusInside) {
    // Legal area x in [-1.6, 1.6], y in [-0.8, 2.8].
    for (int i = 0; i < 50; ++i) {
        // A new template each time round, because the point is drawn in the constructor; a single
        // draw could meet the bounds by luck.
        MonoSlotTemplate normal(container, false);
        ASSERT_EQ(normal.NormalTaskPositions().size(), 1u);
        Engine::Vector2 p = normal.NormalTaskPositions()[0];
        // The normal radius is 0.775, so x is limited to 1.6 - 0.775 = 0.825 either way, and y
        // runs from -0.8 + 0.775 = -0.025 to 2.8 - 0.775 = 2.025.
        EXPECT_GE(p.x, -0.825f - 1e-4f);
        EXPECT_LE(p.x, 0.825f + 1e-4f);
        EXPECT_GE(p.y, -0.025f - 1e-4f);
        EXPECT_LE(p.y, 2.025f + 1e-4f);
        // Drawn once: reading again gives the same point.
        EXPECT_EQ(normal.NormalTaskPositions()[0], p);

        MonoSlotTemplate great(container, true);
        Engine::Vector2 g = *great.GreatTaskPosition();
        // With the great radius of 1 the range shrinks to 0.6 either way in x, and to 0.2 up to
        // 1.8 in y.
        EXPECT_GE(g.x, -0.6f - 1e-4f);
        EXPECT_LE(g.x, 0.6f + 1e-4f);
        EXPECT_GE(g.y, 0.2f - 1e-4f);
        EXPECT_LE(g.y, 1.8f + 1e-4f);
    }
}

// Both getters give the same point, so the single ball lands there whether it is great or normal.
TEST_F(SlotTemplateTest, TheTutorialTemplateStandsAtTheCentreOfTheView) {
    MonoCenteredSlotTemplate t(container);
    EXPECT_EQ(t.GreatTaskPosition(), Engine::Vector2(0, 0));
    EXPECT_THAT(t.NormalTaskPositions(), ::testing::ElementsAre(Engine::Vector2(0, 0)));
}

TEST_F(SlotTemplateTest, AnUnknownMirrorImageIsRefused) {
    DualSlotTemplate t(container, false);
    try {
        // The enum has int as its fixed underlying type, so 7 is a valid value to hold and reaches
        // the throw after the switch.
        t.Project({1, 1}, static_cast<Variant>(7));
        // Reached only if Project returns; an exception of another type is not caught here and
        // fails the test as well.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Unknown parameter 7");
    }
}

}  // namespace
}  // namespace Mirelo::HomeScene
