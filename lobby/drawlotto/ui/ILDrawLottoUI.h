#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/time/TimeTrigger.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/widgets/ILCompoundItemView.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/ILActivity.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILDrawLottoUINodes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct ILDrawLottoCfg;
struct ILDrawLottoStageAwardCfg;
struct ILItemCfg;

namespace Quillmere::UI
{

struct ILDrawLottoData;

/// One stage-award cell of the draw window: up to two items, and a claim button, a claimed mark or
/// the draws still needed.
class ILDrawLottoAwardView : private LottoStageAwardNodes
{
public:
    using ClickHandle = std::function<void(std::int32_t rowId, bool claimed, std::int32_t drawsNeeded)>;

    void Init(dm::engine::scene::GameObject& cell, ClickHandle click);
    void ShowAwardInfo(const ILDrawLottoStageAwardCfg& row, std::int32_t stageDraws, bool isGet);
    void ClickHandle_();
    void Cleanup();

    bool Claimable() const;
    bool Locked() const;
    bool ClaimShown() const;
    std::string ClaimText() const;
    std::string LockText() const;
    std::int32_t RowId() const { return arardId; }
    std::size_t ItemsShown() const;

private:
    std::array<std::unique_ptr<ILCompoundItemView>, 2> commonViewList;
    ClickHandle _clickHandleOne;
    std::int32_t arardId = 0;
    bool isGet = false;
    std::int32_t askLottoNum = 0;
    bool hooked_ = false;
};

/// The draw window, "DrawLotto/ILDrawLottoUI", for the common or the advanced lotto: the single and
/// ten draws with their ticket costs (or the free draw), the skip switch, the prize pool, and for the
/// advanced lotto the stage awards, the stage countdown and the draws left to the guaranteed prize.
/// A draw locks the window until its answer, its refusal, or a time-out for a request that never
/// comes back. Main thread.
class ILDrawLottoUI : public ILHookedWindow<ILActivity>, public ILDrawLottoUINodes
{
public:
    /// The shop's ticket exchange, filled by its "InitParam" (the ticket) by name.
    static constexpr std::string_view kExchangeTicketUI = "Common/ILExchangeDrawlottoItemUI";
    static constexpr int REWARDCOUNT = 4;
    static constexpr float ANIMATION_SECONDS = 0.7f;
    /// A draw whose answer never comes gives the window back after this long.
    static constexpr float DRAW_TIMEOUT_SECONDS = 15.0f;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Tick() override;
    void Refresh() override;
    HistoryCookiePtr GetHistoryCookie() override;
    bool AbleCancelClose() override { return isEnableClick; }
    void Hiding() override;
    void Destroy() override;

    void InitParam(std::int32_t type, ILDrawLottoData* data);
    void InitState();
    void ButtonEvent(std::int32_t count);
    void OnClickOneDrawLotto();
    void OnClickTenDrawLotto();
    void OnClickPreview();
    void OnClickJumpAnim();
    void ExitOnClick();
    void ReceiveAwardOnClick(std::int32_t rowId, bool claimed, std::int32_t drawsNeeded);

    bool IsEnableClick() const { return isEnableClick; }
    bool IsFree() const { return isFree; }
    std::int32_t Kind() const { return drawLottoType; }
    ILDrawLottoAwardView& AwardView(int i) { return awardViewList[static_cast<std::size_t>(i)]; }
    ILPropertyView& Bar() { return propertyview; }
    /// The stone's lightning, burst, common and advanced idle effects, in that order.
    std::array<Quillmere::Tool::ParticlePlayData*, 4> StoneEffects() const;

private:
    void OnSubscribe(bool on) override;
    void OnAgain(Quillmere::Core::EventData& data);
    void OnStateChange(Quillmere::Core::EventData& data);
    void OnAwardUpdate(Quillmere::Core::EventData& data);
    void OnItems(Quillmere::Core::EventData& data);
    void SetAwardGroup();
    void SetOneBtnInfo();
    void SetTenBtnInfo();
    void InitJumpAniState();
    void StartDraw(std::int32_t count);
    void WaitForAnimationPlayOver();
    void DrawTimedOut();
    void BackToIdle();
    std::int32_t Tickets() const;

    bool panelIsOpen = false;
    std::int32_t drawLottoType = 1;
    // The lotto this window shows. Its record is looked up in the system at each use: a reconnect
    // rebuilds the lobby's systems under the open window.
    std::int32_t lottoId_ = 1;
    ILDrawLottoData* Data() const;
    const ILDrawLottoCfg* tableDrawLotto = nullptr;
    const ILItemCfg* item = nullptr;
    bool isFree = false;
    bool isAdvanced = false;
    bool isEnableClick = true;
    bool isPlay = false;
    std::int32_t pendingCount_ = 0;
    ILPropertyView propertyview;
    bool barMade_ = false;
    std::array<ILDrawLottoAwardView, REWARDCOUNT> awardViewList;
    Quillmere::Core::TimerHandle wait_;
    Quillmere::Core::TimerHandle timeout_;
    /// Bumped by each draw and by Destroy, so a late answer of an older one changes nothing.
    std::shared_ptr<int> draw_ = std::make_shared<int>(0);
};

}  // namespace Quillmere::UI
