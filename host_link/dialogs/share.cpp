/*
 * Builds the share records and writes each one as a JSON object for the host. The constructors
 * hand a fixed type name to the base class and move the given values into the fields. The writers
 * set every key on every call, with Text turning an unset text into null.
 */
#include "host_link/dialogs/share.h"

#include <utility>

namespace Mirelo::Utility {

namespace {
// Only an unset text becomes null; an empty string is a value and is written as "".
Json::Value Text(const OptionalText& text) {
    return text ? Json::Value(*text) : Json::Value(nullptr);
}
}  // namespace

// Parameters and fields share their names: inside the parentheses the parameter is meant. It has
// been moved from afterwards, so code added to the body must read the field through this->.
IslandShare::IslandShare(OptionalText imageUri, OptionalText title, OptionalText titleTwoLine,
                         OptionalText subhead, OptionalText description, OptionalText footer)
    : Share("island"),
      imageUri(std::move(imageUri)),
      title(std::move(title)),
      titleTwoLine(std::move(titleTwoLine)),
      subhead(std::move(subhead)),
      description(std::move(description)),
      footer(std::move(footer)) {}

// The keys come out in the order they are set here, and the dialog manager's test compares the
// whole text, so moving a line changes the payload.
Json::Value IslandShare::ToJson() const {
    Json::Value json = Json::Value::object();
    json["type"] = type;
    json["imageUri"] = Text(imageUri);
    json["title"] = Text(title);
    json["titleTwoLine"] = Text(titleTwoLine);
    json["subhead"] = Text(subhead);
    json["description"] = Text(description);
    json["footer"] = Text(footer);
    return json;
}

DevelopmentShare::DevelopmentShare(OptionalText imageUri, OptionalText title, OptionalText subhead,
                                   OptionalText description, OptionalText footer)
    : Share("development"),
      imageUri(std::move(imageUri)),
      title(std::move(title)),
      subhead(std::move(subhead)),
      description(std::move(description)),
      footer(std::move(footer)) {}

// The island record's keys without titleTwoLine.
Json::Value DevelopmentShare::ToJson() const {
    Json::Value json = Json::Value::object();
    json["type"] = type;
    json["imageUri"] = Text(imageUri);
    json["title"] = Text(title);
    json["subhead"] = Text(subhead);
    json["description"] = Text(description);
    json["footer"] = Text(footer);
    return json;
}

GalleryShare::GalleryShare(std::optional<std::vector<std::string>> imageUris,
                           OptionalText imageName, OptionalText message)
    : Share("gallery"),
      imageUris(std::move(imageUris)),
      imageName(std::move(imageName)),
      message(std::move(message)) {}

Json::Value GalleryShare::ToJson() const {
    Json::Value json = Json::Value::object();
    json["type"] = type;
    // An unset list and an empty one stay apart: the first is written as null, the second as [].
    if (imageUris) {
        Json::Value uris = Json::Value::array();
        for (const std::string& uri : *imageUris)
            uris.push_back(uri);
        json["imageUris"] = std::move(uris);
    } else {
        json["imageUris"] = nullptr;
    }
    json["imageName"] = Text(imageName);
    json["message"] = Text(message);
    return json;
}

}  // namespace Mirelo::Utility
