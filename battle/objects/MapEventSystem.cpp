/*
 * Runs a battle's map events and draws its lucky wheel. An event goes from Apply, which pauses the
 * battle and announces the row, through Open to a dialog whose reply comes back in Answer;
 * Complete then resumes the battle, and Answer may chain a further event. The wheel has its own
 * path: DrawTurntable picks slots and results from the battle's random stream, and ShowTurntable
 * presents them after a delay. open_ marks an event waiting for its answer, while wheel_,
 * wheelView_ and results_ describe one wheel and are cleared together.
 */
#include "battle/objects/MapEventSystem.h"

#include "core/log/BDebug.h"
#include "core/util/Chance.h"

#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleContext.h"
#include "battle/entity/BattleUtil.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/world/BattleManager.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <algorithm>
#include <numeric>

namespace GamePlay
{

namespace
{

// n distinct indexes of [0, count) in a random order: each index gets a key from [0, 10 × count) and
// the largest keys come first.
std::vector<std::int32_t> RandomNoPepeat(dm::engine::fixmath::EngineRandom& random, std::int32_t count,
                                         std::int32_t wanted)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> keyed;
    for (std::int32_t i = 0; i < count; ++i)
    {
        keyed.emplace_back(random.Range(0, 10 * count), i);
    }
    // The sort is stable, so equal keys keep index order: keys 12, 25, 12 for indexes 0, 1, 2 give
    // the order 1, 0, 2.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::int32_t> out;
    for (std::int32_t i = 0; i < std::min(count, wanted); ++i)
    {
        out.push_back(keyed[static_cast<std::size_t>(i)].second);
    }
    return out;
}

std::int32_t Element(const std::vector<std::int32_t>& v, std::size_t i)
{
    return i < v.size() ? v[i] : 0;
}

}  // namespace

MapEventSystem::MapEventSystem(BattleContext& context) : context_(context) {}

MapEventSystem::~MapEventSystem()
{
    currentEvent = nullptr;
    ReleaseWheel();
}

MapEventSystem& MapEventSystem::Instance()
{
    return BattleContext::Current().Slot<MapEventSystem>();
}

// Relies on the enum being contiguous from 0 to 6, so -1 and 7 are refused. A type added after
// Award_Ads needs this upper bound moved and a case in Apply.
bool MapEventSystem::IsKnownType(std::int32_t eventType)
{
    return eventType >= static_cast<std::int32_t>(MapEventType::Powerup) &&
           eventType <= static_cast<std::int32_t>(MapEventType::Award_Ads);
}

std::optional<std::string_view> MapEventSystem::OpenDialog() const
{
    return open_ ? std::optional<std::string_view>(open_->window) : std::nullopt;
}

void MapEventSystem::ApplyEvent(const MapEventCfg* row, std::int32_t param)
{
    Instance().Apply(row, param);
}

void MapEventSystem::CompleteEvent()
{
    Instance().Complete();
}

bool MapEventSystem::Choose(std::int32_t choice)
{
    return Instance().Answer(choice);
}

void MapEventSystem::Apply(const MapEventCfg* row, std::int32_t param)
{
    if (row == nullptr)
    {
        return;
    }
    if (open_)
    {
        // Two dialogs would pause twice and resume once.
        BDebug::LogError("MapEventSystem: event " + std::to_string(row->ID) + " refused while event " +
                         std::to_string(open_->row != nullptr ? open_->row->ID : 0) + " is open");
        return;
    }
    BattleManager::instance()->Pause(false);
    // Set before the trigger is sent, so listeners on the bus can already read currentEvent.
    currentEvent = row;
    BattleBus::Current().Send<>(BattleConst::MAP_EVENT_TRIGGER);
    switch (static_cast<MapEventType>(row->eventType))
    {
        case MapEventType::Powerup:
        case MapEventType::Powerup_Ads_All:
            Open(kGainPowerupUI, row, param);
            return;
        case MapEventType::Powerup_Ads_Upgrade:
        {
            // An upgrade offer needs a positive series id, a hero, and that hero's acceptance of
            // the series. When one is missing, the break leads to Complete(), so the battle
            // resumes and listeners still get an end for the trigger they heard.
            const SkillSeriesCfg* series = param > 0 ? CfgMgr::GetSkillSeriesCfg(param) : nullptr;
            Actor* hero = BattleManager::mPlayer();
            if (series != nullptr && hero != nullptr &&
                MapObjectServices::Current().Heroes().AppendPowerup(*hero, *series))
            {
                Open(kPowerupUpgradeUI, row, param);
                return;
            }
            break;
        }
        case MapEventType::Answer:
            Open(kAnswerUI, row, param);
            return;
        case MapEventType::Award_Normal:
        case MapEventType::Award_Ads_All:
        case MapEventType::Award_Ads:
            Open(kEncounterUI, row, param);
            return;
    }
    Complete();
}

void MapEventSystem::Open(std::string_view window, const MapEventCfg* row, std::int32_t param)
{
    IMapEventDialogs* dialogs = MapObjectServices::Current().dialogs;
    if (dialogs == nullptr)
    {
        BDebug::Log("MapEventSystem: no dialogs to open " + std::string(window) + "; the event ends at once");
        Complete();
        return;
    }
    // Recorded before the dialog is opened, so an answer given from inside dialogs->Open already
    // finds open_ set.
    open_ = Dialog{window, row, param};
    dialogs->Open({window, row, param});
}

void MapEventSystem::Complete()
{
    // The state is cleared before the message goes out, so a listener that starts another event on
    // MAP_EVENT_COMPLETE is not refused by the open_ test in Apply.
    open_.reset();
    currentEvent = nullptr;
    BattleManager::instance()->Unpause();
    BattleBus::Current().Send<>(BattleConst::MAP_EVENT_COMPLETE);
}

// Each dialog reads choice in its own way. A false return leaves open_ and the pause as they were,
// so the dialog can be answered again.
bool MapEventSystem::Answer(std::int32_t choice)
{
    if (!open_)
    {
        return false;
    }
    const Dialog dialog = *open_;
    Actor* hero = BattleManager::mPlayer();
    const MapEventCfg* next = nullptr;
    std::int32_t nextParam = -1;
    if (dialog.window == kGainPowerupUI)
    {
        const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(choice);
        if (series == nullptr || hero == nullptr ||
            !MapObjectServices::Current().Heroes().AppendPowerup(*hero, *series))
        {
            return false;
        }
        BattleUtil::GainSkill(*hero, series);
        const auto& parameters = dialog.row->eventParameter;
        // With a first parameter of 12 and series 301 chosen, event 12 is applied next with param
        // 301. A 0 or an empty list chains nothing.
        if (parameters && !parameters->empty() && parameters->front() > 0)
        {
            next = CfgMgr::GetMapEventCfg(parameters->front());
            nextParam = choice;
        }
    }
    else if (dialog.window == kAnswerUI)
    {
        const auto& parameters = dialog.row->eventParameter;
        // The choice is an index: with parameters 5 and 9, choice 1 leads to row 9 and choice 2 is
        // refused. nextParam stays -1.
        if (!parameters || choice < 0 || static_cast<std::size_t>(choice) >= parameters->size())
        {
            return false;
        }
        next = CfgMgr::GetMapEventCfg((*parameters)[static_cast<std::size_t>(choice)]);
    }
    else if (dialog.window == kPowerupUpgradeUI && hero != nullptr)
    {
        BattleUtil::GainSkill(*hero, dialog.param);
    }
    // Has to come before the chained event, which Apply would refuse while open_ is set. Listeners
    // hear the completion first and then the next trigger.
    Complete();
    // A chained event starts right after the previous one completed.
    if (next != nullptr)
    {
        Apply(next, nextParam);
    }
    return true;
}

void MapEventSystem::Turntable(bool skip, float prob, float bigProb,
                               const std::vector<std::int32_t>& itemrewardids,
                               const std::vector<std::int32_t>& itemrewardnums,
                               const std::vector<std::int32_t>& smallTurntableRight,
                               const std::vector<std::int32_t>& bigTurntableRight,
                               std::function<void(bool)> callback)
{
    Instance().DrawTurntable(skip, prob, bigProb, itemrewardids, itemrewardnums, smallTurntableRight,
                             bigTurntableRight, std::move(callback));
}

// Each way a draw ends passes through here, a skipped one included, so whoever waits for the
// message also hears of a wheel that was not shown.
void MapEventSystem::CompleteTurntable(const std::function<void(bool)>& callback, bool isshow)
{
    if (callback)
    {
        callback(isshow);
    }
    BattleBus::Current().Send<>(BattleConst::MAP_EVENT_COMPLETE);
}

// wheelView_ holds raw pointers to the slots and results_ holds indexes into wheel_, so neither
// may outlive the slots recycled here.
void MapEventSystem::ReleaseWheel()
{
    for (auto& slot : wheel_)
    {
        context_.Pool<TurntableSubData>().Recycle(std::move(slot));
    }
    wheel_.clear();
    wheelView_.clear();
    results_.clear();
}

// The stream is used in a fixed order: appearance roll, repeated powerups, wheel size, slot pick,
// shuffle, spins. Adding, removing or moving a draw changes what a given seed yields.
void MapEventSystem::DrawTurntable(bool skip, float prob, float bigProb, const std::vector<std::int32_t>& ids,
                                   const std::vector<std::int32_t>& nums,
                                   const std::vector<std::int32_t>& small,
                                   const std::vector<std::int32_t>& big, std::function<void(bool)> callback)
{
    dm::engine::fixmath::EngineRandom& random = context_.Stream(kStream);
    if (skip || !Chance::Percentage(prob, random))
    {
        CompleteTurntable(callback, false);
        return;
    }
    Actor* hero = BattleManager::mPlayer();
    std::vector<const SkillSeriesCfg*> candidates;
    if (hero != nullptr)
    {
        IMapObjectHeroes& heroes = MapObjectServices::Current().Heroes();
        for (const std::int32_t id : heroes.SkillSeries(*hero))
        {
            const SkillSeriesCfg* series = CfgMgr::GetSkillSeriesCfg(id);
            if (series != nullptr && heroes.AppendPowerup(*hero, *series))
            {
                candidates.push_back(series);
            }
        }
    }
    // Items alone do not make a wheel: without at least one powerup the hero can take, the draw
    // ends here.
    if (candidates.empty())
    {
        CompleteTurntable(callback, false);
        return;
    }
    const std::size_t items = std::min(ids.size(), nums.size());
    // Items take their places first and powerups fill the rest: a reward number of 8 with 2 items
    // wants 6 powerups. With 8 items or more it wants 0, and the items still all get a slot.
    const std::int32_t wanted =
        std::max(ConstCfg::luckyWheelRewardNum() - static_cast<std::int32_t>(items), 0);
    const auto have = static_cast<std::int32_t>(candidates.size());
    if (have < wanted)
    {
        const std::int32_t shortfall = wanted - have;
        // Too few powerups are repeated to fill the places. With 3 for 5 places, 2 different ones
        // are repeated at random; with 2 for 5, the shortfall of 3 goes round in order and adds
        // entries 0, 1, 0.
        if (shortfall < have)
        {
            for (const std::int32_t i : RandomNoPepeat(random, have, shortfall))
            {
                candidates.push_back(candidates[static_cast<std::size_t>(i)]);
            }
        }
        else
        {
            for (std::int32_t i = 0; i < shortfall; ++i)
            {
                candidates.push_back(candidates[static_cast<std::size_t>(i % have)]);
            }
        }
    }
    const bool bigWheel = Chance::Percentage(bigProb, random);
    const std::int32_t spins = bigWheel ? ConstCfg::bigLuckyWheelRewardTimes() : 1;
    // The small weights for one spin, the big ones for the big wheel.
    const std::vector<std::int32_t>& weights = bigWheel ? big : small;

    ReleaseWheel();
    const std::vector<std::int32_t> picked =
        RandomNoPepeat(random, static_cast<std::int32_t>(candidates.size()), wanted);
    for (const std::int32_t i : picked)
    {
        auto slot = context_.Pool<TurntableSubData>().GetObj();
        slot->type = ConstCfg::skillType();
        slot->ID = candidates[static_cast<std::size_t>(i)]->ID;
        // The powerups split one weight by integer division: 100 over 3 slots gives 33 each, and a
        // weight below the number of slots gives 0. The divisor cannot be zero inside this loop. A
        // pooled slot keeps its old weight, so it has to be set here.
        slot->weight = Element(weights, 0) / static_cast<std::int32_t>(picked.size());
        wheel_.push_back(std::move(slot));
    }
    for (std::size_t k = 0; k < items; ++k)
    {
        auto slot = context_.Pool<TurntableSubData>().GetObj();
        slot->type = ConstCfg::resourceType();
        slot->ID = ids[k];
        slot->count = nums[k];
        slot->weight = Element(weights, 1) / static_cast<std::int32_t>(items);
        wheel_.push_back(std::move(slot));
    }
    // The wheel's order, then the weighted draws without repeats.
    const std::vector<std::int32_t> order = RandomNoPepeat(random, static_cast<std::int32_t>(wheel_.size()),
                                                           static_cast<std::int32_t>(wheel_.size()));
    std::vector<std::shared_ptr<TurntableSubData>> shuffled;
    for (const std::int32_t i : order)
    {
        shuffled.push_back(wheel_[static_cast<std::size_t>(i)]);
    }
    wheel_ = std::move(shuffled);
    // Built after the shuffle, so the indexes in results_ fit both wheel_ and wheelView_.
    for (const auto& slot : wheel_)
    {
        wheelView_.push_back(slot.get());
    }
    std::vector<std::int32_t> open(wheel_.size());
    std::iota(open.begin(), open.end(), 0);
    for (std::int32_t s = 0; s < spins && !open.empty(); ++s)
    {
        std::int64_t total = 0;
        for (const std::int32_t i : open)
        {
            total += std::max(wheel_[static_cast<std::size_t>(i)]->weight, 0);
        }
        if (total <= 0)
        {
            break;
        }
        // The walk below takes each slot's weight off r until it turns negative. With weights 33,
        // 33, 33 and r = 40, 7 is left after the first slot and -26 after the second, which wins.
        // A slot of weight 0 cannot win, and since r starts below total, some slot does.
        std::int64_t r = random.Range(0, static_cast<std::int32_t>(std::min<std::int64_t>(total, INT32_MAX)));
        for (std::size_t k = 0; k < open.size(); ++k)
        {
            r -= std::max(wheel_[static_cast<std::size_t>(open[k])]->weight, 0);
            if (r < 0)
            {
                results_.push_back(open[k]);
                // A slot that won leaves the draw, so further spins of a big wheel land elsewhere
                // and the next total no longer counts its weight.
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
    }
    if (results_.empty())
    {
        ReleaseWheel();
        CompleteTurntable(callback, false);
        return;
    }
    ShowTurntable(std::move(callback));
}

void MapEventSystem::ShowTurntable(std::function<void(bool)> callback)
{
    auto show = [this, callback = std::move(callback)]() mutable
    {
        IMapEventDialogs* dialogs = MapObjectServices::Current().dialogs;
        if (dialogs == nullptr)
        {
            BDebug::Log("MapEventSystem: no dialogs to open " + std::string(kTurntableUI) +
                        "; the wheel is not shown");
            ReleaseWheel();
            CompleteTurntable(callback, false);
            return;
        }
        BattleManager::instance()->Pause(false);
        // Shared by copies of the closing callback, so a second call neither unpauses again nor
        // clears a wheel drawn since.
        auto finished = std::make_shared<bool>(false);
        dialogs->OpenTurntable({&wheelView_, &results_,
                                [this, callback, finished]
                                {
                                    if (*finished)
                                    {
                                        return;
                                    }
                                    *finished = true;
                                    BattleManager::instance()->Unpause();
                                    // Cleared before the callback runs; the other way round, a
                                    // wheel drawn from inside the callback would be lost.
                                    ReleaseWheel();
                                    CompleteTurntable(callback, true);
                                }});
    };
    // The draw does not pause the battle; the pause comes with the dialog. show is passed without
    // a move, so it still has its callback for the direct call below.
    wheelCall_ = context_.Slot<World::BattleScheduler>().DelayedCall(kTurntableDelay, show);
    if (wheelCall_.IsNull())
    {
        // Without the battle's loop there is nothing to wait on.
        show();
    }
}

}  // namespace GamePlay
