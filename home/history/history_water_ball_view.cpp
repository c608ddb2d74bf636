/*
 * Drives one pooled ball through its loan: Init hides it and draws new motion values, SetContent
 * fills it, and Show or Grow brings it up. The caller must place the ball before showing it,
 * because Show takes the current position as the centre of the hovering.
 */
#include "home/history/history_water_ball_view.h"

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/engine/transform.h"
#include "ui/theme/color_util.h"

namespace Mirelo::HistoryScene {

Engine::Transform& HistoryWaterBallView::Placed() {
    if (UiKit::RectTransform* rect = thisTransform.Get()) return *rect;
    return transform();
}

void HistoryWaterBallView::Init() {
    Placed().SetLocalScale({1, 1, 1});
    gameObject().SetActive(false);
    Engine::Random& random = Engine::Runtime::Current().random();
    _seed = 4.0f * static_cast<float>(random.Range(0, 255));
    _hoverRateX = random.Range(0.8f, 1.8f);
    _hoverRateY = random.Range(0.8f, 1.8f);
    _speed = random.Range(0.5f, 1.2f);
}

void HistoryWaterBallView::SetContent(const Task& task) {
    if (ZtText* title = textTitle.Get()) {
        title->SetText(task.title);
        title->SetColor(ColorUtil::RGBAHexToColor(task.tagTextColor));
    }
    if (UiKit::Image* ball = waterBall.Get())
        ball->SetColor(ColorUtil::RGBAHexToColor(task.tagColor));
}

void HistoryWaterBallView::Show() {
    _basePosition = Placed().localPosition();
    gameObject().SetActive(true);
}

void HistoryWaterBallView::Grow() {
    Show();
    if (Anim::Animator* a = animator.Get()) a->SetTrigger(_growHash);
}

void HistoryWaterBallView::Update() {
    const float t = static_cast<float>(Engine::Time::time());
    // Each frame starts from the stored centre, so offsets never add up and the ball stays within
    // 5 units on each axis. Separate rates for x and y keep it from swinging along one straight
    // line.
    Placed().SetLocalPosition(
        {_basePosition.x + _hoverRadius * std::sin(t * _hoverRateX * _speed + _seed),
         _basePosition.y + _hoverRadius * std::sin(t * _hoverRateY * _speed + _seed), 0});
}

}  // namespace Mirelo::HistoryScene
