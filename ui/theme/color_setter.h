// ColorSetter: records in a scene which palette entry an element is meant to
// show. Nothing reads it at run time.
#pragma once

#include <string>

#include "platform/engine/component.h"

namespace Mirelo {

class ColorSetter : public Engine::Component {
  public:
    std::string savedColorType;
    std::string savedColorOption;
};

}  // namespace Mirelo
