// Text layout with warm caches: the cost a text box pays each time it is laid
// out again (text set, size or box changed) once its runs and glyphs are known.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/font_asset.h"
#include "platform/text/text_layout_engine.h"

namespace {

const std::u16string Paragraph =
    u"Drink a glass of water when you wake up, another before each meal, and keep a bottle "
    u"on your desk. Small sips through the day add up; your island grows with every task you "
    u"finish and every cup you log!";

std::shared_ptr<Text::FontAsset> LoadFont(benchmark::State& state) {
    try {
        return Text::FontAsset::CreateFromFile(
            "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    } catch (const Text::FontError& e) {
        state.SkipWithError(e.what());
        return nullptr;
    }
}

void BM_LayoutParagraphCached(benchmark::State& state) {
    auto font = LoadFont(state);
    if (!font) return;
    Text::TextLayoutEngine engine;
    Text::TextSettings settings;
    settings.font = font;
    settings.fontSize = 24;
    engine.Layout(settings, Paragraph, {400, 1000});  // warm the run and glyph caches
    for (auto _ : state) {
        auto layout = engine.Layout(settings, Paragraph, {400, 1000});
        benchmark::DoNotOptimize(layout.characters.data());
    }
    state.counters["characters"] = static_cast<double>(Paragraph.size());
}
BENCHMARK(BM_LayoutParagraphCached);

void BM_AutoSizeParagraphCached(benchmark::State& state) {
    auto font = LoadFont(state);
    if (!font) return;
    Text::TextLayoutEngine engine;
    Text::TextSettings settings;
    settings.font = font;
    settings.autoSize = true;
    settings.fontSizeMin = 8;
    settings.fontSizeMax = 60;
    engine.Layout(settings, Paragraph, {400, 200});
    for (auto _ : state) {
        auto layout = engine.Layout(settings, Paragraph, {400, 200});
        benchmark::DoNotOptimize(layout.fontSize);
    }
}
BENCHMARK(BM_AutoSizeParagraphCached);

}  // namespace
