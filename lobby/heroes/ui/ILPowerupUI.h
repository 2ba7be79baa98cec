#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "lobby/base/views/ILSkillView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILPowerupItemNodes.h"
#include "generated/lobby/layout/ILPowerupUINodes.h"

#include <array>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

class ILPowerupUI;
struct ILPowerupData;

/// One icon of the powerup grid.
class ILPowerupView : public PowerupIconNodes
{
public:
    void Init(dm::engine::scene::GameObject& cell, ILPowerupUI& window);
    void SetData(const ILPowerupData& entry, int index, bool selected);
    void SetShow(bool shown);
    void SetSelect(bool selected);
    void OnClickSkill();
    void Destroy();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> viewgo;
    ILSkillView skillview;
    int _dataindex = -1;

private:
    ILPowerupUI* window_ = nullptr;
};

/// One row of four icons, made from the template "Powerup/ILPowerupItem".
class ILPowerupGroupView
{
public:
    static constexpr int ICON_COUNT = 4;
    void Init(dm::engine::scene::GameObject& row, ILPowerupUI& window);
    void Destroy();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
    std::array<ILPowerupView, ICON_COUNT> _iconviews;
};

/// The powerups offered for selection, "Powerup/ILPowerupUI": a grid of four a row, unlocked ones first
/// (each group by id), and the selected powerup's icon, name and description; a locked one lists its
/// unlock conditions with a way to where it is obtained. The first look at a new powerup clears its mark
/// and tells the server the item was seen (342). Main thread.
class ILPowerupUI : public ILHookedWindow<ILDialog>, public ILPowerupUINodes
{
public:
    static constexpr std::string_view ROW_TEMPLATE = "Powerup/ILPowerupItem";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    int SelectedIndex() const { return _curSelIndex; }
    const std::vector<ILPowerupData*>& Entries() const { return pdatalist; }
    int Rows() const { return loopItemCount; }
    void ClickCell(int index);
    void Select(int index, bool force);
    void ClickClose();
    void ClickUnlock();

private:
    void Fill();
    ILPowerupView* CellOf(int index);
    void OnSubscribe(bool on) override;

    ILSkillView selSkillView;
    std::vector<std::unique_ptr<ILPowerupGroupView>> characterviews;
    std::vector<ILPowerupData*> pdatalist;
    int loopItemCount = 0;
    int _curSelIndex = -1;
    int _lastSelIndex = -1;
};

}  // namespace Quillmere::UI
