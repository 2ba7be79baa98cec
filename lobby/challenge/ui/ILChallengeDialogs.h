#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"
#include "core/time/TimeTrigger.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/views/ILMonsterModelView.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/chest/ILResultStrips.h"
#include "lobby/shop/inventory/ILItemData.h"

#include "generated/lobby/layout/ILChallengeBattleUINodes.h"
#include "generated/lobby/layout/ILChallengeResultDefeatUINodes.h"
#include "generated/lobby/layout/ILChallengeResultUINodes.h"
#include "generated/lobby/layout/ILChallengeSkillCellNodes.h"
#include "generated/lobby/layout/ILChallengeSkillUINodes.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct ILSkillSeriesCfg;

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// "Challenge/ILChallengeBattleUI": the stage chosen in the tower, one star per level with the passed
/// ones filled, the rewards of the level to play and the stamina cost; its start button checks the
/// stamina and sends the entry. Main thread.
class ILChallengeBattleUI : public ILHookedWindow<ILDialog>, public ILChallengeBattleUINodes
{
public:
    static constexpr std::string_view kExchangeUI = "Common/ILExchangeResourceUI";
    static constexpr std::int32_t kExchangeStamina = 2;
    /// A reward's list item; its child "ILCompoundItemView" is the cell.
    static constexpr std::string_view kRewardItem = "Challenge/ILChallengeRewardCell";
    /// How the rewards' cells show: the general look with the hero-piece progress hidden.
    static constexpr std::int32_t kRewardViewType = 2;
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    /// Shows the stage of that id, its monster standing beside its picture.
    void SetStage(std::int32_t id);
    /// The stage shown, looked up at each use: a reconnect rebuilds the tower under the dialog.
    const ILChallengeStage* Stage() const;
    /// Answers whether the entry went out (false: short of stamina, the exchange dialog opened).
    bool OnClickBattleStart();
    void StartClicked() { OnClickBattleStart(); }
    void OnClickClose();

    std::int32_t stageId = 0;
    std::int32_t rewardcount = 0;
    std::shared_ptr<ILMonsterModelView> monsterview;
    /// One item cell per reward of the level to play, made on demand and kept.
    const std::vector<std::unique_ptr<ILCompoundItemView>>& RewardViews() const { return rewardViews; }

private:
    void OnSubscribe(bool on) override;
    void DrawRewards(const std::vector<ILDropData>& rows);
    std::vector<std::unique_ptr<ILCompoundItemView>> rewardViews;
};

/// One skill of the offer: its ring in the series' colour, icon, name on a band of that colour, and its
/// powerup description at level 1. Selected while its "select" object is shown.
class ILChooseSkillView : private ILChallengeSkillCellNodes
{
public:
    using Click = std::function<void(ILChooseSkillView& cell)>;

    void Init(dm::engine::scene::GameObject& cell);
    /// Draws the series `id`; with `chooseAll` it reports itself clicked at once.
    void SetSkill(std::int32_t id, bool chooseAll, Click click);
    bool isSelect() const;
    void Select(bool on);
    void Cleanup();
    std::int32_t Id() const { return id_; }

    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
    const ILSkillSeriesCfg* cfg = nullptr;
    Click onClick;

private:
    void Clicked();
    std::int32_t id_ = 0;
};

/// One row of the offer: a skill cell per child of the row, in order.
class ILChallengeSkillGroupView
{
public:
    /// The row's cells are made from "Challenge/ILChallengeSkillCell" up to `cells`.
    void Init(dm::engine::scene::Transform& row, std::int32_t cells);
    /// Row `row` of `ids`, `perRow` a row: the cells past the offer's end are hidden.
    void SetContent(const std::vector<std::int32_t>& ids, std::int32_t row, std::int32_t perRow,
                    bool chooseAll, const ILChooseSkillView::Click& click);
    void Cleanup();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
    std::vector<std::unique_ptr<ILChooseSkillView>> skill_views;
};

/// "Challenge/ILChallengeSkillUI": while the match waits, the skills of the entry's offer in rows of
/// five; the player picks a fixed number, may refresh the offer, and confirms. Main thread.
class ILChallengeSkillUI : public ILHookedWindow<ILDialog>, public ILChallengeSkillUINodes
{
public:
    static constexpr std::string_view kRowItem = "Challenge/ILChallengeSkillRow";
    static constexpr std::int32_t groupCellCount = 5;
    static constexpr std::int32_t kAdvertReward = 2;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;
    /// Going back to the choice leaves the windows under it open.
    HistoryCookiePtr GetHistoryCookie() override;

    void RefreshConsumeNum();
    void SetSkillGroup();
    void RefreshSelectNum();
    void OnClickSkill(ILChooseSkillView& cell);
    /// A cell of the offer, by its position in the offer.
    void OnClickSkill(std::size_t cell);
    /// Answers whether the choice went out.
    bool OnClickConfim();
    void ConfirmClicked() { OnClickConfim(); }
    void OnClickRefresh();
    void HandlerRefreshSkillEvent(Quillmere::Core::EventData& ev);

    std::vector<std::int32_t> selectskils;
    std::int32_t skillLimt = 0;
    bool checkall = false;
    std::int32_t groupCount = 0;
    bool refreshEnabled = false;
    /// One view per row item made so far, kept with its item.
    std::vector<std::unique_ptr<ILChallengeSkillGroupView>> groupViews;

private:
    void OnSubscribe(bool on) override;
    void DrawRow(std::int32_t row, const std::vector<std::int32_t>& offer);
};

/// "BattleResult/ILChallengeResultUI": after a victory, the stage's stars with the one just earned
/// appearing, the rewards in rows of five and the battle-chest points; its button leaves the battle.
class ILChallengeResultUI : public ILHookedWindow<ILDialog>, public ILChallengeResultUINodes
{
public:
    static constexpr std::int32_t groupCellCount = 5;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void ShowResult(std::vector<ILDropData> rows, std::int32_t chestPoints);
    /// By name from the battle service: the rows and the points as std::any.
    void ShowResultAny(std::any rows, std::any chestPoints);
    void SetStar();
    void OnClickReceiveBtn();
    /// Once a second while shown: the chest strip's countdown.
    void SecondTick();

    std::vector<ILDropData> rewards;
    std::int32_t groupCount = 0;
    /// The star index that animates, -1 for none.
    int newStar = -1;
    bool receiveEnabled = true;

    static void Define(dm::engine::module::ModuleDomain& domain);

    Quillmere::Tool::ParticlePlayData* SucceedEffect() const { return pfxsucceed.Get(); }
    Quillmere::Tool::ParticlePlayData* StarEffect() const { return pfxstar.Get(); }

private:
    void OnSubscribe(bool on) override;
    void StarBoom();
    void ShowNewStar();
    void EnableReceive();
    ILBattleChestResultView chestview;
    ILResultRewardRows rewardRows_;
    Quillmere::Core::TimerHandle anim_;
};

/// "BattleResult/ILChallengeResultDefeatUI": after a defeat, leave the battle or try the level again.
class ILChallengeResultDefeatUI : public ILHookedWindow<ILDialog>, public ILChallengeResultDefeatUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void OnClickReceiveBtn();
    void OnClicTryAgainBtn();
    void Close();
    /// Whether a live match took the try-again and restarts its level; unset or false, the battle is
    /// left for the hall.
    static inline std::function<bool()> matchRestarts;

    Quillmere::Tool::ParticlePlayData* FailEffect() const { return pfxfail.Get(); }

private:
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
