#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "ui/text/TextRe.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/chest/ILBattleChestSystem.h"

#include "generated/lobby/layout/ILBattleChestUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// One chest slot of the chest screen: a held chest with its share of the score, or a free slot
/// counting down to the next chest (with the skip button while skips remain), waiting behind it, or
/// empty until the cycle refreshes. Main thread.
class ILChestView : public Quillmere::Core::ILObject, private ChestSlotNodes
{
public:
    static constexpr std::int32_t COSTITEMNUM = 1;
    using IconHandler = std::function<void(std::int32_t chestId, std::int32_t showNum, bool isGet,
                                           BattleChestState state, std::int32_t index)>;

    void Init(dm::engine::scene::GameObject& slot, IconHandler icon, std::function<void()> cost);
    void SetAlreadyGetChest(std::int32_t id, std::int32_t score, std::int32_t slotIndex);
    void SetCDStateChest(BattleChestState state, std::int64_t nextChestTime);
    void SecondUpdate();
    void ClickHandleIcon();
    void ClickHandleCost();
    void ClickHandlePreview();
    void Cleanup() override;

    std::string IconSprite() const { return iconSprite_; }

    std::int32_t chestId = 0;
    std::int32_t showNum = 0;
    bool isGet = false;
    std::int64_t finishTime = 0;
    bool isOpen = false;
    std::int32_t index = 0;
    BattleChestState State = BattleChestState::empty;
    const ILBattleChestCfg* cfg = nullptr;

private:
    void SetIcon(const std::string& sprite, bool grey);

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::Button> iconBtn;
    IconHandler _clickHandleIcon;
    std::function<void()> _clickHandleCost;
    std::string iconSprite_;
};

/// "BattleChest/ILBattleChestUI": the four chest slots with their scores, countdowns and states, the
/// first chest's score on its pedestal, the chests opened this cycle with the two cumulative chests on
/// their bar, the cooldown-skip item and the skips left, and the fold-out list of ways to earn points.
/// Redraws on every chest answer and score change. Main thread.
class ILBattleChestUI : public ILHookedWindow<ILBarScreen>, public ILBattleChestUINodes
{
public:
    static constexpr std::int32_t TOTALCHESTSCOUINT = 2;
    /// The earn list's row, and the distance between rows.
    static constexpr std::string_view JUMP_ROW_TEMPLATE = "BattleChest/ILBattleChestJumpRow";
    static constexpr float JUMP_ROW_STEP = 96.0f;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    HistoryCookiePtr GetHistoryCookie() override;
    void Hiding() override;
    void Destroy() override;

    void SetUI(Quillmere::Core::EventData& ev);
    void Redraw();
    void TotalChestProgress();
    void SetBottomChestList();
    void SetMiddleChest(std::int32_t chestId, std::int32_t score, bool held);
    void CostItemShow();
    void SecondTick();
    /// A slot's click: the first held chest opens when its score is there; every other case is told
    /// why not (the key of the alert shown, empty when the open request went out).
    std::string ChestOnClick(std::int32_t chestId, std::int32_t score, bool held, BattleChestState state,
                             std::int32_t slot);
    /// A cumulative chest's click: the open request when it is reached and still closed (true), else
    /// its tip item is set up on the chest (false).
    bool TotalChestOnClick(std::int32_t c);
    /// The skip button of the counting slot: the alert's key when the item is missing, empty when the
    /// skip request went out.
    std::string CostItemOnClick();
    void ExtendJump();

    const ILChestView& Slot(std::size_t i) const { return iLChestViews[i]; }
    ILChestView& Slot(std::size_t i) { return iLChestViews[i]; }
    std::size_t JumpRows() const { return jumpList.size(); }

    bool isExtend = true;
    std::int32_t costItemHasNum = 0;
    std::int32_t chestIdsCount = 0;
    bool isShow = false;

private:
    void OnSubscribe(bool on) override;
    void JumpInfo();
    void PlayUnlockEffect(std::size_t c);
    void StopUnlockEffect(std::size_t c);
    void OnCostItem(Quillmere::Core::EventData&) { CostItemShow(); }
    void ClickTotal0() { TotalChestOnClick(0); }
    void ClickTotal1() { TotalChestOnClick(1); }
    void ClickCost() { CostItemOnClick(); }
    void TurnArrow();
    ILBattleChestMsg::Done RedrawIfShown();

    std::array<dm::engine::scene::Ref<dm::engine::ui::Image>, TOTALCHESTSCOUINT> totalChests;
    std::array<dm::engine::scene::Ref<dm::engine::ui::Button>, TOTALCHESTSCOUINT> totalChestBtns;
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, TOTALCHESTSCOUINT> yellowts;
    std::array<dm::engine::scene::Ref<TextRe>, TOTALCHESTSCOUINT> nums;
    std::array<dm::engine::scene::Ref<dm::engine::scene::GameObject>, TOTALCHESTSCOUINT> pedatas;
    // The first slot's glow: below a slot cell, so the window's nodes do not hold it.
    dm::engine::scene::Ref<dm::engine::scene::GameObject> pedata;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> jumpList;
    std::array<ILChestView, ILBattleChestSystem::SHOWCHESTCOUNT> iLChestViews;
    // The system's chest state, asked for at each use: a reconnect rebuilds the system (and frees the state)
    // under the open window while its countdown still ticks.
    static const ILBattleChestSystem::BattleChestInfo* Info()
    {
        return ILBattleChestSystem::Instance()->GetBattleChestInfo();
    }
    bool ticking_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Quillmere::UI
