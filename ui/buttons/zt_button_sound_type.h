// ZtButtonSoundType: which sound a button plays when pressed.
#pragma once

namespace Mirelo {

enum class ZtButtonSoundType { Normal = 0, Close = 1 };

}  // namespace Mirelo
