/*
 * Sets a text object's character spacing from a language code, and leaves the object alone when
 * its text has no renderer.
 */
#include "ui/text/i_localize_zt_text_fixer.h"

#include "platform/engine/game_object.h"
#include "ui/text/zt_text.h"

namespace Mirelo {

void ILocalizeZtTextFixerExtensions::UpdateChacterSpacing(ILocalizeZtTextFixer&,
                                                          const std::string& code,
                                                          Engine::GameObject& object) {
    ZtText* text = object.GetComponent<ZtText>();
    if (!text) return;
    UiKit::TextComponent* renderer = text->textComponent();
    if (!renderer) return;
    // The default is written back too, undoing the zero left by an earlier "th".
    renderer->SetCharacterSpacing(code == "th" ? 0.0f : text->defaultCharacterSpacing());
}

}  // namespace Mirelo
