#pragma once

#include "battle/world/PlayerStaticData.h"

#include "lobby/match/ILBattleEntry.h"

#include "generated/protocol/progression.dm.fwd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Quillmere::UI
{

/// The chapter campaign's road into a battle: the hall's battle button checks the chosen chapter and
/// the stamina, the start request (316) is sent, a trial hero may be offered, and the answer becomes
/// the player's battle entry with the chapter's world information; then the lobby enters the battle
/// state. The battle's result comes back through the battle service. Main thread.
class ILBreakthroughBattle
{
public:
    using Callback = std::function<void()>;
    static constexpr std::int32_t kBreakthrough = 6;
    static constexpr std::int32_t kBreakthroughTutorial = 7;
    static constexpr std::int32_t kPveLogType = 3;
    static constexpr std::string_view kExchangeUI = "Common/ILExchangeResourceUI";
    /// The exchange dialog's stamina page (its "SetUI" by name).
    static constexpr std::int32_t kExchangeStamina = 2;

    ILBreakthroughBattle() = delete;

    /// The hall's battle button: the chosen chapter of the current model.
    static void StartBattle(Callback successcallback = {}, Callback failedcallback = {});
    /// A given chapter (the guide's tutorial: normal, chapter 0, `isTutorial`).
    static void StartBattle(bool isDiff, std::int32_t chapterNum, bool isTutorial,
                            Callback successCallback = {});
    static void JointBattle(const std::string& roomid, const PlayerStaticData& staticInfo,
                            const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxStartCheckPointResponse& res,
                            bool isTutorial, const ILBattleEntry::PropertyLog& propertylog,
                            const Callback& successCallback);
    /// The hall's check on each unfreeze after a verified campaign result: when the battle opened the
    /// chapter after the current one, that chapter is marked new and becomes current; 0.55 s later the
    /// trial hero's gift may be offered. Without a progress record the result waits for the next check.
    static void RefreshBattleVictoryJump();
    /// Removes the skill series the chapter does not allow (none listed: all stay).
    static void FiltrationSkills(std::int32_t chapterID, PlayerStaticData& sdata);
    /// The five entries of a chapter's world information: [chapter id, hard, furthest chapter id of that
    /// model, seed, win total]. Empty, with `error` naming the chapter, when the tables lack it.
    static std::vector<std::int32_t> WorldStaticInfo(
        const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxStartCheckPointResponse& res, std::string& error);
};

}  // namespace Quillmere::UI
