#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "lobby/base/views/ILMonsterModelView.h"
#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILCompoundItemGroupView.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/shop/inventory/ILItemData.h"

#include "generated/lobby/layout/ILTreasureRaidResultUINodes.h"
#include "generated/lobby/layout/ILTreasureRaidUINodes.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ILItemCfg;
struct ILSkillSeriesCfg;
struct ILTreasureRaidRewardCfg;

namespace Quillmere::UI
{

/// One threshold line of the raid's list: its damage range, the reward cells of its "rewardShow" items
/// and the highlight of the line the best damage reached. Pooled with its line. Main thread.
class ILTreasureRaidRewardPreView : public Quillmere::Core::ILObject, private TreasureRaidRewardLineNodes
{
public:
    void Init(dm::engine::scene::GameObject& line);
    void SetContent(const std::vector<const ILTreasureRaidRewardCfg*>& rows, std::int32_t index,
                    bool isCurrent);
    void Cleanup() override;

    const std::vector<std::unique_ptr<ILCompoundItemView>>& Cells() const { return itemviews; }

private:
    std::vector<std::unique_ptr<ILCompoundItemView>> itemviews;
};

/// The treasure raid, "TreasureRaid/ILTreasureRaidUI": fights left, the time to the next reset, the
/// best and last damage, the damage thresholds with the one the best damage reached lit, and the
/// fight, mop-up and buy buttons. Opening it asks for the raid state again when a reset passed without
/// an answer. Main thread.
class ILTreasureRaidUI : public ILHookedWindow<ILBarScreen>, public ILTreasureRaidUINodes
{
public:
    /// The shop's purchase dialog and its page of one more raid fight (its "SetUI" by name).
    static constexpr std::string_view kExchangeDescribeUI = "Common/ILExchangeDescribeUI";
    static constexpr std::int32_t kExchangeRaidFight = 1;
    /// The scene the boss stands in: a backdrop panel with its "RoleSlot".
    static constexpr std::string_view kSceneEnv = "SceneEnv/SceneEnv10";

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Appeared() override;
    void Tick() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickBattle();
    void OnClickMopUp();
    void OnClickBuyNum();

    /// The thresholds by damage, and the index the best damage reached (0 when none is).
    static std::vector<const ILTreasureRaidRewardCfg*> Thresholds();
    static std::size_t ReachedIndex(const std::vector<const ILTreasureRaidRewardCfg*>& rows,
                                    std::int64_t best);
    /// A threshold line's range text ("5,000 - 19,999"; the last line ends with " - ").
    static std::string RangeText(const std::vector<const ILTreasureRaidRewardCfg*>& rows, std::size_t index);
    /// The line the list opens at: two above the reached one, so the lines leading to it show too.
    static std::int32_t FirstLine(std::size_t reached);
    /// The monster the raid shows (0 none): the boss of the last group of "TreasureRaidMonster" that has
    /// one, or the last group's last monster when that group has no boss.
    static std::int32_t BossMonster();
    const ILMonsterModelView* MonsterView() const { return monsterview.get(); }
    const dm::engine::scene::GameObject* Scene() const { return sceneTransform_.Get(); }
    /// The reward cells of threshold line `line` while it is in view (for tests).
    const std::vector<std::unique_ptr<ILCompoundItemView>>& RewardCells(std::size_t line) const;
    const dm::engine::ui::RecyclingListView* List() const { return group_layout.Get(); }
    std::size_t CurDamageIndex() const { return curdamageindex; }

private:
    void SetUI();
    void SetBattleNum(Quillmere::Core::EventData& data);
    void SetBattleDamage(Quillmere::Core::EventData& data);
    void SetRewardGroup();
    void OnGetItemByIndex(dm::engine::scene::GameObject& line, int index);
    void SecondTickHandler();
    void OnSubscribe(bool on) override;
    void Clicks(bool on);

    std::vector<const ILTreasureRaidRewardCfg*> rewards;
    std::size_t curdamageindex = 0;
    bool initList_ = false;
    /// Every line cell made, by its line, kept for recycling.
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILTreasureRaidRewardPreView>> rewardViews;
    std::shared_ptr<ILMonsterModelView> monsterview;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> sceneTransform_, sceneRoleSlot_;
    std::int64_t shownSecond_ = -1;
};

/// The raid fight's result, "BattleResult/ILTreasureRaidResultUI": the damage of the fight and its
/// rewards, rows of five item cells, or the one skill it gave; closing it leaves the battle. Main thread.
class ILTreasureRaidResultUI : public ILDialog, public ILTreasureRaidResultUINodes
{
public:
    /// Reward cells per row of the list.
    static constexpr std::int32_t GROUPCELLCOUNT = 5;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;
    void OkOnClick();

    /// The fight's damage and its rewards: one skill item shows as that skill, anything else as rows of
    /// five.
    void SetUI(const std::vector<ILDropData>& drops, std::int64_t damage);
    /// Opens the dialog and fills it, as the raid's battle road asks once the finish answer is there.
    static void Open(const std::vector<ILDropData>& drops, std::int64_t damage);
    /// The skill item a drop list of exactly one skill item shows; none otherwise.
    static const ILItemCfg* SkillItemOf(const std::vector<ILDropData>& drops);
    static const ILSkillSeriesCfg* SkillOf(const std::vector<ILDropData>& drops);

    std::int32_t GroupCount() const { return groupCount; }
    bool SkillShown() const;
    /// The row views the list has bound so far.
    const std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILCompoundItemGroupView>>& Groups() const
    {
        return rewardGroupViews;
    }

private:
    void SetPowerupView(const ILItemCfg& item);
    void OnGetItemByIndex(dm::engine::scene::GameObject& line, int index);

    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILCompoundItemGroupView>> rewardGroupViews;
    std::vector<ILDropData> _droplist;
    std::int32_t groupCount = 0;
    bool initList_ = false;
    bool leaving_ = false;
};

}  // namespace Quillmere::UI
