/*
 * Keeps accounts, roles and what each role owns in an SQLite database, through statements on the
 * shared connection `db_`, while `data_` supplies the item table and the starting state. A log-in
 * finds or creates the account and its role, and a new role is filled from the seed, partly
 * through the same item, hero and chapter methods that are offered to callers. Single-value reads
 * turn a missing row into zero or an empty optional. Nothing here begins or commits a transaction,
 * so the many writes of one call form a unit only when the caller has one open.
 */
#include "tests/peers/game/PlayerState.h"

#include "core/crypto/Digest.h"

#include "tests/peers/game/GameStore.h"

#include "generated/protocol/session.dm.h"

#include <cstdio>
#include <span>

namespace dm::tests::peers::game
{

namespace Msg = Com::Quillmere::Drakmoor2::Protocol::Msg;

// Gives SHA-256 as 64 hex characters. The accounts table holds this hash instead of the token, so
// a log-in can only be matched by hashing the offered token again.
std::string PlayerState::TokenHash(std::string_view token)
{
    const auto digest = dm::core::Digest::Sha256(
        std::span(reinterpret_cast<const std::uint8_t*>(token.data()), token.size()));
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const std::uint8_t byte : digest)
    {
        // Two digits and the terminating null. The zero padding keeps every byte two characters
        // wide: 10 becomes "0a", not "a".
        char two[3];
        std::snprintf(two, sizeof two, "%02x", byte);
        hex += two;
    }
    return hex;
}

// An account is found by login type and token hash together, so the same token under another type
// is another account. `created` tells of a new account only: an existing account that has no role
// gets one here with `created` false.
RoleRow PlayerState::LogIn(std::int32_t loginType, std::string_view token, std::int64_t nowMs, bool& created)
{
    const std::string hash = TokenHash(token);
    std::int64_t accountId = 0;
    {
        Statement find(db_, "SELECT account_id FROM accounts WHERE login_type = ?1 AND token_hash = ?2");
        find.Bind(1, loginType).Bind(2, hash);
        if (find.Step())
        {
            accountId = find.Int(0);
        }
    }
    // 0 can stand for "not found" because the row ids SQLite assigns by itself start at 1.
    created = accountId == 0;
    std::int64_t roleId = 0;
    if (created)
    {
        Statement add(db_, "INSERT INTO accounts (login_type, token_hash, created_ms) VALUES (?1, ?2, ?3)");
        add.Bind(1, loginType).Bind(2, hash).Bind(3, nowMs).Run();
        // This value belongs to the connection and changes with the next insert, so it has to be
        // read before `AddRole` inserts its own rows.
        Statement id(db_, "SELECT last_insert_rowid()");
        id.Step();
        accountId = id.Int(0);
        roleId = AddRole(accountId, nowMs);
    }
    else
    {
        Statement role(db_, "SELECT role_id FROM roles WHERE account_id = ?1");
        role.Bind(1, accountId);
        roleId = role.Step() ? role.Int(0) : AddRole(accountId, nowMs);
        Statement seen(db_, "UPDATE roles SET last_login_ms = ?2 WHERE role_id = ?1");
        seen.Bind(1, roleId).Bind(2, nowMs).Run();
    }
    // Both branches leave a row for `roleId`, so the optional holds a value here.
    return *Role(roleId);
}

// Creates the role row first, because every later row needs its id, then fills in the seed. Heroes
// have to be added before the current hero is looked up.
std::int64_t PlayerState::AddRole(std::int64_t accountId, std::int64_t nowMs)
{
    const Seed& seed = data_.NewRole();
    {
        // Role ids start above 100000, so they never look like small table ids in a log.
        Statement add(
            db_,
            "INSERT INTO roles (role_id, account_id, name, head_icon_id, character_id, created_ms, "
            "last_login_ms) VALUES ((SELECT COALESCE(MAX(role_id), 100000) + 1 FROM roles), ?1, '', "
            "?2, ?3, ?4, ?4)");
        // With no roles yet, MAX is null and COALESCE gives 100000, so the first role becomes
        // 100001. `?4` is used twice, making creation and last log-in the same moment.
        // `character_id` receives a model id for now.
        add.Bind(1, accountId).Bind(2, seed.headIconId).Bind(3, seed.characterId).Bind(4, nowMs).Run();
    }
    // Finds the new id by account, which relies on an account having one role.
    Statement id(db_, "SELECT role_id FROM roles WHERE account_id = ?1");
    id.Bind(1, accountId);
    id.Step();
    const std::int64_t roleId = id.Int(0);
    Statement name(db_, "UPDATE roles SET name = ?2 WHERE role_id = ?1");
    // The name contains the role id, so it can only be set after the insert: prefix "P" and id
    // 100001 would give "P100001".
    name.Bind(1, roleId).Bind(2, seed.namePrefix + std::to_string(roleId)).Run();
    for (const auto& [itemId, count] : seed.items)
    {
        // The result is not looked at: an item id that `data_` does not know adds no row and the
        // loop goes on. Likewise a hero model listed twice is added once, as `AddHero` declines
        // the second.
        Change(roleId, itemId, count);
    }
    for (const std::int32_t hero : seed.heroes)
    {
        AddHero(roleId, hero);
    }
    for (const std::int32_t part : seed.parts)
    {
        Statement add(db_, "INSERT INTO parts (role_id, model_id) VALUES (?1, ?2)");
        add.Bind(1, roleId).Bind(2, part).Run();
    }
    for (const std::int32_t treasure : seed.treasures)
    {
        Statement add(db_, "INSERT INTO treasures (role_id, model_id, star) VALUES (?1, ?2, ?3)");
        add.Bind(1, roleId).Bind(2, treasure).Bind(3, data_.Treasure(treasure)->initialStar).Run();
    }
    // The seed names its current hero by model.
    if (const auto current = HeroOfModel(roleId, seed.characterId))
    {
        // Replaces the model id stored at the insert with the id of the role's own hero, the kind
        // of id `SetCharacterId` takes.
        SetCharacterId(roleId, current->heroId);
    }
    for (const auto& progress : seed.chapters)
    {
        SetChapter(roleId, progress.type, progress.chapter, progress.level);
    }
    Statement league(db_, "INSERT INTO league (role_id, trophy, dan) VALUES (?1, ?2, ?3)");
    league.Bind(1, roleId).Bind(2, seed.trophy).Bind(3, seed.dan).Run();
    // 86,400,000 ms. The 64-bit type matters for the products below: 30 days are 2,592,000,000 ms,
    // more than a 32-bit integer holds.
    constexpr std::int64_t kDayMs = 24LL * 3'600'000;
    if (seed.monthCardDays > 0)
    {
        Statement card(db_, "INSERT INTO month_cards (role_id, finish_ms, claimed_day) VALUES (?1, ?2, -1)");
        card.Bind(1, roleId).Bind(2, nowMs + seed.monthCardDays * kDayMs).Run();
    }
    for (const std::int32_t trial : seed.heroTrialOffers)
    {
        const std::int64_t days = data_.HeroTrial(trial)->durationDays;
        // OR IGNORE skips a row that would break a uniqueness constraint instead of failing the
        // statement.
        Statement offer(db_,
                        "INSERT OR IGNORE INTO hero_trial_offers (role_id, trial_id, finish_ms) "
                        "VALUES (?1, ?2, ?3)");
        offer.Bind(1, roleId).Bind(2, trial).Bind(3, nowMs + days * kDayMs).Run();
    }
    for (const auto& [mission, schedule] : seed.dailyMissions)
    {
        Statement progress(
            db_, "INSERT INTO daily_missions (role_id, mission_id, day, schedule) VALUES (?1, ?2, ?3, ?4)");
        // The integer division numbers whole days, so all times within one day share a number:
        // 172,800,001 ms gives day 2. Grow missions below carry no day.
        progress.Bind(1, roleId).Bind(2, mission).Bind(3, nowMs / kDayMs).Bind(4, schedule).Run();
    }
    for (const auto& [mission, schedule] : seed.growMissions)
    {
        Statement progress(db_,
                           "INSERT INTO grow_missions (role_id, mission_id, schedule) VALUES (?1, ?2, ?3)");
        progress.Bind(1, roleId).Bind(2, mission).Bind(3, schedule).Run();
    }
    return roleId;
}

// Empty for an unknown role. The numbers passed to `Int` and `Text` follow the order of the SELECT
// list, so a column added in the middle shifts all those after it.
std::optional<RoleRow> PlayerState::Role(std::int64_t roleId) const
{
    Statement find(db_,
                   "SELECT account_id, name, level, sex, head_icon_id, character_id, free_renames, "
                   "novice_guide_done, agreement_num FROM roles WHERE role_id = ?1");
    find.Bind(1, roleId);
    if (!find.Step())
    {
        return std::nullopt;
    }
    RoleRow row;
    row.accountId = find.Int(0);
    row.roleId = roleId;
    row.name = find.Text(1);
    row.level = static_cast<std::int32_t>(find.Int(2));
    row.sex = static_cast<std::int32_t>(find.Int(3));
    row.headIconId = static_cast<std::int32_t>(find.Int(4));
    row.characterId = find.Int(5);
    row.freeRenames = static_cast<std::int32_t>(find.Int(6));
    row.noviceGuideDone = find.Int(7) != 0;
    row.agreementNum = static_cast<std::int32_t>(find.Int(8));
    return row;
}

std::int64_t PlayerState::Resource(std::int64_t roleId, std::int32_t type) const
{
    Statement find(db_, "SELECT value FROM resources WHERE role_id = ?1 AND type = ?2");
    find.Bind(1, roleId).Bind(2, type);
    return find.Step() ? find.Int(0) : 0;
}

// A resource-type item has its amount in the resources table under its `linkId`, not under its
// item id. An item with `linkId` 3 thus reads the role's resource of type 3, and two items with
// the same link share one amount.
std::int64_t PlayerState::ItemCount(std::int64_t roleId, std::int32_t itemId) const
{
    const ItemRow* row = data_.Item(itemId);
    if (row != nullptr && row->type == GameData::kResourceItemType)
    {
        return Resource(roleId, row->linkId);
    }
    Statement find(db_, "SELECT count FROM items WHERE role_id = ?1 AND item_id = ?2");
    find.Bind(1, roleId).Bind(2, itemId);
    return find.Step() ? find.Int(0) : 0;
}

namespace
{

// The query must take the role id as `?1`, need no other parameter, and select two integer
// columns; the first is narrowed to 32 bits.
std::vector<std::pair<std::int32_t, std::int64_t>> Pairs(sqlite3* db, std::string_view sql,
                                                         std::int64_t roleId)
{
    std::vector<std::pair<std::int32_t, std::int64_t>> out;
    Statement all(db, sql);
    all.Bind(1, roleId);
    while (all.Step())
    {
        out.emplace_back(static_cast<std::int32_t>(all.Int(0)), all.Int(1));
    }
    return out;
}

}  // namespace

std::vector<std::pair<std::int32_t, std::int64_t>> PlayerState::Resources(std::int64_t roleId) const
{
    return Pairs(db_, "SELECT type, value FROM resources WHERE role_id = ?1 ORDER BY type", roleId);
}

std::vector<std::pair<std::int32_t, std::int64_t>> PlayerState::Items(std::int64_t roleId) const
{
    // `Change` writes a used-up item as a row with count 0 rather than deleting it, so such rows
    // are filtered out here. Resources at zero do stay in their list.
    return Pairs(db_, "SELECT item_id, count FROM items WHERE role_id = ?1 AND count > 0 ORDER BY item_id",
                 roleId);
}

namespace
{

// The trailing space lets callers append their WHERE directly. `ReadHero` reads these columns by
// position, so both must change together.
constexpr std::string_view kHeroColumns = "SELECT hero_id, model_id, level, dan_score FROM heroes ";

// The statement must stand on a row, that is, its last `Step` returned true.
HeroState ReadHero(const Statement& row)
{
    return HeroState{row.Int(0), static_cast<std::int32_t>(row.Int(1)), static_cast<std::int32_t>(row.Int(2)),
                     static_cast<std::int32_t>(row.Int(3))};
}

}  // namespace

std::vector<HeroState> PlayerState::HeroList(std::int64_t roleId) const
{
    std::vector<HeroState> out;
    Statement all(db_, std::string(kHeroColumns) + "WHERE role_id = ?1 ORDER BY model_id");
    all.Bind(1, roleId);
    while (all.Step())
    {
        out.push_back(ReadHero(all));
    }
    return out;
}

// Asks for the role as well as the hero, so another role's hero id finds nothing.
std::optional<HeroState> PlayerState::Hero(std::int64_t roleId, std::int64_t heroId) const
{
    Statement find(db_, std::string(kHeroColumns) + "WHERE role_id = ?1 AND hero_id = ?2");
    find.Bind(1, roleId).Bind(2, heroId);
    return find.Step() ? std::optional<HeroState>(ReadHero(find)) : std::nullopt;
}

// One row at most is expected, because `AddHero` refuses a model the role already has.
std::optional<HeroState> PlayerState::HeroOfModel(std::int64_t roleId, std::int32_t modelId) const
{
    Statement find(db_, std::string(kHeroColumns) + "WHERE role_id = ?1 AND model_id = ?2");
    find.Bind(1, roleId).Bind(2, modelId);
    return find.Step() ? std::optional<HeroState>(ReadHero(find)) : std::nullopt;
}

// Returns empty when the role already owns the model, and otherwise the new hero at level 1. Hero
// ids are numbered across all roles: if the highest in the table is 7, the next is 8, whoever gets
// it.
std::optional<HeroState> PlayerState::AddHero(std::int64_t roleId, std::int32_t modelId)
{
    if (HeroOfModel(roleId, modelId))
    {
        return std::nullopt;
    }
    Statement add(db_,
                  "INSERT INTO heroes (role_id, model_id, level, hero_id) VALUES (?1, ?2, 1, "
                  "(SELECT COALESCE(MAX(hero_id), 0) + 1 FROM heroes))");
    add.Bind(1, roleId).Bind(2, modelId).Run();
    // Reads the row back, since the id was worked out inside the insert and `dan_score` was left
    // to the table.
    return HeroOfModel(roleId, modelId);
}

// Selects by hero id alone, without a role; an unknown id changes nothing.
void PlayerState::SetHeroLevel(std::int64_t heroId, std::int32_t level)
{
    Statement set(db_, "UPDATE heroes SET level = ?2 WHERE hero_id = ?1");
    set.Bind(1, heroId).Bind(2, level).Run();
}

void PlayerState::SetCharacterId(std::int64_t roleId, std::int64_t heroId)
{
    Statement set(db_, "UPDATE roles SET character_id = ?2 WHERE role_id = ?1");
    set.Bind(1, roleId).Bind(2, heroId).Run();
}

// 0 is returned both for a model with no row and for a stored status of 0.
std::int32_t PlayerState::TrialStatus(std::int64_t roleId, std::int32_t modelId) const
{
    Statement find(db_, "SELECT status FROM hero_trials WHERE role_id = ?1 AND model_id = ?2");
    find.Bind(1, roleId).Bind(2, modelId);
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

void PlayerState::SetTrialStatus(std::int64_t roleId, std::int32_t modelId, std::int32_t status)
{
    // Inserts the first status and overwrites later ones; `excluded` is SQLite's name for the row
    // the insert tried to add.
    Statement set(db_,
                  "INSERT INTO hero_trials (role_id, model_id, status) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id, model_id) DO UPDATE SET status = excluded.status");
    set.Bind(1, roleId).Bind(2, modelId).Bind(3, status).Run();
}

std::vector<std::pair<std::int32_t, std::int64_t>> PlayerState::TrialStatuses(std::int64_t roleId) const
{
    return Pairs(db_, "SELECT model_id, status FROM hero_trials WHERE role_id = ?1 ORDER BY model_id",
                 roleId);
}

// The comparison is strict, so an offer whose finish equals `nowMs` is already left out. Expired
// offers are only hidden, not deleted.
std::vector<std::pair<std::int32_t, std::int64_t>> PlayerState::TrialOffers(std::int64_t roleId,
                                                                            std::int64_t nowMs) const
{
    std::vector<std::pair<std::int32_t, std::int64_t>> out;
    Statement all(db_,
                  "SELECT trial_id, finish_ms FROM hero_trial_offers WHERE role_id = ?1 AND finish_ms > ?2 "
                  "ORDER BY trial_id");
    all.Bind(1, roleId).Bind(2, nowMs);
    while (all.Step())
    {
        out.emplace_back(static_cast<std::int32_t>(all.Int(0)), all.Int(1));
    }
    return out;
}

// Adds `count`, which may be negative, to what the role has. An unknown item or a result below
// zero returns false with nothing written and `rewards` untouched. From 5, a change of -7 fails,
// while -5 succeeds and stores 0.
bool PlayerState::Change(std::int64_t roleId, std::int32_t itemId, std::int64_t count,
                         Msg::SubRewards* rewards)
{
    const ItemRow* row = data_.Item(itemId);
    if (row == nullptr)
    {
        return false;
    }
    // Goes through `ItemCount`, which picks the same table as the branches below, so the old
    // amount and the new one belong to the same row.
    const std::int64_t now = ItemCount(roleId, itemId) + count;
    if (now < 0)
    {
        return false;
    }
    if (row->type == GameData::kResourceItemType)
    {
        Statement set(db_,
                      "INSERT INTO resources (role_id, type, value) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (role_id, type) DO UPDATE SET value = excluded.value");
        // Stores the new total, not the difference, under the linked resource type.
        set.Bind(1, roleId).Bind(2, row->linkId).Bind(3, now).Run();
        // Entries are appended, so one message can collect several changes. Each carries both the
        // difference and the new total: adding 20 to 100 reports 20 and 120.
        if (rewards != nullptr)
        {
            auto& resource = rewards->Resources().emplace_back();
            resource.SetType(row->linkId);
            resource.SetChangeValue(static_cast<std::int32_t>(count));
            resource.SetNewCurValue(now);
        }
        return true;
    }
    Statement set(db_,
                  "INSERT INTO items (role_id, item_id, count) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id, item_id) DO UPDATE SET count = excluded.count");
    set.Bind(1, roleId).Bind(2, itemId).Bind(3, now).Run();
    if (rewards != nullptr)
    {
        auto& item = rewards->Items().emplace_back();
        item.SetItemID(itemId);
        item.SetItemNum(static_cast<std::int32_t>(now));
        item.SetItemchangeNum(static_cast<std::int32_t>(count));
    }
    return true;
}

// Overwrites both values even with lower ones; nothing here keeps the furthest progress, so that
// comparison belongs to the caller.
void PlayerState::SetChapter(std::int64_t roleId, std::int32_t chapterType, std::int32_t maxChapter,
                             std::int32_t maxLevel)
{
    Statement set(
        db_,
        "INSERT INTO chapters (role_id, chapter_type, max_chapter, max_level) VALUES (?1, ?2, ?3, ?4) "
        "ON CONFLICT (role_id, chapter_type) DO UPDATE SET max_chapter = excluded.max_chapter, "
        "max_level = excluded.max_level");
    set.Bind(1, roleId).Bind(2, chapterType).Bind(3, maxChapter).Bind(4, maxLevel).Run();
}

// Returns chapter first, then level, and {0, 0} when the role has no row for this chapter type.
std::pair<std::int32_t, std::int32_t> PlayerState::Chapter(std::int64_t roleId,
                                                           std::int32_t chapterType) const
{
    Statement find(db_,
                   "SELECT max_chapter, max_level FROM chapters WHERE role_id = ?1 AND chapter_type = ?2");
    find.Bind(1, roleId).Bind(2, chapterType);
    if (!find.Step())
    {
        return {0, 0};
    }
    return {static_cast<std::int32_t>(find.Int(0)), static_cast<std::int32_t>(find.Int(1))};
}

// Levels come in ascending order; the list is empty when none is recorded.
std::vector<std::int32_t> PlayerState::LevelRewards(std::int64_t roleId, std::int32_t chapterType) const
{
    Statement find(
        db_, "SELECT level_id FROM level_rewards WHERE role_id = ?1 AND chapter_type = ?2 ORDER BY level_id");
    find.Bind(1, roleId).Bind(2, chapterType);
    std::vector<std::int32_t> levels;
    while (find.Step())
    {
        levels.push_back(static_cast<std::int32_t>(find.Int(0)));
    }
    return levels;
}

// True only when the level was not yet recorded for this role and chapter type. A second call with
// the same values returns false and writes nothing, so a caller can let the result decide whether
// to hand out the reward.
bool PlayerState::AddLevelReward(std::int64_t roleId, std::int32_t chapterType, std::int32_t levelId)
{
    Statement find(db_,
                   "SELECT 1 FROM level_rewards WHERE role_id = ?1 AND chapter_type = ?2 AND level_id = ?3");
    find.Bind(1, roleId).Bind(2, chapterType).Bind(3, levelId);
    if (find.Step())
    {
        return false;
    }
    Statement add(db_, "INSERT INTO level_rewards (role_id, chapter_type, level_id) VALUES (?1, ?2, ?3)");
    add.Bind(1, roleId).Bind(2, chapterType).Bind(3, levelId).Run();
    return true;
}

// The latest value wins, not the best: 3 followed by 1 leaves 1.
void PlayerState::SetChallengeStars(std::int64_t roleId, std::int32_t chapterId, std::int32_t stars)
{
    Statement set(db_,
                  "INSERT INTO challenge_chapters (role_id, chapter_id, stars) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (role_id, chapter_id) DO UPDATE SET stars = excluded.stars");
    set.Bind(1, roleId).Bind(2, chapterId).Bind(3, stars).Run();
}

std::int32_t PlayerState::ChallengeStars(std::int64_t roleId, std::int32_t chapterId) const
{
    Statement find(db_, "SELECT stars FROM challenge_chapters WHERE role_id = ?1 AND chapter_id = ?2");
    find.Bind(1, roleId).Bind(2, chapterId);
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

// A commodity without a row counts as bought 0 times.
std::int32_t PlayerState::Bought(std::int64_t roleId, std::int32_t commodityId) const
{
    Statement find(db_, "SELECT bought FROM commodity_purchases WHERE role_id = ?1 AND commodity_id = ?2");
    find.Bind(1, roleId).Bind(2, commodityId);
    return find.Step() ? static_cast<std::int32_t>(find.Int(0)) : 0;
}

// `bought` is the new total, not an amount to add: after 2 purchases, one more is stored by
// passing 3. The store type is replaced along with it, but is not part of the key, so a commodity
// has one count per role across stores.
void PlayerState::SetBought(std::int64_t roleId, std::int32_t commodityId, std::int32_t storeType,
                            std::int32_t bought)
{
    Statement set(
        db_,
        "INSERT INTO commodity_purchases (role_id, commodity_id, store_type, bought) VALUES (?1, ?2, "
        "?3, ?4) ON CONFLICT (role_id, commodity_id) DO UPDATE SET bought = excluded.bought, "
        "store_type = excluded.store_type");
    set.Bind(1, roleId).Bind(2, commodityId).Bind(3, storeType).Bind(4, bought).Run();
}

}  // namespace dm::tests::peers::game
