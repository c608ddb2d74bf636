/*
 * Keeps typed values in a sorted map and mirrors them to one JSON file in which each entry carries
 * its own type tag. The constructor fills the map from the file; after that the setters and
 * deletes change only memory and raise _dirty, and Save turns the whole map back into JSON when
 * that flag is up. One mutex guards both the map and the flag.
 */
#include "platform/engine/player_prefs.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/engine/file_util.h"
#include "platform/engine/log.h"

namespace Engine {

using nlohmann::ordered_json;

PlayerPrefs::PlayerPrefs(std::string filePath) : _filePath(std::move(filePath)) { Load(); }

// Save returns at once when nothing is dirty, so an explicit Save just before destruction costs no
// second write.
PlayerPrefs::~PlayerPrefs() { Save(); }

// Takes no lock because it runs only from the constructor, before another thread can hold the
// object.
void PlayerPrefs::Load() {
    std::optional<std::string> text;
    try {
        text = ReadFileText(_filePath);
    } catch (const std::exception& e) {
        Log::Error(std::string("[PlayerPrefs] cannot read preferences: ") + e.what());
        return;
    }
    // With no text the map stays empty and _dirty stays false, so an owner that sets nothing never
    // creates the file.
    if (!text) return;
    try {
        auto doc = ordered_json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("the file does not hold an object");
        // Entries are collected in a local map and moved over at the end, so one bad entry rejects
        // the whole file instead of leaving half of it loaded.
        std::map<std::string, Value> values;
        for (auto& [key, entry] : doc.items()) {
            // A missing "type" or "value", or a type that is not a string, throws here and ends in
            // the catch below.
            const auto& type = entry.at("type").get_ref<const std::string&>();
            const auto& v = entry.at("value");
            if (type == "int") values[key] = v.get<int>();
            else if (type == "float") values[key] = v.get<float>();
            else if (type == "string") values[key] = v.get<std::string>();
            else throw std::runtime_error("unknown value type '" + type + "' of key '" + key + "'");
        }
        _values = std::move(values);
    } catch (const std::exception& e) {
        Log::Error("[PlayerPrefs] malformed preferences file '" + _filePath + "', starting empty: " +
                   e.what());
        // Moved aside because a later Save writes to _filePath and would replace the text that
        // failed to parse.
        std::rename(_filePath.c_str(), (_filePath + ".bad").c_str());
    }
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    _dirty = true;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    _dirty = true;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(_mutex);
    _values[key] = value;
    _dirty = true;
}

int PlayerPrefs::GetInt(const std::string& key, int fallback) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    // The kind must match exactly and numbers are not converted: after SetInt("k", 2),
    // GetFloat("k", 1.5f) returns 1.5.
    if (it == _values.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

float PlayerPrefs::GetFloat(const std::string& key, float fallback) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<float>(it->second)) return fallback;
    return std::get<float>(it->second);
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end() || !std::holds_alternative<std::string>(it->second)) return fallback;
    return std::get<std::string>(it->second);
}

bool PlayerPrefs::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    std::lock_guard lock(_mutex);
    // Deleting an absent key changes nothing, so it causes no write.
    if (_values.erase(key)) _dirty = true;
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(_mutex);
    // Must be asked before clear(), which would make the map look empty every time.
    if (!_values.empty()) _dirty = true;
    _values.clear();
}

void PlayerPrefs::Save() {
    // Held through the file write, so no setter can change a value between the dump and the reset
    // of _dirty and have that change forgotten.
    std::lock_guard lock(_mutex);
    if (!_dirty) return;
    ordered_json doc = ordered_json::object();
    for (const auto& [key, value] : _values) {
        ordered_json entry;
        // The tag lets Load rebuild the same variant kind: 3 becomes {"type":"int","value":3}.
        if (auto* i = std::get_if<int>(&value)) entry = {{"type", "int"}, {"value", *i}};
        else if (auto* f = std::get_if<float>(&value)) entry = {{"type", "float"}, {"value", *f}};
        else entry = {{"type", "string"}, {"value", std::get<std::string>(value)}};
        doc[key] = std::move(entry);
    }
    try {
        WriteFileAtomically(_filePath, doc.dump());
        // Reached only when the write did not throw; otherwise the flag stays up for the next
        // attempt.
        _dirty = false;
    } catch (const std::exception& e) {
        Log::Error(std::string("[PlayerPrefs] cannot save preferences: ") + e.what());
    }
}

}  // namespace Engine
