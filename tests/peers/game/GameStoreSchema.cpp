#include "tests/peers/game/GameStoreSchema.h"

#include <array>

namespace dm::tests::peers::game
{

namespace
{

// Version 1: the player's whole state, one row per thing held. Log-in tokens are kept only as their
// SHA-256, never as sent. Counts are whole numbers; a role's rows go with the role.
constexpr std::string_view kVersion1 = R"sql(
CREATE TABLE accounts (
  account_id  INTEGER PRIMARY KEY,
  login_type  INTEGER NOT NULL,
  token_hash  TEXT    NOT NULL,
  created_ms  INTEGER NOT NULL,
  UNIQUE (login_type, token_hash)
);
CREATE TABLE roles (
  role_id               INTEGER PRIMARY KEY,
  account_id            INTEGER NOT NULL UNIQUE REFERENCES accounts ON DELETE CASCADE,
  name                  TEXT    NOT NULL,
  level                 INTEGER NOT NULL DEFAULT 1,
  sex                   INTEGER NOT NULL DEFAULT 0,
  head_icon_id          INTEGER NOT NULL DEFAULT 0,
  character_id          INTEGER NOT NULL DEFAULT 0,
  free_renames          INTEGER NOT NULL DEFAULT 1,
  novice_guide_done     INTEGER NOT NULL DEFAULT 0,
  agreement_num         INTEGER NOT NULL DEFAULT 0,
  created_ms            INTEGER NOT NULL,
  last_login_ms         INTEGER NOT NULL
);
CREATE TABLE resources (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  type    INTEGER NOT NULL,
  value   INTEGER NOT NULL,
  PRIMARY KEY (role_id, type)
);
CREATE TABLE items (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  count   INTEGER NOT NULL CHECK (count >= 0),
  PRIMARY KEY (role_id, item_id)
);
CREATE TABLE heroes (
  role_id   INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  model_id  INTEGER NOT NULL,
  level_id  INTEGER NOT NULL DEFAULT 1,
  dan_score INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, model_id)
);
CREATE TABLE parts (
  part_id  INTEGER PRIMARY KEY,
  role_id  INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  model_id INTEGER NOT NULL,
  level    INTEGER NOT NULL DEFAULT 1,
  slot     INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE treasures (
  treasure_id INTEGER PRIMARY KEY,
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  model_id    INTEGER NOT NULL,
  star        INTEGER NOT NULL DEFAULT 1,
  level       INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE chapters (
  role_id      INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chapter_type INTEGER NOT NULL,
  max_chapter  INTEGER NOT NULL DEFAULT 0,
  max_level    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, chapter_type)
);
CREATE TABLE challenge_chapters (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chapter_id INTEGER NOT NULL,
  stars      INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, chapter_id)
);
CREATE TABLE commodity_purchases (
  role_id      INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  commodity_id INTEGER NOT NULL,
  store_type   INTEGER NOT NULL DEFAULT 0,
  bought       INTEGER NOT NULL DEFAULT 0,
  refreshed    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, commodity_id)
);
CREATE TABLE missions (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  kind       INTEGER NOT NULL,
  mission_id INTEGER NOT NULL,
  progress   INTEGER NOT NULL DEFAULT 0,
  state      INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, kind, mission_id)
);
CREATE TABLE activities (
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  activity_id INTEGER NOT NULL,
  progress    INTEGER NOT NULL DEFAULT 0,
  state       INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, activity_id)
);
CREATE TABLE league (
  role_id INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  trophy  INTEGER NOT NULL DEFAULT 0,
  dan     INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE battle_chests (
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  slot        INTEGER NOT NULL,
  chest_id    INTEGER NOT NULL,
  state       INTEGER NOT NULL DEFAULT 0,
  opens_at_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, slot)
);
CREATE TABLE mails (
  mail_id     INTEGER PRIMARY KEY,
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  title       TEXT    NOT NULL,
  body        TEXT    NOT NULL,
  rewards     TEXT    NOT NULL DEFAULT '[]',
  is_read     INTEGER NOT NULL DEFAULT 0,
  claimed     INTEGER NOT NULL DEFAULT 0,
  created_ms  INTEGER NOT NULL
);
)sql";

// Version 2: the account's pending deletion and its one binding reward, today's gold purchases, the
// head icons a role unlocked beyond the open ones, and the notices it has read (kind 0 the table's, 1 the
// server's own).
constexpr std::string_view kVersion2 = R"sql(
ALTER TABLE accounts ADD COLUMN delete_effective_ms INTEGER NOT NULL DEFAULT 0;
ALTER TABLE accounts ADD COLUMN bind_rewarded INTEGER NOT NULL DEFAULT 0;
ALTER TABLE roles ADD COLUMN gold_day INTEGER NOT NULL DEFAULT 0;
ALTER TABLE roles ADD COLUMN gold_free_times INTEGER NOT NULL DEFAULT 0;
ALTER TABLE roles ADD COLUMN gold_diamond_times INTEGER NOT NULL DEFAULT 0;
CREATE TABLE head_icons (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  head_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, head_id)
);
CREATE TABLE bulletin_reads (
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  kind        INTEGER NOT NULL,
  bulletin_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, kind, bulletin_id)
);
)sql";

// Version 3: heroes get an id of their own (what the client selects and upgrades them by) and keep their
// level itself rather than a level row; the current hero is named by that id; hero-trial statuses.
constexpr std::string_view kVersion3 = R"sql(
ALTER TABLE heroes RENAME COLUMN level_id TO level;
ALTER TABLE heroes ADD COLUMN hero_id INTEGER NOT NULL DEFAULT 0;
UPDATE heroes SET hero_id = rowid;
CREATE UNIQUE INDEX heroes_by_id ON heroes (hero_id);
UPDATE roles SET character_id = (SELECT hero_id FROM heroes
                                 WHERE heroes.role_id = roles.role_id AND heroes.model_id = roles.character_id)
  WHERE EXISTS (SELECT 1 FROM heroes
                WHERE heroes.role_id = roles.role_id AND heroes.model_id = roles.character_id);
CREATE TABLE hero_trials (
  role_id  INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  model_id INTEGER NOT NULL,
  status   INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, model_id)
);
)sql";

// Version 4: the six seats of a role's parts (level and the part worn, 0 for none), its treasure plans
// (five slots of treasure models, 0 for empty) and the plan in use.
constexpr std::string_view kVersion4 = R"sql(
CREATE TABLE part_slots (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  seat    INTEGER NOT NULL,
  level   INTEGER NOT NULL DEFAULT 1,
  part_id INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, seat)
);
CREATE TABLE treasure_plans (
  plan_id  INTEGER PRIMARY KEY,
  role_id  INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  model_id INTEGER NOT NULL,
  name     TEXT    NOT NULL DEFAULT '',
  slot1    INTEGER NOT NULL DEFAULT 0,
  slot2    INTEGER NOT NULL DEFAULT 0,
  slot3    INTEGER NOT NULL DEFAULT 0,
  slot4    INTEGER NOT NULL DEFAULT 0,
  slot5    INTEGER NOT NULL DEFAULT 0,
  in_use   INTEGER NOT NULL DEFAULT 0,
  UNIQUE (role_id, model_id)
);
)sql";

// The daily treasure raid: fights left, purchases, damage, and when the day's counts reset.
constexpr std::string_view kVersion5 = R"sql(
CREATE TABLE treasure_raid (
  role_id     INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  fights      INTEGER NOT NULL,
  buy_times   INTEGER NOT NULL DEFAULT 0,
  max_damage  INTEGER NOT NULL DEFAULT 0,
  last_damage INTEGER NOT NULL DEFAULT 0,
  reset_at    INTEGER NOT NULL
);
)sql";

// Version 6: purchase counts of the shops that renew each UTC day belong to the day they were made on;
// a role's refreshes of a shop on a day; and every store purchase granted, by the SHA-256 of its
// purchase token or transaction id, so one receipt is granted once.
constexpr std::string_view kVersion6 = R"sql(
ALTER TABLE commodity_purchases ADD COLUMN day INTEGER NOT NULL DEFAULT 0;
CREATE TABLE shop_refreshes (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  store_type INTEGER NOT NULL,
  day        INTEGER NOT NULL,
  used       INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, store_type)
);
CREATE TABLE store_receipts (
  receipt_hash TEXT    PRIMARY KEY,
  role_id      INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  commodity_id INTEGER NOT NULL,
  product_id   TEXT    NOT NULL,
  granted_ms   INTEGER NOT NULL
);
)sql";

// Version 7: the battles a role started (612) and whether their result came (392), the results with
// the trophies and chest points they gave, and the role's battle-chest cycle: chests opened, when the
// next chest comes, cooldown skips used.
constexpr std::string_view kVersion7 = R"sql(
CREATE TABLE battle_starts (
  battle_num    INTEGER PRIMARY KEY,
  role_id       INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  game_model_id INTEGER NOT NULL,
  started_ms    INTEGER NOT NULL,
  reported      INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE battle_results (
  battle_num    INTEGER PRIMARY KEY REFERENCES battle_starts ON DELETE CASCADE,
  role_id       INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  win_type      INTEGER NOT NULL,
  kills         INTEGER NOT NULL,
  deaths        INTEGER NOT NULL,
  trophy_change INTEGER NOT NULL,
  chest_points  INTEGER NOT NULL,
  reported_ms   INTEGER NOT NULL
);
CREATE TABLE battle_chest_cycles (
  role_id       INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  opened        INTEGER NOT NULL DEFAULT 0,
  next_chest_ms INTEGER NOT NULL DEFAULT 0,
  refresh_ms    INTEGER NOT NULL DEFAULT 0,
  removed_cd    INTEGER NOT NULL DEFAULT 0
);
)sql";

// Version 8: the novice guide's steps a role has finished or skipped; what is in progress follows from
// them and the guide table.
constexpr std::string_view kVersion8 = R"sql(
CREATE TABLE guide_steps (
  role_id  INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  guide_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, guide_id)
);
)sql";

// Version 9: stamina's last settlement and the day's purchase and free-try counts; the daily missions'
// progress and claims, and the vitality chests opened, each kept with the UTC day (or week) it counts for.
constexpr std::string_view kVersion9 = R"sql(
CREATE TABLE stamina (
  role_id    INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  settled_ms INTEGER NOT NULL,
  bought     INTEGER NOT NULL DEFAULT 0,
  adverts    INTEGER NOT NULL DEFAULT 0,
  day        INTEGER NOT NULL
);
CREATE TABLE daily_missions (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  mission_id INTEGER NOT NULL,
  day        INTEGER NOT NULL,
  schedule   INTEGER NOT NULL DEFAULT 0,
  claimed    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, mission_id)
);
CREATE TABLE vitality_chests (
  role_id  INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chest_id INTEGER NOT NULL,
  period   INTEGER NOT NULL,
  PRIMARY KEY (role_id, chest_id)
);
CREATE TABLE vitality_periods (
  role_id INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  day     INTEGER NOT NULL,
  week    INTEGER NOT NULL
);
)sql";

// Version 10: the campaign's level rewards a role has collected, per model (1 normal, 2 hard).
constexpr std::string_view kVersion10 = R"sql(
CREATE TABLE level_rewards (
  role_id      INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chapter_type INTEGER NOT NULL,
  level_id     INTEGER NOT NULL,
  PRIMARY KEY (role_id, chapter_type, level_id)
);
)sql";

// Version 11: the seven-day sign-in: the last day a role claimed and when; the main missions: the
// role's chapter, each mission's progress and claim, and the chapter awards received.
constexpr std::string_view kVersion11 = R"sql(
CREATE TABLE signin (
  role_id    INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  progress   INTEGER NOT NULL DEFAULT 0,
  claimed_ms INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE grow_chapter (
  role_id    INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  chapter_id INTEGER NOT NULL
);
CREATE TABLE grow_missions (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  mission_id INTEGER NOT NULL,
  schedule   INTEGER NOT NULL DEFAULT 0,
  claimed    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, mission_id)
);
CREATE TABLE grow_awards (
  role_id    INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chapter_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, chapter_id)
);
)sql";

// Version 12: the reward of a role's last campaign battle or sweep, which one double may repeat.
constexpr std::string_view kVersion12 = R"sql(
CREATE TABLE battle_rewards (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  item_id INTEGER NOT NULL,
  count   INTEGER NOT NULL,
  PRIMARY KEY (role_id, item_id)
);
)sql";

// Version 13: each role's lottos: the stage loop counted now (its end, draws and awards claimed), the
// draws toward the guarantee, the free draws used on a UTC day, and every draw made (it picks the prize);
// the trophy-road rewards each role has claimed.
constexpr std::string_view kVersion13 = R"sql(
CREATE TABLE lottos (
  role_id        INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  lotto_id       INTEGER NOT NULL,
  stage_end_ms   INTEGER NOT NULL DEFAULT 0,
  stage_times    INTEGER NOT NULL DEFAULT 0,
  stage_claimed  TEXT NOT NULL DEFAULT '',
  miss_guarantee INTEGER NOT NULL DEFAULT 0,
  free_day       INTEGER NOT NULL DEFAULT 0,
  used_free      INTEGER NOT NULL DEFAULT 0,
  draws          INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, lotto_id)
);
CREATE TABLE trophy_rewards (
  role_id   INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  reward_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, reward_id)
);
)sql";

// Version 14: the challenge tower's received star chests and entered level, and the adventure: the
// day's dispatches, and each map's slots and current event.
constexpr std::string_view kVersion14 = R"sql(
CREATE TABLE challenge_rewards (
  role_id   INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  reward_id INTEGER NOT NULL,
  PRIMARY KEY (role_id, reward_id)
);
CREATE TABLE challenge_entries (
  role_id   INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  level_id  INTEGER NOT NULL DEFAULT 0,
  refreshes INTEGER NOT NULL DEFAULT 0,
  offer     INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE adventure_days (
  role_id      INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  day          INTEGER NOT NULL,
  used_free    INTEGER NOT NULL DEFAULT 0,
  bought       INTEGER NOT NULL DEFAULT 0,
  credits      INTEGER NOT NULL DEFAULT 0,
  free_refresh INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE adventure_maps (
  role_id   INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  map_id    INTEGER NOT NULL,
  slots     INTEGER NOT NULL,
  event_id  INTEGER NOT NULL,
  model_id  INTEGER NOT NULL,
  senior    INTEGER NOT NULL DEFAULT 0,
  heroes    TEXT NOT NULL DEFAULT '',
  finish_ms INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (role_id, map_id)
);
)sql";

// Version 15: each role's month card: when it ends and the UTC day (days since 1970) its daily reward
// was last claimed.
constexpr std::string_view kVersion15 = R"sql(
CREATE TABLE month_cards (
  role_id     INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  finish_ms   INTEGER NOT NULL DEFAULT 0,
  claimed_day INTEGER NOT NULL DEFAULT -1
);
)sql";

// Version 16: each role's growth funds: the stages bought, and the rewards claimed per row (bit 0 the
// common one, bit 1 the advanced one).
constexpr std::string_view kVersion16 = R"sql(
CREATE TABLE fund_stages (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  type    INTEGER NOT NULL,
  stage   INTEGER NOT NULL,
  PRIMARY KEY (role_id, type, stage)
);
CREATE TABLE fund_claims (
  role_id INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  fund_id INTEGER NOT NULL,
  status  INTEGER NOT NULL,
  PRIMARY KEY (role_id, fund_id)
);
)sql";

// Version 17: the cumulative battle chests a role opened, each with the cycle (its refresh time) it
// was opened in; a later cycle may open it again.
constexpr std::string_view kVersion17 = R"sql(
CREATE TABLE battle_chest_cumulative (
  role_id     INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  chest_index INTEGER NOT NULL,
  refresh_ms  INTEGER NOT NULL,
  PRIMARY KEY (role_id, chest_index)
);
)sql";

// The day a role last collected the film shop's viewing award.
constexpr std::string_view kVersion18 = R"sql(
CREATE TABLE shop_times_awards (
  role_id INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  day     INTEGER NOT NULL
);
)sql";

// The roles that bought the privilege pack: they are spared adverts, and goods priced in adverts are
// theirs without one.
constexpr std::string_view kVersion19 = R"sql(
CREATE TABLE advert_free (
  role_id  INTEGER PRIMARY KEY REFERENCES roles ON DELETE CASCADE,
  since_ms INTEGER NOT NULL
);
)sql";

// The hero-trial offers a role holds, each until its end.
constexpr std::string_view kVersion20 = R"sql(
CREATE TABLE hero_trial_offers (
  role_id   INTEGER NOT NULL REFERENCES roles ON DELETE CASCADE,
  trial_id  INTEGER NOT NULL,
  finish_ms INTEGER NOT NULL,
  PRIMARY KEY (role_id, trial_id)
);
)sql";

constexpr std::array kMigrations{
    GameStore::Migration{1, kVersion1},   GameStore::Migration{2, kVersion2},
    GameStore::Migration{3, kVersion3},   GameStore::Migration{4, kVersion4},
    GameStore::Migration{5, kVersion5},   GameStore::Migration{6, kVersion6},
    GameStore::Migration{7, kVersion7},   GameStore::Migration{8, kVersion8},
    GameStore::Migration{9, kVersion9},   GameStore::Migration{10, kVersion10},
    GameStore::Migration{11, kVersion11}, GameStore::Migration{12, kVersion12},
    GameStore::Migration{13, kVersion13}, GameStore::Migration{14, kVersion14},
    GameStore::Migration{15, kVersion15}, GameStore::Migration{16, kVersion16},
    GameStore::Migration{17, kVersion17}, GameStore::Migration{18, kVersion18},
    GameStore::Migration{19, kVersion19}, GameStore::Migration{20, kVersion20},
};

}  // namespace

std::span<const GameStore::Migration> Migrations()
{
    return kMigrations;
}

}  // namespace dm::tests::peers::game
