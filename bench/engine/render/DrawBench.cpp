/*
 * Times the sorting of a draw list and its software rendering, both on synthetic quads. Quads
 * derives them from the index alone, so runs of equal size get equal input. One benchmark sorts a
 * fresh copy in each pass; the other sorts once before the timing and then only renders.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Sdl2Backend.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

using namespace dm::engine::render;

DrawList Quads(int count)
{
    DrawList list;
    for (int i = 0; i < count; ++i)
    {
        DrawItem d;
        d.pass = i % 3 == 0 ? DrawPass::Opaque : DrawPass::Transparent;
        d.renderQueue = d.pass == DrawPass::Opaque ? 2000 : 3000;
        d.sortingOrder = (i * 7919) % 13;
        // The multiply and modulo scatter the sort keys: i = 1 gives order 2 and distance 29. This
        // product fits a 32-bit int up to i = 20505.
        d.distance = static_cast<float>((i * 104729) % 100);
        d.texture = Texture::White();
        auto x = static_cast<float>((i * 37) % 1000);
        auto y = static_cast<float>((i * 53) % 1800);
        for (auto [dx, dy] : {std::pair{0.f, 0.f}, {0.f, 64.f}, {64.f, 64.f}, {64.f, 0.f}})
        {
            Vertex v;
            v.position = {x + dx, y + dy, 0};
            v.color = {0.5f, 0.7f, 0.9f, 0.8f};
            d.vertices.push_back(v);
        }
        d.indices = {0, 1, 2, 2, 3, 0};
        list.Add(std::move(d));
    }
    return list;
}

void BM_DrawListSort(benchmark::State& state)
{
    const DrawList source = Quads(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Sort reorders the list itself, so without a fresh copy later passes would get sorted
        // input. The copy is timed too.
        DrawList list = source;
        list.Sort();
        benchmark::DoNotOptimize(list.Items().data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DrawListSort)->Arg(1000);

void BM_SoftwareDrawQuads(benchmark::State& state)
{
    DrawList list = Quads(static_cast<int>(state.range(0)));
    list.Sort();
    Sdl2Backend backend;
    for (auto _ : state)
    {
        backend.Render(list, 1080, 1920, {0, 0, 0, 1});
        benchmark::DoNotOptimize(backend.PixelAt(1, 1));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SoftwareDrawQuads)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
