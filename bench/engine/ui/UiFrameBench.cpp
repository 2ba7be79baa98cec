/*
 * Times a whole UI frame over a fixed screen of images and labels: rebuild the UI, append its draw
 * items, sort them, render them. Both benchmarks run the same loop on the same screen and differ
 * only in the backend, so the gap between their times is the cost of software rendering against
 * recording. One draw list is reused across frames and has to be cleared before each.
 */
#include "engine/render/DrawList.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

using namespace dm::engine;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

// 200 widgets: 100 cells of a 10 x 10 grid, each a sliced-looking image with a label.
struct Screen
{
    explicit Screen(std::shared_ptr<ui::Font> font) : ui(world, kWidth, kHeight)
    {
        auto& root = world.CreateGameObject({.name = "Canvas"});
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<ui::Canvas>();
        root.AddComponent<ui::CanvasScaler>().referenceResolution = {1080, 1920};
        for (int i = 0; i < 100; ++i)
        {
            auto& cell =
                world.CreateGameObject({.name = "cell" + std::to_string(i), .parent = &root.GetTransform()});
            auto& rt = cell.AddComponent<ui::RectTransform>();
            // Equal anchors pin the cell to a point, the middle of its grid square. The integer
            // division picks the row: i = 37 gives column 7, row 3 and the anchor (0.75, 0.35). A
            // square is 108 x 192 at the reference size, so cells of 100 x 180 leave gaps.
            rt.anchorMin = rt.anchorMax = {static_cast<float>(i % 10) / 10.0f + 0.05f,
                                           static_cast<float>(i / 10) / 10.0f + 0.05f};
            rt.sizeDelta = {100, 180};
            cell.AddComponent<ui::Image>().color = {0.2f, 0.4f, 0.8f, 1.0f};
            auto& label = world.CreateGameObject({.name = "label", .parent = &cell.GetTransform()});
            label.AddComponent<ui::RectTransform>().Stretch();
            auto& text = label.AddComponent<ui::Text>();
            text.font = font;
            text.fontSize = 24;
            text.text = "Item " + std::to_string(i) + " gold";
            text.alignment = ui::TextAnchor::MiddleCenter;
        }
    }

    // Must stay declared before ui, which is constructed from it and has to be destroyed first.
    scene::World world;
    ui::UiSystem ui;
};

std::shared_ptr<ui::Font> BenchFont()
{
    std::string error;
    return ui::FontLibrary::SystemDefault(error);
}

void BM_UiFrameSoftware(benchmark::State& state)
{
    Screen screen(BenchFont());
    render::Sdl2Backend backend;
    render::DrawList frame;
    for (auto _ : state)
    {
        // Without this the items of earlier frames would pile up and each pass would draw more
        // than the last.
        frame.Clear();
        screen.ui.Rebuild();
        screen.ui.AppendDrawItems(frame);
        frame.Sort();
        backend.Render(frame, kWidth, kHeight, {0, 0, 0, 1});
        benchmark::DoNotOptimize(backend.PixelAt(10, 10));
    }
    state.counters["widgets"] = 200;
    // The list is cleared at the start of a pass, not at its end, so it still holds the last frame
    // here.
    state.counters["draws"] = static_cast<double>(frame.Size());
}
BENCHMARK(BM_UiFrameSoftware)->Unit(benchmark::kMillisecond);

void BM_UiDrawListRecording(benchmark::State& state)
{
    Screen screen(BenchFont());
    render::RecordingBackend backend;
    render::DrawList frame;
    for (auto _ : state)
    {
        frame.Clear();
        screen.ui.Rebuild();
        screen.ui.AppendDrawItems(frame);
        frame.Sort();
        backend.Render(frame, kWidth, kHeight, {0, 0, 0, 1});
        benchmark::DoNotOptimize(backend.LastFrame().Size());
    }
    state.counters["draws"] = static_cast<double>(frame.Size());
}
BENCHMARK(BM_UiDrawListRecording)->Unit(benchmark::kMillisecond);

}  // namespace
