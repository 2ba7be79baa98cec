#pragma once

#include "tests/peers/game/AnswerTable.h"
#include "tests/peers/game/PlayerState.h"

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class SubCharacterInfo;
class SCxPurchaseResultEvent;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace Com::Quillmere::Drakmoor2::Protocol::Msg
{
class GCxRoleInfoRespond;
class SubRoleCheckPointInfo;
class SubRewards;
class GCxGetRoleMonthCardInfoResponse;
}  // namespace Com::Quillmere::Drakmoor2::Protocol::Msg

namespace dm::tests::peers::game
{

/// Log-in road and session: route (164 -> 182), gate log-in (164 -> 165), the role (167 -> 168), the
/// server clock (291 -> 292), log-out (405 -> 406).
void AddSessionAnswers(AnswerTable& table);
/// The operator console: add an item (253 -> 254), add a list (423 -> 424), move the breakthrough
/// progress (425 -> 426), reset the challenge (462 -> 463).
void AddOperatorAnswers(AnswerTable& table);
/// Shops: buy a commodity (377 -> 378), every shop (379 -> 380), refresh a shop (381 -> 382), the
/// check before a store purchase (408 -> 409), the film shop's viewing award (390 -> 391).
void AddShopAnswers(AnswerTable& table);
/// A store purchase the payment service verified, as the game server hears of it.
struct StorePurchase
{
    static constexpr std::int32_t kVerified = 0;
    static constexpr std::int32_t kVerifyFailed = 9000;
    static constexpr std::int32_t kDuplicate = 9001;

    std::string productId;
    std::string transactionId;
    std::string purchaseToken;  ///< a secret: kept only as its SHA-256
};
/// Grants a store purchase once per receipt (its purchase token, else its transaction id): the
/// commodity's goods and count, or a duplicate or failed verdict that grants nothing. The result push.
std::unique_ptr<Com::Quillmere::Drakmoor2::Protocol::Msg::SCxPurchaseResultEvent> GrantStorePurchase(
    AnswerContext& context, const StorePurchase& purchase);
/// Whether the role bought the privilege pack, which spares it adverts (168's flag, push 476).
bool IsAdvertFree(sqlite3* db, std::int64_t roleId);
/// The account and the profile: battle link (193 -> 194), rename and head icon (158 -> 159), unlocked
/// head icons (355 -> 356), binding (403 -> 404), deletion (446 -> 447), gold purchases (457 -> 458,
/// 459 -> 460), read notices (482 -> 483, 484 -> 485).
void AddAccountAnswers(AnswerTable& table);
/// The rest of the log-in's start-up chain: parts, treasures, plans, stamina, shops, lotto, adventure,
/// chests, month card, funds, hero trials, activities, main and daily missions, chapters, league,
/// challenge and treasure raid.
void AddStartupAnswers(AnswerTable& table);
/// Heroes: level up (266 -> 267), unlock from pieces (401 -> 402), select (268 -> 269), exchange pieces
/// (324 -> 325), finish a trial (622 -> 623), collect a trial's reward (620 -> 621).
void AddHeroAnswers(AnswerTable& table);
/// Stamina and the daily missions: stamina settled by the clock (327 -> 328) and bought (308 -> 309);
/// the day's missions (369 -> 370), a claim (371 -> 372) and a vitality chest (373 -> 374).
void AddActivityAnswers(AnswerTable& table);
/// Counts one `event` toward the role's daily missions of that event (their table's "missionEventName")
/// not yet met nor claimed today, and pushes their new records (367, the daily list).
void CountDailyMissionEvent(AnswerContext& context, std::string_view event);
/// The event of a battle played to its end and reported, whatever its mode.
inline constexpr std::string_view kBattleEndEvent = "BattleEnd";
/// Takes `cost` stamina, settled up to now first, and pushes the new amount and timing (326); false, with
/// nothing taken, when the role holds less. A cost of 0 or less is free.
bool SpendStamina(AnswerContext& context, std::int32_t cost);
/// The role's month card as 451 says it (no record while none runs).
std::unique_ptr<Com::Quillmere::Drakmoor2::Protocol::Msg::GCxGetRoleMonthCardInfoResponse> MonthCardState(
    AnswerContext& context);
/// A bought month card: 30 days more, from now or from the running card's end; its new state is pushed.
void GrantMonthCard(AnswerContext& context);
/// An owned hero as the client gets it: its level as the level row's id.
void FillHero(Com::Quillmere::Drakmoor2::Protocol::Msg::SubCharacterInfo& info, const HeroState& hero,
              const GameData& data);
/// A treasure model the role comes to own, as the star road and the lotto grant it: at its initial star,
/// told in `rewards`' treasures. One it owns already comes as the pieces that make it, told as items.
void GrantTreasure(AnswerContext& context, const TreasureRow& treasure,
                   Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards);
/// Parts and treasures: the part list (255 -> 256), resolve (261 -> 260), wear (263 -> 262), a seat's
/// level-up (265 -> 264), the treasure list (272 -> 273), synthesis and star-up (275 -> 274), the plans
/// (279 -> 278), a plan change (281 -> 280), and the treasure raid: its state (470 -> 471), buying a
/// fight (464 -> 465), a fight (466 -> 467), its reported end (468 -> 469) and a mop-up (472 -> 473).
void AddPartAnswers(AnswerTable& table);
/// Battles and battle chests: a PvP battle's start (612 -> 613), its result (392 -> 393 and the award
/// push 160), a quit (629 -> 630), the chest record (335 -> 336), opening the first chest (337 -> 338)
/// and a cumulative chest (339 -> 340).
void AddBattleAnswers(AnswerTable& table);
/// What a loot gives: every item of positive weight at its largest count, sub-loots expanded; false for
/// a loot the tables lack or a grant the store refuses.
bool GrantLoot(AnswerContext& context, std::int32_t lootId,
               Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards, int depth = 0);
/// The role info's seats and plan in use, for the role-info answer.
void FillPartsAndPlan(sqlite3* db, std::int64_t roleId,
                      Com::Quillmere::Drakmoor2::Protocol::Msg::GCxRoleInfoRespond& info);

/// The challenge tower: its chapters (435 -> 436), an entry (437 -> 438), a finish (439 -> 440), a star
/// chest (441 -> 442), a skill refresh (448 -> 449); the adventure: everything (295 -> 296), a map unlock
/// (306 -> 307), an event's refresh (299 -> 300), start (301 -> 302), abandon (293 -> 294) and award
/// (297 -> 298), a bought dispatch (330 -> 331) and a hero slot (332 -> 333).
void AddCampaignAnswers(AnswerTable& table);
/// The novice guide: a step finished or skipped (399 -> 400).
void AddGuideAnswers(AnswerTable& table);
/// Where a role's guide stands: the step each unfinished group goes on from, the groups complete.
struct GuideProgress
{
    std::vector<std::int32_t> inProgress;
    std::vector<std::int32_t> completeGroups;
    bool complete = false;
};
GuideProgress ReadGuideProgress(sqlite3* db, std::int64_t roleId, const GameData& data);

/// The checkpoint record of a role's progress and collected level rewards in both models.
void FillCheckPoint(Com::Quillmere::Drakmoor2::Protocol::Msg::SubRoleCheckPointInfo& info,
                    AnswerContext& context);
/// The chapter campaign: a chapter's start (316 -> 317), a sweep (636 -> 637) and the doubled reward of
/// the last battle or sweep, without an advert (312 -> 313) or free in the rookie period (631 -> 313).
void AddBreakthroughAnswers(AnswerTable& table);
/// Keeps a battle's (or sweep's) reward, (item id, count) rows, as the one a double may repeat, once.
void RememberBattleReward(AnswerContext& context,
                          const std::vector<std::pair<std::int32_t, std::int64_t>>& rows);
/// The lottos: their state (285 -> 284), a stage award (287 -> 286), a draw (289 -> 288) and advanced
/// tickets for diamonds (618 -> 619).
void AddLottoAnswers(AnswerTable& table);
/// The league's trophy road: the rewards claimed (394 -> 395) and claims (396 -> 397).
void AddLeagueAnswers(AnswerTable& table);
/// Growth funds: every type's stages, purchases and reached rows (428 -> 429), a row's reward claimed
/// once per kind (430 -> 431).
void AddFundAnswers(AnswerTable& table);
/// A bought growth-fund stage: kept, and the fund's new state pushed (432).
void GrantFundStage(AnswerContext& context, std::int32_t stage);

}  // namespace dm::tests::peers::game
