// The share-button tooltip: the object template "Tutorial/ShareTooltips",
// loaded by resource path (Assets::Resources::Load<Assets::ObjectTemplate>)
// and shown under the island screen's share button. It is a ZtTextButton: a
// bubble (its background image) with a label and a small arrow pointing up
// (its icon image), so the button colour tints the arrow like the bubble.
#pragma once

#include <string_view>

namespace Mirelo {
class DIContainer;
}

namespace Mirelo::Tutorial::Tools {

struct ShareTooltips {
    ShareTooltips() = delete;

    static constexpr std::string_view kResourcePath = "Tutorial/ShareTooltips";

    // Registers the template. Its buttons and texts take their services from
    // `container` (the process-wide one when null), which must outlive them.
    static void Register(DIContainer* container = nullptr);
};

}  // namespace Mirelo::Tutorial::Tools
