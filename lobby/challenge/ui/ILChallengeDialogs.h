#pragma once

#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"

#include "core/events/EventData.h"
#include "core/time/TimeTrigger.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/views/ILMonsterModelView.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/chest/ILResultStrips.h"
#include "lobby/shop/inventory/ILItemData.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace Quillmere::UI
{

/// "Challenge/ILChallengeBattleUI": the stage chosen in the tower, one star per level with the passed
/// ones filled, the rewards of the level to play and the stamina cost; its start button checks the
/// stamina and sends the entry. Main thread.
class ILChallengeBattleUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILChallengeBattleUI";
    static constexpr std::string_view UINAME = "Challenge/ILChallengeBattleUI";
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

    /// Shows the stage, its monster standing beside its picture.
    void SetStage(ILChallengeStage* stage);
    /// Answers whether the entry went out (false: short of stamina, the exchange dialog opened).
    bool OnClickBattleStart();
    void StartClicked() { OnClickBattleStart(); }
    void OnClickClose();

    ILChallengeStage* cur_stage = nullptr;
    std::int32_t rewardcount = 0;
    std::shared_ptr<ILMonsterModelView> monsterview;
    /// One item cell per reward of the level to play, made on demand and kept.
    const std::vector<std::unique_ptr<ILCompoundItemView>>& RewardViews() const { return rewardViews; }

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void DrawRewards(const std::vector<ILDropData>& rows);
    dm::engine::scene::Transform* Body() const;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_start, btn_close;
    std::vector<std::unique_ptr<ILCompoundItemView>> rewardViews;
};

/// "Challenge/ILChallengeSkillUI": while the match waits, the skills of the entry's offer in rows of
/// five; the player picks a fixed number, may refresh the offer, and confirms. Main thread.
class ILChallengeSkillUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILChallengeSkillUI";
    static constexpr std::string_view UINAME = "Challenge/ILChallengeSkillUI";
    static constexpr std::int32_t groupCellCount = 5;
    static constexpr std::int32_t kAdvertReward = 2;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void RefreshConsumeNum();
    void SetSkillGroup();
    void RefreshSelectNum();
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

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    struct Cell
    {
        ILChallengeSkillUI* owner = nullptr;
        std::size_t index = 0;
        dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
        void Click() { owner->OnClickSkill(index); }
    };
    bool IsSelected(std::size_t cell) const;
    void MarkSelected(std::size_t cell, bool on);
    dm::engine::scene::Transform* Body() const;
    std::vector<std::unique_ptr<Cell>> cells_;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_confirm, btn_refresh;
    bool hooked_ = false;
};

/// "BattleResult/ILChallengeResultUI": after a victory, the stage's stars with the one just earned
/// appearing, the rewards in rows of five and the battle-chest points; its button leaves the battle.
class ILChallengeResultUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILChallengeResultUI";
    static constexpr std::string_view UINAME = "BattleResult/ILChallengeResultUI";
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
    const ILBattleChestResultView& ChestView() const { return chestview; }
    const std::vector<std::unique_ptr<ILResultItemGroupView>>& RowViews() const
    {
        return rewardRows_.Views();
    }

private:
    void StarBoom();
    void ShowNewStar();
    void EnableReceive();
    dm::engine::scene::Transform* Body() const;
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_receive;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfxsucceed;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfxstar;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> group_layout;
    ILBattleChestResultView chestview;
    ILResultRewardRows rewardRows_;
    Quillmere::Core::TimerHandle anim_;
};

/// "BattleResult/ILChallengeResultDefeatUI": after a defeat, leave the battle or try the level again.
class ILChallengeResultDefeatUI : public ILDialog
{
public:
    static constexpr std::string_view kClassName = "Quillmere.UI.ILChallengeResultDefeatUI";
    static constexpr std::string_view UINAME = "BattleResult/ILChallengeResultDefeatUI";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;

    void OnClickReceiveBtn();
    void OnClicTryAgainBtn();
    void Close();
    /// Whether a live match took the try-again and restarts its level; unset or false, the battle is
    /// left for the hall.
    static inline std::function<bool()> matchRestarts;

    static void Define(dm::engine::module::ModuleDomain& domain);

    Quillmere::Tool::ParticlePlayData* FailEffect() const { return pfxfail.Get(); }

private:
    dm::engine::scene::Ref<dm::engine::ui::Button> btn_close, btn_tryagain;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfxfail;
};

}  // namespace Quillmere::UI
