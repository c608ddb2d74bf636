/*
 * Drives ResponsiveDialogScaler through the fixture: a host scale and a control width in pixels go
 * in, and the root's local scale is read back after UpdateScale. Pixels divided by the host scale
 * give points, and a dialog that is too wide is expected at its width in points over 375.
 */
#include "ui/widgets/responsive_dialog_scaler.h"

#include <gtest/gtest.h>

#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

struct ResponsiveDialogScalerTest : Testing::WidgetsFixture {
    UiKit::RectTransform& root = MakeRect("Root");
    UiKit::RectTransform& controls = MakeRect("Controls", &root);
    // Declared last: members initialise in order, and MakeScaler reads root and controls.
    ResponsiveDialogScaler& scaler = MakeScaler();

    ResponsiveDialogScaler& MakeScaler() {
        auto& s = root.gameObject().AddComponent<ResponsiveDialogScaler>(container);
        s._scaleRoot = root;
        s._controlGroup = controls;
        return s;
    }
};

TEST_F(ResponsiveDialogScalerTest, ScalesOnlyADialogTooWideForTheScreen) {
    // The fixture's screen is 1080 px wide.
    struct Case {
        float hostScale;  // 0: the 480-DPI fallback, 3
        float controlWidth;
        float expectedScale;
    };
    // At host scale 3 the screen is 1080 / 3 = 360 points and 90 % of it is 324, so 330 scales and
    // 300 does not. At 2 the limit is 486 of 540.
    const Case cases[] = {
        {3, 990, 330.0f / 375},  // 330 of 360 points: over 90 %
        {0, 990, 330.0f / 375},
        {3, 900, 1},              // 300 of 360: fits
        {2, 960, 1},              // 480 of 540: fits
        {2, 1000, 500.0f / 375},  // 500 of 540
    };
    for (const Case& c : cases) {
        SendDeviceInfo({c.hostScale, 0, 0, {}});
        root.SetLocalScale({1, 1, 1});
        controls.SetSizeDelta({c.controlWidth, 100});
        // Each case needs a fresh scaler, since one that has measured its controls keeps that
        // width.
        auto& s = root.gameObject().AddComponent<ResponsiveDialogScaler>(container);
        s._scaleRoot = root;
        s._controlGroup = controls;
        s.UpdateScale();
        EXPECT_NEAR(root.localScale().x, c.expectedScale, 1e-5f)
            << c.hostScale << " " << c.controlWidth;
        EXPECT_EQ(root.localScale().x, root.localScale().y);
        Engine::Object::DestroyImmediate(&s);
    }
}

TEST_F(ResponsiveDialogScalerTest, MeasuresTheControlsOnce) {
    SendDeviceInfo({3, 0, 0, {}});
    controls.SetSizeDelta({990, 100});
    scaler.UpdateScale();
    EXPECT_NEAR(*scaler.controlWidth(), 330, 1e-4f);

    root.SetLocalScale({1, 1, 1});
    // 300 / 3 = 100 points would fit, so a second measurement would leave the scale at 1.
    controls.SetSizeDelta({300, 100});
    scaler.UpdateScale();
    EXPECT_NEAR(*scaler.controlWidth(), 330, 1e-4f);
    EXPECT_NEAR(root.localScale().x, 330.0f / 375, 1e-5f);
}

}  // namespace
}  // namespace Mirelo
