#include "battle/match/LocalMatch.h"

#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "battle/ai/BotBattle.h"
#include "battle/entity/BattleBus.h"
#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleRecords.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/ContentFaults.h"
#include "battle/entity/GameWorldFactory.h"
#include "battle/entity/PropertyType.h"
#include "battle/level/LevelManager.h"
#include "battle/match/BreakthroughMatch.h"
#include "battle/match/MatchInstall.h"
#include "battle/match/PvpModes.h"
#include "battle/match/StandInMonster.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector2;

namespace
{

constexpr float kStep = 0.06666667f;
// Frames the opening (level load, wipes, "ready", "go") and the tutorial's guide may take before play.
constexpr int kOpeningFrames = 15 * 60;
// Frames the exit task may take after the end.
constexpr int kExitFrames = 15 * 10;

// The enabled heroes in the table's sort order (then by id).
std::vector<const CharacterCfg*> Heroes()
{
    std::vector<const CharacterCfg*> heroes;
    for (const CharacterCfg* c : CfgMgr::GetCharacterCfgList())
    {
        if (c != nullptr && c->enable)
        {
            heroes.push_back(c);
        }
    }
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const CharacterCfg* a, const CharacterCfg* b)
                     { return a->sort != b->sort ? a->sort < b->sort : a->ID < b->ID; });
    return heroes;
}

bool ReadAxis(const nlohmann::json& entry, const char* field, float limit, FloatVector2& out,
              std::string& error)
{
    const auto it = entry.find(field);
    if (it == entry.end())
    {
        return true;
    }
    if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
    {
        error = std::string("\"") + field + "\" must be two numbers";
        return false;
    }
    const double x = (*it)[0].get<double>();
    const double y = (*it)[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > static_cast<double>(limit) ||
        std::abs(y) > static_cast<double>(limit))
    {
        error = std::string("\"") + field + "\" is out of range (each axis within ±" +
                std::to_string(static_cast<int>(limit)) + ")";
        return false;
    }
    out = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

bool ReadButton(const nlohmann::json& entry, const char* field, bool& out, std::string& error)
{
    const auto it = entry.find(field);
    if (it == entry.end())
    {
        return true;
    }
    if (!it->is_boolean())
    {
        error = std::string("\"") + field + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

}  // namespace

std::optional<InputScript> ParseInputScript(std::string_view text, std::string& error)
{
    dm::engine::text::JsonError jsonError;
    const auto doc = dm::engine::text::ParseJson(text, jsonError);
    if (!doc)
    {
        error = jsonError.message;
        return std::nullopt;
    }
    if (!doc->is_object())
    {
        error = "the input script must be an object with \"frames\"";
        return std::nullopt;
    }
    InputScript script;
    static const std::set<std::string> kTop = {"hero", "frames"};
    for (const auto& [key, value] : doc->items())
    {
        if (kTop.count(key) == 0)
        {
            error = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    if (const auto hero = doc->find("hero"); hero != doc->end())
    {
        if (!hero->is_number_integer())
        {
            error = "\"hero\" must be a whole number (a hero's guid)";
            return std::nullopt;
        }
        script.hero = hero->get<std::int64_t>();
    }
    const auto frames = doc->find("frames");
    if (frames == doc->end() || !frames->is_array())
    {
        error = "\"frames\" must be an array";
        return std::nullopt;
    }
    static const std::set<std::string> kFields = {"step",       "move",      "throw",        "aim",
                                                  "ultimate",   "attack",    "dash",         "dashHeld",
                                                  "throwPress", "throwHeld", "ultimatePress"};
    for (std::size_t i = 0; i < frames->size(); ++i)
    {
        const auto& entry = (*frames)[i];
        const std::string where = "frame " + std::to_string(i) + ": ";
        if (!entry.is_object())
        {
            error = where + "must be an object";
            return std::nullopt;
        }
        for (const auto& [key, value] : entry.items())
        {
            if (kFields.count(key) == 0)
            {
                error = where + "unknown field \"" + key + "\"";
                return std::nullopt;
            }
        }
        const auto step = entry.find("step");
        if (step == entry.end() || !step->is_number_integer() || step->get<std::int64_t>() < 0 ||
            step->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        {
            error = where + "\"step\" must be a whole number from 0";
            return std::nullopt;
        }
        const auto at = static_cast<std::int32_t>(step->get<std::int64_t>());
        if (script.frames.count(at) != 0)
        {
            error = where + "step " + std::to_string(at) + " is given twice";
            return std::nullopt;
        }
        ScriptedFrame f;
        std::string why;
        if (!ReadAxis(entry, "move", 1.0f, f.move, why) ||
            !ReadAxis(entry, "throw", 1.0f, f.fireDirection, why) ||
            !ReadAxis(entry, "aim", ScriptedInput::kMaxCoordinate, f.aim, why) ||
            !ReadAxis(entry, "ultimate", ScriptedInput::kMaxCoordinate, f.ultimateDirection, why) ||
            !ReadButton(entry, "attack", f.attack, why) || !ReadButton(entry, "dash", f.dash, why) ||
            !ReadButton(entry, "dashHeld", f.dashHeld, why) ||
            !ReadButton(entry, "throwPress", f.inputThrow, why) ||
            !ReadButton(entry, "throwHeld", f.throwHeld, why) ||
            !ReadButton(entry, "ultimatePress", f.ultimate, why))
        {
            error = where + why;
            return std::nullopt;
        }
        script.frames[at] = f;
        script.setsMove[at] = entry.contains("move");
    }
    return script;
}

std::int32_t LocalMatch::SampleRow(MatchDefinition match, bool team)
{
    switch (match)
    {
        case MatchDefinition::KingOfTheHill:
            return team ? 4 : 1;
        case MatchDefinition::LootExp:
            return team ? 2 : 3;
        case MatchDefinition::Tutorial:
            return 5;
        default:
            return 0;
    }
}

LocalMatch::LocalMatch(LocalMatchDef def)
    : def_(std::move(def)), context_(def_.seed), bound_(context_), loop_(scene_, clock_)
{
    clock_.SetFrameStep(static_cast<double>(kStep));
    loop_.SetFixedStep(static_cast<double>(kStep));
    auto& engine = context_.Slot<BattleEngine>();
    engine.loop = &loop_;
    engine.serverClock = [] { return std::int64_t{0}; };
}

LocalMatch::~LocalMatch()
{
    if (prepared_ || World() != nullptr)
    {
        Leave();
    }
    if (policy_)
    {
        policy_->Uninstall();
    }
    // The battle's slots go while its loop and scene are still there.
    context_.ClearSlots();
}

bool LocalMatch::BrainPlaysLocalHero()
{
    return !pve_ && def_.autopilot && !def_.input && BotsInstalled(context_);
}

GameWorld* LocalMatch::World() const
{
    return BattleManager::world();
}

void LocalMatch::Join(std::int64_t guid, bool bot, std::int32_t team)
{
    const std::vector<const CharacterCfg*> heroes = Heroes();
    const CharacterCfg* hero = heroes[static_cast<std::size_t>(guid - 1) % heroes.size()];
    auto data = context_.Pool<PlayerStaticData>().GetObj();
    data->PlayerID = guid;
    data->Team = team;
    data->PlayerType = static_cast<std::int32_t>(bot ? PlayerType::Bot : PlayerType::Human);
    // A local hero its brain plays has the bots' difficulty.
    data->AiDifficuId = bot || BrainPlaysLocalHero() ? def_.difficulty : 0;
    data->PlayerName = bot ? "Bot " + std::to_string(guid - 1) : std::string("You");
    data->CharacterModeID = hero->ID;
    data->CharacterLevelID = 1;
    data->propertys = StandardHeroPropertys();
    if (hero->properties)
    {
        for (const auto& p : *hero->properties)
        {
            data->propertys[static_cast<std::int32_t>(p.x)] = p.y;
        }
    }
    for (const SkillSeriesCfg* series : CfgMgr::GetSkillSeriesCfgList())
    {
        if (series != nullptr && series->enable)
        {
            data->skillSeries.push_back(series->ID);
        }
    }
    BattleManager::AddMatcher(guid, data);
}

PveStaticInfo LocalMatch::SamplePve(MatchDefinition match, std::uint32_t seed)
{
    switch (match)
    {
        case MatchDefinition::Breakthrough:
        case MatchDefinition::BreakthroughTutorial:
            return BreakthroughStaticInfo{.chapterID = match == MatchDefinition::Breakthrough ? 1 : 2,
                                          .isDifficulty = false,
                                          .maxChapterId = 0,
                                          .randomSeed = static_cast<std::int32_t>(seed),
                                          .winTotal = 0};
        case MatchDefinition::Challenge:
            return SampleChallenge();
        default:
            return NoStaticInfo{};
    }
}

ChallengeStaticInfo LocalMatch::SampleChallenge()
{
    // What the lobby stores for the sample's first challenge level.
    return ChallengeStaticInfo{.timeLimit = 90,
                               .monsterGroup = {{1, 1}},
                               .scene = "Scenes/Tower1",
                               .chapterId = 1,
                               .levelId = 101,
                               .levelIndex = 0};
}

void LocalMatch::SubscribePvpResults()
{
    MatchEvents& events = context_.Slot<MatchEvents>();
    const auto keepEnd = [this](Quillmere::Core::EventData& ev)
    {
        endEvent_ = std::make_shared<Quillmere::Core::EventData>();
        endEvent_->type = ev.type;
        endEvent_->intdatas = ev.intdatas;
    };
    eventTokens_.push_back(events.Subscribe(BattleConst::BATTLE_RESUTLE_PVP_END_EVENT, keepEnd));
    if (def_.nextFrame)
    {
        // A player can leave a windowed match: its quit result is the result then.
        eventTokens_.push_back(events.Subscribe(BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT, keepEnd));
    }
    for (std::string_view last :
         {BattleConst::BATTLE_PVP_SINGLE_RESULT_EVENT, BattleConst::BATTLE_PVP_MULTI_RESULT_EVENT})
    {
        eventTokens_.push_back(
            events.Subscribe(last, [this](Quillmere::Core::EventData& ev) { modeEvent_ = ev.type; }));
    }
}

bool LocalMatch::Prepare(std::string& error)
{
    pve_ = BattleUtil::IsPve(static_cast<int>(def_.match));
    const std::string mode = GameWorldFactory::MatchName(def_.match);
    std::int32_t row = 0;
    const MatchCfg* cfg = nullptr;
    if (!pve_)
    {
        row = def_.matchRow != 0 ? def_.matchRow : SampleRow(def_.match, def_.team);
        if (row == 0)
        {
            error = "the sample content has no Match row for " + mode + (def_.team ? " in teams" : "");
            return false;
        }
        cfg = CfgMgr::GetMatchCfg(row);
        if (cfg == nullptr)
        {
            error = "the row " + std::to_string(row) + " of the table \"Match\" is missing";
            return false;
        }
        if (def_.bots < 0 || def_.bots > 15)
        {
            error = "bots must be from 0 to 15";
            return false;
        }
        // A row that is missing would only be logged by every bot and replaced by row 1.
        if (def_.bots > 0 && def_.difficulty != 0 && CfgMgr::GetAIDifficultCfg(def_.difficulty) == nullptr)
        {
            error = "the table \"AIDifficult\" has no row " + std::to_string(def_.difficulty);
            return false;
        }
    }
    else if (def_.team)
    {
        error = mode + " is played alone, not in teams";
        return false;
    }
    if (Heroes().empty())
    {
        error = "the table \"Character\" has no enabled hero";
        return false;
    }

    MatchSetUp setUp{.context = context_, .scene = &scene_, .levelFolder = def_.levelFolder};
    if (!InstallMatchBattle(setUp))
    {
        error = setUp.error;
        return false;
    }
    policy_ = std::make_unique<ScriptedUiPolicy>(context_, def_.policy);
    policy_->Install();
    for (const auto& install : def_.installers)
    {
        if (install)
        {
            install(context_);
        }
    }
    // Monsters of their own target win; the stand-ins fill in where there are none.
    InstallStandInMonsters(context_);

    // The lobby's part: the participants and the world's static information.
    PlayerInfos::RoleID(kLocalGuid);
    std::int32_t heroes = 1;
    if (!def_.participants.empty() && !pve_)
    {
        if (!JoinParticipants(row, heroes, error))
        {
            return false;
        }
        SubscribePvpResults();
    }
    else if (pve_)
    {
        if (def_.participants.empty())
        {
            Join(kLocalGuid, false, 0);
        }
        else if (!JoinPveHero(error))
        {
            return false;
        }
        BattleDefine::SetMatch(def_.match);
        BattleDefine::mTeam(0);
        BattleDefine::numBots(0);
        BattleDefine::buildNumBots(0);
        BattleDefine::numPlayers(1);
        PveStaticInfo info =
            std::holds_alternative<NoStaticInfo>(def_.pve) ? SamplePve(def_.match, def_.seed) : def_.pve;
        BattleUtil::StaticInfo stored;
        if (const auto* chapter = std::get_if<BreakthroughStaticInfo>(&info))
        {
            stored = chapter->ToStaticInfo();
        }
        else if (const auto* level = std::get_if<ChallengeStaticInfo>(&info))
        {
            stored = level->ToStaticInfo();
        }
        BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), "", std::nullopt, stored);
        ListenPve();
    }
    else
    {
        const bool team = cfg->teamCount > 0;
        const auto blue = static_cast<std::int32_t>(TeamType::Blue);
        const auto red = static_cast<std::int32_t>(TeamType::Red);
        Join(kLocalGuid, false, team ? blue : 0);
        for (std::int32_t i = 0; i < def_.bots; ++i)
        {
            Join(kLocalGuid + 1 + i, true, team ? (i % 2 == 0 ? red : blue) : 0);
        }
        heroes += def_.bots;
        BattleDefine::SetMatch(def_.match);
        BattleDefine::mTeam(team ? blue : 0);
        BattleDefine::numBots(def_.bots);
        BattleDefine::buildNumBots(def_.buildBots < 0 ? def_.bots : def_.buildBots);
        BattleDefine::numPlayers(1);
        BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), "", std::nullopt,
                                       std::vector<BattleUtil::StaticInfoItem>{row, 1});
        SubscribePvpResults();
    }
    deathToken_ = BattleBus::Current().Register<Actor*>(
        BattleConst::PLAYER_DEATH, [this](Actor* dead) { deathOrder_.push_back(dead->guid); });

    BattleManager& manager = *BattleManager::instance();
    manager.AttachToLoop();
    manager.SetState(BattleState::Transition);
    manager.Setup();
    if (!manager.CreatWordl())
    {
        const std::string& why = context_.Slot<MatchSetupReport>().error;
        error = why.empty() ? "the battle world could not be made for " + mode : why;
        return false;
    }
    const std::size_t made = World()->playerControl->players.size();
    if (made != static_cast<std::size_t>(heroes))
    {
        error = "only " + std::to_string(made) + " of the " + std::to_string(heroes) +
                " participants have a hero (the log names the rows that are missing)";
        return false;
    }
    if (def_.input)
    {
        const std::int64_t guid = def_.input->hero.value_or(localGuid_);
        if (World()->playerControl->GetPlayer(guid) == nullptr)
        {
            error = "the input script names hero " + std::to_string(guid) +
                    ", which is not in the match (heroes 1 to " + std::to_string(heroes) + ")";
            return false;
        }
        auto script = std::make_shared<InputScript>(*def_.input);
        auto stick = std::make_shared<FloatVector2>();
        context_.Slot<ScriptedInput>().Attach(
            guid,
            [script, stick](std::int32_t frame, Player&) -> std::optional<InputData>
            {
                const auto it = script->frames.find(frame);
                if (it == script->frames.end())
                {
                    ScriptedFrame held;
                    held.move = *stick;
                    return held.ToInputData();
                }
                if (script->setsMove[frame])
                {
                    *stick = it->second.move;
                }
                ScriptedFrame f = it->second;
                f.move = *stick;
                return f.ToInputData();
            });
    }
    else if (pve_ && def_.autopilot)
    {
        autopilot_.Attach(context_, localGuid_);
    }
    else if (BrainPlaysLocalHero())
    {
        if (Actor* me = World()->playerControl->GetPlayer(localGuid_))
        {
            AddBotBrain(*me);
        }
    }
    prepared_ = true;
    return true;
}

void LocalMatch::ListenPve()
{
    MatchEvents& events = context_.Slot<MatchEvents>();
    for (std::string_view key :
         {BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT, BattleConst::BATTLE_CHALLENGE_RESULT_EVENT,
          BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT, BattleConst::BATTLE_TREASURE_ZONE_RESULT_EVENT,
          BattleConst::BATTLE_PVE_QUIT_EVENT})
    {
        eventTokens_.push_back(
            events.Subscribe(key,
                             [this](Quillmere::Core::EventData& ev)
                             {
                                 // The lobby copies what it keeps: the record goes back to
                                 // its pool after the publish.
                                 pveEvent_ = std::make_shared<Quillmere::Core::EventData>();
                                 pveEvent_->type = ev.type;
                                 pveEvent_->intdata = ev.intdata;
                                 pveEvent_->intdatas = ev.intdatas;
                                 pveEvent_->longdata = ev.longdata;
                                 pveEvent_->longdatas = ev.longdatas;
                                 pveEvent_->booldata = ev.booldata;
                                 pveEvent_->datas = ev.datas;
                                 pveEvent_->data = ev.data;
                                 pveEvent_->booldatas = ev.booldatas;
                                 // The local result as the lobby reads it with the
                                 // event: a hero trial quits the battle right after.
                                 const auto& local = BattleManager::battleResult();
                                 pveResult_ = local ? static_cast<std::int32_t>(local->resultType) : 0;
                                 if (GameWorld* world = World())
                                 {
                                     lastHash_ = world->StateHash();
                                 }
                                 // The hero's row as the match ends (a hero trial leaves at once).
                                 pveRows_ = Rows();
                             }));
    }
}

void LocalMatch::LeaveTrial()
{
    GameWorld* world = World();
    auto* runner = world != nullptr ? dynamic_cast<IMatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner != nullptr)
    {
        // What the quit box's confirmation does in a hero trial.
        runner->MatchEnd();
    }
}

std::vector<LocalMatchRow> LocalMatch::Rows()
{
    std::vector<LocalMatchRow> rows;
    GameWorld* world = World();
    if (world == nullptr || !world->playerControl)
    {
        return rows;
    }
    auto* runner = dynamic_cast<PvpMatchRunner*>(world->matchRunner.get());
    IMatchHeroes& heroes = context_.Slot<MatchServices>().Heroes();
    std::int64_t mvp = 0;
    std::map<std::int64_t, std::int32_t> rowRank;
    if (runner != nullptr)
    {
        for (const auto& r : runner->matchResults)
        {
            rowRank[r->rowID] = r->ranking;
            mvp = r->mvpguid != 0 ? r->mvpguid : mvp;
        }
    }
    for (Actor* p : world->playerControl->players)
    {
        LocalMatchRow row;
        row.guid = p->guid;
        const PlayerStaticData* data = world->playerControl->StaticData(*p);
        row.name = data != nullptr && data->PlayerName ? *data->PlayerName : std::to_string(p->guid);
        row.team = static_cast<std::int32_t>(p->Team);
        const auto total = heroes.TotalRecord(*p);
        row.kills = total->killNumber();
        row.deaths = total->deathNumber();
        row.score = total->scoreNumber();
        row.mvp = p->guid == mvp;
        row.alive = p->isAlive();
        rows.push_back(row);
    }
    const bool lootExp = dynamic_cast<LootExpRunner*>(runner) != nullptr;
    const bool team = BattleDefine::IsTeam();
    const auto keyOf = [team](const LocalMatchRow& r) { return team ? std::int64_t{r.team} : r.guid; };
    if (lootExp)
    {
        if (rowRank.empty() && runner != nullptr)
        {
            // Cut before its end: the score rows as they stand, equal scores sharing a place.
            for (const auto& row : runner->matchScores)
            {
                std::int32_t place = 1;
                for (const auto& other : runner->matchScores)
                {
                    place += other->scoreNumber() > row->scoreNumber() ? 1 : 0;
                }
                rowRank[row->rowID()] = place;
            }
        }
        // The score rows' rankings: a team's players share its place.
        for (LocalMatchRow& r : rows)
        {
            const auto it = rowRank.find(keyOf(r));
            r.rank = it != rowRank.end() ? it->second : 0;
        }
    }
    else
    {
        // Last side standing (a hero alone, or a team): the sides still standing share the place of
        // their count; the fallen follow, the last to fall first.
        std::set<std::int64_t> standing;
        for (const LocalMatchRow& r : rows)
        {
            if (r.alive)
            {
                standing.insert(keyOf(r));
            }
        }
        std::map<std::int64_t, std::size_t> fell;
        for (std::size_t i = 0; i < deathOrder_.size(); ++i)
        {
            for (const LocalMatchRow& r : rows)
            {
                if (r.guid == deathOrder_[i] && standing.count(keyOf(r)) == 0)
                {
                    fell[keyOf(r)] = i;
                }
            }
        }
        std::vector<std::pair<std::size_t, std::int64_t>> fallen;
        for (const auto& [key, when] : fell)
        {
            fallen.emplace_back(when, key);
        }
        std::sort(fallen.rbegin(), fallen.rend());
        std::map<std::int64_t, std::int32_t> place;
        for (const std::int64_t key : standing)
        {
            place[key] = static_cast<std::int32_t>(standing.size());
        }
        for (std::size_t i = 0; i < fallen.size(); ++i)
        {
            place[fallen[i].second] = static_cast<std::int32_t>(standing.size() + i + 1);
        }
        for (LocalMatchRow& r : rows)
        {
            const auto it = place.find(keyOf(r));
            r.rank = it != place.end() ? it->second : 0;
        }
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LocalMatchRow& a, const LocalMatchRow& b)
                     {
                         if (a.rank != b.rank)
                         {
                             return a.rank < b.rank;
                         }
                         return a.team != b.team ? a.team < b.team : a.guid < b.guid;
                     });
    return rows;
}

namespace
{

// What a result event's list is, by its place (only the breakthrough's event carries lists).
std::string ListName(std::string_view event, std::size_t i)
{
    static constexpr std::string_view kBreakthrough[] = {"map-event drops", "monster drops",
                                                         "lucky-wheel items", "the hero"};
    if (event == BattleConst::BATTLE_BREAKTHROUGH_RESULT_EVENT && i < std::size(kBreakthrough))
    {
        return std::string(kBreakthrough[i]);
    }
    return "list " + std::to_string(i);
}

std::string Describe(const std::any& item)
{
    if (const auto* list = std::any_cast<std::shared_ptr<VerifyList>>(&item))
    {
        std::string text;
        if (*list)
        {
            for (const auto& r : **list)
            {
                text += " " + std::to_string(r->VerifyId) + "[";
                for (std::size_t i = 0; i < r->items.size(); ++i)
                {
                    text += (i == 0 ? "" : ",") + std::to_string(r->items[i]->key) + "x" +
                            std::to_string(r->items[i]->value);
                }
                text += "]";
            }
        }
        return text.empty() ? " none" : text;
    }
    if (const auto* items = std::any_cast<std::shared_ptr<ItemList>>(&item))
    {
        std::string text;
        if (*items)
        {
            for (const IntKeyValue& i : **items)
            {
                text += " " + std::to_string(i.key) + "x" + std::to_string(i.value);
            }
        }
        return text.empty() ? " none" : text;
    }
    if (const auto* hero = std::any_cast<Actor*>(&item))
    {
        return *hero != nullptr ? " " + std::to_string((*hero)->guid) : std::string(" none");
    }
    return " ?";
}

}  // namespace

LocalMatchResult LocalMatch::Run(const std::function<void(std::int32_t, std::uint64_t)>& onStep)
{
    return Play({}, onStep);
}

LocalMatchResult LocalMatch::Run(const std::function<void(std::int32_t)>& onStep)
{
    return Play(onStep, {});
}

LocalMatchResult LocalMatch::Play(const std::function<void(std::int32_t)>& onStep,
                                  const std::function<void(std::int32_t, std::uint64_t)>& onHashedStep)
{
    LocalMatchResult result;
    if (!prepared_)
    {
        result.error = "the match was not prepared";
        return result;
    }
    const std::int64_t cap = def_.maxSteps > 0 ? def_.maxSteps : kSafetySteps;
    const std::int64_t trial =
        def_.trialSteps > 0 ? def_.trialSteps : (def_.maxSteps > 0 ? def_.maxSteps : 15 * 60);
    const bool isTrial = def_.match == MatchDefinition::HeroTrial;
    std::int32_t lastFrame = -1;
    std::int64_t steps = 0;
    // Counted in logic steps of battle time, so a windowed run's many frames per step do not count more.
    double idleFrames = 0.0;
    double frameSteps = 1.0;
    while (true)
    {
        GameWorld* world = World();
        if (world == nullptr)
        {
            if (pveEvent_)
            {
                // A hero trial leaves the battle with its result.
                result.ended = true;
                break;
            }
            LevelManager* levels = LevelManager::Instance();
            result.error = levels != nullptr && levels->lastError()
                               ? "the level did not load: " + levels->lastError()->ToString()
                               : "the match was quit before its end";
            break;
        }
        if (!modeEvent_.empty() || (pveEvent_ && pveEvent_->type != BattleConst::BATTLE_PVE_QUIT_EVENT))
        {
            result.ended = true;
            break;
        }
        if (isTrial && steps >= trial)
        {
            LeaveTrial();
            if (World() != nullptr && !pveEvent_)
            {
                result.error = "the hero trial did not end through its quit box";
                break;
            }
            continue;
        }
        if (steps >= cap)
        {
            if (def_.maxSteps <= 0)
            {
                // Nobody asked for a cap: a match its rules never end has no result to give.
                result.error = "the match did not end by its rules within " + std::to_string(cap) + " steps";
            }
            break;
        }
        if (idleFrames > static_cast<double>(kOpeningFrames))
        {
            result.error = steps == 0 ? "the match did not start (the world was never started)"
                                      : "the battle stood still for " + std::to_string(kOpeningFrames) +
                                            " frames (a dialog nobody answers?)";
            break;
        }
        if (def_.nextFrame)
        {
            const std::optional<double> seconds = def_.nextFrame();
            if (!seconds)
            {
                // The application quits the match: the runner writes its record and its quit result.
                context_.Slot<MatchLifecycle>().Quit();
                result.left = true;
                break;
            }
            clock_.SetFrameStep(std::max(*seconds, 0.0));
            frameSteps = std::max(*seconds, 0.0) / static_cast<double>(kStep);
        }
        loop_.Frame();
        world = World();
        if (world == nullptr)
        {
            continue;
        }
        const std::int32_t frame = world->frame();
        if (frame == lastFrame)
        {
            idleFrames += frameSteps;
            continue;
        }
        // A level's world is readied at frame 0 before it steps: that is no step (the first is shown).
        const bool readied = frame == 0;
        lastFrame = frame;
        if (readied)
        {
            idleFrames += frameSteps;
        }
        else
        {
            idleFrames = 0.0;
            steps += 1;
        }
        if (readied && steps > 0)
        {
            continue;
        }
        // A PvE run counts its steps over all its levels.
        const auto at = pve_ ? static_cast<std::int32_t>(steps) : frame;
        if (onStep)
        {
            onStep(at);
        }
        if (onHashedStep)
        {
            onHashedStep(at, world->StateHash());
        }
    }
    result.steps = static_cast<std::int32_t>(steps);
    result.hash = lastHash_;
    result.rows = pveRows_;
    if (GameWorld* world = World())
    {
        result.hash = world->StateHash();
        if (!pve_)
        {
            result.steps = world->frame();
        }
        if (!pve_ || !pveEvent_)
        {
            result.rows = Rows();
        }
    }
    if (endEvent_)
    {
        result.resultEvent = endEvent_->type;
        result.resultArray = endEvent_->intdatas;
    }
    result.modeEvent = modeEvent_;
    if (pveEvent_)
    {
        result.pveEvent = pveEvent_->type;
        result.pveEventData = pveEvent_;
        result.resultArray = pveEvent_->intdatas;
        result.intdata = pveEvent_->intdata;
        result.longdata = pveEvent_->longdata;
        result.booldata = pveEvent_->booldata;
        for (std::size_t i = 0; i < pveEvent_->datas.size(); ++i)
        {
            result.details.push_back(ListName(pveEvent_->type, i) + ":" + Describe(pveEvent_->datas[i]));
        }
        if (!pveEvent_->longdatas.empty())
        {
            std::string text = "longdatas";
            for (const std::int64_t v : pveEvent_->longdatas)
            {
                text += " " + std::to_string(v);
            }
            result.details.push_back(text);
        }
        result.resultType = pveResult_;
    }
    if (const ContentFaults* faults = context_.FindSlot<ContentFaults>())
    {
        result.refused = faults->Notes();
    }
    // The lobby closes the result: the battle is left through the exit task.
    Leave();
    return result;
}

void LocalMatch::Leave()
{
    if (World() != nullptr)
    {
        BattleManager::instance()->QuitMatch(false);
    }
    // Without a battle scene the session's tear-down leaves the arena to its host.
    if (LevelManager* levels = LevelManager::Instance();
        levels != nullptr && levels->currentLevel.Get() != nullptr)
    {
        levels->UnloadCurrentLevel();
    }
    for (int i = 0; i < kExitFrames && !BattleManager::instance()->IsState(BattleState::None); ++i)
    {
        loop_.Frame();
    }
}

}  // namespace GamePlay::World
