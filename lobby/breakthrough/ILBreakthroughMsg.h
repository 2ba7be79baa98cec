#pragma once

#include "lobby/base/define/ILRequests.h"
#include "lobby/shop/inventory/ILItemData.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

struct ILChapterCfg;

namespace Quillmere::UI
{

/// A sweep's result as the result window shows it: every level won, no battle-chest points.
struct ILSweepResult
{
    std::int32_t levels = 0;
    std::vector<ILDropData> rows;
};

/// The campaign's traffic with the game server: the progress request of the log-in chain, the battle
/// start, the level reward, the double battle reward, the sweep and the two pushes. Every answer's
/// checkpoint record goes to the progress model, its rewards to the inventory. Main thread.
class ILBreakthroughMsg : public ILRequests
{
public:
    /// The start answer is kept whole: a trial offer makes the start wait for the player's choice.
    using StartCallback = std::function<void(
        const std::shared_ptr<const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxStartCheckPointResponse>&)>;
    using SweepCallback = std::function<void(const ILSweepResult&)>;

    /// Published (no data) after the doubled battle reward of a watched advert was applied.
    static constexpr std::string_view RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT =
        "RECEIVE_BREAKTHROUGH_BATTLE_RESULT_AD_EVENT";

    /// Registers the progress push (422) and puts the progress request into the log-in chain; Destroy
    /// takes both back.
    static void Init();
    static void Destroy();

    static void RequestCheckPoint(Done succedCallback = {});
    /// A second press while one is pending sends nothing: the server would refuse it anyway.
    static void RequestReceiveLevelAward(std::int32_t levelId, std::int32_t type, Done succedCallback = {});
    static bool IsLevelAwardPending(std::int32_t levelId, std::int32_t type);

    /// 316: the start of a chapter (type 1 normal, 2 hard; chapter 0 is the tutorial).
    static void RequestStartCheckPoint(std::int32_t type, std::int32_t chapterNum,
                                       StartCallback succedCallback);
    /// 312 (advert-free) and 631 (free, in the rookie period): the doubled battle reward. The answer's
    /// rewards and record are applied before `succedCallback`; a refusal calls `failCallback` with its code.
    static void RequestBattleAward(Done succedCallback, Fail failCallback);
    static void RequestBattleFreeAward(Done succedCallback, Fail failCallback);
    /// 636: sweeps a chapter already broken through. The answer's rewards are applied and handed to
    /// `callback` as the result window's rows. Refused at once (logged, nothing sent) for no chapter.
    static void RequestCleanOut(std::int32_t type, const ILChapterCfg* cfg, SweepCallback callback = {});
};

}  // namespace Quillmere::UI
