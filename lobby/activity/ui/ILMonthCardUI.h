#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/activity/ILActivitySystem.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILMonthCardUINodes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

struct CommodityInfo;

/// The month-card page (activity kind 2), "Activities/ILMonthCardUI": the card's privilege, diamonds and
/// return, its purchase and daily rewards, the days left, and one button that claims the day's reward,
/// says it was claimed, or buys the card through the shop's purchase entry. Redrawn on every month-card
/// state the activity system receives. Main thread.
class ILMonthCardUI : public ILMutexFragment, public ILSubscriber, public ILMonthCardUINodes
{
public:
    static constexpr std::int32_t SHOPTYPE = 8;
    static constexpr std::int64_t DAY_MS = 86'400'000;
    /// The card's effect, one order over the activity window.
    static constexpr std::string_view UI_EFFECT = "Effect_UI_ILMonthCardUI";

    void Init(BaseWindow* win) override;
    void Enter() override;
    void RefreshUI() override;
    void Close() override;
    void Destroy() override;

    void SetUI();
    /// The button: the alert key shown, or empty.
    std::string ClickSubBtnHandler();

    /// Whole days left on a card ending at `finishTime` (truncated toward zero).
    static std::int64_t DaysLeft(std::int64_t finishTime, std::int64_t now)
    {
        return (finishTime - now) / DAY_MS;
    }

    /// The card's pack, looked up at each use: a reconnect rebuilds the shop system under the open page.
    static const CommodityInfo* Commodity();
    /// The reward cells made so far and how many of them show.
    std::size_t Cells(bool daily) const { return (daily ? dailyRewards : rewards).size(); }
    std::size_t CellsShown(bool daily) const;

private:
    struct Cell
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
        std::unique_ptr<ILCompoundItemView> view;
    };
    void OnSubscribe(bool on) override;
    void PlayEffect();
    void StopEffect();
    void OnUpdate(Quillmere::Core::EventData&) { SetUI(); }
    void OnSubBtn() { ClickSubBtnHandler(); }
    static void FillCells(std::vector<Cell>& cells,
                          const dm::engine::scene::Ref<dm::engine::scene::GameObject>& tmpl,
                          const dm::engine::scene::Ref<dm::engine::scene::GameObject>& scaleOf,
                          const std::vector<std::pair<int, int>>& items);

    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> eff;
    /// Gold and diamonds over the page.
    std::unique_ptr<ILPropertyView> propertyview;
    BaseWindow* win = nullptr;
    std::vector<Cell> rewards;
    std::vector<Cell> dailyRewards;
    bool haveMonthCard = false;
    std::optional<ILMonthCardRecord> subMonthCardInfo;
};

}  // namespace Quillmere::UI
