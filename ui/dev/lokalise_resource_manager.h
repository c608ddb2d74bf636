// LokaliseResourceManager: a text lookup for development without the host:
// the Traditional Chinese texts exported from the translation service, read
// once from "<data path>/Scripts/Internal/zh_TW.json" (a JSON object of
// string values). A key without a text comes back as itself, so a missing
// or broken file leaves every key readable.
#pragma once

#include <map>
#include <string>

namespace Mirelo {

class LokaliseResourceManager {
  public:
    static constexpr const char* kFolder = "/Scripts/Internal/";
    static constexpr const char* kLanguage = "zh_TW";

    // Reads the file under the running engine's data path.
    LokaliseResourceManager();
    // Reads the file under `dataPath`.
    explicit LokaliseResourceManager(const std::string& dataPath);

    std::string GetLocalizedString(const std::string& key) const;

    const std::map<std::string, std::string>& dict() const { return _dict; }

  private:
    void Load(const std::string& path);

    std::map<std::string, std::string> _dict;
};

}  // namespace Mirelo
