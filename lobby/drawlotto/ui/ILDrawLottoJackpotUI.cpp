/*
 * Fills the prize-pool dialog: InitParam loads a lotto's item rows, TabBoxOnClick filters them
 * through Classify into items, and SetPrizeScroll tells the list how many lines they make. The
 * list calls Fill for its lines, which reads items again. Init has to come first, because it hooks
 * Fill into the list and builds the tabs that InitParam selects.
 */
#include "lobby/drawlotto/ui/ILDrawLottoJackpotUI.h"

#include "engine/scene/Transform.h"

#include "ui/windows/WindowManager.h"

#include "lobby/drawlotto/ILDrawLottoSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/lobby/tables/ILRecords.h"

namespace Quillmere::UI
{

namespace
{

constexpr dm::engine::scene::Color kSelectColor{0.9647059f, 0.9764706f, 0.8784314f, 1.0f};
constexpr dm::engine::scene::Color kNoSelectColor{0.54509807f, 0.6627451f, 0.70980394f, 1.0f};

}  // namespace

void ILDrawLottoJackpotUI::Init(BaseWindowPtr win)
{
    if (InitBound<ILDrawLottoJackpotUINodes>(win, *this) == nullptr)
    {
        return;
    }
    if (auto* list = group_prize.Get())
    {
        list->updateContent = [this](dm::engine::scene::GameObject& cell, int index) { Fill(cell, index); };
    }
    // The order of the keys is the tab index that Classify reads: 0 for everything, 1 for
    // treasureType, 2 for treasurePiecesType.
    for (const char* key :
         {"DRAWLOTTO_PREVIEW_TAB_01", "DRAWLOTTO_PREVIEW_TAB_02", "DRAWLOTTO_PREVIEW_TAB_03"})
    {
        tabBoxsData.emplace_back("com_tabBtn2", "com_tabBtn1", kSelectColor, kNoSelectColor, key);
    }
    if (tabbox_par)
    {
        tabBox.Init(&tabbox_par->GetTransform(), tabBoxsData, [this](int index) { TabBoxOnClick(index); });
    }
}

void ILDrawLottoJackpotUI::OnSubscribe(bool on)
{
    HookClicks({{closeBtn.Get(), Click::Bind<&ILDrawLottoJackpotUI::ExitOnClick>(this)}}, on);
}

void ILDrawLottoJackpotUI::InitParam(std::int32_t kind)
{
    Subscribe(true);
    drawLottoType = kind;
    // showData has to be filled before TabBoxOnClick(0), since Classify picks from it.
    showData = ILDrawLottoSystem::GetAwrardItemIds(kind);
    tabBox.selectIndex = 0;
    tabBox.SetTabSelect(tabBoxsData);
    TabBoxOnClick(0);
}

void ILDrawLottoJackpotUI::TabBoxOnClick(int index)
{
    tabBox.selectIndex = index;
    items = Classify(index);
    SetPrizeScroll();
}

std::vector<const ILItemCfg*> ILDrawLottoJackpotUI::Classify(int tab) const
{
    if (tab == 0)
    {
        return showData;
    }
    const std::int32_t type = tab == 1 ? ILConstCfg::treasureType() : ILConstCfg::treasurePiecesType();
    std::vector<const ILItemCfg*> picked;
    for (const ILItemCfg* cfg : showData)
    {
        if (cfg->type == type)
        {
            picked.push_back(cfg);
        }
    }
    return picked;
}

// Rounds up so that a partly filled last line counts: with eight cells a line, 17 prizes give 2 +
// 1 = 3 lines, 16 give 2 and none give 0.
int ILDrawLottoJackpotUI::Rows() const
{
    const int n = static_cast<int>(items.size());
    return n / ROW_CELLS + (n % ROW_CELLS != 0 ? 1 : 0);
}

void ILDrawLottoJackpotUI::SetPrizeScroll()
{
    // One line per eight prizes; the lines keep their scroll position between tabs.
    if (auto* list = group_prize.Get())
    {
        list->columns = 1;
        list->SetItemCount(Rows());
        list->RefreshAll();
    }
}

void ILDrawLottoJackpotUI::Fill(dm::engine::scene::GameObject& line, int index)
{
    // A line object that comes back for another index reuses its view, so Init runs once for each
    // line. index counts lines, not prizes.
    auto& view = cells_[&line];
    if (!view)
    {
        view = std::make_unique<ILCompoundItemListView>();
        view->Init(line);
    }
    line.SetActive(index >= 0 && index < Rows());
    view->SetData(items, index);
}

void ILDrawLottoJackpotUI::ExitOnClick()
{
    WindowManager::CloseDialog(std::string(UINAME), true);
}

void ILDrawLottoJackpotUI::Hiding()
{
    ILDialog::Hiding();
    Subscribe(false);
}

void ILDrawLottoJackpotUI::Destroy()
{
    Subscribe(false);
    tabBox.Destory();
    showData.clear();
    items.clear();
    // The views are cleaned up before the base class runs its own Destroy, as they were set up on
    // the dialog's line objects.
    for (auto& [cell, view] : cells_)
    {
        view->Cleanup();
    }
    cells_.clear();
    ILDialog::Destroy();
}

}  // namespace Quillmere::UI
