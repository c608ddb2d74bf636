// The errors of asset loading. Every message names the key (or resource path)
// so a log line alone tells which content is at fault.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace Assets {

class AssetError : public std::runtime_error {
  public:
    AssetError(std::string key, const std::string& message)
        : std::runtime_error(message), _key(std::move(key)) {}

    const std::string& key() const { return _key; }

  private:
    std::string _key;
};

// No content answers the key: no file, no folder index, no registered
// builder, or a key that cannot name content (absolute, "..", empty).
class AssetNotFoundError : public AssetError {
  public:
    AssetNotFoundError(std::string key, std::string_view detail);
};

// Content was found but could not be turned into the asked type: unreadable,
// not JSON, not the record's shape, no loader for the type.
class AssetLoadError : public AssetError {
  public:
    AssetLoadError(std::string key, std::string_view typeName, std::string_view detail);
};

}  // namespace Assets
