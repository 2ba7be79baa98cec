/*
 * Routes the lobby's reward, new-hero and currency-bar requests to their windows. Define registers
 * the window classes, while Install binds the handler and sets the callback the bar uses to open
 * an item's source. The three Open methods go through OpenHandingOn, which gives the window a
 * completion callback and runs it itself when the window fails to open or refuses the content. A
 * window that accepts the content takes over the duty to call it; until it does, the display
 * counts as unfinished.
 */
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

using Done = ILInventoryNeighbours::Done;

// Opens the window and hands it, through `show`, the display's end, which runs once; `show` says whether
// the window took it. A window that cannot open, or does not take it, ends the display there, so the
// displays queued behind it still show.
template <class Show>
void OpenHandingOn(WindowType layer, std::string_view name, Done done, Show show)
{
    // The holder is shared because `finish` is copied into the fill callback and on to the window.
    // If each copy had its own holder, each could run the callback once more.
    auto pending = std::make_shared<Done>(std::move(done));
    const Done finish = [pending]
    {
        // The holder is emptied before the run, so a call of `finish` from inside `run` finds
        // nothing left. The explicit null is needed because a moved-from callable need not be
        // empty. An empty `done` makes `finish` do nothing.
        if (auto run = std::move(*pending))
        {
            *pending = nullptr;
            run();
        }
    };
    // Captures copies, so the callback still works if it is run after this function has returned.
    WindowCallback fill = [finish, show](BaseWindow& window)
    {
        if (!show(window, finish))
        {
            finish();
        }
    };
    const bool opened = layer == WindowType::Dialog ? WindowManager::OpenDialog(std::string(name), fill)
                                                    : WindowManager::OpenWindow(std::string(name), fill);
    // If the fill callback has already ended the display, this second call finds the holder empty
    // and does nothing.
    if (!opened)
    {
        finish();
    }
}

// The common reward window, or the lotto's, showing the rows (the lotto's then reveals its cells).
void OpenRewards(std::string_view name, const std::vector<ILDropData>& rows, Done done,
                 ILItemDropModuleType type, bool shown)
{
    OpenHandingOn(WindowType::Dialog, name, std::move(done),
                  [rows, type, shown](BaseWindow& window, const Done& finish)
                  {
                      // The lotto's window passes this cast too, being an ILRewardUI itself. Any
                      // other class gives null, the lambda returns false and OpenHandingOn ends
                      // the display.
                      auto* rewards = dynamic_cast<ILRewardUI*>(window.ILWin.get());
                      if (rewards != nullptr)
                      {
                          rewards->ShowUI(rows, finish, type, shown);
                      }
                      // Casting null gives null, so a refused window skips this step as well.
                      // ShowUI has already handed over the rows; the reveal gets just their count,
                      // 10 for ten rows.
                      if (auto* lotto = dynamic_cast<ILDrawLottoRewardUI*>(rewards))
                      {
                          lotto->SetAnimation(rows.size());
                      }
                      return rewards != nullptr;
                  });
}

}  // namespace

void ILShopWindows::Install(ILShopWindows& lobby)
{
    Bind(&lobby);
    // The currency bar's gold and stamina open the exchange, its diamonds the top-up, the common ticket
    // its sources.
    ILPropertyView::openSource = [](std::int32_t itemId)
    {
        // Gold and stamina open the same dialog and differ only in the type passed to SetUI, which
        // can be set once the window exists.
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
        // The position in ITEM_IDS picks the window, so reordering that array redirects the bar's
        // buttons. Position 4 opens the lotto item exchange, and an id outside these five
        // positions opens nothing.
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
                    // A missing table value gives an empty list, and a null row becomes an empty
                    // jump instead of being dropped, so later rows keep their positions: {3},
                    // null, {5} turns into {3}, {}, {5}.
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
    // The second argument names the window class each one builds on. ILRewardUI is defined here
    // ahead of ILDrawLottoRewardUI, which names it as its base below.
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
    OpenHandingOn(WindowType::Window, kUnlockCharacterUI, std::move(done),
                  [modelIds](BaseWindow& window, const Done& finish)
                  {
                      // The method is found by name and its arguments travel as std::any, which is
                      // unpacked by exact type: a vector of std::int32_t, then a Done. Changing
                      // either type here compiles but no longer matches the receiver. The call's
                      // result decides whether the window took the display.
                      const std::any args[] = {modelIds, finish};
                      return WindowCalls::Call(window, "ShowHeroes", args);
                  });
}

void ILShopWindows::OpenRewardUI(const std::vector<ILDropData>& rows, Done done)
{
    OpenRewards(ILRewardUI::UINAME, rows, std::move(done), ILItemDropModuleType::General, true);
}

void ILShopWindows::OpenDrawLottoRewardUI(const std::vector<ILDropData>& rows, Done done)
{
    // Passes false for `shown`, unlike the common window, because SetAnimation reveals the cells
    // after ShowUI has filled them.
    OpenRewards(ILDrawLottoRewardUI::UINAME, rows, std::move(done), ILItemDropModuleType::DrawLotto, false);
}

}  // namespace Quillmere::UI
