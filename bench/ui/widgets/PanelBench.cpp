/*
 * Times one UI frame of a screen built from generated panel JSON and reports its draws, graphics
 * and heap allocations per frame. PanelJson produces the layout as text, Screen fills and binds
 * the terms and parses that text under a canvas, and the benchmark then runs Frame on that same
 * Screen again and again. Because the terms are bound through a static call, a Screen has to
 * outlive every rebuild of its panel.
 */
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include "ui/system/SystemWindows.h"
#include "ui/text/UiTerms.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <stdexcept>
#include <string>

#include "bench/core/events/CountingAllocator.h"

namespace
{

using namespace dm::engine;

// A lobby-sized screen: 40 labels (a quarter outlined, a quarter with an inline sprite) and 10 buttons,
// each a sliced image with an outlined label, built from panel JSON like any window.
std::string PanelJson()
{
    nlohmann::json root = {
        {"name", "Bench"}, {"rect", {{"stretch", true}}}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < 40; ++i)
    {
        // Forty labels share eight terms, so label 9 shows the same text as label 1. The quad tag
        // is in BENCH_1 alone; the labels that use it (1, 9, 17, 25 and 33) all have i % 4 == 1
        // and so get isImgText below.
        nlohmann::json label = {{"kind", "TextRe"}, {"key", "BENCH_" + std::to_string(i % 8)}, {"size", 26}};
        if (i % 4 == 1)
        {
            label["isImgText"] = true;
        }
        // Four columns by ten rows: label 5 is in column 1, row 1, at x = -700 + 420 = -280 and y
        // = 480 - 70 = 410.
        nlohmann::json node = {{"name", "label" + std::to_string(i)},
                               {"rect",
                                {{"anchorMin", {0.5, 0.5}},
                                 {"anchorMax", {0.5, 0.5}},
                                 {"position", {-700 + (i % 4) * 420, 480 - (i / 4) * 70}},
                                 {"size", {400, 60}}}},
                               {"widgets", {label}}};
        if (i % 4 == 0)
        {
            node["widgets"].push_back({{"kind", "TextOutline"}, {"color", "#000000ff"}});
        }
        root["children"].push_back(node);
    }
    for (int i = 0; i < 10; ++i)
    {
        // Two rows of five: button 7 lands at x = -800 + 2 * 400 = 0 and y = -300 - 100 = -400.
        root["children"].push_back(
            {{"name", "button" + std::to_string(i)},
             {"rect",
              {{"anchorMin", {0.5, 0.5}},
               {"anchorMax", {0.5, 0.5}},
               {"position", {-800 + (i % 5) * 400, -300 - (i / 5) * 100}},
               {"size", {240, 80}}}},
             {"widgets", {{{"kind", "Image"}, {"type", "sliced"}}, {{"kind", "ButtonRe"}}}},
             {"children",
              {{{"name", "TextRe"},
                {"rect", {{"stretch", true}}},
                {"widgets",
                 {{{"kind", "TextRe"}, {"key", "BENCH_OK"}, {"size", 30}, {"align", "MiddleCenter"}},
                  {{"kind", "TextOutline"}}}}}}}});
    }
    return root.dump();
}

struct Screen
{
    Screen() : ui(world, 1920, 1080)
    {
        Quillmere::UI::RegisterPanelWidgets();
        std::string error;
        fonts.SetDefault(ui::FontLibrary::SystemDefault(error));
        for (int i = 0; i < 8; ++i)
        {
            terms.SetTerm(
                "en", "BENCH_" + std::to_string(i),
                i == 1 ? "Reward <quad name=coin /> 250" : "Daily quest " + std::to_string(i) + " complete");
        }
        terms.SetTerm("en", "BENCH_OK", "Confirm");
        // Bound before the panel is parsed, so the terms are in place when the labels are created.
        Quillmere::UI::UiTerms::Bind(&terms);
        auto& canvas = world.CreateGameObject({.name = "Canvas"});
        canvas.AddComponent<ui::RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        canvas.AddComponent<ui::CanvasScaler>();
        ui::PanelLoader loader(world, {{}, &fonts, nullptr});
        auto load = loader.Parse(PanelJson(), "bench.json", &canvas.GetTransform());
        // Stops here rather than letting the benchmark time an empty canvas.
        if (load.root == nullptr)
        {
            throw std::runtime_error("the bench panel did not build");
        }
    }
    // The binding points at the member terms, so it is cleared before that member is destroyed.
    ~Screen() { Quillmere::UI::UiTerms::Bind(nullptr); }

    void Frame()
    {
        // One list serves all frames, so it is emptied before this frame's items are appended and
        // sorted.
        frame.Clear();
        ui.Rebuild();
        ui.AppendDrawItems(frame);
        frame.Sort();
    }

    // Declared before ui, whose constructor takes it; reverse destruction then ends ui first.
    scene::World world;
    ui::UiSystem ui;
    ui::FontLibrary fonts;
    ui::Localization terms;
    render::DrawList frame;
};

void BM_Panel40Labels10Buttons(benchmark::State& state)
{
    Screen screen;
    for (int i = 0; i < 5; ++i)
    {
        screen.Frame();  // warm: glyphs rasterised, buffers grown
    }
    // Read after the warm-up frames, so their one-time allocations stay out of the difference.
    const auto before = dm::bench::AllocationCount();
    std::int64_t frames = 0;
    for (auto _ : state)
    {
        screen.Frame();
        benchmark::DoNotOptimize(screen.frame.Size());
        ++frames;
    }
    // Taken before the counters are set, since adding entries to state.counters may itself
    // allocate.
    const auto allocated = dm::bench::AllocationCount() - before;
    state.counters["draws"] = static_cast<double>(screen.frame.Size());
    state.counters["graphics"] = static_cast<double>(screen.ui.GraphicCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max<std::int64_t>(frames, 1));
}
BENCHMARK(BM_Panel40Labels10Buttons)->Unit(benchmark::kMicrosecond);

}  // namespace
