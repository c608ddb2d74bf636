// UI hit tests among 1,000 elements: a phone-sized overlay canvas holding a
// scrolling list of 250 rows (each a background, an icon, a label and a
// badge image) under a rect mask, with canvas groups on every tenth row.
// RaycastAll at a point over several stacked graphics, at a point over
// nothing, and a whole tap (down, move, up) through the EventSystem.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/runtime.h"
#include "platform/uikit/canvas.h"
#include "platform/uikit/canvas_group.h"
#include "platform/uikit/event_system.h"
#include "platform/uikit/image.h"
#include "platform/uikit/rect_mask_2d.h"
#include "platform/uikit/rect_transform.h"
#include "platform/uikit/ui_system.h"

namespace {

using Engine::GameObject;
using Engine::Vector2;
using UiKit::RectTransform;

constexpr int kRows = 250;
constexpr int kWidth = 1080;
constexpr int kHeight = 2340;

RectTransform& Make(const std::string& name, RectTransform* parent, Vector2 size,
                    Vector2 position) {
    RectTransform& rt = *RectTransform::Of(GameObject::Create<RectTransform>(name, parent));
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

class Scene {
  public:
    Scene() {
        UiKit::UiSystem::Current().SetScreenSize(kWidth, kHeight);
        RectTransform& root = Make("Canvas", nullptr, {}, {});
        root.gameObject().AddComponent<UiKit::Canvas>();
        RectTransform& viewport = Make("Viewport", &root, {1000, 2200}, {});
        viewport.gameObject().AddComponent<UiKit::RectMask2D>();
        RectTransform& content = Make("Content", &viewport, {0, kRows * 100.0f}, {});
        content.SetAnchors({0, 1}, {1, 1});
        content.SetPivot({0.5f, 1});
        content.SetAnchoredPosition({0, 0});
        for (int i = 0; i < kRows; ++i) {
            RectTransform& row =
                Make("Row " + std::to_string(i), &content, {960, 90}, {0, -50.0f - 100.0f * i});
            row.SetAnchors({0.5f, 1}, {0.5f, 1});
            if (i % 10 == 0) row.gameObject().AddComponent<UiKit::CanvasGroup>();
            row.gameObject().AddComponent<UiKit::Image>();
            Make("Icon", &row, {80, 80}, {-420, 0}).gameObject().AddComponent<UiKit::Image>();
            Make("Label", &row, {600, 60}, {0, 0}).gameObject().AddComponent<UiKit::Image>();
            Make("Badge", &row, {40, 40}, {440, 20}).gameObject().AddComponent<UiKit::Image>();
        }
        UiKit::Canvas::ForceUpdateCanvases();
    }

    Engine::ManualClock clock;
    Engine::Runtime runtime{{.clock = &clock}};
};

// Over a row's badge: the badge and the row's background are hit.
const Vector2 kOverRow{kWidth / 2.0f + 440, kHeight / 2.0f + 1100 - 50 - 100 * 5 + 20};

void BM_RaycastAllHit(benchmark::State& state) {
    Scene scene;
    auto& events = UiKit::EventSystem::Current();
    std::vector<UiKit::RaycastResult> hits;
    events.RaycastAll(kOverRow, hits);
    if (hits.size() != 2) state.SkipWithError("the benchmark scene is not laid out as intended");
    for (auto _ : state) {
        events.RaycastAll(kOverRow, hits);
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["graphics"] = double(kRows * 4);
    state.counters["hits"] = double(hits.size());
}
BENCHMARK(BM_RaycastAllHit);

void BM_RaycastAllMiss(benchmark::State& state) {
    Scene scene;
    auto& events = UiKit::EventSystem::Current();
    std::vector<UiKit::RaycastResult> hits;
    for (auto _ : state) {
        events.RaycastAll({5, 5}, hits);
        benchmark::DoNotOptimize(hits.data());
    }
}
BENCHMARK(BM_RaycastAllMiss);

void BM_Tap(benchmark::State& state) {
    Scene scene;
    auto& events = UiKit::EventSystem::Current();
    for (auto _ : state) {
        events.PointerDown(0, kOverRow);
        events.PointerMove(0, kOverRow + Vector2{2, 1});
        events.PointerUp(0, kOverRow + Vector2{2, 1});
    }
}
BENCHMARK(BM_Tap);

}  // namespace
