/*
 * Calls UpdateGradient first without a material, expecting no logged error, then with one, and
 * reads the values back from it.
 */
#include "ui/widgets/gradient_image.h"

#include <gtest/gtest.h>

#include "platform/gfx/material.h"
#include "ui/widgets/widgets_test_fixture.h"

namespace Mirelo {
namespace {

using GradientImageTest = Testing::WidgetsFixture;

TEST_F(GradientImageTest, HandsItsOwnMaterialTheGradient) {
    auto& image = MakeRect("Gradient").gameObject().AddComponent<GradientImage>();
    image._topColor = {1, 0, 0, 1};
    image._bottomColor = {0, 0, 1, 0.5f};
    image._transitionY = 0.3f;
    image.UpdateGradient();  // no material: nothing to set, nothing fails
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u);

    auto material = std::make_shared<Gfx::Material>(nullptr, "gradient");
    image.SetMaterial(material);
    image.UpdateGradient();
    // The property names are written out here instead of using the class constants, so changing a
    // constant makes the test fail.
    EXPECT_EQ(material->GetColor("_TopColor"), Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(material->GetColor("_BottomColor"), Engine::Color(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(material->GetFloat("_TransitionY"), 0.3f);
}

}  // namespace
}  // namespace Mirelo
