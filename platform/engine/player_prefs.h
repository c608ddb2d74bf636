// Player preferences: int, float and string values by key, kept in one JSON
// file. Changes live in memory until Save(), which rewrites the file
// atomically. Safe to use from any thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace Engine {

class PlayerPrefs {
public:
    // Loads `filePath` when it exists. An unreadable or malformed file is logged
    // and kept aside as "<filePath>.bad"; the preferences then start empty.
    explicit PlayerPrefs(std::string filePath);
    // Saves what is unsaved, as scene engines do when the application quits.
    ~PlayerPrefs();

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    // The stored value when the key holds a value of that kind, else `fallback`.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when anything changed since the last save. Errors are
    // logged; the values stay in memory and the next Save tries again.
    void Save();

    const std::string& filePath() const { return _filePath; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();

    std::string _filePath;
    mutable std::mutex _mutex;
    std::map<std::string, Value> _values;
    bool _dirty = false;
};

}  // namespace Engine
