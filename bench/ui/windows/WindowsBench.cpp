#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include "ui/system/ReddotManager.h"
#include "ui/windows/WindowManager.h"

#include "tests/ui/support/TestContent.h"
#include "tests/ui/support/WindowHarness.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Quillmere::UI::ReddotManager;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// 100 small windows (a backdrop, a content root, a button and a label each) over the sample content.
std::map<std::string, std::string> Panels()
{
    std::map<std::string, std::string> panels;
    for (int i = 0; i < 100; ++i)
    {
        panels["Bench/W" + std::to_string(i)] = dm::tests::TestContent::Panel("W" + std::to_string(i));
    }
    return panels;
}

class Badges : public Quillmere::UI::IReddot
{
public:
    void Init() override {}
    std::vector<int> GetTree() override
    {
        // Ten roots with twenty children each: 210 ids, 200 of them shown as badges.
        std::vector<int> ids;
        for (int root = 11; root < 21; ++root)
        {
            ids.push_back(root);
            for (int child = 1; child <= 20; ++child)
            {
                ids.push_back(root * 100 + child);
            }
        }
        return ids;
    }
    std::string GetEventName() override { return "BenchReddot"; }
    void Destroy() override {}
};

// Opening 100 windows from their templates (the first time) or from the hidden list (after), then
// closing them all: the cost of a lobby session's window churn.
void BM_OpenAndClose100Windows(benchmark::State& state)
{
    dm::tests::TestContent content(Panels());
    dm::tests::WindowHarness h(1920, 1080, content.Root());
    const bool reuse = state.range(0) != 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 100; ++i)
        {
            WindowManager::OpenDialog("Bench/W" + std::to_string(i));
        }
        if (reuse)
        {
            WindowManager::CloseAllDialogs();
        }
        else
        {
            WindowManager::ForceDestroyAllDialogs();
        }
        h.RunFrames(1);  // the end-of-frame destroys
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_OpenAndClose100Windows)->Arg(0)->Arg(1)->ArgName("reuse")->Unit(benchmark::kMicrosecond);

// One whole UI frame (timers, window ticks, layout, meshes, draw list) with ten windows shown and 200
// red-dot badges bound and counting, one count changing a frame.
void BM_UiFrame10Windows200Badges(benchmark::State& state)
{
    dm::tests::TestContent content(Panels());
    dm::tests::WindowHarness h(1920, 1080, content.Root());
    for (int i = 0; i < 10; ++i)
    {
        WindowManager::OpenDialog("Bench/W" + std::to_string(i));
    }
    ReddotManager::Init();
    ReddotManager::RegisterIReddot({std::make_shared<Badges>()});
    ReddotManager::CreateTree();
    auto* top = WindowManager::GetWindowShowByType(WindowType::Dialog)->back().get();
    auto& parent = top->windowRoot->GetTransform();
    std::vector<int> ids;
    for (int root = 11; root < 21; ++root)
    {
        for (int child = 1; child <= 20; ++child)
        {
            ids.push_back(root * 100 + child);
        }
    }
    for (int id : ids)
    {
        ReddotManager::Register(id, &parent, static_cast<float>(id % 1000), static_cast<float>(id % 37));
        ReddotManager::UpdateReddot(id, 1);
        ReddotManager::UpdateReddotShow(id, true, false);
    }
    std::size_t frame = 0;
    for (auto _ : state)
    {
        const int id = ids[frame % ids.size()];
        ReddotManager::UpdateReddot(id, static_cast<int>(frame % 5) + 1);
        ReddotManager::UpdateReddotShow(id, true, false);
        h.RunFrames(1);
        ++frame;
    }
    state.counters["graphics"] = static_cast<double>(h.Ui().GraphicCount());
}
BENCHMARK(BM_UiFrame10Windows200Badges)->Unit(benchmark::kMicrosecond);

// The window manager's own share of a frame: locks, the ticks of ten shown windows and the auto-destroy
// cadence, without layout or drawing.
void BM_WindowManagerTick10Windows(benchmark::State& state)
{
    dm::tests::TestContent content(Panels());
    dm::tests::WindowHarness h(1920, 1080, content.Root());
    for (int i = 0; i < 10; ++i)
    {
        WindowManager::OpenDialog("Bench/W" + std::to_string(i));
    }
    for (int i = 10; i < 40; ++i)
    {
        WindowManager::OpenDialog("Bench/W" + std::to_string(i));
        WindowManager::CloseDialog("Bench/W" + std::to_string(i), false);
    }
    for (auto _ : state)
    {
        WindowManager::Tick();
    }
}
BENCHMARK(BM_WindowManagerTick10Windows);

}  // namespace
