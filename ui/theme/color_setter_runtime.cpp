/*
 * Looks up one palette entry at start and logs its channels as decimal numbers; when the lookup
 * fails, its error comes first and the line reads RGBA(255, 0, 0, 255).
 */
#include "ui/theme/color_setter_runtime.h"

#include <string>

#include "platform/engine/log.h"
#include "ui/theme/colors.h"
#include "ui/theme/general_color_option.h"
#include "ui/theme/general_color_type.h"

namespace Mirelo {

void ColorSetterRuntime::Start() {
    const Gfx::Color32 c =
        Colors::GetGeneralColor(GeneralColorType::Blue, GeneralColorOption::C_900);
    Engine::Log::Info("RGBA(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " +
                      std::to_string(c.b) + ", " + std::to_string(c.a) + ")");
}

}  // namespace Mirelo
