/*
 * Fills the share card in one call. Each part is set only if the scene supplies it, so a missing
 * one leaves the rest filled in.
 */
#include "island/screens/share_view.h"

#include "platform/uikit/image.h"
#include "ui/screen/color_scheme.h"
#include "ui/text/zt_text.h"
#include "ui/theme/colors.h"

namespace Mirelo::IslandScene {

void ShareView::SetData(int islandId, std::shared_ptr<Gfx::Sprite> screenshot,
                        const std::string& date, const std::string& conclusion) {
    if (UiKit::Image* image = imageScreenshot.Get()) image->SetSprite(std::move(screenshot));
    if (ZtText* text = textDate.Get()) {
        text->SetText(date);
        text->SetColor(ColorScheme::ToColor(Colors::GetGeneralColor("secondary_gray", "700")));
    }
    if (ZtText* text = textConclusion.Get()) {
        text->SetText(conclusion);
        // The conclusion takes the island's primary colour; the date and background colours are
        // the same for every island.
        text->SetColor(ColorScheme::ToColor(Colors::GetIslandColor(islandId, "primary")));
    }
    if (UiKit::Image* image = imageBackground.Get())
        image->SetColor(ColorScheme::ToColor(Colors::GetGeneralColor("white_alpha", "1000")));
}

}  // namespace Mirelo::IslandScene
