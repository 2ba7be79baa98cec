#include "lobby/shop/ui/ILShopWindows.h"

#include "engine/module/ModuleDomain.h"

#include "ui/windows/WindowManager.h"

#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/WindowCalls.h"
#include "lobby/base/window/WindowClasses.h"
#include "lobby/shop/ui/ILChestBoxTipsUI.h"
#include "lobby/shop/ui/ILDrawLottoRewardUI.h"
#include "lobby/shop/ui/ILExchangeDrawlottoItemUI.h"
#include "lobby/shop/ui/ILExchangeResourceUI.h"
#include "lobby/shop/ui/ILExchangeUI.h"
#include "lobby/shop/ui/ILObtainResourceUI.h"
#include "lobby/shop/ui/ILPropTipsUI.h"
#include "lobby/shop/ui/ILRewardUI.h"
#include "lobby/shop/ui/ILShopUI.h"
#include "lobby/shop/ui/ILTopUpUI.h"

#include "generated/lobby/tables/ILConstCfg.h"

#include <any>
#include <functional>
#include <memory>

namespace Quillmere::UI
{

namespace
{

// A display whose window cannot open ends there, so the displays queued behind it still show.
void RunOnce(std::function<void()>& done)
{
    if (auto run = std::move(done))
    {
        done = nullptr;
        run();
    }
}

}  // namespace

void ILShopWindows::Install(ILShopWindows& lobby)
{
    Bind(&lobby);
    // The currency bar's gold and stamina open the exchange, its diamonds the top-up, the common ticket
    // its sources.
    ILPropertyView::openSource = [](std::int32_t itemId)
    {
        const auto exchange = [](ILExchangeResourceType type)
        {
            WindowManager::OpenDialog(
                std::string(ILExchangeResourceUI::UINAME),
                [type](BaseWindow& opened)
                {
                    if (auto* dialog = dynamic_cast<ILExchangeResourceUI*>(opened.ILWin.get()))
                    {
                        dialog->SetUI(static_cast<std::int32_t>(type));
                    }
                });
        };
        if (itemId == ILPropertyView::ITEM_IDS[0])
        {
            exchange(ILExchangeResourceType::Gold);
        }
        else if (itemId == ILPropertyView::ITEM_IDS[1])
        {
            WindowManager::OpenDialog(std::string(ILTopUpUI::UINAME));
        }
        else if (itemId == ILPropertyView::ITEM_IDS[2])
        {
            exchange(ILExchangeResourceType::Strength);
        }
        else if (itemId == ILPropertyView::ITEM_IDS[3])
        {
            WindowManager::OpenDialog(
                std::string(ILObtainResourceUI::UINAME),
                [itemId](BaseWindow& opened)
                {
                    auto* dialog = dynamic_cast<ILObtainResourceUI*>(opened.ILWin.get());
                    if (dialog == nullptr)
                    {
                        return;
                    }
                    std::vector<std::vector<int>> jumps;
                    for (const auto& jump : ILConstCfg::commonTreasureDrawItemGet().value_or(
                             std::vector<dm::tables::IntArray>{}))
                    {
                        jumps.push_back(jump.value_or(std::vector<int>{}));
                    }
                    dialog->SetUI(
                        itemId, std::move(jumps),
                        ILConstCfg::commonTreasureDrawItemGetHint().value_or(std::vector<std::string>{}));
                });
        }
        else if (itemId == ILPropertyView::ITEM_IDS[4])
        {
            WindowManager::OpenDialog(
                std::string(ILExchangeDrawlottoItemUI::UINAME),
                [itemId](BaseWindow& opened)
                {
                    if (auto* dialog = dynamic_cast<ILExchangeDrawlottoItemUI*>(opened.ILWin.get()))
                    {
                        dialog->InitParam(itemId);
                    }
                });
        }
    };
}

void ILShopWindows::Define(dm::engine::module::ModuleDomain& domain)
{
    DefineWindowClass<ILRewardUI, ILDialog>(domain);
    DefineWindowClass<ILShopUI, ILMutexMgrUI>(domain);
    DefineWindowClass<ILTopUpUI, ILDialog>(domain);
    ILExchangeUI::Define(domain);
    ILExchangeResourceUI::Define(domain);
    ILPropTipsUI::Define(domain);
    ILChestBoxTipsUI::Define(domain);
    DefineWindowClass<ILObtainResourceUI, ILDialog>(domain);
    ILExchangemDrawingUI::Define(domain);
    DefineWindowClass<ILDrawLottoRewardUI, ILRewardUI>(domain);
    ILExchangeDrawlottoItemUI::Define(domain);
}

void ILShopWindows::OpenUnlockCharacterUI(const std::vector<std::int32_t>& modelIds, Done done)
{
    auto pending = std::make_shared<Done>(std::move(done));
    const bool opened = WindowManager::OpenWindow(
        std::string(kUnlockCharacterUI),
        [modelIds, pending](BaseWindow& window)
        {
            const std::any args[] = {modelIds, std::function<void()>([pending] { RunOnce(*pending); })};
            if (!WindowCalls::Call(window, "ShowHeroes", args))
            {
                RunOnce(*pending);
            }
        });
    if (!opened)
    {
        RunOnce(*pending);
    }
}

void ILShopWindows::OpenRewardUI(const std::vector<ILDropData>& rows, Done done)
{
    auto pending = std::make_shared<Done>(std::move(done));
    const bool opened = WindowManager::OpenDialog(
        std::string(ILRewardUI::UINAME),
        [rows, pending](BaseWindow& window)
        {
            if (auto* shown = dynamic_cast<ILRewardUI*>(window.ILWin.get()))
            {
                shown->ShowUI(rows, std::move(*pending), ILItemDropModuleType::General, true);
            }
            else
            {
                RunOnce(*pending);
            }
        });
    if (!opened)
    {
        RunOnce(*pending);
    }
}

void ILShopWindows::OpenDrawLottoRewardUI(const std::vector<ILDropData>& rows, Done done)
{
    auto pending = std::make_shared<Done>(std::move(done));
    const bool opened = WindowManager::OpenDialog(
        std::string(ILDrawLottoRewardUI::UINAME),
        [rows, pending](BaseWindow& window)
        {
            if (auto* shown = dynamic_cast<ILDrawLottoRewardUI*>(window.ILWin.get()))
            {
                shown->ShowUI(rows, std::move(*pending), ILItemDropModuleType::DrawLotto, false);
                shown->SetAnimation(rows.size());
            }
            else
            {
                RunOnce(*pending);
            }
        });
    if (!opened)
    {
        RunOnce(*pending);
    }
}

}  // namespace Quillmere::UI
