/*
 * Reduces a record's full type name to its own name by cutting at the last separators.
 */
#include "host_link/api/i_endpoint.h"

namespace Mirelo::Utility::ApiDetail {

std::string_view IEndpoint<void>::ShortName(std::string_view fullTypeName) {
    std::string_view name = fullTypeName;
    // If a separator is absent, its cut is skipped.
    if (auto dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (auto plus = name.rfind('+'); plus != std::string_view::npos) name.remove_prefix(plus + 1);
    return name;
}

}  // namespace Mirelo::Utility::ApiDetail
