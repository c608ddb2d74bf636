/*
 * Fills one summary card and lays out the grid such cards sit in. SetCard switches between the
 * normal and the diary frame by reward type; Arrange counts and places active children alone, so
 * cards have to be switched on or off before it runs.
 */
#include "chest/reward/reward_card_small.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gfx/sprite.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_transform.h"
#include "ui/text/zt_text.h"

namespace Mirelo::ChestScene {

void RewardCardSmall::SetBackgroundColor(Engine::Color color) {
    if (UiKit::Image* image = imageBackground.Get()) image->SetColor(color);
}

void RewardCardSmall::SetCard(RewardItemType type, std::shared_ptr<Gfx::Sprite> sprite, int count,
                              bool isNew) {
    const bool diary = type == RewardItemType::Diary;
    if (ZtText* text = textCount.Get()) {
        text->gameObject().SetActive(!diary);
        text->SetText("x" + std::to_string(count));
    }
    if (Engine::GameObject* root = rootReward.Get()) root->SetActive(!diary);
    if (Engine::GameObject* root = rootRewardDiary.Get()) root->SetActive(diary);
    // The picture goes to the frame being shown; the hidden frame's image is left as it was.
    if (UiKit::Image* image = (diary ? imageRewardDiary : imageReward).Get())
        image->SetSprite(std::move(sprite));
    if (Engine::GameObject* badge = rootNew.Get()) badge->SetActive(isNew);
}

void RewardCardSmall::Clear() {
    if (UiKit::Image* image = imageReward.Get()) image->SetSprite(nullptr);
}

void RewardCardGrid::Arrange() {
    // A count below 1 would make the divisions below divide by zero.
    const int columns = std::max(constraintCount, 1);
    std::vector<UiKit::RectTransform*> cards;
    for (int i = 0; i < transform().childCount(); ++i) {
        Engine::GameObject& child = transform().GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        if (auto* rect = UiKit::RectTransform::Of(child)) cards.push_back(rect);
    }
    const int count = static_cast<int>(cards.size());
    // Rounded up: 7 cards in 3 columns give (7 + 2) / 3 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    const float stepX = cellSize.x + spacing.x;
    const float stepY = cellSize.y + spacing.y;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row may be short and is centred on its own count: with 7 cards in 3 columns,
        // row 2 holds min(3, 7 - 6) = 1, at x = 0.
        const int inRow = std::min(columns, count - row * columns);
        const float x =
            (static_cast<float>(i % columns) - static_cast<float>(inRow - 1) / 2) * stepX;
        // The top row gets the largest y. With the default step of 120 + 12 = 132, two rows lie at
        // 66 and -66.
        const float y = (static_cast<float>(rows - 1) / 2 - static_cast<float>(row)) * stepY;
        cards[static_cast<size_t>(i)]->SetSizeDelta(cellSize);
        cards[static_cast<size_t>(i)]->SetAnchoredPosition({x, y});
    }
}

}  // namespace Mirelo::ChestScene
