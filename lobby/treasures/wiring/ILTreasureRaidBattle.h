#pragma once

#include "core/events/EventData.h"

#include "lobby/shop/inventory/ILItemData.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// What a granted raid fight hands the battle road: the raid's match type, the server's room and the
/// player's battle record as the fight answer carries it.
struct ILRaidBattleStart
{
    std::int32_t matchType = 0;
    std::string battleRoomId;
    const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFightResponse* answer = nullptr;
};

/// The treasure raid's side of the battle: a granted fight goes to the battle starter (the lobby's
/// battle state, when it is there), and the fight's end ("BATTLE_TREASURE_ZONE_RESULT_EVENT", the
/// damage in `longdata`) is reported with 468; its answer opens the raid's result dialog, whose closing
/// leaves the battle. Main thread only.
class ILTreasureRaidBattle
{
public:
    /// Takes the fight answer; answers whether a battle was started. Without one the fight stays
    /// unspent on the client and the raid window says so.
    using Starter = std::function<bool(const ILRaidBattleStart&)>;
    /// Leaves the raid battle (back to the hall).
    using Leaver = std::function<void()>;
    /// Opens the result dialog with the fight's reward rows and damage (the raid windows bind it).
    using ResultShower = std::function<void(const std::vector<ILDropData>&, std::int64_t)>;

    ILTreasureRaidBattle() = delete;

    static void Install();
    static void Uninstall();
    /// The battle state's entry, bound by whoever runs battles.
    static void SetStarter(Starter starter) { starter_ = std::move(starter); }
    static void SetLeaver(Leaver leaver) { leaver_ = std::move(leaver); }
    static void SetResultShower(ResultShower shower) { showResult_ = std::move(shower); }
    static bool HasStarter() { return static_cast<bool>(starter_); }

    /// The fight answer's road: the match type, then the starter.
    static void Start(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFightResponse& answer);
    /// Reports a fight's damage (468) with the end log of the battle's record block; a negative damage
    /// is refused.
    static bool ReportResult(std::int64_t damage, const std::vector<std::int32_t>& record = {});
    /// The damage a result event carries: its `longdata` is the damage × 10000, taken to a whole number
    /// toward zero.
    static std::int64_t DamageOf(std::int64_t longdata) { return longdata / 10000; }
    /// The match type the last raid fight set (9), 0 before any.
    static std::int32_t MatchType() { return matchType_; }
    /// Leaves the battle once the result dialog closed.
    static void Leave();

private:
    static void OnResultEvent(Quillmere::Core::EventData& data);
    static void ShowResult(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxTreasureZoneFinishResponse& answer,
        std::int64_t damage);

    static inline Starter starter_;
    static inline Leaver leaver_;
    static inline ResultShower showResult_;
    static inline std::int32_t matchType_ = 0;
    static inline bool installed_ = false;
};

}  // namespace Quillmere::UI
