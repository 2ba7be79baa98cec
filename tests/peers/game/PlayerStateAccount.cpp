/*
 * Reads and writes the account side of a player's state: pending deletion, guest binding, name,
 * head icon, gold purchase counts and read notices. Each method runs its own statements on the
 * connection given to PlayerState, so the calls of one transaction see each other's writes and are
 * kept or rolled back together. The plain setters neither check their values nor report a missing
 * row; the answer handlers validate before they call.
 */
#include "tests/peers/game/GameStore.h"
#include "tests/peers/game/PlayerState.h"

#include <algorithm>

namespace dm::tests::peers::game
{

namespace
{

// The login_type of a guest account; Bind moves an account away from this value and no other.
constexpr std::int32_t kGuest = 1;

// Collects the first column of a query whose ?1 is the role and ?2 a second key. The order is that
// of the query's own ORDER BY.
std::vector<std::int32_t> Ids(sqlite3* db, std::string_view sql, std::int64_t roleId, std::int64_t second)
{
    std::vector<std::int32_t> out;
    Statement all(db, sql);
    all.Bind(1, roleId).Bind(2, second);
    while (all.Step())
    {
        out.push_back(static_cast<std::int32_t>(all.Int(0)));
    }
    return out;
}

}  // namespace

std::int64_t PlayerState::DeleteEffective(std::int64_t accountId) const
{
    Statement find(db_, "SELECT delete_effective_ms FROM accounts WHERE account_id = ?1");
    find.Bind(1, accountId);
    // An unknown account reads as 0 too, the same as one with no deletion pending.
    return find.Step() ? find.Int(0) : 0;
}

void PlayerState::SetDeleteEffective(std::int64_t accountId, std::int64_t effectiveMs)
{
    Statement set(db_, "UPDATE accounts SET delete_effective_ms = ?2 WHERE account_id = ?1");
    set.Bind(1, accountId).Bind(2, effectiveMs).Run();
}

PlayerState::BindResult PlayerState::Bind(std::int64_t accountId, std::int32_t loginType,
                                          std::string_view token, bool& firstTime)
{
    Statement account(db_, "SELECT login_type, bind_rewarded FROM accounts WHERE account_id = ?1");
    account.Bind(1, accountId);
    if (!account.Step() || account.Int(0) != kGuest)
    {
        return BindResult::NotGuest;
    }
    // Read before the update below, which sets bind_rewarded to 1. It is also set when the result
    // is Taken, so it means something to the caller just for Bound.
    firstTime = account.Int(1) == 0;
    const std::string hash = TokenHash(token);
    // Looked up before the update, so that no two accounts end up with the same login type and
    // token hash. The hash is compared because the token itself is not stored.
    Statement taken(db_, "SELECT 1 FROM accounts WHERE login_type = ?1 AND token_hash = ?2");
    taken.Bind(1, loginType).Bind(2, hash);
    if (taken.Step())
    {
        return BindResult::Taken;
    }
    // The row keeps its account_id, so the roles that refer to it stay with the player; what
    // changes is the credential.
    Statement bind(
        db_, "UPDATE accounts SET login_type = ?2, token_hash = ?3, bind_rewarded = 1 WHERE account_id = ?1");
    bind.Bind(1, accountId).Bind(2, loginType).Bind(3, hash).Run();
    return BindResult::Bound;
}

void PlayerState::Rename(std::int64_t roleId, std::string_view name, std::int32_t freeRenamesLeft)
{
    Statement set(db_, "UPDATE roles SET name = ?2, free_renames = ?3 WHERE role_id = ?1");
    set.Bind(1, roleId).Bind(2, name).Bind(3, freeRenamesLeft).Run();
}

void PlayerState::SetHeadIcon(std::int64_t roleId, std::int32_t headId)
{
    Statement set(db_, "UPDATE roles SET head_icon_id = ?2 WHERE role_id = ?1");
    set.Bind(1, roleId).Bind(2, headId).Run();
}

std::vector<std::int32_t> PlayerState::UnlockedHeads(std::int64_t roleId) const
{
    std::vector<std::int32_t> heads;
    Statement unlocked(db_, "SELECT head_id FROM head_icons WHERE role_id = ?1");
    unlocked.Bind(1, roleId);
    while (unlocked.Step())
    {
        heads.push_back(static_cast<std::int32_t>(unlocked.Int(0)));
    }
    for (const HeadRow& row : data_.Heads())
    {
        if (row.open)
        {
            heads.push_back(row.id);
        }
    }
    // The worn icon is added even if it is neither open nor unlocked, so a role can choose again
    // what it already wears. An id of 0 or less is left out.
    if (const auto role = Role(roleId); role && role->headIconId > 0)
    {
        heads.push_back(role->headIconId);
    }
    // std::unique drops equal neighbours alone, hence the sort first. Unlocked 5 and 2, open 1 and
    // 2, worn 5 give 1, 2, 5.
    std::sort(heads.begin(), heads.end());
    heads.erase(std::unique(heads.begin(), heads.end()), heads.end());
    return heads;
}

void PlayerState::UnlockHead(std::int64_t roleId, std::int32_t headId)
{
    // Unlocking an icon twice leaves the one row and is no error.
    Statement add(db_, "INSERT OR IGNORE INTO head_icons (role_id, head_id) VALUES (?1, ?2)");
    add.Bind(1, roleId).Bind(2, headId).Run();
}

std::pair<std::int32_t, std::int32_t> PlayerState::GoldTimes(std::int64_t roleId, std::int64_t day) const
{
    Statement find(db_, "SELECT gold_day, gold_free_times, gold_diamond_times FROM roles WHERE role_id = ?1");
    find.Bind(1, roleId);
    // The counts belong to the day stored beside them. Another day's are reported as zeros and
    // stay in the row until SetGoldTimes overwrites them.
    if (!find.Step() || find.Int(0) != day)
    {
        return {0, 0};
    }
    return {static_cast<std::int32_t>(find.Int(1)), static_cast<std::int32_t>(find.Int(2))};
}

void PlayerState::SetGoldTimes(std::int64_t roleId, std::int64_t day, std::int32_t freeTimes,
                               std::int32_t diamondTimes)
{
    // Day and both counts are written together, since a new day with an old count would carry
    // yesterday's purchases over.
    Statement set(
        db_,
        "UPDATE roles SET gold_day = ?2, gold_free_times = ?3, gold_diamond_times = ?4 WHERE role_id = ?1");
    set.Bind(1, roleId).Bind(2, day).Bind(3, freeTimes).Bind(4, diamondTimes).Run();
}

void PlayerState::MarkRead(std::int64_t roleId, std::int32_t kind, std::int32_t bulletinId)
{
    Statement add(db_,
                  "INSERT OR IGNORE INTO bulletin_reads (role_id, kind, bulletin_id) VALUES (?1, ?2, ?3)");
    add.Bind(1, roleId).Bind(2, kind).Bind(3, bulletinId).Run();
}

std::vector<std::int32_t> PlayerState::ReadNotices(std::int64_t roleId, std::int32_t kind) const
{
    return Ids(db_,
               "SELECT bulletin_id FROM bulletin_reads WHERE role_id = ?1 AND kind = ?2 ORDER BY bulletin_id",
               roleId, kind);
}

}  // namespace dm::tests::peers::game
