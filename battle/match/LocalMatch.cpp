/*
 * Sets up a match on this machine from a LocalMatchDef, doing the lobby's part of entering
 * participants and static information. The constructor ties a clock, a loop and a battle context
 * together; Prepare then checks the definition, installs the battle, enters the heroes, makes the
 * world and attaches whatever drives the local hero. Result events are copied into members by
 * subscriptions made before the world exists, since the published records do not last. A failed
 * Prepare gives a reason and may leave a partly built battle, which the destructor takes down.
 */
#include "battle/match/LocalMatch.h"

#include "core/log/BDebug.h"

#include "battle/ai/BotsInstall.h"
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
#include "battle/match/StandInMonstersInstall.h"
#include "battle/player/HeroFactory.h"
#include "battle/player/Player.h"
#include "battle/world/BattleEngine.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "battle/world/PlayerInfos.h"

#include "generated/tables/CfgMgr.h"

#include <algorithm>

namespace GamePlay::World
{

using dm::engine::fixmath::FloatVector2;

namespace
{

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
    // The id breaks ties, so the order does not depend on the table's; Join picks heroes by their
    // position in this list, and a guid must get the same hero each time.
    std::stable_sort(heroes.begin(), heroes.end(),
                     [](const CharacterCfg* a, const CharacterCfg* b)
                     { return a->sort != b->sort ? a->sort < b->sort : a->ID < b->ID; });
    return heroes;
}

}  // namespace

// Picks a match row by mode and team play: KingOfTheHill has row 1 alone and 4 in teams, LootExp 3
// and 2, the tutorial 5 either way. Zero means there is none, which Prepare reports as an error.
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

// Members are initialised in the order of their declaration, so def_ has to be declared before
// context_, which takes its seed from it.
LocalMatch::LocalMatch(LocalMatchDef def)
    : def_(std::move(def)), context_(def_.seed), bound_(context_), loop_(scene_, clock_)
{
    // Clock and loop get the same step, so one frame of the clock is worth one fixed step.
    clock_.SetFrameStep(static_cast<double>(kStep));
    loop_.SetFixedStep(static_cast<double>(kStep));
    auto& engine = context_.Slot<BattleEngine>();
    engine.loop = &loop_;
    // A constant zero keeps real time out of whatever asks for this clock.
    engine.serverClock = [] { return std::int64_t{0}; };
}

LocalMatch::~LocalMatch()
{
    // Prepare can fail after the world was made, for instance when a participant has no hero;
    // prepared_ is false then, but the world must still be left.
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
    // Meaningful only once Prepare has set pve_ and run the installers, since it asks about both;
    // Join and the end of Prepare rely on getting the same answer. An input script takes
    // precedence over the autopilot.
    return !pve_ && def_.autopilot && !def_.input && BotsInstalled(context_);
}

GameWorld* LocalMatch::World() const
{
    return BattleManager::world();
}

void LocalMatch::Join(std::int64_t guid, bool bot, std::int32_t team)
{
    const std::vector<const CharacterCfg*> heroes = Heroes();
    // Guids count from 1 and wrap round the list: with 4 heroes, guid 6 gives (6 - 1) % 4 = 1, the
    // second hero. An empty list would make this a division by zero, so Prepare rejects it before
    // anyone joins.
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
    // The standard values come first, and the hero's own then replace those with the same key.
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
            // The normal mode gets chapter 1 and the tutorial chapter 2. The unsigned seed wraps
            // when it becomes signed, so 4294967295 is stored as -1.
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
        // A copy, because the published record does not outlast the publish; only the type and the
        // integer list are kept, and a later end event replaces an earlier one.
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
    // From these only the type is kept, which tells whether the single or the multi result came
    // last.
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
    // The policy and the installers come before anyone joins: an installer may bring the bots that
    // BrainPlaysLocalHero looks for.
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
    // Three ways in: named participants for a PvP match, the one PvE hero (named or sampled), and
    // a sampled PvP match of the local hero and bots. The count in heroes must match the number
    // that joined, because it is compared with the world's players later.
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
        // A PvE setup given in the definition wins over the sample. Kinds other than a chapter or
        // a challenge leave stored empty.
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
        BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), def_.roomId, def_.propertyLog, stored);
        ListenPve();
    }
    else
    {
        // The table row decides here whether there are teams, not def_.team; cfg is not null,
        // because the PvP checks above have passed.
        const bool team = cfg->teamCount > 0;
        const auto blue = static_cast<std::int32_t>(TeamType::Blue);
        const auto red = static_cast<std::int32_t>(TeamType::Red);
        Join(kLocalGuid, false, team ? blue : 0);
        // Bots alternate, starting with red, while the hero is blue: 3 bots go red, blue, red,
        // which makes two against two. With 2 bots, blue has one more.
        for (std::int32_t i = 0; i < def_.bots; ++i)
        {
            Join(kLocalGuid + 1 + i, true, team ? (i % 2 == 0 ? red : blue) : 0);
        }
        heroes += def_.bots;
        BattleDefine::SetMatch(def_.match);
        BattleDefine::mTeam(team ? blue : 0);
        BattleDefine::numBots(def_.bots);
        // A negative buildBots means as many as there are bots.
        BattleDefine::buildNumBots(def_.buildBots < 0 ? def_.bots : def_.buildBots);
        BattleDefine::numPlayers(1);
        BattleUtil::SetWorldStaticInfo(static_cast<int>(def_.match), def_.roomId, def_.propertyLog,
                                       std::vector<BattleUtil::StaticInfoItem>{row, 1});
        SubscribePvpResults();
    }
    deathToken_ = BattleBus::Current().Register<Actor*>(
        BattleConst::PLAYER_DEATH, [this](Actor* dead) { deathOrder_.push_back(dead->guid); });
    // Room for a long match's deaths, so that a death in play does not grow the list.
    deathOrder_.reserve(256);

    // The result and death subscriptions above stand before the world is made, so an event
    // published while it is being set up is not missed.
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
    // A participant whose hero could not be made leaves the count short; going on would start a
    // match with fewer heroes than asked for.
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
        // Shared pointers, so that copies of the callback read one script and keep one stick
        // between frames.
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
                // An entry that sets no move keeps the held one, as do frames without an entry. If
                // frame 10 moves to (1, 0) and frame 30 only presses a button, frames 10 to 30 all
                // have (1, 0).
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
        // Reached only without an input script, so the two are not attached together. In PvE the
        // hero is driven by autopilot_, in PvP by a bot's brain if bots are installed.
        autopilot_.Attach(context_, localGuid_);
    }
    else if (BrainPlaysLocalHero())
    {
        if (Actor* me = World()->playerControl->GetPlayer(localGuid_))
        {
            AddBotBrain(*me);
        }
    }
    // Set last, so the early returns above leave it false.
    prepared_ = true;
    return true;
}

void LocalMatch::ListenPve()
{
    MatchEvents& events = context_.Slot<MatchEvents>();
    // Whichever of these comes last wins: each event replaces the stored copy, the result and the
    // rows.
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
                                 // Zero when there is no local result. The state hash below
                                 // belongs to the moment of the event and keeps its earlier value
                                 // if the world is gone.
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
    // Without a world, or with a runner that is not an IMatchRunner, the call does nothing.
    auto* runner = world != nullptr ? dynamic_cast<IMatchRunner*>(world->matchRunner.get()) : nullptr;
    if (runner != nullptr)
    {
        // What the quit box's confirmation does in a hero trial.
        runner->MatchEnd();
    }
}

}  // namespace GamePlay::World
