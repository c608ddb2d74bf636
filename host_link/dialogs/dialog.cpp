/*
 * Turns info and confirm dialogs into JSON. The constructors move the optional texts into members
 * and hand a fixed type name to the Dialog base; ToJson() then writes that type and every text, so
 * a key is present even when its text is not.
 */
#include "host_link/dialogs/dialog.h"

#include <utility>

namespace Mirelo::Utility {

namespace {
// An absent text becomes null, while an empty one stays "".
Json::Value Text(const OptionalText& text) {
    return text ? Json::Value(*text) : Json::Value(nullptr);
}
}  // namespace

// Content comes first here, not title as in the JSON. The parameters share one type, so a mix-up
// compiles.
InfoDialog::InfoDialog(OptionalText content, OptionalText btnText, OptionalText title,
                       OptionalText imageResId, OptionalText comment, OptionalText name)
    : Dialog("info"),
      title(std::move(title)),
      content(std::move(content)),
      btnText(std::move(btnText)),
      imageResId(std::move(imageResId)),
      comment(std::move(comment)),
      name(std::move(name)) {}

Json::Value InfoDialog::ToJson() const {
    Json::Value json = Json::Value::object();
    json["type"] = type;
    json["title"] = Text(title);
    json["content"] = Text(content);
    json["btnText"] = Text(btnText);
    json["imageResId"] = Text(imageResId);
    json["comment"] = Text(comment);
    json["name"] = Text(name);
    return json;
}

// The positive button's text precedes the negative one's.
ConfirmDialog::ConfirmDialog(OptionalText content, OptionalText posBtnText, OptionalText negBtnText,
                             OptionalText title, OptionalText comment, OptionalText name)
    : Dialog("confirm"),
      title(std::move(title)),
      content(std::move(content)),
      posBtnText(std::move(posBtnText)),
      negBtnText(std::move(negBtnText)),
      comment(std::move(comment)),
      name(std::move(name)) {}

Json::Value ConfirmDialog::ToJson() const {
    Json::Value json = Json::Value::object();
    json["type"] = type;
    json["title"] = Text(title);
    json["content"] = Text(content);
    json["posBtnText"] = Text(posBtnText);
    json["negBtnText"] = Text(negBtnText);
    json["comment"] = Text(comment);
    json["name"] = Text(name);
    return json;
}

}  // namespace Mirelo::Utility
