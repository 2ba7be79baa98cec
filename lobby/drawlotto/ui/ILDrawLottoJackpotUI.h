/*
 * Declares the dialog that previews a lotto's prizes by tab. A caller opens the window and then
 * passes the lotto kind to InitParam, which sets showData; the tab choice derives items from it,
 * and both Rows and the list lines work from items.
 */
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"

#include "lobby/base/widgets/ILCompoundItemListView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/base/window/TabBox.h"

#include "generated/lobby/layout/ILDrawLottoJackpotUINodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

struct ILItemCfg;

namespace Quillmere::UI
{

/// The prize pool of a lotto, "DrawLotto/ILDrawLottoJackpotUI": its prizes in rows of eight, under three
/// tabs (everything, treasures, treasure pieces). Main thread.
class ILDrawLottoJackpotUI : public ILDialog, public ILSubscriber, public ILDrawLottoJackpotUINodes
{
public:
    static constexpr int ROW_CELLS = ILCompoundItemListView::ICON_COUNT;

    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;

    void InitParam(std::int32_t kind);
    void TabBoxOnClick(int index);
    std::vector<const ILItemCfg*> Classify(int tab) const;
    void SetPrizeScroll();
    void ExitOnClick();

    int Rows() const;
    const std::vector<const ILItemCfg*>& Items() const { return items; }
    int SelectedTab() const { return tabBox.selectIndex; }

private:
    void OnSubscribe(bool on) override;
    void Fill(dm::engine::scene::GameObject& cell, int index);

    TabBox tabBox;
    std::vector<TabBoxData> tabBoxsData;
    std::int32_t drawLottoType = 0;
    std::vector<const ILItemCfg*> showData;
    // The prizes of the chosen tab, rebuilt on each tab choice. The pointers are table rows this
    // dialog does not own.
    std::vector<const ILItemCfg*> items;
    // One view for each line object the list has handed to Fill, keyed by its address and kept
    // until Destroy.
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILCompoundItemListView>> cells_;
};

}  // namespace Quillmere::UI
