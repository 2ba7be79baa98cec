/*
 * Answers the requests of two game modes, the challenge tower and the adventure, for the test game
 * peer. AddCampaignAnswers puts the handlers in the answer table; each reads its rules from the
 * campaign data and its progress from database rows keyed by role, and nothing is kept in memory
 * between requests. A handler that changes something checks the request first, then takes the
 * cost, grants rewards, saves the row and fills the reply. Adventure replies read the account back
 * from the database, so the day and map rows have to be saved before FillAccount runs.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/answers/Answers.h"

#include "generated/protocol/progression.dm.h"
#include "generated/protocol/session.dm.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

namespace
{

constexpr std::int64_t kDayMs = 86'400'000;
// Sent by Enter in the place of a ResultCode when the stamina cannot be spent.
constexpr std::int32_t kTowerNoStamina = 3802;
constexpr std::int32_t kBreakthroughNormal = 1;

// Callers compare an iterator from one call with end() from another, so each call has to hand back
// the same object, not a fresh copy.
const CampaignModes& Modes(const AnswerContext& context)
{
    return context.data.Campaign();
}

// Grants a reward list into `rewards`; false when an item is unknown.
bool Grant(AnswerContext& context, const CampaignModes::Reward& reward, Msg::SubRewards& rewards)
{
    // The id list decides how many items are granted; a count missing at the end of the shorter
    // list is taken as 1. With ids {11, 12} and nums {5}, the role gets five of 11 and one of 12.
    for (std::size_t i = 0; i < reward.ids.size(); ++i)
    {
        const std::int32_t count = i < reward.nums.size() ? reward.nums[i] : 1;
        if (!context.state.Change(context.session.roleId, reward.ids[i], count, &rewards))
        {
            return false;
        }
    }
    return true;
}

bool PayDiamonds(AnswerContext& context, std::int32_t diamonds, Msg::SubRewards& rewards)
{
    // A price of zero or less counts as paid and leaves both the balance and the reply untouched,
    // so callers can pass a missing price as 0. Otherwise the cost goes through the same Change
    // call as a grant, with a negative count.
    return diamonds <= 0 ||
           context.state.Change(context.session.roleId, GameData::kDiamondItem, -diamonds, &rewards);
}

// ---- The challenge tower.

struct TowerPlace
{
    std::int32_t chapter = 0;
    // Levels won in the chapter, which is also the index of the next level to play.
    std::int32_t stars = 0;
    std::int32_t level = 0;
};

// The level to play next: the first chapter not passed whose predecessor is passed.
std::optional<TowerPlace> CurrentLevel(const AnswerContext& context)
{
    // Each victory adds one star, so the star count points straight at the next level: with levels
    // {101, 102, 103} and one star, index 1 gives 102. At three stars the chapter is full and the
    // loop moves on. A chapter without levels is passed over, as 0 < 0 is false.
    for (const auto& [chapter, levels] : Modes(context).chapterLevels)
    {
        const std::int32_t stars = context.state.ChallengeStars(context.session.roleId, chapter);
        if (stars < static_cast<std::int32_t>(levels.size()))
        {
            return TowerPlace{chapter, stars, levels[static_cast<std::size_t>(stars)]};
        }
    }
    // Every chapter is full: Enter answers LimitReached and Finish refuses.
    return std::nullopt;
}

// The role's single tower row. A level of 0 means that no entry is open, which is what Finish and
// SkillRefresh test before anything else.
struct TowerEntry
{
    std::int32_t level = 0;
    std::int32_t refreshes = 0;
    // The round handed to Offer; raising it by one moves the window on to the next skills.
    std::int32_t offer = 0;
};

TowerEntry EntryOf(const AnswerContext& context)
{
    Statement find(context.state.Db(),
                   "SELECT level_id, refreshes, offer FROM challenge_entries WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    if (!find.Step())
    {
        // A role without a row reads as all zeros: no open entry, no refresh used, first offer.
        return {};
    }
    return {static_cast<std::int32_t>(find.Int(0)), static_cast<std::int32_t>(find.Int(1)),
            static_cast<std::int32_t>(find.Int(2))};
}

// Writes all the columns at once, so callers load the row with EntryOf, change what they need and
// save it whole. A fresh TowerEntry saved here would wipe the refresh count and the offer.
void SaveEntry(const AnswerContext& context, const TowerEntry& entry)
{
    Statement set(
        context.state.Db(),
        "INSERT INTO challenge_entries (role_id, level_id, refreshes, offer) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (role_id) DO UPDATE SET level_id = ?2, refreshes = ?3, offer = ?4");
    set.Bind(1, context.session.roleId)
        .Bind(2, entry.level)
        .Bind(3, entry.refreshes)
        .Bind(4, entry.offer)
        .Run();
}

// Serves both the chapter overview and the check in StarChest that a chest is opened only once.
std::vector<std::int32_t> ReceivedChests(const AnswerContext& context)
{
    std::vector<std::int32_t> ids;
    Statement find(context.state.Db(),
                   "SELECT reward_id FROM challenge_rewards WHERE role_id = ?1 ORDER BY reward_id");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        ids.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return ids;
}

// A window of skillOffer entries that slides over the series and wraps at the end, so the same
// round gives the same skills every time. With five series and an offer of three, round 0 takes
// indexes 0, 1, 2, round 1 takes 3, 4, 0 and round 2 takes 1, 2, 3. The min keeps a short list
// from being offered twice in one round, and with an empty list the loop never reaches the modulo
// by zero.
std::vector<std::int32_t> Offer(const CampaignModes& modes, std::int32_t round)
{
    std::vector<std::int32_t> skills;
    const auto n = static_cast<std::int32_t>(modes.skillSeries.size());
    for (std::int32_t i = 0; i < std::min(modes.skillOffer, n); ++i)
    {
        skills.push_back(modes.skillSeries[static_cast<std::size_t>((round * modes.skillOffer + i) % n)]);
    }
    return skills;
}

// The free refreshes left and the price of a paid one.
std::pair<std::int32_t, std::int32_t> RefreshTerms(const CampaignModes& modes, std::int32_t used)
{
    const std::int32_t free = std::max(0, modes.freeSkillRefreshes - used);
    // While free refreshes remain, the price shown is that of the first paid one. An empty price
    // list gives a price of 0, which PayDiamonds accepts without a charge.
    if (free > 0 || modes.skillRefreshPrice.empty())
    {
        return {free, modes.skillRefreshPrice.empty() ? 0 : modes.skillRefreshPrice.front()};
    }
    // The last price repeats once the list runs out. With one free refresh and prices {10, 20},
    // used 1 costs 10, used 2 costs 20 and used 5 still costs 20. The subtraction cannot go
    // negative, since this point is reached only when no free refresh is left.
    const auto paid = static_cast<std::size_t>(used - modes.freeSkillRefreshes);
    return {0, modes.skillRefreshPrice[std::min(paid, modes.skillRefreshPrice.size() - 1)]};
}

// Chapters without a star are left out of the list instead of being sent with a zero.
Answer Chapters(const Msg::GCxChallengeCapterRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxChallengeCapterResponse>();
    for (const auto& [chapter, levels] : Modes(context).chapterLevels)
    {
        if (const std::int32_t stars = context.state.ChallengeStars(context.session.roleId, chapter);
            stars > 0)
        {
            auto& info = answer->CapterInfos().emplace_back();
            info.SetCapterId(chapter);
            info.SetStars(stars);
        }
    }
    answer->GotRewards() = ReceivedChests(context);
    return Reply(436, std::move(answer));
}

// The server picks the level: the tower's current one. Each entry costs its stamina.
Answer Enter(const Msg::GCxChallengeEntgerRequest&, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 438;
    const auto place = CurrentLevel(context);
    // Tested before the stamina is spent, so a role that has finished the tower pays nothing for
    // the refusal.
    if (!place)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeEntgerResponse>(), ResultCode::LimitReached);
    }
    if (!SpendStamina(context, context.data.Stamina().towerCost))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeEntgerResponse>(), kTowerNoStamina);
    }
    // Loads the old row first, so that only the level changes and the refresh count and offer
    // carry over from the last entry.
    TowerEntry entry = EntryOf(context);
    entry.level = place->level;
    SaveEntry(context, entry);
    auto answer = std::make_unique<Msg::GCxChallengeEntgerResponse>();
    answer->SetCurLevel(place->level);
    answer->Skills() = Offer(Modes(context), entry.offer);
    const auto [free, price] = RefreshTerms(Modes(context), entry.refreshes);
    answer->SetFreeTimes(free);
    answer->SetPlamentDiamonds(price);
    auto& info = answer->MutableRoleBattleInfo();
    info.SetBattleRoomId("challenge-" + std::to_string(context.session.roleId) + "-" +
                         std::to_string(context.nowMs));
    // The role's skill series: every enabled one, as the peer keeps no unlocks of its own.
    info.SkillSeriesIds() = Modes(context).skillSeries;
    // If the role or its hero is not found, the reply still goes out, with the character part left
    // unfilled.
    if (const auto role = context.state.Role(context.session.roleId))
    {
        if (const auto hero = context.state.Hero(context.session.roleId, role->characterId))
        {
            auto& character = info.MutableCharacterInfo();
            character.SetCharacterID(hero->heroId);
            character.SetCharacterModeID(hero->modelId);
            character.SetCharacterLevelNum(hero->level);
            // The hero fights with the skills its level has opened.
            if (const auto skills = Modes(context).heroSkills.find(hero->modelId);
                skills != Modes(context).heroSkills.end())
            {
                for (const auto& [skill, level] : skills->second)
                {
                    // The level stored with a skill is the hero level that opens it: at hero level
                    // 10, a skill listed with 10 is included and one with 11 is not.
                    if (level <= hero->level)
                    {
                        character.SkillIds().push_back(skill);
                    }
                }
            }
        }
    }
    return Reply(kAnswer, std::move(answer));
}

// A finish counts only for the level entered, once; a victory earns its star and the level's rewards.
Answer Finish(const Msg::GCxChallengeFinishRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 440;
    TowerEntry entry = EntryOf(context);
    const auto place = CurrentLevel(context);
    // The place is worked out again from the stars, and the entry holds only while it still names
    // the current level. After a victory the saved level is 0, so sending the same finish twice is
    // refused the second time.
    if (entry.level == 0 || !place || place->level != entry.level)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeFinishResponse>(), ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxChallengeFinishResponse>();
    // On a defeat this value goes back unchanged, so the reply carries the chapter's standing
    // either way.
    std::int32_t stars = place->stars;
    if (request.Success())
    {
        ++stars;
        context.state.SetChallengeStars(context.session.roleId, place->chapter, stars);
        // A level without a reward row still earns its star; the reply then has no rewards.
        if (const auto it = Modes(context).levelRewards.find(entry.level);
            it != Modes(context).levelRewards.end())
        {
            if (!Grant(context, it->second, answer->MutableRewards()))
            {
                return Reply(kAnswer, std::make_unique<Msg::GCxChallengeFinishResponse>(),
                             ResultCode::UnknownThing);
            }
        }
        entry.level = 0;  // a defeat may try the same level again without a new entry
    }
    SaveEntry(context, entry);
    answer->MutableCaptersUpdate().SetCapterId(place->chapter);
    answer->MutableCaptersUpdate().SetStars(stars);
    // Counts towards the daily missions on a defeat as well as on a victory, but not for a refused
    // finish.
    CountDailyMissionEvent(context, kBattleEndEvent);
    return Reply(kAnswer, std::move(answer));
}

// Opens one star chest. The checks run from the chest being known, through not yet received, to
// the chapter having enough stars, and each has its own result code, so their order decides which
// code a request that fails several of them gets.
Answer StarChest(const Msg::GCxChallengeRewardRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 442;
    const auto& chests = Modes(context).starChests;
    const auto it = chests.find(request.RewardId());
    if (it == chests.end())
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeRewardResponse>(), ResultCode::UnknownThing);
    }
    const auto received = ReceivedChests(context);
    if (std::find(received.begin(), received.end(), request.RewardId()) != received.end())
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeRewardResponse>(), ResultCode::LimitReached);
    }
    // Exactly the required number of stars is enough: a chest asking for 6 opens at 6.
    if (context.state.ChallengeStars(context.session.roleId, it->second.chapterId) < it->second.star)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeRewardResponse>(), ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxChallengeRewardResponse>();
    if (!Grant(context, it->second.reward, answer->MutableRewards()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeRewardResponse>(), ResultCode::UnknownThing);
    }
    // This row is what marks the chest as received; without it the next request would pass the
    // ReceivedChests check and grant the reward again.
    Statement add(context.state.Db(), "INSERT INTO challenge_rewards (role_id, reward_id) VALUES (?1, ?2)");
    add.Bind(1, context.session.roleId).Bind(2, request.RewardId()).Run();
    answer->SetRewardId(request.RewardId());
    return Reply(kAnswer, std::move(answer));
}

// Swaps the offered skills for the next window, free at first and then for diamonds. It needs an
// open entry, and the level itself is not touched.
Answer SkillRefresh(const Msg::GCxChallengeSkillRefreshRequest&, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 449;
    TowerEntry entry = EntryOf(context);
    if (entry.level == 0)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeSkillRefreshResponse>(),
                     ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxChallengeSkillRefreshResponse>();
    // These terms are for the refresh being made now, so they are read before the counter goes up;
    // the second call below gives the terms of the one after it.
    const auto [free, price] = RefreshTerms(Modes(context), entry.refreshes);
    if (free == 0 && !PayDiamonds(context, price, answer->MutableDiamondChange()))
    {
        // Refusals build a new, empty response, so nothing already written into the prepared
        // answer reaches the client.
        return Reply(kAnswer, std::make_unique<Msg::GCxChallengeSkillRefreshResponse>(),
                     ResultCode::NotEnough);
    }
    ++entry.refreshes;
    ++entry.offer;
    SaveEntry(context, entry);
    answer->Skills() = Offer(Modes(context), entry.offer);
    const auto [freeLeft, nextPrice] = RefreshTerms(Modes(context), entry.refreshes);
    answer->SetFreeTimes(freeLeft);
    answer->SetPlamentDiamonds(nextPrice);
    return Reply(kAnswer, std::move(answer));
}

// ---- The adventure.

struct AdventureDay
{
    // Free dispatches spent today; compared with dailyFree.
    std::int32_t usedFree = 0;
    // Dispatches bought today. It only rises during the day, as it sets both the next price and
    // the daily limit.
    std::int32_t bought = 0;
    // Bought dispatches not yet spent: a purchase raises it and a start lowers it.
    std::int32_t credits = 0;
    // True once the day's free refresh has been used, not while it is still available.
    bool freeRefresh = false;
};

// One adventure map of a role with the event it currently offers or runs. The finish field carries
// the state: 0 while the event is only offered, later than now while it runs, and at or before now
// once it can be collected.
struct MapRow
{
    std::int32_t mapId = 0;
    // The most heroes one dispatch may send; UnlockSlot raises it.
    std::int32_t slots = 0;
    // Names this one offer, and requests refer to the map by it; modelId says which event row the
    // offer uses.
    std::int64_t eventId = 0;
    std::int32_t modelId = 0;
    bool senior = false;
    std::vector<std::int64_t> heroes;
    // In milliseconds on the same clock as nowMs.
    std::int64_t finish = 0;
};

// Joins the ids with commas for the heroes column, and HeroIds reads them back: {3, 7} becomes
// "3,7", and an empty list becomes an empty text that reads back as an empty list.
std::string HeroText(const std::vector<std::int64_t>& heroes)
{
    std::string text;
    for (const std::int64_t id : heroes)
    {
        text += (text.empty() ? "" : ",") + std::to_string(id);
    }
    return text;
}

std::vector<std::int64_t> HeroIds(const std::string& text)
{
    std::vector<std::int64_t> ids;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ','))
    {
        // Empty parts are skipped because std::stoll throws on an empty string.
        if (!part.empty())
        {
            ids.push_back(std::stoll(part));
        }
    }
    return ids;
}

// The day's dispatches, emptied on a new UTC day.
AdventureDay DayOf(const AnswerContext& context)
{
    const std::int64_t today = context.nowMs / kDayMs;
    Statement find(
        context.state.Db(),
        "SELECT day, used_free, bought, credits, free_refresh FROM adventure_days WHERE role_id = ?1");
    find.Bind(1, context.session.roleId);
    // A row from another day counts as no row. It is not deleted here; the next SaveDay overwrites
    // it. Bought dispatches that were not spent therefore lapse at midnight UTC along with the
    // other counts.
    if (!find.Step() || find.Int(0) != today)
    {
        return {};
    }
    return {static_cast<std::int32_t>(find.Int(1)), static_cast<std::int32_t>(find.Int(2)),
            static_cast<std::int32_t>(find.Int(3)), find.Int(4) != 0};
}

// Stamps the row with today's number, which is what DayOf compares, so the saved counts hold until
// the day changes.
void SaveDay(const AnswerContext& context, const AdventureDay& day)
{
    Statement set(
        context.state.Db(),
        "INSERT INTO adventure_days (role_id, day, used_free, bought, credits, free_refresh) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (role_id) DO UPDATE SET day = ?2, used_free = ?3, "
        "bought = ?4, credits = ?5, free_refresh = ?6");
    set.Bind(1, context.session.roleId)
        .Bind(2, context.nowMs / kDayMs)
        .Bind(3, day.usedFree)
        .Bind(4, day.bought)
        .Bind(5, day.credits)
        .Bind(6, static_cast<std::int64_t>(day.freeRefresh ? 1 : 0))
        .Run();
}

// Only reads: a role without maps gets an empty list. Use EnsureMaps where the starting maps have
// to exist.
std::vector<MapRow> MapsOf(const AnswerContext& context)
{
    std::vector<MapRow> maps;
    Statement find(context.state.Db(),
                   "SELECT map_id, slots, event_id, model_id, senior, heroes, finish_ms FROM adventure_maps "
                   "WHERE role_id = ?1 ORDER BY map_id");
    find.Bind(1, context.session.roleId);
    while (find.Step())
    {
        maps.push_back({static_cast<std::int32_t>(find.Int(0)), static_cast<std::int32_t>(find.Int(1)),
                        find.Int(2), static_cast<std::int32_t>(find.Int(3)), find.Int(4) != 0,
                        HeroIds(find.Text(5)), find.Int(6)});
    }
    return maps;
}

// Keyed by role and map, so a save either adds the map to the role or replaces that map's whole
// row.
void SaveMap(const AnswerContext& context, const MapRow& map)
{
    Statement set(
        context.state.Db(),
        "INSERT INTO adventure_maps (role_id, map_id, slots, event_id, model_id, senior, heroes, finish_ms) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8) ON CONFLICT (role_id, map_id) DO UPDATE SET slots = ?3, "
        "event_id = ?4, model_id = ?5, senior = ?6, heroes = ?7, finish_ms = ?8");
    set.Bind(1, context.session.roleId)
        .Bind(2, map.mapId)
        .Bind(3, map.slots)
        .Bind(4, map.eventId)
        .Bind(5, map.modelId)
        .Bind(6, static_cast<std::int64_t>(map.senior ? 1 : 0))
        .Bind(7, HeroText(map.heroes))
        .Bind(8, map.finish)
        .Run();
}

// A map's next offered event: the event rows in turn.
void NextEvent(const AnswerContext& context, MapRow& map)
{
    // Takes the maximum over the maps of all roles, so a new id is higher than every one stored.
    // The row has to be saved before this runs for another map, or both would get the same id.
    Statement next(context.state.Db(), "SELECT COALESCE(MAX(event_id), 0) + 1 FROM adventure_maps");
    next.Step();
    // The second operand makes the id rise even above the one this map already holds, so a request
    // with the old id no longer finds the map.
    map.eventId = std::max(next.Int(0), map.eventId + 1);
    const auto& events = Modes(context).events;
    // Ids start at 1, hence the minus one. With three event rows, ids 1, 2, 3 take rows 0, 1, 2
    // and id 4 starts again at row 0. Without any events the model is 0 and the modulo is not
    // evaluated.
    map.modelId = events.empty() ? 0 : events[static_cast<std::size_t>(map.eventId - 1) % events.size()].id;
    map.senior = false;
    map.heroes.clear();
    map.finish = 0;
}

// The maps that need no condition are the role's from the first read on.
std::vector<MapRow> EnsureMaps(const AnswerContext& context)
{
    std::vector<MapRow> maps = MapsOf(context);
    // The starting maps are added only while the role has none. A map without a condition that
    // joins the data later is opened through UnlockMap instead.
    if (!maps.empty())
    {
        return maps;
    }
    for (const auto& [id, row] : Modes(context).maps)
    {
        if (row.unlock.empty() || row.unlock[0] == 0)
        {
            // At least one slot, since StartEvent refuses an empty team and a map with none could
            // never be used.
            MapRow map{id, std::max(1, row.freeSlots), 0, 0, false, {}, 0};
            NextEvent(context, map);
            SaveMap(context, map);
        }
    }
    // Read again so that the result comes in the order of the stored rows, by map id.
    return MapsOf(context);
}

// Works from the saved rows, not from the caller's copies, so a change that has not been saved
// would be missing from the reply.
void FillAccount(const AnswerContext& context, Msg::SubRoleAdventureInfo& info)
{
    const AdventureDay day = DayOf(context);
    // The next midnight UTC: at nowMs 100,000,000 the day number is 1, and 2 times 86,400,000
    // gives 172,800,000.
    info.SetNextRefreshTime((context.nowMs / kDayMs + 1) * kDayMs);
    info.SetRemainAdventureNum(std::max(0, Modes(context).dailyFree - day.usedFree));
    info.SetPurchasedAdventureNum(day.bought);
    info.SetIsUesdFreeRefresh(day.freeRefresh);
    for (const MapRow& map : MapsOf(context))
    {
        // The two lists run in parallel: the slot count at an index belongs to the map id at the
        // same index.
        info.UnlockMapIds().push_back(map.mapId);
        info.UnlockDispatchCharacterNums().push_back(map.slots);
    }
}

void FillEvent(const AnswerContext& context, const MapRow& map, Msg::SubRoleAdventureEventInfo& info)
{
    info.SetEventId(map.eventId);
    info.SetEventModelId(map.modelId);
    info.SetAdventureMapId(map.mapId);
    info.SetIsSenior(map.senior);
    info.CharaterIds() = map.heroes;
    info.SetFinishTime(map.finish);
    // The map's own fields are already set by now, so an unknown model still yields a usable
    // entry, only without awards.
    const auto* event = Modes(context).FindEvent(map.modelId);
    if (event == nullptr)
    {
        return;
    }
    // Base awards are listed only once the event has been started; an offered one shows just its
    // random award.
    if (map.finish != 0)
    {
        for (std::size_t i = 0; i < event->base.ids.size(); ++i)
        {
            auto& item = info.BaseAwardItems().emplace_back();
            item.SetItemID(event->base.ids[i]);
            item.SetItemchangeNum(i < event->base.nums.size() ? event->base.nums[i] : 1);
        }
    }
    // The entry is added even when the award group is missing or empty, so the list then holds one
    // item left at its defaults.
    auto& random = info.RandAwardItems().emplace_back();
    if (const auto it = Modes(context).randomAwards.find(event->awardGroup);
        it != Modes(context).randomAwards.end() && !it->second.ids.empty())
    {
        random.SetItemID(it->second.ids[0]);
        random.SetItemchangeNum(it->second.nums.empty() ? 1 : it->second.nums[0]);
    }
}

// Returns a copy, so a change to it lasts only after SaveMap. Only the role's own maps are
// searched, which keeps one role from acting on the event of another.
std::optional<MapRow> MapOfEvent(const AnswerContext& context, std::int64_t eventId)
{
    for (MapRow& map : EnsureMaps(context))
    {
        if (map.eventId == eventId)
        {
            return map;
        }
    }
    return std::nullopt;
}

// Diamonds to finish now: per begun step of each bracket, the highest first.
std::int32_t FinishPrice(const CampaignModes& modes, std::int64_t remaining)
{
    std::int32_t sum = 0;
    // Sorted on a copy, as each bracket charges for the time above its threshold and leaves the
    // rest to the lower ones. With brackets of (60 min, 300 s) and (0 min, 60 s) and 90 minutes
    // left, the first charges 30 minutes in 5-minute steps, 6, and the second 60 minutes in
    // 1-minute steps, 60, for a total of 66.
    auto brackets = modes.finishBrackets;
    std::sort(brackets.begin(), brackets.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [minutes, seconds] : brackets)
    {
        const std::int64_t threshold = std::int64_t{minutes} * 60'000;
        const std::int64_t step = std::int64_t{seconds} * 1000;
        if (remaining >= threshold)
        {
            // Rounds up: one millisecond above the threshold costs a full step, while exactly on
            // the threshold costs nothing. The step is a divisor, so a bracket's seconds must not
            // be zero.
            sum += static_cast<std::int32_t>((remaining - threshold + step - 1) / step);
            remaining = threshold;
        }
    }
    return sum;
}

Answer AllAdventure(const Msg::GCxGetRoleAllAdventureRequest&, AnswerContext& context)
{
    auto answer = std::make_unique<Msg::GCxGetRoleAllAdventureResponse>();
    // EnsureMaps comes first, since FillAccount only reads and would list no maps on a role's
    // first request.
    for (const MapRow& map : EnsureMaps(context))
    {
        FillEvent(context, map, answer->AdventureEventInfos().emplace_back());
    }
    FillAccount(context, answer->MutableAdventureInfo());
    return Reply(296, std::move(answer));
}

Answer UnlockMap(const Msg::GCxUnlockAdventureMapRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 307;
    const auto& rows = Modes(context).maps;
    const auto row = rows.find(request.AdventureMapId());
    if (row == rows.end())
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxUnlockAdventureMapResponse>(),
                     ResultCode::UnknownThing);
    }
    // Also creates the starting maps, so asking to unlock one of those gets LimitReached even when
    // this is the role's first adventure request.
    for (const MapRow& map : EnsureMaps(context))
    {
        if (map.mapId == request.AdventureMapId())
        {
            return Reply(kAnswer, std::make_unique<Msg::GCxUnlockAdventureMapResponse>(),
                         ResultCode::LimitReached);
        }
    }
    const auto& unlock = row->second.unlock;
    // [5, n]: the breakthrough chapter n is passed (a later chapter reached).
    const bool met = unlock.empty() || unlock[0] == 0 ||
                     (unlock[0] == 5 && unlock.size() > 1 &&
                      context.state.Chapter(context.session.roleId, kBreakthroughNormal).first > unlock[1]);
    // A condition of any other kind than 0 or 5 counts as not met. For [5, 3] the role has to
    // stand at chapter 4 or later.
    if (!met)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxUnlockAdventureMapResponse>(), ResultCode::BadValue);
    }
    MapRow map{request.AdventureMapId(), std::max(1, row->second.freeSlots), 0, 0, false, {}, 0};
    NextEvent(context, map);
    SaveMap(context, map);
    auto answer = std::make_unique<Msg::GCxUnlockAdventureMapResponse>();
    FillAccount(context, answer->MutableChangeAdventureInfo());
    FillEvent(context, map, answer->MutableNewAdventureEventInfo());
    return Reply(kAnswer, std::move(answer));
}

// Replaces an offered event with the next one. The first refresh of the day is free, counted once
// for all maps together, and later ones cost refreshCost.
Answer RefreshEvent(const Msg::GCxRefreshAdventureEventRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 300;
    auto map = MapOfEvent(context, request.EventId());
    // A started event cannot be swapped, even when its time is up; it has to be abandoned or
    // collected.
    if (!map || map->finish != 0)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRefreshAdventureEventResponse>(),
                     ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxRefreshAdventureEventResponse>();
    AdventureDay day = DayOf(context);
    if (day.freeRefresh && !PayDiamonds(context, Modes(context).refreshCost, answer->MutableUnit()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxRefreshAdventureEventResponse>(),
                     ResultCode::NotEnough);
    }
    // Set on paid refreshes too, where it is already true.
    day.freeRefresh = true;
    SaveDay(context, day);
    NextEvent(context, *map);
    SaveMap(context, *map);
    FillAccount(context, answer->MutableChangeAdventureInfo());
    FillEvent(context, *map, answer->MutableChangeAdventureEventInfo());
    return Reply(kAnswer, std::move(answer));
}

// A start spends a free dispatch, else a bought one; the heroes must be the role's, within the map's
// slots, and not away on another map.
Answer StartEvent(const Msg::GCxStartAdventureEventRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 302;
    const auto refuse = [](std::int32_t code)
    { return Reply(kAnswer, std::make_unique<Msg::GCxStartAdventureEventResponse>(), code); };
    auto map = MapOfEvent(context, request.EventId());
    const auto& heroes = request.CharacterIds();
    if (!map || map->finish != 0 || heroes.empty() || static_cast<std::int32_t>(heroes.size()) > map->slots)
    {
        return refuse(ResultCode::BadValue);
    }
    // Heroes stay away until the award is collected or the event abandoned, so a map whose time
    // has run out still holds its team.
    std::vector<std::int64_t> away;
    for (const MapRow& other : MapsOf(context))
    {
        if (other.finish != 0)
        {
            away.insert(away.end(), other.heroes.begin(), other.heroes.end());
        }
    }
    for (const std::int64_t hero : heroes)
    {
        // The count refuses a hero named twice in the same request, which would otherwise fill two
        // slots.
        if (!context.state.Hero(context.session.roleId, hero) ||
            std::find(away.begin(), away.end(), hero) != away.end() ||
            std::count(heroes.begin(), heroes.end(), hero) > 1)
        {
            return refuse(ResultCode::BadValue);
        }
    }
    // The spent dispatch is taken from a local copy and saved only after the senior payment below,
    // so a refusal there costs no dispatch.
    AdventureDay day = DayOf(context);
    if (day.usedFree < Modes(context).dailyFree)
    {
        ++day.usedFree;
    }
    else if (day.credits > 0)
    {
        --day.credits;
    }
    else
    {
        return refuse(ResultCode::NotEnough);
    }
    auto answer = std::make_unique<Msg::GCxStartAdventureEventResponse>();
    const auto* event = Modes(context).FindEvent(map->modelId);
    // An event whose model is unknown has no senior cost and runs for one minute.
    if (request.IsSenior() &&
        !PayDiamonds(context, event != nullptr ? event->seniorCost : 0, answer->MutableUnit()))
    {
        return refuse(ResultCode::NotEnough);
    }
    SaveDay(context, day);
    map->heroes = heroes;
    map->senior = request.IsSenior();
    map->finish = context.nowMs + std::int64_t{event != nullptr ? event->needMinutes : 1} * 60'000;
    SaveMap(context, *map);
    FillAccount(context, answer->MutableChangeAdventureInfo());
    FillEvent(context, *map, answer->MutableChangeAdventureEventInfo());
    return Reply(kAnswer, std::move(answer));
}

// Calls off a running event. The map keeps its event id and model, so the same event can be
// started again under the same id.
Answer AbandonEvent(const Msg::GCxAbandonAdventureEventRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 294;
    auto map = MapOfEvent(context, request.EventId());
    // Covers two cases at once: a finish of 0, not started, and a finish already reached, which is
    // to be collected through ReceiveAward.
    if (!map || map->finish <= context.nowMs)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxAbandonAdventureEventResponse>(),
                     ResultCode::BadValue);
    }
    // The heroes come back; the dispatch spent is not returned.
    map->heroes.clear();
    map->senior = false;
    map->finish = 0;
    SaveMap(context, *map);
    auto answer = std::make_unique<Msg::GCxAbandonAdventureEventResponse>();
    FillAccount(context, answer->MutableChangeAdventureInfo());
    FillEvent(context, *map, answer->MutableChangeAdventureEventInfo());
    return Reply(kAnswer, std::move(answer));
}

// Collects a finished event, or finishes a running one at once for diamonds; the map gets its next event.
Answer ReceiveAward(const Msg::GCxReceiveAdventureEventAwardRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 298;
    auto map = MapOfEvent(context, request.EventId());
    if (!map || map->finish == 0)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxReceiveAdventureEventAwardResponse>(),
                     ResultCode::BadValue);
    }
    auto answer = std::make_unique<Msg::GCxReceiveAdventureEventAwardResponse>();
    // One second is added to the time left before pricing, so 500 ms count as 1,500 ms. Once the
    // finish time is reached, the payment is skipped altogether.
    if (map->finish > context.nowMs &&
        !PayDiamonds(context, FinishPrice(Modes(context), map->finish + 1000 - context.nowMs),
                     answer->MutableSubRewards()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxReceiveAdventureEventAwardResponse>(),
                     ResultCode::NotEnough);
    }
    // An event that is no longer in the data gives no award, but the map still moves on to its
    // next event.
    if (const auto* event = Modes(context).FindEvent(map->modelId))
    {
        bool granted = Grant(context, event->base, answer->MutableSubRewards());
        if (const auto it = Modes(context).randomAwards.find(event->awardGroup);
            it != Modes(context).randomAwards.end())
        {
            // Only the first item of the group is granted, the same one FillEvent shows, so a
            // change to the pick has to be made in both places.
            CampaignModes::Reward first;
            if (!it->second.ids.empty())
            {
                first.ids = {it->second.ids[0]};
                first.nums = {it->second.nums.empty() ? 1 : it->second.nums[0]};
            }
            granted = granted && Grant(context, first, answer->MutableSubRewards());
        }
        if (!granted)
        {
            return Reply(kAnswer, std::make_unique<Msg::GCxReceiveAdventureEventAwardResponse>(),
                         ResultCode::UnknownThing);
        }
    }
    // The new event id closes the old one: a second request for the same award finds no map and is
    // refused.
    NextEvent(context, *map);
    SaveMap(context, *map);
    FillEvent(context, *map, answer->MutableNewAdventureEventInfo());
    return Reply(kAnswer, std::move(answer));
}

Answer BuyDispatch(const Msg::GCxBuyAdventureTimesRequest&, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 331;
    AdventureDay day = DayOf(context);
    const CampaignModes& modes = Modes(context);
    // Buying opens only once the free dispatches are used up.
    if (day.usedFree < modes.dailyFree)
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxBuyAdventureTimesResponse>(), ResultCode::BadValue);
    }
    // The limit covers free and bought dispatches together: with 3 free and a daily maximum of 5,
    // two can be bought. An empty price list means that none are for sale.
    if (day.usedFree + day.bought >= modes.dailyMax || modes.buyPrices.empty())
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxBuyAdventureTimesResponse>(),
                     ResultCode::LimitReached);
    }
    auto answer = std::make_unique<Msg::GCxBuyAdventureTimesResponse>();
    // The price follows the number bought today and stays at the last entry: with {10, 20} the
    // first costs 10, the second and every later one 20.
    const auto price =
        modes.buyPrices[std::min(static_cast<std::size_t>(day.bought), modes.buyPrices.size() - 1)];
    if (!PayDiamonds(context, price, answer->MutableSubRewards()))
    {
        return Reply(kAnswer, std::make_unique<Msg::GCxBuyAdventureTimesResponse>(), ResultCode::NotEnough);
    }
    ++day.bought;
    ++day.credits;
    SaveDay(context, day);
    FillAccount(context, answer->MutableNewAdventureInfo());
    return Reply(kAnswer, std::move(answer));
}

// Adds one hero slot to a map the role already has, up to the slots given in the map's data. An
// unknown map, one not yet unlocked and one already full all end in the same BadValue at the
// bottom.
Answer UnlockSlot(const Msg::GCxUnlockAdventureCharacterNumRequest& request, AnswerContext& context)
{
    constexpr std::int32_t kAnswer = 333;
    const auto row = Modes(context).maps.find(request.AdventureMapId());
    for (MapRow& map : EnsureMaps(context))
    {
        // The row is tested against end() before its slots are read, as the lookup above may have
        // found nothing.
        if (map.mapId == request.AdventureMapId() && row != Modes(context).maps.end() &&
            map.slots < row->second.slots)
        {
            ++map.slots;
            SaveMap(context, map);
            auto answer = std::make_unique<Msg::GCxUnlockAdventureCharacterNumResponse>();
            FillAccount(context, answer->MutableChangeAdventureInfo());
            return Reply(kAnswer, std::move(answer));
        }
    }
    return Reply(kAnswer, std::make_unique<Msg::GCxUnlockAdventureCharacterNumResponse>(),
                 ResultCode::BadValue);
}

}  // namespace

// Ties each request type to its handler. The handlers reply under the number registered here plus
// one, such as 437 and 438 for Enter, so the constant in a handler has to change together with its
// rule.
void AddCampaignAnswers(AnswerTable& table)
{
    table.Add(AnswerTable::Rule<Msg::GCxChallengeCapterRequest>(435, true, &Chapters, true));
    table.Add(AnswerTable::Rule<Msg::GCxChallengeEntgerRequest>(437, true, &Enter));
    table.Add(AnswerTable::Rule<Msg::GCxChallengeFinishRequest>(439, true, &Finish));
    table.Add(AnswerTable::Rule<Msg::GCxChallengeRewardRequest>(441, true, &StarChest));
    table.Add(AnswerTable::Rule<Msg::GCxChallengeSkillRefreshRequest>(448, true, &SkillRefresh));
    table.Add(AnswerTable::Rule<Msg::GCxGetRoleAllAdventureRequest>(295, true, &AllAdventure));
    table.Add(AnswerTable::Rule<Msg::GCxUnlockAdventureMapRequest>(306, true, &UnlockMap));
    table.Add(AnswerTable::Rule<Msg::GCxRefreshAdventureEventRequest>(299, true, &RefreshEvent));
    table.Add(AnswerTable::Rule<Msg::GCxStartAdventureEventRequest>(301, true, &StartEvent));
    table.Add(AnswerTable::Rule<Msg::GCxAbandonAdventureEventRequest>(293, true, &AbandonEvent));
    table.Add(AnswerTable::Rule<Msg::GCxReceiveAdventureEventAwardRequest>(297, true, &ReceiveAward));
    table.Add(AnswerTable::Rule<Msg::GCxBuyAdventureTimesRequest>(330, true, &BuyDispatch));
    table.Add(AnswerTable::Rule<Msg::GCxUnlockAdventureCharacterNumRequest>(332, true, &UnlockSlot));
}

}  // namespace dm::tests::peers::game
