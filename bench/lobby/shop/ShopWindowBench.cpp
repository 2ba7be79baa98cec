/*
 * Times the reopening of the shop window on a headless lobby. The lobby systems are started, the
 * shop is filled from a hand-built answer instead of a server's, and the window is opened and
 * closed once before the timing. Each pass then times one open with its first frame, and checks
 * and closes the window off the clock. The systems are singletons that outlive the function, so it
 * has to tear them down itself.
 */
#include "core/pools/ResourceGCManager.h"
#include "core/time/SecondTicker.h"

#include "ui/windows/WindowManager.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopUI.h"
#include "tests/lobby/support/LobbyHarness.h"
#include "tests/support/LogCapture.h"

#include "generated/protocol/commerce.dm.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;
using Quillmere::UI::ILShopSystem;
using Quillmere::UI::ILShopUI;
using Quillmere::UI::WindowManager;
using Quillmere::UI::WindowType;

// A daily shop of `count` commodities (the sample rows over and over) as answer 380 gives it.
void FillShop(int count)
{
    // The ids repeat in turn: i = 4 gives 4 % 3 = 1 and so id 6. With 60 commodities each id
    // appears 20 times, so an id does not identify one entry.
    static constexpr std::array<std::int32_t, 3> kIds{1, 6, 7};
    Msg::GCxGetCommoditiesResponse answer;
    auto& store = answer.StoreInfo().emplace_back();
    store.SetStoreType(1);
    for (int i = 0; i < count; ++i)
    {
        auto& info = store.CommodityInfos().emplace_back();
        info.SetCommodityId(kIds[static_cast<std::size_t>(i) % kIds.size()]);
        info.SetPurchaseLimit(5);
        info.SetCurrencyType(1);
        info.SetCurrencyNum(1000);
        info.SetStoreType(1);
    }
    ILShopSystem::Instance()->ReciveShopDatas(answer.StoreInfo(), answer.RoleCommodityOperateInfos());
}

// Opening the shop window on its daily tab with 60 commodities, up to its first laid-out frame, once it
// has been opened before (warm: the window comes back from the hidden list, its rows and cells pooled).
void BM_ShopWindowOpenWarm(benchmark::State& state)
{
    dm::tests::LogCapture logs;
    logs.SilenceAll();
    dm::tests::LobbyHarness h;
    Quillmere::UI::ILPowerupSystem::Instance()->Init();
    Quillmere::UI::ILCharacterSystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();
    ILShopSystem::Instance()->Init();
    FillShop(static_cast<int>(state.range(0)));
    const std::string name(ILShopUI::UINAME);
    const auto open = [&]
    {
        WindowManager::OpenWindow(name,
                                  [](Quillmere::UI::BaseWindow& opened)
                                  {
                                      if (auto* shop = dynamic_cast<ILShopUI*>(opened.ILWin.get()))
                                      {
                                          shop->InitParam(1);
                                      }
                                  });
        // The frame is part of the open, so its layout work is inside the measured time.
        h.RunFrames(1);
    };
    // This first open builds the window and is not timed.
    open();
    WindowManager::CloseWindow(name, WindowType::Window, false);
    h.RunFrames(1);
    for (auto _ : state)
    {
        open();
        state.PauseTiming();
        auto* shown = WindowManager::GetWindowCacheByName(WindowType::Window, name);
        auto* shop = shown != nullptr ? dynamic_cast<ILShopUI*>(shown->ILWin.get()) : nullptr;
        // Proves that the open really produced a cell; otherwise a window that came up empty would
        // count as a fast one.
        if (shop == nullptr || shop->Page() == nullptr || shop->Page()->CellFor(0) == nullptr)
        {
            state.SkipWithError("the shop window did not show its first commodity");
            // Leaves the loop rather than the function, so the teardown below still runs.
            break;
        }
        WindowManager::CloseWindow(name, WindowType::Window, false);
        // Lets the close take effect, so the next pass starts from a closed window.
        h.RunFrames(1);
        state.ResumeTiming();
    }
    // Windows go first, then the modules, then the systems in the reverse of their Init order. The
    // function runs several times in one process because of the repetitions, and each run has to
    // start from fresh systems.
    WindowManager::Shutdown();
    Quillmere::Core::ResourceGCManager::ClearAllModules();
    ILShopSystem::Release();
    Quillmere::UI::ILItemSystem::Release();
    Quillmere::UI::ILCurrencySystem::Release();
    Quillmere::UI::ILCharacterSystem::Release();
    Quillmere::UI::ILPowerupSystem::Release();
    SecondTicker::Destroy();
}
BENCHMARK(BM_ShopWindowOpenWarm)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
