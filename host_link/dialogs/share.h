// The share records the host's share sheet takes: an island picture, a
// development picture and a gallery of pictures. A record goes to the host
// as one JSON object: "type" first, then every field under its own name, an
// absent field as null.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host_link/dialogs/dialog.h"
#include "platform/json/record.h"

namespace Mirelo::Utility {

class Share {
  public:
    virtual ~Share() = default;

    // The record as the host receives it.
    virtual Json::Value ToJson() const = 0;

    std::string type;

  protected:
    explicit Share(std::string type) : type(std::move(type)) {}
};

class IslandShare : public Share {
  public:
    // Only the type.
    IslandShare() : Share("island") {}
    IslandShare(OptionalText imageUri, OptionalText title, OptionalText titleTwoLine,
                OptionalText subhead, OptionalText description, OptionalText footer);

    Json::Value ToJson() const override;

    OptionalText imageUri;  // path of the picture file
    OptionalText title;
    OptionalText titleTwoLine;  // the title laid out on two lines
    OptionalText subhead;
    OptionalText description;
    OptionalText footer;  // the share screens put the date here
};

class DevelopmentShare : public Share {
  public:
    // Only the type.
    DevelopmentShare() : Share("development") {}
    DevelopmentShare(OptionalText imageUri, OptionalText title, OptionalText subhead,
                     OptionalText description, OptionalText footer);

    Json::Value ToJson() const override;

    OptionalText imageUri;
    OptionalText title;
    OptionalText subhead;
    OptionalText description;
    OptionalText footer;
};

class GalleryShare : public Share {
  public:
    // Only the type.
    GalleryShare() : Share("gallery") {}
    GalleryShare(std::optional<std::vector<std::string>> imageUris, OptionalText imageName,
                 OptionalText message);

    Json::Value ToJson() const override;

    std::optional<std::vector<std::string>> imageUris;  // paths of the picture files
    OptionalText imageName;                             // the name given to the shared picture
    OptionalText message;                               // the text shared with it
};

}  // namespace Mirelo::Utility
