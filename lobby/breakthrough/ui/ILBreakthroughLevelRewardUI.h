#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILItemCells.h"
#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILRedrawnWindow.h"
#include "lobby/breakthrough/ui/ILBreakthroughTabs.h"

#include "generated/lobby/layout/ILBreakthroughLevelRewardUINodes.h"
#include "generated/lobby/layout/ILBreakthroughLevelRewardViewNodes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILLevelCfg;

namespace Quillmere::UI
{

/// One row of the level rewards: a rewarded level of a chapter and its state in the shown model.
struct ILLevelObject
{
    std::int32_t chapterID = 0;
    const ILLevelCfg* cfg = nullptr;
    std::int32_t levelIndex = 0;
    bool IsReceived = false;
    bool IsCanReceive = false;
};

/// A level-reward row: "chapter c - level l", its items and collect, collected or not-yet. Main thread.
class ILBreakthroughLevelRewardView : public Quillmere::Core::ILObject,
                                      private ILBreakthroughLevelRewardViewNodes
{
public:
    static constexpr std::string_view kItemPanel = "Common/ILCompoundItemView";
    static constexpr float kItemScale = 0.8F;

    void Init(dm::engine::scene::GameObject& transform);
    void SetContent(const ILLevelObject& row, bool isDiff);
    void OnClickGetReward();
    void OnRecoeiveRewardSuccess();
    void Cleanup() override;

private:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transform;
    ILItemCells rewards{kItemPanel, kItemScale};
    ILLevelObject m_data;
    bool isDiff = false;
    std::shared_ptr<bool> alive_;
};

/// "Breakthrough/ILBreakthroughLevelRewardUI": every level with a reward in the shown model, the
/// collectable ones first and the collected ones last, collected one by one; two tabs switch the model
/// (the hard one once module 33 is open) and carry the badges of 1201 and 1202. Main thread.
class ILBreakthroughLevelRewardUI : public ILRedrawnWindow<ILDialog>, public ILBreakthroughLevelRewardUINodes
{
public:
    static constexpr std::string_view ITEM_TEMPLATE = "Breakthrough/ILBreakthroughLevelRewardView";
    static constexpr float kRowHeight = 170.0F;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickClose();
    void OnClickHardStart();
    void OnClickNormalBtn();
    /// Moves the row of that chapter (index from 0) and level number (from 1) into view.
    void JumpTo(std::int32_t chapterIndex, std::int32_t levelNumber);
    void HandlerReddotEvent(Quillmere::Core::EventData& data);
    void HandlerLevelRewrdEvent(Quillmere::Core::EventData& data);
    void HandlerRecoeiveRewardEvent(Quillmere::Core::EventData& data);

    /// The rows of a model in display order.
    static std::vector<ILLevelObject> Rows(bool isDiff);

    const std::vector<ILLevelObject>& LevelObjects() const { return levelObjects; }
    bool IsDiff() const { return isDiff; }

private:
    void Redraw() override;
    void Badges();
    void OnSubscribe(bool on) override;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> normal_reddot, hard_reddot;
    BreakthroughTabs::Tabs tabs;
    std::vector<ILLevelObject> levelObjects;
    std::vector<std::unique_ptr<ILBreakthroughLevelRewardView>> levelRewardViews;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> items_;
    bool isDiff = false;
};

}  // namespace Quillmere::UI
