// The dialog records the host shows for the module: a one-button info
// dialog and a two-button confirm dialog. Texts are already localized by
// the caller. A record goes to the host as one JSON object: "type" first,
// then every field under its own name, an absent field as null.
#pragma once

#include <optional>
#include <string>

#include "platform/json/record.h"

namespace Mirelo::Utility {

using OptionalText = std::optional<std::string>;

class Dialog {
  public:
    virtual ~Dialog() = default;

    // The record as the host receives it.
    virtual Json::Value ToJson() const = 0;

    std::string type;

  protected:
    explicit Dialog(std::string type) : type(std::move(type)) {}
};

class InfoDialog : public Dialog {
  public:
    // Only the type.
    InfoDialog() : Dialog("info") {}
    InfoDialog(OptionalText content, OptionalText btnText, OptionalText title,
               OptionalText imageResId = std::nullopt, OptionalText comment = std::nullopt,
               OptionalText name = std::nullopt);

    Json::Value ToJson() const override;

    OptionalText title;
    OptionalText content;
    OptionalText btnText;     // the single button's label
    OptionalText imageResId;  // an image of the host's resources
    OptionalText comment;     // an extra small line, such as an error code
    OptionalText name;
};

class ConfirmDialog : public Dialog {
  public:
    // Only the type.
    ConfirmDialog() : Dialog("confirm") {}
    ConfirmDialog(OptionalText content, OptionalText posBtnText, OptionalText negBtnText,
                  OptionalText title, OptionalText comment = std::nullopt,
                  OptionalText name = std::nullopt);

    Json::Value ToJson() const override;

    OptionalText title;
    OptionalText content;
    OptionalText posBtnText;  // the accepting button
    OptionalText negBtnText;  // the declining button
    OptionalText comment;
    OptionalText name;
};

}  // namespace Mirelo::Utility
