// Layout elements, layout groups, content size fitters and the rebuild pass.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/sprite.h"
#include "platform/gfx/texture_2d.h"
#include "platform/uikit/content_size_fitter.h"
#include "platform/uikit/layout_element.h"
#include "platform/uikit/layout_group.h"
#include "platform/uikit/layout_rebuilder.h"
#include "platform/uikit/ui_test_support.h"

namespace UiKit {
namespace {

using Engine::Rect;
using Engine::Vector2;

// Each test builds a small tree under its own fresh canvas, runs a layout pass by force or through
// a frame, and compares the resulting rects.
class LayoutTest : public Testing::UiTest {
  protected:
    RectTransform& root = rectOf(MakeCanvas());

    // Adds a child whose LayoutElement states the given sizes; -1 leaves a size unstated. The rect
    // starts at 10 x 10, so a size the layout did not set is easy to tell from one it did.
    RectTransform& Item(RectTransform& parent, const char* name, float preferredWidth,
                        float preferredHeight, float flexibleWidth = -1, float minWidth = -1) {
        RectTransform& rt = Make(name, &parent, {10, 10});
        auto& e = rt.gameObject().AddComponent<LayoutElement>();
        e.SetPreferredWidth(preferredWidth);
        e.SetPreferredHeight(preferredHeight);
        e.SetFlexibleWidth(flexibleWidth);
        e.SetMinWidth(minWidth);
        return rt;
    }

    // The child's rect in its parent's space.
    static Rect InParent(const RectTransform& child) {
        // rect() is measured from the pivot, so adding the pivot's local position gives parent
        // coordinates. This holds only while the child is neither rotated nor scaled.
        Rect r = child.rect();
        Engine::Vector3 p = child.localPosition();
        return {p.x + r.x, p.y + r.y, r.width, r.height};
    }
};

TEST_F(LayoutTest, PreferredSizesComeFromTheHighestPriorityThatStatesOne) {
    auto texture = std::make_shared<Gfx::Texture2D>(64, 32);
    auto sprite =
        std::make_shared<Gfx::Sprite>(texture, Rect{0, 0, 64, 32}, Vector2{0.5f, 0.5f}, 50);
    Image& image = MakeImage("Icon", root);
    image.SetSprite(sprite);
    RectTransform& rt = *image.rectTransform();
    // The image asks for its sprite in canvas units: 100 per 50 sprite pixels.
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 128);
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(rt), 64);

    auto& element = rt.gameObject().AddComponent<LayoutElement>();
    // The element outranks the image, so its 40 replaces the 128; the larger value does not win.
    element.SetPreferredWidth(40);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 40);
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(rt), 64) << "-1 leaves the image's answer";
    element.SetMinWidth(90);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 90) << "never below the min";
    element.SetPreferredWidth(-1);
    element.SetMinWidth(-1);
    EXPECT_EQ(LayoutUtility::GetPreferredWidth(rt), 128);
    // The 7 is set on an element that is already disabled, so a query that overlooked the enabled
    // state would return 7 instead of 64.
    element.SetEnabled(false);
    element.SetPreferredHeight(7);
    EXPECT_EQ(LayoutUtility::GetPreferredHeight(rt), 64) << "a disabled element has no say";
}

TEST_F(LayoutTest, VerticalGroupStacksItsChildrenInsideThePadding) {
    RectTransform& column = Make("Column", &root, {200, 300});
    auto& group = column.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetPadding({.left = 7, .right = 3, .top = 5, .bottom = 2});
    group.SetSpacing(10);
    group.SetChildForceExpandHeight(false);
    RectTransform& a = Item(column, "A", 50, 30);
    RectTransform& b = Item(column, "B", 50, 50);
    RectTransform& skipped = Item(column, "Skipped", 50, 70);
    skipped.gameObject().GetComponent<LayoutElement>()->SetIgnoreLayout(true);
    RectTransform& hidden = Item(column, "Hidden", 50, 70);
    hidden.gameObject().SetActive(false);
    // C comes after an ignored and an inactive child, so its place shows that these take neither
    // room nor spacing.
    RectTransform& c = Item(column, "C", 50, 20);

    LayoutRebuilder::ForceRebuildLayoutImmediate(column);

    // The column's rect runs x -100..100, y -150..150; children fill its width.
    EXPECT_EQ(InParent(a), Rect(-93, 115, 190, 30));
    // A's top is 150 - 5 = 145 and its bottom 115; B starts at 115 - 10 - 50 = 55 and C at 55 - 10
    // - 20 = 25. The width is 200 - 7 - 3 = 190.
    EXPECT_EQ(InParent(b), Rect(-93, 55, 190, 50));
    EXPECT_EQ(InParent(c), Rect(-93, 25, 190, 20));
    EXPECT_EQ(group.preferredHeight(), 5 + 30 + 10 + 50 + 10 + 20 + 2);
    EXPECT_EQ(group.preferredWidth(), 7 + 50 + 3);
    EXPECT_EQ(skipped.rect().size(), Vector2(10, 10));
}

// One row of the given width with two children, and the widths they should end up with; -1 leaves
// a size unstated.
struct FlexCase {
    const char* name;
    float width;
    float minA, preferredA, flexibleA;
    float minB, preferredB, flexibleB;
    float expectedA, expectedB;
};

TEST_F(LayoutTest, HorizontalGroupSharesSpaceByMinPreferredAndFlexibleSizes) {
    const FlexCase cases[] = {
        {"room to spare goes to the flexible child", 300, -1, 50, 1, -1, 50, 0, 250, 50},
        {"flexible shares split by weight", 400, -1, 100, 1, -1, 100, 3, 150, 250},
        {"short of space shrinks towards the mins", 200, 50, 150, -1, 50, 150, -1, 100, 100},
        {"below the mins", 80, 50, 150, -1, 50, 150, -1, 50, 50},
    };
    // Width beyond the preferred sizes goes out by flexible weight: 400 - 200 leaves 200, split 1
    // to 3 as 50 and 150. With too little width both children stop at the same fraction between
    // min and preferred: (200 - 100) / (300 - 100) = 0.5, so 50 + 0.5 * 100 = 100. Below the
    // summed mins nothing shrinks further.
    for (const FlexCase& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform& row = Make(c.name, &root, {c.width, 40});
        auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
        group.SetChildForceExpandWidth(false);
        RectTransform& a = Item(row, "A", c.preferredA, 40, c.flexibleA, c.minA);
        RectTransform& b = Item(row, "B", c.preferredB, 40, c.flexibleB, c.minB);
        LayoutRebuilder::ForceRebuildLayoutImmediate(row);
        EXPECT_NEAR(a.rect().width, c.expectedA, 1e-3f);
        EXPECT_NEAR(b.rect().width, c.expectedB, 1e-3f);
        EXPECT_NEAR(InParent(a).x, -c.width / 2, 1e-3f);
        // B starts where A ends, even in the last case, where two children of 50 overrun the 80
        // wide row on the right.
        EXPECT_NEAR(InParent(b).x, -c.width / 2 + c.expectedA, 1e-3f);
    }
}

TEST_F(LayoutTest, ChildAlignmentPlacesChildrenThatDoNotFill) {
    RectTransform& row = Make("Row", &root, {300, 100});
    auto& group = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    group.SetChildAlignment(TextAnchor::LowerRight);
    RectTransform& a = Item(row, "A", 40, 20);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The row spans x -150..150 and y -50..50, so a child 40 wide and flush right starts at 150 -
    // 40 = 110, with its bottom at -50.
    EXPECT_EQ(InParent(a), Rect(110, -50, 40, 20));
}

TEST_F(LayoutTest, ContentSizeFitterSizesTheGroupToItsChildren) {
    RectTransform& list = Make("List", &root, {200, 10});
    list.SetPivot({0.5f, 1});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpandHeight(false);
    group.SetSpacing(4);
    list.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    Item(list, "A", 10, 30);
    Item(list, "B", 10, 30);
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // The group's preferred height is 30 + 4 + 30 = 64, which the fitter applies in place of the
    // starting 10.
    EXPECT_EQ(list.rect().height, 64);
    EXPECT_EQ(list.rect().width, 200) << "the unconstrained axis is left alone";
}

TEST_F(LayoutTest, MarkedLayoutsAreRebuiltInTheNextFrame) {
    RectTransform& list = Make("List", &root, {200, 10});
    auto& group = list.gameObject().AddComponent<VerticalLayoutGroup>();
    group.SetChildForceExpandHeight(false);
    list.gameObject().AddComponent<ContentSizeFitter>().SetVerticalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    RectTransform& a = Item(list, "A", 10, 30);
    // No pass is forced here: building the tree has already queued one, and the frame runs it.
    runtime.loop().Frame(0.016);
    EXPECT_EQ(list.rect().height, 30);

    // A size change, a new child, a child switched off: each redone at the next frame.
    a.gameObject().GetComponent<LayoutElement>()->SetPreferredHeight(45);
    // The setter only queues a pass, so the old height stands until the frame.
    EXPECT_EQ(list.rect().height, 30);
    runtime.loop().Frame(0.016);
    EXPECT_EQ(list.rect().height, 45);
    RectTransform& b = Item(list, "B", 10, 15);
    runtime.loop().Frame(0.016);
    // 45 + 15, as no spacing is set.
    EXPECT_EQ(list.rect().height, 60);
    b.gameObject().SetActive(false);
    runtime.loop().Frame(0.016);
    EXPECT_EQ(list.rect().height, 45);
}

}  // namespace
}  // namespace UiKit
