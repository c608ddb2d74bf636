// TextAsset: a content file taken as it is, for text or raw bytes that need
// no decoding of their own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/assets/asset_source.h"

namespace Assets {

struct TextAsset {
    // The file's bytes, unchanged.
    std::string text;

    std::span<const uint8_t> bytes() const {
        return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
    }

    static std::shared_ptr<TextAsset> LoadAsset(const AssetSource& source) {
        return std::make_shared<TextAsset>(TextAsset{source.ReadText()});
    }
};

}  // namespace Assets
