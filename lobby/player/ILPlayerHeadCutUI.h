#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/player/ILPlayerInfo.h"
#include "lobby/player/ILViewPool.h"

#include "generated/lobby/layout/ILPlayerHeadCutUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

/// One head icon of the grid: its picture, lock mark, selection frame and new-head mark.
class ILHeadIconView : public ILPickCell
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Image> lockimg;
    dm::engine::scene::Ref<dm::engine::ui::Image> icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> redPoint;
    std::shared_ptr<ILHeadData> data;
    bool isnew = false;

    void Init(dm::engine::scene::GameObject& cell, Click click);
    void SetData(std::shared_ptr<ILHeadData> entry, int catalogueIndex);
    /// A new unlocked head loses its mark once pressed.
    void ClickHandle() override;
    void Cleanup() override;
};

/// One row of four head icons.
class ILHeadIconListView : public ILCellRow<ILHeadIconView, 4>
{
public:
    using Click = ILHeadIconView::Click;
};

/// "Player/ILPlayerHeadCutUI": every head icon of the catalogue, four a row, unlocked ones first; the
/// player picks an unlocked one and the server is asked to put it on. Closes when the role info changes.
/// Rows and cells are pooled and reused by the next dialog. Main thread.
class ILPlayerHeadCutUI : public ILHookedWindow<ILDialog>, public ILPlayerHeadCutUINodes
{
public:
    /// The row template, a panel of its own.
    static constexpr std::string_view ITEM = "Player/ILHeadIconItem";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Destroy() override;

    void SetLanguageScroll();
    void BtnOnClick(int index);
    void ChangeLanguage(int selection, bool force);
    void SetSelectByIndex(int index, bool selected);
    void ChangeHeadIconOnClick();
    void RenameResponseSuccess(Quillmere::Core::EventData& ev);
    void ExitOnClick();

    int SelectedIndex() const { return _curSelIndex; }
    std::size_t RowCount() const { return headListView.Shown(); }
    ILHeadIconListView* Row(int row) const { return headListView.At(row); }

private:
    void OnSubscribe(bool on) override;
    void OnGetItemByIndex(int rowIndex);
    dm::engine::ui::RectTransform* ListContent() const;

    ILGridRows<ILHeadIconListView> headListView;
    std::vector<std::shared_ptr<ILHeadData>>* headDatas = nullptr;
    int _curSelIndex = -1;
    int _lastSelIndex = -1;
    bool initLoopListView = false;
    std::int32_t nowId = 0;
};

}  // namespace Quillmere::UI
