// Reading the authored JSON texts of the mock's data assets. In the files a
// text member may be written as a JSON string holding the text or, easier to
// author, as the JSON array itself; both give the same compact text. A
// missing or null member gives the empty text (no rows).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/asset_error.h"
#include "platform/assets/asset_source.h"
#include "platform/json/json.h"

namespace Mirelo::Utility::API::Mock::AuthoredText {

// The member's text from a parsed asset file; AssetLoadError naming the key
// and member for any other JSON type.
std::string Member(const Assets::AssetSource& source, std::string_view typeName,
                   const Json::Value& file, std::string_view member);

// The rows of one text: empty text gives none. Throws Json::JsonError.
template <class T>
std::vector<T> Rows(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return {};
    return Json::FromJson<std::vector<T>>(text);
}

// As Rows, for the loader: a text that is not a list of T fails the asset's
// load naming the key and member.
template <class T>
void Check(const Assets::AssetSource& source, std::string_view typeName, std::string_view member,
           std::string_view text) {
    try {
        (void)Rows<T>(text);
    } catch (const Json::JsonError& error) {
        throw Assets::AssetLoadError(
            source.key, typeName,
            "its member '" + std::string(member) + "' is not a list of rows: " + error.what());
    }
}

// The whole file as a JSON object; AssetLoadError otherwise.
Json::Value ParseFile(const Assets::AssetSource& source, std::string_view typeName);

}  // namespace Mirelo::Utility::API::Mock::AuthoredText
