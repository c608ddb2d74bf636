// ILocalizeZtTextFixer: marks components that keep a text in step with the
// language; its extension resets the character spacing of an object's text
// for Thai, whose marks collide when spaced.
#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Mirelo {

class ILocalizeZtTextFixer {
  public:
    virtual ~ILocalizeZtTextFixer() = default;
};

class ILocalizeZtTextFixerExtensions {
  public:
    ILocalizeZtTextFixerExtensions() = delete;

    // On the first ZtText of `object`: character spacing 0 for "th", else
    // that text's defaultCharacterSpacing. Nothing without a ZtText.
    static void UpdateChacterSpacing(ILocalizeZtTextFixer& self, const std::string& code,
                                     Engine::GameObject& object);
};

}  // namespace Mirelo
