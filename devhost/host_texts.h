// HostTexts: the development host's localized strings, what a real host
// answers to getText. English holds every key the module asks for; Arabic
// and Thai hold enough to show right-to-left and Thai text handling. A key
// missing in the current language falls back to English, and a key the host
// does not know at all is answered with the key itself, as hosts commonly do.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Mirelo::DevHost {

class HostTexts {
  public:
    // The text of `key` in `language` ("en", "ar", "th").
    static std::string Get(std::string_view language, std::string_view key);
    // Whether the host has a text for the key in some language.
    static bool Knows(std::string_view key);
    // The text with "{0}", "{1}", ... replaced by the elements of the JSON
    // array `argumentsJson` (strings as they are, other values as JSON). A
    // text that is not a JSON array leaves the placeholders as they are.
    static std::string Format(std::string text, std::string_view argumentsJson);
    // Task titles for the host's task list, in that language.
    static std::vector<std::string> TaskTitles(std::string_view language);
};

}  // namespace Mirelo::DevHost
