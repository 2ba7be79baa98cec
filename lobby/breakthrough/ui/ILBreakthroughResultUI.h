#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include "core/events/EventData.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"
#include "lobby/chest/ILResultStrips.h"

#include "generated/lobby/layout/ILBreakthroughResultUINodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// What a breakthrough result window shows: victory or not, the levels cleared of the chapter's count.
struct ILBreakthroughResult
{
    bool victory = false;
    std::int32_t roundNum = 0;
    std::int32_t totalRoundNum = 0;
};

/// "BattleResult/ILBreakthroughResultUI": the end of every chapter battle and sweep. Victory or defeat,
/// the levels cleared, the battle-chest points and the rewards in rows of five, which the player may
/// double once: free in the rookie period, without an advert when advert-free, else after a rewarded
/// advert (the server then pushes the doubled reward). Collecting closes it and ends the battle when
/// there is one. Main thread.
class ILBreakthroughResultUI : public ILHookedWindow<ILDialog>, public ILBreakthroughResultUINodes
{
public:
    static constexpr std::int32_t groupCellCount = 5;
    static constexpr std::int32_t kAdRewardId = 4;
    static constexpr std::int32_t kVictorySound = 36;
    static constexpr std::int32_t kDefeatSound = 32;
    /// Game seconds after the window appears before the rookie-period tip points at the double button.
    static constexpr float kRookieTipDelay = 0.35F;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Appeared() override;
    void Hiding() override;
    void Destroy() override;

    void ShowResult(const ILBreakthroughResult& result, std::vector<ILDropData> rows,
                    std::int32_t battlechest);
    /// Opens the window and shows the result once it is open.
    static void Open(const ILBreakthroughResult& result, std::vector<ILDropData> rows,
                     std::int32_t battlechest);

    void OnClickReceiveBtn();
    void OnClickAdReceiveBtn();
    void ReceiveDoubleAwardSucc();
    void HandlerServerAdResultEvent(Quillmere::Core::EventData& data);
    void CloseUI();
    void SecondTick();

    /// The normal model, before the furthest chapter reached the rookie period's end.
    static bool isRookiePeriod();
    /// Rows of five for `count` rewards.
    static std::int32_t GroupCount(std::size_t count);

    /// The rookie-period tip points at the double button now.
    static bool RookieTipShown();
    bool isDouble = false;
    /// The victory backdrop, the victory burst and the defeat's effect.
    std::array<Quillmere::Tool::ParticlePlayData*, 3> Effects() const
    {
        return {pfxsucceed.Get(), showboompfx.Get(), pfxfail.Get()};
    }

private:
    void SetADBtnActive(bool active);
    void ShowRookieTip(bool rookie);
    void SingleOkBtn();
    void DrawRows();
    void OnSubscribe(bool on) override;

    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfxsucceed, showboompfx, pfxfail;
    ILBattleChestResultView chestview;
    ILResultRewardRows rewardRows_;
    std::vector<ILDropData> rewards;
    std::int32_t battlechest = 0;
    std::int32_t groupCount = 0;
    bool closing_ = false;
    bool doublePending_ = false;
    dm::engine::loop::TweenId rookieTip_{};
    std::shared_ptr<bool> alive_;
};

}  // namespace Quillmere::UI
