// Page: one onboarding page that the host draws for the tutorial ("the
// pages" overlay), with up to two buttons. Texts are already localized;
// picture and icon names are resolved by the host. Colours are packed
// 0xAARRGGBB ints (ColorUtil::ColorToHex of a palette colour). Absent values
// go to the host as null.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/json/record.h"

namespace Mirelo::Tutorial::Tools {

struct Page {
    struct Button {
        enum class ImagePosition : int { Left = 0, Right = 1 };

        Button() = default;
        Button(std::string text, std::optional<std::string> imageName,
               std::optional<ImagePosition> imagePosition,
               std::optional<int32_t> backgroundColorHex, std::optional<int32_t> foregroundColorHex)
            : text(std::move(text)),
              imageName(std::move(imageName)),
              imagePosition(imagePosition),
              backgroundColorHex(backgroundColorHex),
              foregroundColorHex(foregroundColorHex) {}
        // Without an icon.
        Button(std::string text, std::optional<int32_t> backgroundColorHex,
               std::optional<int32_t> foregroundColorHex)
            : Button(std::move(text), std::nullopt, std::nullopt, backgroundColorHex,
                     foregroundColorHex) {}

        std::string text;
        std::optional<std::string> imageName;
        std::optional<ImagePosition> imagePosition;
        std::optional<int32_t> backgroundColorHex;
        std::optional<int32_t> foregroundColorHex;

        static auto JsonFields() {
            return Json::Fields(Json::Field("text", &Button::text),
                                Json::Field("imageName", &Button::imageName),
                                Json::Field("imagePosition", &Button::imagePosition),
                                Json::Field("backgroundColorHex", &Button::backgroundColorHex),
                                Json::Field("foregroundColorHex", &Button::foregroundColorHex));
        }
    };

    Page() = default;
    Page(std::string imageName, std::string title, std::string content,
         std::optional<Button> btnFirst = std::nullopt,
         std::optional<Button> btnSecond = std::nullopt)
        : imageName(std::move(imageName)),
          title(std::move(title)),
          content(std::move(content)),
          btnFirst(std::move(btnFirst)),
          btnSecond(std::move(btnSecond)) {}

    std::string imageName;
    std::string title;
    std::string content;
    std::optional<Button> btnFirst;
    std::optional<Button> btnSecond;

    static auto JsonFields() {
        return Json::Fields(
            Json::Field("imageName", &Page::imageName), Json::Field("title", &Page::title),
            Json::Field("content", &Page::content), Json::Field("btnFirst", &Page::btnFirst),
            Json::Field("btnSecond", &Page::btnSecond));
    }
};

}  // namespace Mirelo::Tutorial::Tools
