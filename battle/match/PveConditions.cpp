/*
 * Parses condition texts into alternatives of terms and tracks whether one alternative holds.
 * ConditionGroup::Init splits the text, makes a condition per term and hands each the group's
 * listener. Kill and event conditions subscribe to the battle bus; a notice makes them recompute
 * and store their status, and a success runs the listener, which re-evaluates the group and then
 * calls the owner. The group decides from stored statuses only, so a status must be stored before
 * the listener runs. The shared alive_ flag keeps listeners from touching a disposed group.
 */
#include "battle/match/PveConditions.h"

#include "engine/text/Printable.h"

#include "core/log/BDebug.h"

#include "battle/entity/Actor.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/level/Level.h"
#include "battle/level/LevelManager.h"
#include "battle/match/MapElementLogic.h"
#include "battle/match/PveServices.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace MapConfig
{

using GamePlay::Actor;
using GamePlay::BattleConst;
using GamePlay::World::PveServices;

namespace
{

GamePlay::Level* CurrentLevel()
{
    GamePlay::LevelManager* levels = GamePlay::LevelManager::Instance();
    return levels != nullptr ? levels->currentLevel.Get() : nullptr;
}

// A whole number of the full text, or none ("12", "-3"; not "12a", "", "1.5").
std::optional<std::int32_t> ReadInt(std::string_view text)
{
    // from_chars takes no leading blank or plus sign and reports a number too big for 32 bits
    // through ec; ptr != end rejects trailing text such as the "a" of "12a".
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc{} || ptr != end)
    {
        return std::nullopt;
    }
    return value;
}

// Gives -1 for a missing value, which KillMonster::Status reads as "not narrowed down". The finite
// check comes before the cast because converting NaN or infinity to an integer is undefined; a
// fraction is cut, so 2.9 gives 2.
std::int32_t FirstEntry(const dm::tables::FloatArray& values)
{
    if (!values || values->empty() || !std::isfinite(values->front()))
    {
        return -1;
    }
    return static_cast<std::int32_t>(values->front());
}

// Yields at least one piece, even for an empty text, and keeps empty ones: "5|" gives "5" and "".
// The pieces are views, so the text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char at)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t next = text.find(at, start);
        pieces.push_back(
            text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos)
        {
            return pieces;
        }
        start = next + 1;
    }
}

constexpr std::string_view kEvent = "%event";

// Must accept the same kinds as CreatCondtion(ConditionType): the record overload uses that
// function's result at once after this check passes.
bool IsKnownKind(std::int32_t kind)
{
    switch (static_cast<ConditionType>(kind))
    {
        case ConditionType::None:
        case ConditionType::KillEnemy:
        case ConditionType::CompletedEvent:
        case ConditionType::NotAvailable:
            return true;
    }
    return false;
}

// Blanks go everywhere, so "12 & %event_3 | 15" becomes "12&%event_3|15" and the terms need no
// trimming.
std::string WithoutSpaces(std::string_view text)
{
    std::string compact;
    for (const char c : text)
    {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
        {
            compact.push_back(c);
        }
    }
    return compact;
}

void LogBadTerm(std::string_view text, std::string_view term, std::string_view why)
{
    BDebug::LogError("condition \"" + dm::engine::text::Printable(text) + "\": the term \"" +
                     dm::engine::text::Printable(term) + "\" " + std::string(why) +
                     "; its alternative never holds");
}

}  // namespace

// ---- Conditions ----

void ConditionData::Initialize(const StageConditonCfg* record, Listener listen)
{
    m_table = record;
    _listen = std::move(listen);
}

void ConditionData::CheckConditionStatus()
{
    // Stored before the listener runs, because the group's listener reads the stored statuses. A
    // later failure is stored as well, but the group takes it in only at its next Analytic.
    status = Status();
    if (status == ConditionStatus::Success && _listen)
    {
        // The listener may dispose this condition's group: it is called from a copy.
        const Listener listen = _listen;
        listen();
    }
}

void ConditionData::Dispose()
{
    m_table = nullptr;
    _listen = nullptr;
}

// Subscribes by itself, so the group makes no separate AddEvent call for this kind. Without a
// record both numbers stay -1, which means the whole level.
void KillMonster::Initialize(const StageConditonCfg* record, Listener listen)
{
    ConditionData::Initialize(record, std::move(listen));
    if (record != nullptr)
    {
        appointGroupID = FirstEntry(record->parameter1);
        appointID = FirstEntry(record->parameter2);
    }
    AddEvent();
}

void KillMonster::AddEvent()
{
    auto& battle = GamePlay::BattleContext::Current();
    // The handler holds the condition weakly, so the subscription does not keep it alive; this
    // needs the condition to be owned by a shared_ptr. The locked pointer keeps it alive through
    // the check even if the listener disposes the group.
    death_ = GamePlay::BusSubscription(
        battle, GamePlay::BattleBus::Current().Register<Actor*>(BattleConst::MONSTER_DEATH,
                                                                [self = weak_from_this()](Actor*)
                                                                {
                                                                    if (const auto c = self.lock())
                                                                    {
                                                                        c->CheckConditionStatus();
                                                                    }
                                                                }));
}

void KillMonster::RemoveEvent()
{
    death_.Reset();
}

void KillMonster::Dispose()
{
    RemoveEvent();
    ConditionData::Dispose();
}

// Three questions share this function: (-1, -1) asks for the whole level, (2, -1) or (2, 0) for
// wave 2, and (2, 3) for the monster at place 3 of wave 2. It reads the level and the monster list
// afresh at each call and stores nothing.
ConditionStatus KillMonster::Status(std::int32_t group, std::int32_t index)
{
    GamePlay::Level* level = CurrentLevel();
    const std::vector<BrushGroup*>* waves = level != nullptr ? level->GetMapElements<BrushGroup>() : nullptr;
    const std::vector<Actor*>* monsters = GamePlay::BattleUtil::GetMonsters();
    // A level without waves, or no monster list, counts as not cleared; otherwise a condition
    // could succeed before there was anything to fight.
    if (waves == nullptr || waves->empty() || monsters == nullptr)
    {
        return ConditionStatus::Failure;
    }
    const PveServices& services = PveServices::Current();
    const auto groupOf = [&](const Actor& m)
    {
        const auto place = services.PlaceOf(m);
        // A monster without a recorded place gets -1. It then counts for the whole level but for
        // no numbered wave, as the per-wave tests run with group >= 0.
        return place ? place->group : -1;
    };
    const auto anyAlive = [&](bool anyGroup)
    {
        for (const Actor* m : *monsters)
        {
            if (m != nullptr && m->isAlive() && (anyGroup || groupOf(*m) == group))
            {
                return true;
            }
        }
        return false;
    };
    // Waves still to be applied have to count: with wave 0 dead and wave 1 Incomplete no monster
    // is alive, yet the level is not cleared.
    const auto waveIncomplete = [&](bool anyGroup)
    {
        for (const BrushGroup* w : *waves)
        {
            if (w->status == ElementStatus::Incomplete && (anyGroup || w->group == group))
            {
                return true;
            }
        }
        return false;
    };
    if (group < 0 && index < 0)
    {
        return waveIncomplete(true) || anyAlive(true) ? ConditionStatus::Failure : ConditionStatus::Success;
    }
    if (group >= 0 && index <= 0)
    {
        // Each wave numbered g must be applied and its monsters dead; with no such wave there is nothing
        // to clear, whatever else carries the number.
        const bool numbered = std::any_of(waves->begin(), waves->end(),
                                          [group](const BrushGroup* w) { return w->group == group; });
        return numbered && (waveIncomplete(false) || anyAlive(false)) ? ConditionStatus::Failure
                                                                      : ConditionStatus::Success;
    }
    // While a wave of this number is still to be applied, no single monster of it counts as
    // killed.
    if (group >= 0 && waveIncomplete(false))
    {
        return ConditionStatus::Failure;
    }
    for (const Actor* m : *monsters)
    {
        if (m == nullptr)
        {
            continue;
        }
        const auto place = services.PlaceOf(*m);
        if (place && place->group == group && place->index == index)
        {
            // The first monster found at that wave and place decides; later ones with the same
            // numbers are not looked at.
            return m->isAlive() ? ConditionStatus::Failure : ConditionStatus::Success;
        }
    }
    // Not in the list means not killed: a monster that never appeared must not satisfy the
    // condition.
    return ConditionStatus::Failure;
}

void CompletedInteract::AddEvent()
{
    auto& battle = GamePlay::BattleContext::Current();
    // The notice carries no event, so the check goes over the level's map events again. As with
    // monster deaths, the handler holds the condition weakly.
    trigger_ = GamePlay::BusSubscription(
        battle, GamePlay::BattleBus::Current().Register<>(BattleConst::MAP_EVENT_TRIGGER,
                                                          [self = weak_from_this()]
                                                          {
                                                              if (const auto c = self.lock())
                                                              {
                                                                  c->CheckConditionStatus();
                                                              }
                                                          }));
}

void CompletedInteract::RemoveEvent()
{
    trigger_.Reset();
}

void CompletedInteract::Dispose()
{
    RemoveEvent();
    ConditionData::Dispose();
}

ConditionStatus CompletedInteract::Status(std::int32_t eventId)
{
    GamePlay::Level* level = CurrentLevel();
    const std::vector<MapEvent*>* events = level != nullptr ? level->GetMapElements<MapEvent>() : nullptr;
    if (events == nullptr || events->empty())
    {
        BDebug::Log("room's interactions is null");
        return ConditionStatus::Failure;
    }
    for (const MapEvent* e : *events)
    {
        // Only elements with the logic class carry a table row; others are skipped. Several
        // elements may share the row id, and one completed is enough.
        const auto* logic = dynamic_cast<const MapEventLogic*>(e);
        const MapEventCfg* row = logic != nullptr ? logic->tableEvent() : nullptr;
        if (row != nullptr && row->ID == eventId && e->status == ElementStatus::Completed)
        {
            return ConditionStatus::Success;
        }
    }
    return ConditionStatus::Failure;
}

// ---- The group ----

ConditionGroup::~ConditionGroup()
{
    Dispose();
}

// Can be called again on a used group: the old conditions are disposed first, and the new alive_
// flag leaves listeners of the earlier text expired.
void ConditionGroup::Init(std::string_view text, Listener listener)
{
    Dispose();
    alive_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = alive_;
    // The copies held by conditions capture a raw `this`, so the flag is tested before any member
    // is touched. Analytic runs before the owner's listener, which can then read an up-to-date
    // Success(). Nothing of the group is used after that call, since the owner may dispose it
    // there.
    recordListen_ = [this, alive, listener = std::move(listener)]
    {
        if (alive.expired())
        {
            return;
        }
        Analytic();
        if (listener)
        {
            listener();
        }
    };
    groupStr = std::string(text);
    conditions.clear();
    relations.clear();
    spoiled.clear();
    conditions.reserve(16);
    relations.reserve(16);
    if (groupStr.empty())
    {
        return;
    }
    // Has to live through the whole loop, as the alternatives and terms are views into it.
    const std::string compact = WithoutSpaces(groupStr);
    // "12&%event_3|15" ends as relations {{12, event 3}, {15}} with spoiled {false, false}.
    for (const std::string_view alternative : Split(compact, '|'))
    {
        std::vector<ConditionData*> terms;
        bool bad = false;
        if (alternative.empty())
        {
            // "5|" or "|5": an alternative without terms would hold at once.
            LogBadTerm(groupStr, alternative, "is empty");
            bad = true;
        }
        else
        {
            for (const std::string_view term : Split(alternative, '&'))
            {
                std::shared_ptr<ConditionData> c = CreatCondtion(term);
                if (c == nullptr)
                {
                    // The loop goes on after a bad term, so each bad term of the alternative is
                    // logged in one pass.
                    bad = true;
                    continue;
                }
                // The raw pointer stays valid after the move and when the vector grows: the
                // shared_ptr in conditions owns the object, which itself does not move.
                terms.push_back(c.get());
                conditions.push_back(std::move(c));
            }
        }
        // Pushed together with spoiled, even for a bad alternative, so both vectors keep the same
        // index per alternative.
        relations.push_back(std::move(terms));
        spoiled.push_back(bad);
    }
    // Needed for conditions that hold from construction, such as EmptyCondition: they send no
    // notice that would trigger an evaluation.
    Analytic();
}

// The answer is worded to follow "the term ... " in a message, and both CheckText and the creation
// of conditions use it, so they agree on what a sound term is.
std::optional<std::string> ConditionGroup::TermProblem(std::string_view term)
{
    if (term.empty())
    {
        return "is empty";
    }
    if (term.substr(0, kEvent.size()) == kEvent)
    {
        const std::vector<std::string_view> pieces = Split(term, '_');
        // "%event_3" splits into "%event" and "3". The size test guards pieces[1] for a bare
        // "%event", and "%event_" fails because its second piece is empty.
        if (pieces.size() < 2 || !ReadInt(pieces[1]))
        {
            return "names no map event (\"%event_<number>\")";
        }
        return std::nullopt;
    }
    const std::optional<std::int32_t> id = ReadInt(term);
    if (!id)
    {
        return "is neither a record id nor \"%event_<number>\"";
    }
    const StageConditonCfg* record = CfgMgr::GetStageConditonCfg(*id);
    if (record == nullptr)
    {
        return "names no row of the table \"StageConditon\"";
    }
    if (!IsKnownKind(record->ConditionType))
    {
        return "names a row of the unknown condition type " + std::to_string(record->ConditionType);
    }
    return std::nullopt;
}

// Stops at the first problem, while Init logs and goes on. An empty alternative needs no case of
// its own: splitting it gives one empty term, which TermProblem rejects.
std::optional<std::string> ConditionGroup::CheckText(std::string_view text)
{
    const std::string compact = WithoutSpaces(text);
    if (compact.empty())
    {
        return std::nullopt;
    }
    for (const std::string_view alternative : Split(compact, '|'))
    {
        for (const std::string_view term : Split(alternative, '&'))
        {
            if (auto why = TermProblem(term))
            {
                return "the condition \"" + dm::engine::text::Printable(text) + "\": the term \"" +
                       dm::engine::text::Printable(term) + "\" " + *why;
            }
        }
    }
    return std::nullopt;
}

std::shared_ptr<ConditionData> ConditionGroup::CreatCondtion(std::string_view term)
{
    // This check is what allows the unguarded dereferences below: the number parses, and for a
    // record id the row exists and has a known kind.
    if (const auto why = TermProblem(term))
    {
        LogBadTerm(groupStr, term, *why);
        return nullptr;
    }
    if (term.substr(0, kEvent.size()) == kEvent)
    {
        auto c = std::make_shared<CompletedInteract>();
        c->eventID = *ReadInt(Split(term, '_')[1]);
        // An event term has no table row; its id sits in eventID, which is set before the
        // subscription so that a notice finds it. Initialize does not subscribe this kind, hence
        // the AddEvent call.
        c->Initialize(nullptr, recordListen_);
        c->AddEvent();
        return c;
    }
    return CreatCondtion(*CfgMgr::GetStageConditonCfg(*ReadInt(term)));
}

std::shared_ptr<ConditionData> ConditionGroup::CreatCondtion(ConditionType kind)
{
    switch (kind)
    {
        case ConditionType::None:
            return std::make_shared<EmptyCondition>();
        case ConditionType::KillEnemy:
            return std::make_shared<KillMonster>();
        case ConditionType::CompletedEvent:
            return std::make_shared<CompletedInteract>();
        case ConditionType::NotAvailable:
            return std::make_shared<NotAvailableCondition>();
    }
    return nullptr;
}

std::shared_ptr<ConditionData> ConditionGroup::CreatCondtion(const StageConditonCfg& record)
{
    if (!IsKnownKind(record.ConditionType))
    {
        return nullptr;
    }
    std::shared_ptr<ConditionData> c = CreatCondtion(static_cast<ConditionType>(record.ConditionType));
    c->Initialize(&record, recordListen_);
    return c;
}

// Works from the stored statuses and never asks a condition to recompute. Success is cleared
// first, so a group that held can stop holding. For {{12, event 3}, {15}}, 15 alone is enough,
// while 12 alone is not.
void ConditionGroup::Analytic()
{
    if (groupStr.empty())
    {
        success_ = true;
        return;
    }
    success_ = false;
    for (std::size_t r = 0; r < relations.size(); ++r)
    {
        // A spoiled alternative is passed over before its terms are looked at: with its bad term
        // left out, the remaining ones, or none at all, could wrongly hold.
        if (r < spoiled.size() && spoiled[r])
        {
            continue;
        }
        bool all = true;
        for (const ConditionData* c : relations[r])
        {
            all = all && c->isSuccess();
        }
        if (all)
        {
            success_ = true;
            return;
        }
    }
}

void ConditionGroup::Dispose()
{
    // Goes first, so that a listener copy still around finds the flag expired while the conditions
    // are taken down.
    alive_.reset();
    for (std::size_t i = conditions.size(); i > 0; --i)
    {
        conditions[i - 1]->Dispose();
    }
    // The conditions own what relations points to, so both are cleared together and relations must
    // not be read in between.
    conditions.clear();
    relations.clear();
    spoiled.clear();
}

}  // namespace MapConfig
