#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/render/PanelAnimation.h"

#include "lobby/base/widgets/ILBarScreen.h"
#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILRankIconView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/league/ui/ILLeagueRankView.h"

#include "generated/lobby/layout/ILLeagueDanViewNodes.h"
#include "generated/lobby/layout/ILLeagueUINodes.h"
#include "generated/lobby/layout/ILTrophyRewardCellViewNodes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct ILLeagueLevelCfg;
struct ILTrophyRewardCfg;

namespace Quillmere::UI
{

/// One stretch of the trophy road: its reward and claim state, and the road's fill around its value
/// with the player's marker where the trophies fall in it.
class ILTrophyRewardCellView : private ILTrophyRewardCellViewNodes
{
public:
    enum class State : std::uint8_t
    {
        none = 0,
        can_get = 1,
        got = 2,
    };

    void Init(dm::engine::scene::GameObject& item);
    /// The row, its claim effect drawn at `order`.
    void SetContent(const ILTrophyRewardCfg& row, int order = 0);
    void Cleanup();
    void OnClaim();

    State state = State::none;

private:
    void SetReward();
    void SetState();
    void SetProgress();

    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> normal_platform_effect;
    std::unique_ptr<ILCompoundItemView> compundView;
    dm::engine::scene::Ref<PanelAnimation> can_get_anim;
    ILRankIconView dan_icon;
    float progress_lenght = 0.0f;
    const ILTrophyRewardCfg* cur_table = nullptr;
    const ILTrophyRewardCfg* pre_table = nullptr;
    const ILTrophyRewardCfg* suf_table = nullptr;
    int order_ = 0;
    bool hooked_ = false;
};

/// One dan of the dan panel: its badge, name and the trophies it begins at.
class ILLeagueDanView : private ILLeagueDanViewNodes
{
public:
    void Init(dm::engine::scene::GameObject& item);
    void SetContent(const ILLeagueLevelCfg& row);
    void Cleanup();

private:
    dm::engine::scene::Ref<dm::engine::ui::Image> bg;
    ILRankIconView league_icon;
};

/// The league window, "League/ILLeagueUI": the current dan and trophies, the trophy road with its
/// claims, and the panel of every dan. Main thread.
class ILLeagueUI : public ILHookedWindow<ILBarScreen>, public ILLeagueUINodes
{
public:
    static constexpr int ROWS_BEFORE_TARGET = 3;
    /// Seconds the dan panel takes to slide in or out.
    static constexpr float kDanSlideSeconds = 0.25f;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Refresh() override;
    HistoryCookiePtr GetHistoryCookie() override;
    void Destroy() override;

    void SetUI();
    void JumpTo(std::int32_t trophyValue);
    void OnClickGetAllReward();
    void OpenDanPanel();
    void CloseDanPanel();
    /// Tells the hall the league closes, then goes back.
    void ExitOnClick() override;

    /// The road position the list starts at.
    int FirstShown() const { return firstShown_; }
    int DanFirstShown() const { return danFirstShown_; }
    void OpenSeason();

    static void Define(dm::engine::module::ModuleDomain& domain);

private:
    void OnSubscribe(bool on) override;
    void OnClaimed(Quillmere::Core::EventData& data);
    void RefreshRoad();
    void ResetDanPanel();
    void StopDanSlide();
    void SlideDanPanel(float x, std::function<void()> done);
    void ScrollRoadTo(int index);
    void ScrollDansTo(int index);

    ILRankIconView league_icon;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> road_template;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> transf_dan_open_tween;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> dan_template;
    std::vector<std::unique_ptr<ILTrophyRewardCellView>> viewList;
    std::vector<const ILTrophyRewardCfg*> cfgList;
    std::vector<const ILLeagueLevelCfg*> lcfglist;
    std::vector<std::unique_ptr<ILLeagueDanView>> danViewList;
    ILLeagueRankView rankView_;
    // The tween target key of the dan panel's slide.
    char danSlide_ = 0;
    int firstShown_ = 0;
    int danFirstShown_ = 0;
};

}  // namespace Quillmere::UI
