/*
 * Turns the battle's end events into reports to the server, and the server's answers into applied
 * rewards and the next window. Each report is read out of a flat block of integers by fixed
 * position, so the order of the reads below is the format itself. The PvP, breakthrough and
 * challenge reports share one wait, made of watServerBattleResult and two timers, which the
 * answer, a refusal or the time-out ends. In PvP the result event and the award push may come in
 * either order, and the later of the two opens the result window. Once the wait is given up,
 * boxOpen_ keeps a late push from opening a window under the message box.
 */
#include "lobby/result/ILBattleSystem.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/time/UtilTimer.h"

#include "net/connection/ILGameNetwork.h"
#include "net/frame/NetworkMessage.h"

#include "battle/entity/BattleConst.h"
#include "battle/match/BreakthroughMatch.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/heroes/ILCharacterData.h"
#include "lobby/heroes/ILCharacterMsg.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"

#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageID.h"
#include "generated/protocol/progression.dm.h"

#include <initializer_list>

namespace Quillmere::UI
{

using GamePlay::BattleConst;
using Quillmere::Core::EventData;
using Quillmere::Core::EventsManager;

namespace
{

// The PvP block's length in entries, which bounds the two variable-length lists in AddPvpLog; the
// PvE log is bounded by the vector's own size instead.
constexpr std::size_t kBlock = 128;

// An entry past the end reads as 0, so a short or empty block gives a log of zeros instead of a
// read out of range.
std::int32_t At(const std::vector<std::int32_t>& block, std::size_t i)
{
    return i < block.size() ? block[i] : 0;
}

// The block's counters from `first` on, one to each setter in order, into an end log.
template <class Log>
void SetCounters(Log& log, const std::vector<std::int32_t>& b, std::size_t first,
                 std::initializer_list<void (Log::*)(std::int32_t)> setters)
{
    // Each setter takes the next entry, so moving, adding or dropping one in a caller's list
    // shifts all the counters after it.
    for (const auto set : setters)
    {
        (log.*set)(At(b, first++));
    }
}

// The ultimate skill's cast count at `count` and its id after it; none when the id is 0.
void AddUltimate(std::vector<Msg::SubSkillCasting>& casts, const std::vector<std::int32_t>& b,
                 std::size_t count)
{
    // The count comes before the id here, the reverse of the chosen-skill pairs in AddPvpLog.
    if (At(b, count + 1) > 0)
    {
        Msg::SubSkillCasting ultimate;
        ultimate.SetId(At(b, count + 1));
        ultimate.SetCount(At(b, count));
        casts.push_back(std::move(ultimate));
    }
}

// The hero's property log into an end log's details; it is then gone, so a later log of the battle has none.
void AddPropertyLog(std::vector<Msg::SubPropertyList>& details,
                    std::optional<ILBattleSystem::PropertyLog>& log)
{
    if (!log)
    {
        return;
    }
    for (const auto& [name, value] : *log)
    {
        Msg::SubPropertyList entry;
        entry.SetPropertyName(name);
        entry.SetPropertyValue(value);
        details.push_back(std::move(entry));
    }
    // The battle can send more than one log, for example a quit after an end report; emptying the
    // optional keeps the numbers from being sent twice.
    log.reset();
}

// The PvP end log from the record block; the property log goes into the first log of a battle only.
void AddPvpLog(std::int32_t model, Msg::SubPvpEndLog& log, const std::vector<std::int32_t>& b, bool finished,
               std::int64_t mvp, std::optional<ILBattleSystem::PropertyLog>& propertylog)
{
    log.SetGameModeId(std::to_string(model));
    log.SetIsFinishBattle(finished);
    // An MVP id of 0 means none, so the quit report, which passes 0, never marks the player as
    // MVP.
    log.SetIsMvp(mvp != 0 && mvp == ILPlayerSystem::RoleID());
    using L = Msg::SubPvpEndLog;
    // Fifteen setters from entry 3 take entries 3 to 17, which is why the ultimate's count and id
    // are read at 18 and 19 and its damage at 20.
    SetCounters(
        log, b, 3,
        {&L::SetKills, &L::SetDeaths, &L::SetBattlePlayDuration, &L::SetTeamRanking, &L::SetDamage,
         &L::SetMeleeAttacks, &L::SetThrowAttacks, &L::SetSkillAttacks, &L::SetHits, &L::SetSprints,
         &L::SetDoubleKills, &L::SetTripleKills, &L::SetAssists, &L::SetBattleExp, &L::SetBattleLevel});
    AddUltimate(log.UltimateSkillCount(), b, 18);
    log.SetUltimateDamage(At(b, 20));
    // A block whose counts run past its 128 entries is cut at the end, never read beyond it.
    const std::size_t n = static_cast<std::size_t>(std::max(0, At(b, 21)));
    for (std::size_t i = 0; i < n && 22 + i < kBlock; ++i)
    {
        log.Skills().push_back(At(b, 22 + i));
    }
    // What follows the skill list moves with its length n. With n = 3 the skills are entries 22 to
    // 24, the fps is 25, the pair count 26, and the first pair's id and count are 27 and 28.
    log.SetFps(At(b, 22 + n));
    // A negative count becomes 0 before the cast; as an unsigned size it would turn into a huge
    // number.
    const std::size_t m = static_cast<std::size_t>(std::max(0, At(b, 23 + n)));
    // The test is on the pair's second entry, so a pair is taken whole or not at all. With n = 3
    // the last one that fits is k = 49, at entries 126 and 127.
    for (std::size_t k = 0; k < m && 25 + n + 2 * k < kBlock; ++k)
    {
        Msg::SubSkillCasting chosen;
        chosen.SetId(At(b, 24 + n + 2 * k));
        chosen.SetCount(At(b, 25 + n + 2 * k));
        log.AcquireSkillCount().push_back(std::move(chosen));
    }
    AddPropertyLog(log.CombatPowerDetails(), propertylog);
}

// A list the battle put in an event's `datas`; an entry of another type counts as absent.
template <class T>
const T* ListAt(const EventData& ev, std::size_t i)
{
    // The pointer form of any_cast gives null for another type instead of throwing. The list stays
    // owned by the event, so the returned pointer is good only while the event holds it.
    const auto* held = i < ev.datas.size() ? std::any_cast<std::shared_ptr<T>>(&ev.datas[i]) : nullptr;
    return held != nullptr ? held->get() : nullptr;
}

}  // namespace

// The PvE end log: the record block's 18 + n entries, each truncated to an int32 by the battle.
void ILBattleSystem::SendCombatBeginLogRequest(std::int32_t pveType, const PropertyLog& log,
                                               std::int32_t checkPointType, std::int32_t chapterNum)
{
    Msg::GCxCombatBeginLogRequest request;
    request.SetPveType(pveType);
    request.SetCheckPointType(checkPointType);
    request.SetChapterNum(chapterNum);
    // The nested start log is asked for only inside the loop, so an empty property log adds no row
    // and leaves that part of the request untouched.
    for (const auto& [name, value] : log)
    {
        auto& row = request.MutablePveStartLog().CombatPowerDetails().emplace_back();
        row.SetPropertyName(name);
        row.SetPropertyValue(value);
    }
    Post(request);
}

// The PvE block has its own layout: counters at 0 to 12, the ultimate's count and id at 13 and 14,
// skill damage at 15, the number of skills at 16 and the skills from 17. With 2 at entry 16, the
// skills are entries 17 and 18.
std::unique_ptr<Msg::SubPveEndLog> ILBattleSystem::MakePveEndLog(const std::vector<std::int32_t>& b,
                                                                 std::optional<PropertyLog>& propertylog)
{
    auto log = std::make_unique<Msg::SubPveEndLog>();
    using L = Msg::SubPveEndLog;
    SetCounters(*log, b, 0,
                {&L::SetBattlePlayDuration, &L::SetPauseCount, &L::SetPauseDuration, &L::SetKills,
                 &L::SetDamage, &L::SetMeleeAttacks, &L::SetThrowAttacks, &L::SetSkillAttacks, &L::SetHits,
                 &L::SetSprints, &L::SetHp, &L::SetBattleExp, &L::SetBattleLevel});
    AddUltimate(log->UltimateSkillCount(), b, 13);
    log->SetSkillDamage(At(b, 15));
    // A skill count past the block is cut at its end, never read beyond it.
    const std::size_t n = static_cast<std::size_t>(std::max(0, At(b, 16)));
    // The entries are read directly and not through At, so the bound has to be the vector's real
    // size.
    for (std::size_t i = 0; i < n && 17 + i < b.size(); ++i)
    {
        log->Skills().push_back(b[17 + i]);
    }
    AddPropertyLog(log->CombatPowerDetails(), propertylog);
    return log;
}

void ILBattleSystem::Init()
{
    ILModuleSystem::Init();
    RegisterAward();
    ILGameNetwork::RegisterMsg(ILMessageID::GCxVerifyResultsOfCheckPointEvent,
                               [this](const Drakmoor2::Network::NetworkMessage& message)
                               { HandleVerifyResultsMsg(message); });
    Subscribe(true);
}

void ILBattleSystem::RegisterAward()
{
    ILGameNetwork::RegisterMsg(ILMessageID::GCxGameAwardEvent,
                               [this](const Drakmoor2::Network::NetworkMessage& message)
                               { HandleGameAwardMsg(message); });
}

// The message handlers, event bindings and timers all hold this object's address, so they are
// taken down here before the service goes away.
void ILBattleSystem::Destroy()
{
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxGameAwardEvent);
    ILGameNetwork::UnRegisterMsg(ILMessageID::GCxVerifyResultsOfCheckPointEvent);
    Subscribe(false);
    ClearTimeOut();
}

void ILBattleSystem::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    // One table serves both subscribing and unsubscribing, so a handler added here is also removed
    // again. The single and multi result events share a handler and so lead to the same window.
    const std::pair<std::string_view, H> handlers[] = {
        {BattleConst::BATTLE_RESUTLE_PVP_END_EVENT, H::Bind<&ILBattleSystem::HandlerPvpBattleEndEvent>(this)},
        {BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT, H::Bind<&ILBattleSystem::HandlerPvpQuitEvent>(this)},
        {BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT, H::Bind<&ILBattleSystem::HandlerResultEvent>(this)},
        {BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT, H::Bind<&ILBattleSystem::HandlerResultEvent>(this)},
        {BattleConst::BATTLE_PVE_QUIT_EVENT, H::Bind<&ILBattleSystem::HandlerPveQuitEvent>(this)},
        {BattleConst::BATTLE_CHALLENGE_RESULT_EVENT,
         H::Bind<&ILBattleSystem::HandlerChalengeBattleEnd>(this)},
        {BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT,
         H::Bind<&ILBattleSystem::HandlerBreakthroughResultEvent>(this)},
        {BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT,
         H::Bind<&ILBattleSystem::HandlerHeroTrialResultEvent>(this)},
        {Quillmere::Define::EventDefine::ON_NET_RECONNECT,
         H::Bind<&ILBattleSystem::HandlerReconnectEvent>(this)},
    };
    HookEvents(handlers, on);
}

// Drops the award together with the callback waiting for it and the two differences worked out
// from it. The timers and the wait flag are left alone; ClearTimeOut handles those.
void ILBattleSystem::ClearGameAward()
{
    gameAwared.reset();
    waiGameAwaredCall = nullptr;
    changeTrophy = 0;
    changeBattleChest = 0;
}

// Entries 0 to 4 are the game mode, win type, team, kills and deaths. The last two are sent twice,
// in the role record here and again in the end log, whose counters start at entry 3.
Msg::GCxGameResultRequest ILBattleSystem::MakeGameResultRequest(const std::vector<std::int32_t>& b,
                                                                std::int64_t mvp,
                                                                std::optional<PropertyLog>& log)
{
    Msg::GCxGameResultRequest request;
    request.SetGameModelId(At(b, 0));
    Msg::GCxGameResultRequest_RoleInfo role;
    role.SetRoleId(ILPlayerSystem::RoleID());
    role.SetIsRobot(false);
    role.SetWinType(At(b, 1));
    role.SetBattleTeamType(At(b, 2));
    role.SetKillCaused(At(b, 3));
    role.SetKillSuffer(At(b, 4));
    request.Roles().push_back(std::move(role));
    AddPvpLog(At(b, 0), request.MutablePvpEndLog(), b, true, mvp, log);
    return request;
}

void ILBattleSystem::HandlerPvpBattleEndEvent(EventData& ev)
{
    // A new match's report: an award still held from an earlier match (one without the reward window)
    // would open this match's window at once with the old numbers.
    ClearGameAward();
    // WaitResultMsgTimeOut keeps a text that is already set, so one left from an earlier battle
    // would be shown for this one.
    returnMessage.clear();
    Msg::GCxGameResultRequest request = MakeGameResultRequest(ev.intdatas, mvpGuid, propertylog);
    // The server's refusal ends the wait at once: the player is told and goes back to the hall.
    Post(request,
         [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&) { ResultRefused(code); });
    StartTimeOut();
}

void ILBattleSystem::HandlerPvpQuitEvent(EventData& ev)
{
    const auto& b = ev.intdatas;
    Msg::GCxOnPvpBattleBreakRequest request;
    request.SetLeaveMode("back_btn_quit");
    request.SetGameModelId(At(b, 0));
    // The quit log has the same layout as the end log but is marked unfinished. It uses up the
    // property log too, and no wait is started since no result is expected.
    AddPvpLog(At(b, 0), request.MutablePvpEndLog(), b, false, 0, propertylog);
    Post(request);
}

Msg::GCxVerifyResultsOfCheckPointRequest ILBattleSystem::MakeVerifyRequest(const EventData& ev,
                                                                           std::optional<PropertyLog>& log)
{
    Msg::GCxVerifyResultsOfCheckPointRequest request;
    request.SetPassMaxLevelNum(ev.intdata);
    // The event's lists sit at fixed places: 0 holds the verified events, 1 the monsters and 2 the
    // wheel's items. An absent list leaves its part of the request empty.
    if (const auto* wheel = ListAt<GamePlay::World::ItemList>(ev, 2))
    {
        for (const IntKeyValue& pair : *wheel)
        {
            Msg::SubItem item;
            item.SetItemID(pair.key);
            item.SetItemchangeNum(pair.value);
            request.SubItem().push_back(std::move(item));
        }
    }
    const auto verifications =
        [](const GamePlay::World::VerifyList* from, std::vector<Msg::SubVerifyInfo>& to)
    {
        if (from == nullptr)
        {
            return;
        }
        for (const auto& info : *from)
        {
            // Null records and null item pairs are skipped, so the request can hold fewer entries
            // than the battle's list.
            if (!info)
            {
                continue;
            }
            Msg::SubVerifyInfo out;
            out.SetVerifyId(info->VerifyId);
            for (const auto& pair : info->items)
            {
                if (pair)
                {
                    Msg::SubItem item;
                    item.SetItemID(pair->key);
                    item.SetItemchangeNum(pair->value);
                    out.DropItems().push_back(std::move(item));
                }
            }
            to.push_back(std::move(out));
        }
    };
    verifications(ListAt<GamePlay::World::VerifyList>(ev, 0), request.VerifyEvents());
    verifications(ListAt<GamePlay::World::VerifyList>(ev, 1), request.VerifyMonsters());
    request.SetPveEndLog(MakePveEndLog(ev.intdatas, log));
    return request;
}

void ILBattleSystem::HandlerBreakthroughResultEvent(EventData& ev)
{
    returnMessage.clear();
    // Kept apart from the request because the property outlives it: the count stays readable here
    // after the report has gone out.
    breakthroughLevels = ev.intdata;
    Post(MakeVerifyRequest(ev, propertylog));
    StartTimeOut();
}

void ILBattleSystem::HandleVerifyResultsMsg(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto* push = ILGameNetwork::PushBody<Msg::GCxVerifyResultsOfCheckPointEvent>(message);
    if (push == nullptr)
    {
        return;  // the wait goes on
    }
    // GetDropList adds chest points to this counter, so it starts from 0 for each result;
    // otherwise the points of an earlier battle would be counted in.
    changeBattleChest = 0;
    bt_heroTrial_id = push->HeroTrialId();
    breakthroughResult = true;
    // A failed verification still applies the checkpoint and the rewards the push carries.
    if (checkPointChanged)
    {
        checkPointChanged(push->ChangeInfo());
    }
    ILItemSystem::Instance()->ReciveDropItem(push->SubRewards());
    // Read before ClearTimeOut, which resets the flag. Rewards and checkpoint are applied by now
    // either way; this only decides whether the player gets a window or box.
    const bool waited = watServerBattleResult && !boxOpen_;
    ClearTimeOut();
    if (!waited)
    {
        return;  // the box gave the wait up: no window opens under it
    }
    if (!push->VerifySuccess())
    {
        BDebug::LogWarning("ILBattleSystem: the server did not verify the breakthrough result");
        Util::MessageBoxOneBtn(std::string(kVerifyFailed), [this] { QuitMatch(); });
        return;
    }
    if (showBreakthroughResult)
    {
        // The hook gets the push by reference and takes over from here: the match is not quit on
        // this path, so the result window has to lead out of it.
        showBreakthroughResult(*push);
        return;
    }
    BDebug::Log("ILBattleSystem: the breakthrough result is verified; no result window is bound");
    QuitMatch();
}

void ILBattleSystem::HandlerHeroTrialResultEvent(EventData& ev)
{
    const std::int32_t model = ev.intdata;
    // The reward is asked for only while the hero's trial status is 0; with another status the
    // finish is still reported, without a reward. This road starts no wait.
    const bool hasReward = ILCharacterSystem::Instance()->GetCharacterTrialStatus(model) == 0;
    ILCharacterMsg::SendRoleFinishCharacterTrialRequest(model, hasReward,
                                                        MakePveEndLog(ev.intdatas, propertylog));
}

void ILBattleSystem::HandlerPveQuitEvent(EventData& ev)
{
    Msg::GCxOnPveBattleBreakRequest request;
    request.SetLeaveMode(ev.intdata == 1 ? "quit" : "back_btn_quit");
    if (const auto* type = std::any_cast<std::string>(&ev.data))
    {
        request.SetGameType(*type);
    }
    // The checkpoint type and chapter number travel as a pair, so with fewer than two values
    // neither is set.
    if (ev.longdatas.size() >= 2)
    {
        request.SetCheckPointType(static_cast<std::int32_t>(ev.longdatas[0]));
        request.SetChapterNum(static_cast<std::int32_t>(ev.longdatas[1]));
    }
    request.SetPveEndLog(MakePveEndLog(ev.intdatas, propertylog));
    Post(request);
}

void ILBattleSystem::HandlerResultEvent(EventData& /*ev*/)
{
    if (gameAwared)
    {
        ShowBattleMultiResultUI();
        return;
    }
    // The award is still on its way, so the opening is stored for HandleGameAwardMsg to run. A
    // second result event replaces the stored call, so the window opens once.
    waiGameAwaredCall = [this] { ShowBattleMultiResultUI(); };
}

void ILBattleSystem::ShowBattleMultiResultUI()
{
    // Cleared before the window opens, so that an award arriving later finds no stored call and
    // opens no second window.
    waiGameAwaredCall = nullptr;
    BDebug::Log("ILBattleSystem: the result window opens over the ended battle");
    EventsManager::Publish(BattleConst::BATTLE_OPEN_BATTLE_RESULT_EVENT);
    WindowManager::OpenDialog(std::string(kMultiResultUI), {}, false, false);
}

void ILBattleSystem::HandleGameAwardMsg(const Drakmoor2::Network::NetworkMessage& message)
{
    const auto award = std::dynamic_pointer_cast<GCxGameAwardEvent>(message.MessageBody);
    if (!award)
    {
        return;
    }
    // Stored before anything else is applied, so a result event that comes after this push finds
    // the award and opens the window itself.
    gameAwared = award;
    const std::int32_t scoreType = ILConstCfg::battleChestScoreType();
    // The chest gain is the balance after the rewards minus the balance before, so this read has
    // to come first. With 120 before and 150 after, changeBattleChest is 30.
    const std::int64_t before = ILCurrencySystem::Instance()->GetResCount(scoreType);
    ILItemSystem::Instance()->ReciveDropItem(award->Rewards());
    if (const Msg::SubCharacterInfo* hero = award->CharacterInfo())
    {
        if (ILCharacterData* owned = ILCharacterSystem::Instance()->GetCharacterData(hero->ID()))
        {
            // The old trophies must be read before UpdateChacater writes the new ones. A hero
            // going from 500 to 485 gives -15, so a loss is a negative change.
            changeTrophy = hero->DanScore() - owned->trophy();
            ILCharacterSystem::Instance()->UpdateChacater(*hero);
        }
        else
        {
            // A hero the player does not own: the rest of the award still applies.
            BDebug::LogWarning("ILBattleSystem: the award names hero " + std::to_string(hero->ID()) +
                               ", which the player does not own");
        }
    }
    changeBattleChest =
        static_cast<std::int32_t>(ILCurrencySystem::Instance()->GetResCount(scoreType) - before);
    // Published once both differences are stored, so a listener reading them gets this award's
    // numbers.
    EventsManager::Publish("UPDATE_LEAGUE_BATTLE_RESULT");
    if (boxOpen_)
    {
        // The wait was given up when the box opened: the award counts, but no window opens under it.
        waiGameAwaredCall = nullptr;
        return;
    }
    // The call is moved into a local because ShowBattleMultiResultUI clears the member while it
    // runs. The member is then emptied by hand, since a moved-from std::function has an
    // unspecified state.
    if (auto call = std::move(waiGameAwaredCall))
    {
        waiGameAwaredCall = nullptr;
        call();
    }
    // With no stored call the award came before the result event: the wait still ends here, and
    // HandlerResultEvent opens the window when it arrives.
    ClearTimeOut();
}

void ILBattleSystem::HandlerReconnectEvent(EventData& /*ev*/)
{
    // The report is not sent again after a reconnect; a wait still running is given up at once,
    // just as if its time had run out.
    if (watServerBattleResult)
    {
        WaitResultMsgTimeOut();
    }
}

void ILBattleSystem::StartTimeOut()
{
    // Stops the timers of an earlier wait, which could otherwise fire into this one. It also
    // lowers the flag, so the flag is raised only afterwards.
    ClearTimeOut();
    watServerBattleResult = true;
    timeout = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleSystem::WaitResultMsgTimeOut>(this),
                               ILConstCfg::waitResultTimeOut());
    timeouttip = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleSystem::ShowTimeOutTip>(this),
                                  ILConstCfg::waitResultTimeOutTip());
}

void ILBattleSystem::ShowTimeOutTip()
{
    // Only the tip's own timer is dropped: the flag and the main time-out stay, so the player is
    // told of the delay while the wait goes on.
    Util::ClearTimeout(timeouttip);
    timeouttip = {};
    Util::ShowAlert(UiTerms::Translate("WAIT_RESULT_TIMEOUT_TIP"));
}

void ILBattleSystem::ClearTimeOut()
{
    watServerBattleResult = false;
    Util::ClearTimeout(timeout);
    timeout = {};
    Util::ClearTimeout(timeouttip);
    timeouttip = {};
}

void ILBattleSystem::ResultRefused(std::int32_t resultCode)
{
    // A refusal that comes after the wait has ended, by an answer or by the time-out, is ignored.
    if (!watServerBattleResult)
    {
        return;
    }
    BDebug::LogWarning("ILBattleSystem: the server refused the battle result (code " +
                       std::to_string(resultCode) + ")");
    // Set before the shared give-up path, which fills in the general time-out text only when the
    // message is empty.
    returnMessage = UiTerms::Translate("BATTLE_RESULT_REFUSED");
    WaitResultMsgTimeOut();
}

void ILBattleSystem::WaitResultMsgTimeOut()
{
    // One box at a time: a reconnect, a refusal or the timer may each lead here, but a second box
    // would quit the match a second time.
    if (boxOpen_)
    {
        return;
    }
    // The wait is given up now, not at the button: an answer arriving meanwhile opens no window that
    // the button would then quit under.
    ClearTimeOut();
    waiGameAwaredCall = nullptr;
    boxOpen_ = true;
    // The text is not cleared when the box closes, so the hall can still read it after the match;
    // the next report empties it.
    if (returnMessage.empty())
    {
        returnMessage = UiTerms::Translate("WAIT_RESULT_TIMEOUT");
    }
    BDebug::LogWarning("ILBattleSystem: " + returnMessage);
    Util::MessageBoxOneBtn(returnMessage,
                           [this]
                           {
                               // Lowered before the match is quit, so awards of later matches open
                               // their window again.
                               boxOpen_ = false;
                               QuitMatch();
                           });
}

const std::vector<ILDropData>& ILBattleSystem::GetDropList(const Msg::SubRewards* rewards, bool stack)
{
    _tmpdroplist.clear();
    // Without rewards the list comes back empty and changeBattleChest is untouched. Otherwise each
    // call adds the chest points again: asking twice for a reward of 30 points adds 60.
    if (rewards != nullptr)
    {
        auto rules = ILItemSystem::BattleRows(&changeBattleChest);
        rules.stack = stack;
        std::vector<std::int32_t> heroes;  // heroes are rows here
        ILItemSystem::RewardAccumulation(*rewards, _tmpdroplist, heroes, rules);
    }
    return _tmpdroplist;
}

void ILBattleSystem::QuitMatch()
{
    if (quitMatch)
    {
        // The hook is the battle's own: it ends the match once, whatever calls it again.
        auto quit = quitMatch;
        // The local copy keeps the function alive while it runs, even if ending the match clears
        // or replaces the hook.
        quit();
    }
}

void ILBattleSystem::HandlerChalengeBattleEnd(EventData& ev)
{
    // Copied out because the answer arrives after this handler has returned, when the event may no
    // longer exist.
    const bool success = ev.booldata;
    returnMessage.clear();
    Send(
        Msg::GCxChallengeFinishRequest(
            {.Success = success, .PveEndLog = MakePveEndLog(ev.intdatas, propertylog)}),
        [this, success](const Msg::GCxChallengeFinishResponse& answer)
        {
            // The wait is checked before anything is applied, so an answer that comes after the
            // box has opened does nothing here.
            if (!watServerBattleResult)
            {
                return;
            }
            ClearTimeOut();
            changeBattleChest = 0;
            if (const auto* update = answer.CaptersUpdate(); update != nullptr && applyChallengeChapter)
            {
                applyChallengeChapter(*update);
            }
            ILItemSystem::Instance()->ReciveDropItem(answer.Rewards());
            if (!success)
            {
                WindowManager::OpenDialog(std::string(kChallengeDefeatUI), {}, false, false);
                return;
            }
            // A copy, since GetDropList returns the shared list that its next call overwrites, and
            // these rows are sorted and handed to the window.
            std::vector<ILDropData> rows = GetDropList(answer.Rewards(), true);
            SortDropList(rows);
            // Taken after GetDropList, which has just added the chest points to the counter zeroed
            // above; read any earlier it would be 0.
            const std::int32_t chest = changeBattleChest;
            WindowManager::OpenDialog(
                std::string(kChallengeResultUI),
                [rows = std::move(rows), chest](BaseWindow& record)
                {
                    // A window record without its window object cannot be filled, so the callback
                    // leaves it as it is.
                    if (!record.ILWin)
                    {
                        return;
                    }
                    // ShowResult gets its arguments by position and as std::any, so their order
                    // and exact types, the row vector and then an int32, must match what it takes.
                    const std::any args[] = {std::any(rows), std::any(chest)};
                    try
                    {
                        dm::engine::module::ModuleDomain::Invoke(*record.ILWin, "ShowResult", args);
                    }
                    catch (const std::exception& e)
                    {
                        // A failure in filling the window is logged and goes no further, so it
                        // does not break off the opening of the dialog.
                        BDebug::LogError(std::string("ILBattleSystem: ShowResult: ") + e.what());
                    }
                },
                false, false);
        },
        nullptr,
        [this](std::int32_t code, const Drakmoor2::Network::NetworkMessage&) { ResultRefused(code); });
    // Raises the flag that the answer and refusal callbacks test; without it both would return at
    // once and no result window would open.
    StartTimeOut();
}

}  // namespace Quillmere::UI
