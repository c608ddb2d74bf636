/*
 * Parses an authored asset file and takes single text members out of it, reporting bad input as
 * AssetLoadError with the asset's key.
 */
#include "host_link/mock/authored_text.h"

namespace Mirelo::Utility::API::Mock::AuthoredText {

Json::Value ParseFile(const Assets::AssetSource& source, std::string_view typeName) {
    Json::Value file;
    try {
        file = Json::Parse(source.ReadText());
    } catch (const Json::JsonError& error) {
        throw Assets::AssetLoadError(source.key, typeName, error.what());
    }
    if (!file.is_object())
        throw Assets::AssetLoadError(source.key, typeName, "the file is not a JSON object");
    return file;
}

std::string Member(const Assets::AssetSource& source, std::string_view typeName,
                   const Json::Value& file, std::string_view member) {
    auto it = file.find(std::string(member));
    if (it == file.end() || it->is_null()) return {};
    // Returned as written, without checking that it holds a list; Check does that.
    if (it->is_string()) return it->get<std::string>();
    // An array is dumped back to text, so Rows can parse both spellings alike.
    if (it->is_array()) return Json::Dump(*it);
    throw Assets::AssetLoadError(
        source.key, typeName,
        "its member '" + std::string(member) + "' must be a JSON array or a string holding one");
}

}  // namespace Mirelo::Utility::API::Mock::AuthoredText
