#pragma once

#include "tests/peers/game/GameData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubRewards;
}

namespace dm::tests::peers::game
{

/// One role as the store keeps it.
struct RoleRow
{
    std::int64_t accountId = 0;
    std::int64_t roleId = 0;
    std::string name;
    std::int32_t level = 1;
    std::int32_t sex = 0;
    std::int32_t headIconId = 0;
    std::int64_t characterId = 0;
    std::int32_t freeRenames = 1;
    bool noviceGuideDone = false;
    std::int32_t agreementNum = 0;
};

/// One owned hero as the store keeps it.
struct HeroState
{
    std::int64_t heroId = 0;
    std::int32_t modelId = 0;
    std::int32_t level = 1;
    std::int32_t danScore = 0;
};

/// Typed reads and writes of one player's state, used inside one store transaction (the store's
/// connection is passed in). Counts never go below zero: a change that would is refused (false) and
/// the caller rolls the whole transaction back.
class PlayerState
{
public:
    PlayerState(sqlite3* db, const GameData& data) : db_(db), data_(data) {}

    /// The role of an account, made from the seed at its first log-in (`created` says so).
    RoleRow LogIn(std::int32_t loginType, std::string_view token, std::int64_t nowMs, bool& created);
    std::optional<RoleRow> Role(std::int64_t roleId) const;

    std::int64_t Resource(std::int64_t roleId, std::int32_t type) const;
    std::int64_t ItemCount(std::int64_t roleId, std::int32_t itemId) const;
    /// Every resource (type, value) and item (id, count) held, in id order.
    std::vector<std::pair<std::int32_t, std::int64_t>> Resources(std::int64_t roleId) const;
    std::vector<std::pair<std::int32_t, std::int64_t>> Items(std::int64_t roleId) const;

    /// Owned heroes by model id.
    std::vector<HeroState> HeroList(std::int64_t roleId) const;
    std::optional<HeroState> Hero(std::int64_t roleId, std::int64_t heroId) const;
    std::optional<HeroState> HeroOfModel(std::int64_t roleId, std::int32_t modelId) const;
    /// A new hero at level 1 (none when the role owns the model already).
    std::optional<HeroState> AddHero(std::int64_t roleId, std::int32_t modelId);
    void SetHeroLevel(std::int64_t heroId, std::int32_t level);
    /// The role's current hero.
    void SetCharacterId(std::int64_t roleId, std::int64_t heroId);
    /// 0 never won, 1 won with the reward waiting, 2 collected.
    std::int32_t TrialStatus(std::int64_t roleId, std::int32_t modelId) const;
    void SetTrialStatus(std::int64_t roleId, std::int32_t modelId, std::int32_t status);
    /// (model id, status) of every hero with a status, by model id.
    std::vector<std::pair<std::int32_t, std::int64_t>> TrialStatuses(std::int64_t roleId) const;
    /// (hero-trial id, end) of every offer the role holds that has not ended at `nowMs`, by id.
    std::vector<std::pair<std::int32_t, std::int64_t>> TrialOffers(std::int64_t roleId,
                                                                   std::int64_t nowMs) const;

    /// Adds (or, negative, takes) `count` of an item: a resource item changes its type's balance. The
    /// change is written into `rewards` when given, as the client applies it. False for an unknown item
    /// or a balance that would go below zero.
    bool Change(std::int64_t roleId, std::int32_t itemId, std::int64_t count,
                Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards* rewards = nullptr);

    void SetChapter(std::int64_t roleId, std::int32_t chapterType, std::int32_t maxChapter,
                    std::int32_t maxLevel);
    /// (max chapter, max level) of a chapter type; zeros before any progress.
    std::pair<std::int32_t, std::int32_t> Chapter(std::int64_t roleId, std::int32_t chapterType) const;
    /// The level rewards collected in a chapter type, in id order.
    std::vector<std::int32_t> LevelRewards(std::int64_t roleId, std::int32_t chapterType) const;
    /// Records a collected level reward; false when it was collected before.
    bool AddLevelReward(std::int64_t roleId, std::int32_t chapterType, std::int32_t levelId);
    void SetChallengeStars(std::int64_t roleId, std::int32_t chapterId, std::int32_t stars);
    std::int32_t ChallengeStars(std::int64_t roleId, std::int32_t chapterId) const;

    std::int32_t Bought(std::int64_t roleId, std::int32_t commodityId) const;
    void SetBought(std::int64_t roleId, std::int32_t commodityId, std::int32_t storeType,
                   std::int32_t bought);

    /// The store connection of this transaction, for a feature's own statements.
    sqlite3* Db() const { return db_; }
    // The account (PlayerStateAccount.cpp).
    /// When the account's deletion takes effect (UTC ms), 0 when none is pending.
    std::int64_t DeleteEffective(std::int64_t accountId) const;
    void SetDeleteEffective(std::int64_t accountId, std::int64_t effectiveMs);
    enum class BindResult : std::uint8_t
    {
        Bound,     ///< the account now logs in with the platform's credential
        Taken,     ///< that credential is another account's
        NotGuest,  ///< only a guest account is bound
    };
    /// Moves a guest account to a platform credential; `firstTime` says whether its reward is due.
    BindResult Bind(std::int64_t accountId, std::int32_t loginType, std::string_view token, bool& firstTime);
    void Rename(std::int64_t roleId, std::string_view name, std::int32_t freeRenamesLeft);
    void SetHeadIcon(std::int64_t roleId, std::int32_t headId);
    /// The open head icons of the table, those the role unlocked and the one it wears, ascending.
    std::vector<std::int32_t> UnlockedHeads(std::int64_t roleId) const;
    void UnlockHead(std::int64_t roleId, std::int32_t headId);
    /// Gold purchases (free, diamond) made on the UTC day `day`; zeros for another day.
    std::pair<std::int32_t, std::int32_t> GoldTimes(std::int64_t roleId, std::int64_t day) const;
    void SetGoldTimes(std::int64_t roleId, std::int64_t day, std::int32_t freeTimes,
                      std::int32_t diamondTimes);
    void MarkRead(std::int64_t roleId, std::int32_t kind, std::int32_t bulletinId);
    std::vector<std::int32_t> ReadNotices(std::int64_t roleId, std::int32_t kind) const;

    /// The SHA-256 of a log-in token as hexadecimal text: what the store keeps instead of the token.
    static std::string TokenHash(std::string_view token);

private:
    std::int64_t AddRole(std::int64_t accountId, std::int64_t nowMs);

    sqlite3* db_;
    const GameData& data_;
};

}  // namespace dm::tests::peers::game
