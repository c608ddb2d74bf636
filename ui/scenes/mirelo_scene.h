// MireloScene: the content scenes, by the numbers the host uses. A scene's
// registered name is its enumerator's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Mirelo {

enum class MireloScene : int32_t { Home = 0, Island = 1, History = 2 };

struct MireloScenes {
    MireloScenes() = delete;

    // "Home", "Island", "History"; empty for any other value.
    static constexpr std::string_view Name(MireloScene scene) {
        switch (scene) {
            case MireloScene::Home:
                return "Home";
            case MireloScene::Island:
                return "Island";
            case MireloScene::History:
                return "History";
        }
        return {};
    }
    // The scene of a host number; none outside 0 to 2.
    static constexpr std::optional<MireloScene> FromNumber(int32_t number) {
        if (number < 0 || number > 2) return std::nullopt;
        return static_cast<MireloScene>(number);
    }
    static constexpr std::optional<MireloScene> FromName(std::string_view name) {
        for (int32_t n = 0; n <= 2; ++n)
            if (Name(static_cast<MireloScene>(n)) == name) return static_cast<MireloScene>(n);
        return std::nullopt;
    }
};

}  // namespace Mirelo
