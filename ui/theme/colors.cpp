/*
 * Keeps one palette and one theme for the whole process and answers colour lookups from that
 * palette. OnEnable puts both in place; a lookup then takes the installed palette, has it parse
 * its text if that is still to be done, and searches by type or island id and then by shade. The
 * parsed maps belong to their palette, so installing another one changes the answers from the next
 * lookup on.
 */
#include "ui/theme/colors.h"

#include <exception>
#include <utility>

#include "platform/engine/log.h"
#include "platform/json/json.h"
#include "ui/theme/theme_factory.h"

namespace Mirelo {

namespace {

constexpr std::string_view kPrefix = "[Colors] ";

// The pointer is allocated once and never deleted, so lookups made while other statics are being
// destroyed still find a live object.
std::shared_ptr<Colors>& installed() {
    static std::shared_ptr<Colors>* const palette = new std::shared_ptr<Colors>();
    return *palette;
}

// Holds an address without owning the theme. SetInstance leaves it as it is, even when it
// uninstalls the palette.
ITheme*& installedTheme() {
    static ITheme* theme = nullptr;
    return theme;
}

// A colour is taken whole or not at all: one absent or unusable channel rejects it, while extra
// keys are ignored.
std::optional<Gfx::Color32> ReadColor(const Json::Value& value) {
    if (!value.is_object()) return std::nullopt;
    uint8_t channels[4] = {};
    const char* names[4] = {"r", "g", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        auto it = value.find(names[i]);
        if (it == value.end() || !it->is_number_integer()) return std::nullopt;
        // Read as 64 bits so that the range check sees the real number; narrowed to a byte first,
        // 300 would pass as 44.
        const int64_t channel = it->get<int64_t>();
        if (channel < 0 || channel > 255) return std::nullopt;
        channels[i] = static_cast<uint8_t>(channel);
    }
    return Gfx::Color32{channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace

// The constructor is public for make_shared, but only this class can make a Passkey. Palettes
// therefore come from FromJson already owned by a shared_ptr, which shared_from_this in OnEnable
// depends on.
Colors::Colors(Passkey, std::string colorJsonString)
    : colorJsonString(std::move(colorJsonString)) {}

std::shared_ptr<Colors> Colors::LoadAsset(const Assets::AssetSource& source) {
    return FromJson(source.ReadText());
}

std::shared_ptr<Colors> Colors::FromJson(std::string colorJsonString) {
    return std::make_shared<Colors>(Passkey(), std::move(colorJsonString));
}

void Colors::OnEnable() {
    SetInstance(shared_from_this());
    installedTheme() = &ThemeFactory::CreateTheme("LightTheme");
}

Colors* Colors::instance() {
    return installed().get();
}

void Colors::SetInstance(std::shared_ptr<Colors> palette) {
    // The previous palette is destroyed here if nothing else holds it, so a pointer kept from
    // instance() may dangle afterwards.
    installed() = std::move(palette);
}

ITheme& Colors::LightTheme() {
    ITheme* theme = installedTheme();
    return theme ? *theme : ThemeFactory::CreateTheme("LightTheme");
}

Colors::Data Colors::Parse(const std::string& text) {
    Data data;
    Json::Value root;
    try {
        root = Json::Parse(text);
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string(kPrefix) + "the palette text is not JSON (" + e.what() +
                           "); every colour shows as red");
        return data;
    }
    if (!root.is_object()) {
        Engine::Log::Error(std::string(kPrefix) +
                           "the palette text is not a JSON object; every colour shows as red");
        return data;
    }
    for (const auto& [type, shades] : root.items()) {
        if (!shades.is_object()) {
            Engine::Log::Error(std::string(kPrefix) + "color type " + type +
                               " is not an object of shades; left out");
            continue;
        }
        // The type is entered before its shades are read. If all of them are rejected it stays as
        // an empty map, and a lookup reports a missing shade, not a missing type.
        Shades& out = data[type];
        for (const auto& [shade, value] : shades.items()) {
            if (auto color = ReadColor(value))
                out[shade] = *color;
            else
                Engine::Log::Error(std::string(kPrefix) + "color " + type + " " + shade +
                                   " is not {r, g, b, a} of integers 0 to 255; left out");
        }
    }
    return data;
}

const Colors::Data& Colors::data() {
    // An empty result is stored too; the optional tells "parsed but empty" from "not parsed yet",
    // so bad text is not parsed again at each lookup.
    if (!_data) _data = Parse(colorJsonString);
    return *_data;
}

Gfx::Color32 Colors::GetGeneralColor(std::string_view colorType, std::string_view colorOption) {
    Colors* palette = instance();
    if (!palette) {
        Engine::Log::Error(std::string(kPrefix) + "no palette is installed; color " +
                           std::string(colorType) + " " + std::string(colorOption) +
                           " shows as red");
        return kMissingColor;
    }
    const Data& data = palette->data();
    auto type = data.find(colorType);
    if (type == data.end()) {
        Engine::Log::Error("color type not found: " + std::string(colorType));
        return kMissingColor;
    }
    auto shade = type->second.find(colorOption);
    if (shade == type->second.end()) {
        Engine::Log::Error("color option: " + std::string(colorOption) +
                           " does not exist in color type: " + std::string(colorType));
        return kMissingColor;
    }
    return shade->second;
}

Gfx::Color32 Colors::GetIslandColor(int32_t islandId, std::string_view colorOption) {
    // Islands share one map with the colour types, keyed by decimal text: island 3 is found under
    // "3".
    const std::string id = std::to_string(islandId);
    Colors* palette = instance();
    if (!palette) {
        Engine::Log::Error(std::string(kPrefix) + "no palette is installed; island " + id +
                           " color " + std::string(colorOption) + " shows as red");
        return kMissingColor;
    }
    const Data& data = palette->data();
    auto island = data.find(id);
    if (island == data.end()) {
        Engine::Log::Error("island id " + id + " does not exist in colors");
        return kMissingColor;
    }
    auto option = island->second.find(colorOption);
    if (option == island->second.end()) {
        Engine::Log::Error("color option: " + std::string(colorOption) +
                           " does not exist in island(" + id + ") color");
        return kMissingColor;
    }
    return option->second;
}

}  // namespace Mirelo
