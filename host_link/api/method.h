// The HTTP methods of game-server calls and their texts.
#pragma once

#include <string>

namespace Mirelo::Utility {

namespace ApiDetail {
enum class Method { GET = 0, PUT = 1, POST = 2, DELETE = 3 };
}  // namespace ApiDetail

namespace MethodExtensions {
// "GET", "PUT", "POST", "DELETE"; any other value throws std::runtime_error
// "Unknown method: {0}" with the number.
std::string GetValue(ApiDetail::Method method);
}  // namespace MethodExtensions

}  // namespace Mirelo::Utility
