#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"
#include "core/pools/ILObject.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/base/window/ILSubscriber.h"

#include "generated/lobby/layout/ILHeroRewardUINodes.h"
#include "generated/lobby/layout/ILHeroTrialUINodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ILHeroTrialCfg;
struct ILSkillSeriesCfg;

namespace Quillmere::UI
{

class ILHeroGiftlData;

/// One layout of the gift offer: title, countdown, reward items, the trial hero's skill icons, the price
/// on the buy button and, when discounted, the full price.
class ILHeroTrialView : public Quillmere::Core::ILObject, public ILSubscriber, public HeroTrialLayoutNodes
{
public:
    struct ItemCell
    {
        dm::engine::scene::Ref<dm::engine::scene::GameObject> go;
        dm::engine::scene::Ref<dm::engine::ui::Image> icon;
        dm::engine::scene::Ref<dm::engine::ui::Text> num;
    };

    void Init(dm::engine::scene::GameObject& layout, std::function<void(bool)> callback);
    void SetUI(std::int32_t trialId);
    void CountdownTick();
    void SetCommodityInfo();
    void GetSkills();
    void OnClickClose();
    void OnClickConfirm();
    void Hiding();
    void Cleanup() override;

    /// The commodity shown and bought: the server's offer when it names one, else the trial row's.
    std::int32_t CommodityId() const;

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    std::vector<ItemCell> itemViews;
    std::vector<dm::engine::scene::Ref<dm::engine::ui::Image>> skilliconlisg;
    std::vector<const ILSkillSeriesCfg*> skillcfglist;
    const ILHeroTrialCfg* cfg = nullptr;
    // The shown trial's offer, looked up in the gift system at each use: a reconnect rebuilds the system
    // under the open dialog, and the countdown ticks before the new offers come.
    const ILHeroGiftlData* Data() const;
    std::int32_t trialId_ = 0;

private:
    void OnSubscribe(bool on) override;
    std::function<void(bool)> _callback;
};

/// The time-limited gift offer of a trial hero, "HeroTrial/ILHeroTrialUI", in one of two layouts (hero 8
/// has its own). Closed when the gift system no longer holds the offer. Main thread.
class ILHeroTrialUI : public ILHookedWindow<ILDialog>, public ILHeroTrialUINodes
{
public:
    static constexpr std::int32_t BINGXUE_CHARACTER_ID = 8;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    void Hiding() override;
    void Destroy() override;

    void SetUI(std::int32_t trialId);
    ILHeroTrialView* FindView() const;
    ILHeroTrialView* CurrentView() const { return curview; }
    void OnClickViewEvent(bool confirm);
    void OnClickConfirm();
    void OnClickClose();
    void Close();
    void HandlerHeroTrialRefreshEvent(Quillmere::Core::EventData& data);

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    std::unique_ptr<ILHeroTrialView> bingxuezuview;
    std::unique_ptr<ILHeroTrialView> morenzhanshiview;
    const ILHeroTrialCfg* cfg = nullptr;
    ILHeroTrialView* curview = nullptr;
    void OnSubscribe(bool on) override;

    bool clickBuyCommodity = false;
};

/// The trial choice before a campaign battle, "Common/ILHeroRewardUI": the trial hero and the trial's
/// title; confirm answers true, cancel or the mask false, and both close it. Main thread.
class ILHeroRewardUI : public ILHookedWindow<ILDialog>, public ILHeroRewardUINodes
{
public:
    void Init(BaseWindowPtr win) override;
    void Hiding() override;
    void Destroy() override;
    void ClickMaskUI(dm::engine::ui::PointerEventData& evt) override;

    void SetUI(std::int32_t heroId, const std::string& titleKey, std::function<void(bool)> answer);
    void OnClickConfirm();
    void OnClickCancel();

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void OnSubscribe(bool on) override;
    void Answer(bool confirm);

    std::function<void(bool)> callback;
};

}  // namespace Quillmere::UI
