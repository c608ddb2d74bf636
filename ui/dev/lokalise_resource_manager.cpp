/*
 * Fills a key-to-text map from one JSON file during construction and answers lookups from it
 * afterwards. Load reports each problem to the log and does not throw for a missing, malformed or
 * non-object file, so construction goes on with an empty map.
 */
#include "ui/dev/lokalise_resource_manager.h"

#include <exception>
#include <optional>

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "platform/json/json.h"

namespace Mirelo {

namespace {
constexpr const char* kPrefix = "[LokaliseResourceManager] ";
}

LokaliseResourceManager::LokaliseResourceManager()
    : LokaliseResourceManager(Engine::Runtime::Current().application().dataPath()) {}

LokaliseResourceManager::LokaliseResourceManager(const std::string& dataPath) {
    Load(dataPath + kFolder + kLanguage + ".json");
}

void LokaliseResourceManager::Load(const std::string& path) {
    std::optional<std::string> text = Engine::ReadFileText(path);
    if (!text) {
        Engine::Log::Error(kPrefix + std::string("cannot read ") + path + "; no texts");
        // An empty object takes the normal parse path and adds no entries.
        text = "{}";
    }
    try {
        Json::Value root = Json::Parse(*text);
        if (!root.is_object()) {
            Engine::Log::Error(kPrefix + path + " is not a JSON object; no texts");
            return;
        }
        for (const auto& [key, value] : root.items()) {
            // One value of another type costs only its own key; the remaining texts still load.
            if (value.is_string())
                _dict[key] = value.get<std::string>();
            else
                Engine::Log::Warning(std::string(kPrefix) + "the text of \"" + key +
                                     "\" is not a string");
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(kPrefix + path + " does not parse: " + e.what());
        // Drops entries stored before the exception, so a failed load leaves no partial set.
        _dict.clear();
    }
}

std::string LokaliseResourceManager::GetLocalizedString(const std::string& key) const {
    auto it = _dict.find(key);
    // Only an absent key falls back to itself; a text stored as empty is returned empty.
    return it == _dict.end() ? key : it->second;
}

}  // namespace Mirelo
