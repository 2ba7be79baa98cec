#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILMutexMgrUI.h"
#include "lobby/base/window/TabBox.h"

#include "generated/lobby/layout/ILGrowthFundUINodes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILFundCfg;

namespace Quillmere::UI
{

struct CommodityInfo;
struct ILFundCacheInfo;
struct ILFundCommodityCacheInfo;

/// One reward cell of a fund row: the row's condition, its reward, and its state (claimable with its
/// glow, claimed, or locked: not reached, or the advanced reward of a stage not bought). Pooled.
class ILGrowthFundView : public Quillmere::Core::ILObject, private GrowthFundRowNodes
{
public:
    static constexpr std::string_view UI_COMMON_EFFECT = "Effect_UI_ILGrowthFundUI_Blue";
    static constexpr std::string_view UI_ADVANCED_EFFECT = "Effect_UI_ILGrowthFundUI_Yellow";
    using ClickHandle = std::function<void(std::int32_t fundId, bool isAdvance, bool isUnlock)>;

    /// The cell's shown state.
    enum class State
    {
        Claimable,
        Claimed,
        Locked,
    };

    /// `viewport`: the list's rectangle the reward effect is clipped to.
    void Init(dm::engine::scene::GameObject& item, ClickHandle click,
              dm::engine::ui::RectTransform* viewport = nullptr);
    /// `order`: the window's sorting order, which the reward effect draws one over.
    void SetData(const ILFundCommodityCacheInfo& row, bool isCommon, bool stageBought, int order);
    void Cleanup() override;
    void OnClick();
    /// The reward effect of the row's kind, once made.
    Quillmere::Tool::ParticlePlayData* Effect() const { return (isAdvance ? effAdvanced : effCommon).Get(); }

    std::int32_t fundId = 0;
    bool isAdvance = false;
    bool isUnlock = false;
    State state = State::Locked;
    const ILFundCfg* cfg = nullptr;
    int order = 0;

private:
    void SetState(bool met, bool claimed);
    void PlayEffect();
    void StopEffect();

    dm::engine::scene::Ref<dm::engine::scene::GameObject> view;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> maskcanvas;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> effCommon;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> effAdvanced;
    std::unique_ptr<ILCompoundItemView> itemView;
    ClickHandle _clickHandle;
    int listener_ = -1;
};

/// The growth-fund page (activity kind 3), "Activities/ILGrowthFundUI": a tab per open stage (shown
/// from two stages on, the newest selected on entering), the stage's rows in two columns (common and
/// advanced rewards), the stage's buy button at its store price (grey once bought), and a badge per tab
/// with a claimable row. Claims go to the server only for a reached, unclaimed reward of a bought stage
/// (advanced) or any stage (common); otherwise the page says why. Main thread.
class ILGrowthFundUI : public ILHookedPage<ILMutexFragment>, public ILGrowthFundUINodes
{
public:
    static constexpr std::int32_t shopType = 7;
    static constexpr std::int32_t fundType = 1;
    static constexpr dm::engine::scene::Color grey{103 / 255.0f, 103 / 255.0f, 103 / 255.0f, 1.0f};
    static constexpr dm::engine::scene::Color normal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr dm::engine::scene::Color selectColor{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr dm::engine::scene::Color noSelectColor{142 / 255.0f, 226 / 255.0f, 236 / 255.0f, 1.25f};

    /// How a page joins the activity window (its RegisterPage, which the composition root passes in).
    using AddPage =
        std::function<void(std::int32_t activityType, std::string panel, ILMutexFragment::Factory)>;
    /// Registers the page with the activity window through `addPage`.
    static void Install(const AddPage& addPage);

    void Init(BaseWindow* window) override;
    void Enter() override;
    void RefreshUI() override;
    void Close() override;
    void Destroy() override;

    /// Redraws after fund news: a changed stage count rebuilds the tabs and selects the newest stage;
    /// otherwise the chosen tab stays.
    void SetUI();
    void TabBoxOnClick(int index);
    /// A row's claim button: the alert shown (a key or a text), or empty when the claim was sent.
    std::string FundClick(std::int32_t fundId, bool isAdvance);
    /// The advanced column's lock: the alert key.
    std::string AdvancedLockClick();
    void BuyClick();

    int SelectedTab() const { return tabBox.selectIndex; }
    int StageCount() const { return stageOpenCount; }
    /// The shown stage's pack and fund record, looked up at each use: a reconnect rebuilds the shop and fund
    /// systems under the open window.
    const CommodityInfo* Commodity() const;
    bool TabBadge(int index) const;
    /// The state of the cell showing row `index` of a column, or none when it is not shown.
    std::optional<ILGrowthFundView::State> CellState(bool advanced, int index) const;
    /// The shown row's reward effect, once made.
    Quillmere::Tool::ParticlePlayData* CellEffect(bool advanced, int index) const;

private:
    const ILGrowthFundView* ShownCell(bool advanced, int index) const;
    void OnSubscribe(bool on) override;
    void OnUpdate(Quillmere::Core::EventData&) { SetUI(); }
    void OnPayResult(Quillmere::Core::EventData& data);
    void BuildTabs();
    void ShowTabs();
    void TopPart();
    void Lists();
    void FillCell(dm::engine::scene::GameObject& item, int index, bool common);
    void ReturnBadges();

    std::unique_ptr<ILPropertyView> propertyview;
    BaseWindow* win = nullptr;
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILGrowthFundView>> commonGrowthFundList;
    std::map<dm::engine::scene::GameObject*, std::unique_ptr<ILGrowthFundView>> advancedGrowthFundList;
    int fundCount = 0;
    const ILFundCacheInfo* FundInfo() const;
    std::int32_t ShownStage() const;
    std::vector<std::int32_t> openStages;
    TabBox tabBox;
    std::vector<TabBoxData> tabBoxsData;
    std::vector<dm::engine::scene::Ref<dm::engine::scene::GameObject>> tabBoxsRedDot;
    int stageOpenCount = 0;
    std::vector<std::pair<dm::engine::ui::Button*, int>> listeners_;
};

}  // namespace Quillmere::UI
