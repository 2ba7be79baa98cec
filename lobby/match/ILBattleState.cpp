#include "lobby/match/ILBattleState.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/events/ModuleEventDefine.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/storage/LocalData.h"
#include "core/time/UtilTimer.h"
#include "core/util/GameObjectPool.h"
#include "core/util/GlobleDefine.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/ResUtil.h"

#include "battle/entity/BattleConst.h"
#include "battle/entity/BattleUtil.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/match/MatchServices.h"
#include "battle/scenario/MatchContent.h"
#include "battle/world/MatchLocalData.h"
#include "ui/system/AlertUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/UiTerms.h"
#include "ui/windows/WindowManager.h"

#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/window/LoadingManager.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/result/ILBattleFailUI.h"
#include "lobby/result/ILBattleSystem.h"

#include "generated/lobby/tables/ILCfgMgr.h"

#include <fstream>

namespace Quillmere::UI
{

using Quillmere::Core::EventsManager;

namespace
{

ILLastBattle g_last;

// The battle's frequent effects, discs and pickups, pooled before the battle starts; the experience
// pickups only where they drop.
struct PoolRow
{
    std::string_view name;
    std::int32_t count;
    bool experience;
};
constexpr PoolRow kPools[] = {
    {"VFXRico", 36, false},
    {"ImpactLine", 12, false},
    {"ImpactLineMini", 12, false},
    {"Explosion", 6, false},
    {"Disc", 6, false},
    {"PlayerDiscAppear", 6, false},
    {"CollectableColorExpModel", 36, true},
    {"CollectabledMoreSweetExpModel", 12, true},
    {"CollectabledBigSweetExpModel", 6, true},
};

template <typename F>
void ForEachPool(F&& each)
{
    const auto match = static_cast<MatchDefinition>(ILBattleSystem::Instance()->battleMatchType);
    const bool experience = match == MatchDefinition::KingOfTheHill || match == MatchDefinition::LootExp;
    for (const PoolRow& row : kPools)
    {
        if (!row.experience || experience)
        {
            each(row);
        }
    }
}

void Announce(std::string_view stage)
{
    EventsManager::Publish(Quillmere::Define::EventDefine::ENTER_GAME_MODULE_EVENT,
                           std::any(std::string(stage)));
}

}  // namespace

class ILBattleState::WindowTurn
{
public:
    explicit WindowTurn(SessionHost& host) : turn_(ILBattleState::settings().windowTurn), host_(host)
    {
        if (turn_)
        {
            host_.Away(true);
            turn_(true);
        }
    }
    ~WindowTurn()
    {
        if (turn_)
        {
            turn_(false);
            host_.Away(false);
        }
    }
    WindowTurn(const WindowTurn&) = delete;
    WindowTurn& operator=(const WindowTurn&) = delete;

private:
    std::function<void(bool)> turn_;
    SessionHost& host_;
};

ILBattleSettings& ILBattleState::settings()
{
    static ILBattleSettings s{.levelFolder = DM_SOURCE_LEVELS_DIR,
                              .textFolder = DM_SOURCE_TEXT_DIR,
                              .installers = {},
                              .nextFrame = {}};
    return s;
}

bool ILBattleState::SetWindowPlay(std::function<void(GamePlay::World::LocalMatchDef&)> play)
{
    settings().window = std::move(play);
    return true;
}

bool ILBattleState::SetWindowTurn(std::function<void(bool)> turn)
{
    settings().windowTurn = std::move(turn);
    return true;
}

const ILLastBattle& ILBattleState::Last()
{
    return g_last;
}

ILBattleState::~ILBattleState()
{
    for (Quillmere::Core::TimerHandle* timer : {&step_, &setupTimeout_, &tipsCheck_})
    {
        Util::ClearTimeout(*timer);
        *timer = {};
    }
    DropSkillChoice();
    if (match_)
    {
        // Nothing goes back to the lobby, which is going: the battle's exit ends as a log-out's does.
        BDebug::Log("ILBattleState: the client shuts down over the ended battle; it is let go of");
        LetGo(true);
    }
    scenes_.reset();
}

void ILBattleState::OnEnter()
{
    Announce(Quillmere::Define::ModuleEventDefine::APP_LOADBATTLE);
    WindowManager::SetIsAbleCheckTopClose(false);
    Quillmere::Define::GlobleDefine::SetOutlineStyle(BATTLE_OUTLINE_STYLE);
    Util::ClearTimeout(tipsCheck_);
    tipsCheck_ = {};
    LoadingManager::Instance()->StartLoading();
    if (const auto record = MatchLocalData::Load(); record.completeCount > 0 || record.defeatedCount > 0)
    {
        defeatedCount = record.defeatedCount;
    }
    inBattle_ = true;
    replaying_ = false;
    ILBattleSystem::quitMatch = [this] { QuitMatch(); };
    EventsManager::Subscrib(
        Quillmere::Define::EventDefine::CHALLENGE_MATCH_TRY_AGAIN_EVENT,
        Quillmere::Core::EventsManager::EventHandler::Bind<&ILBattleState::OnTryAgain>(this));
    // The set-up waits two short steps, so the loading window shows first; it has its own time-out.
    setupTimeout_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::StepTimedOut>(this),
                                     kSetupTimeoutSeconds);
    LoadGameScene();
}

void ILBattleState::LoadGameScene()
{
    const dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    // Without a scene world (a host that draws nothing) the battle runs in its own world alone.
    if (world == nullptr || world->FindScene(GamePlay::World::BattleEngine::kGameScene) != nullptr)
    {
        CreatPool();
        step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::Setup>(this), 0.1F);
        return;
    }
    // The lobby's windows are made in the active scene and the battle scene goes with the battle: the
    // scene active before the load stays active.
    const int lobbyScene = world->ActiveScene();
    ResUtil::LoadSceneAsync(
        GamePlay::World::BattleEngine::kGameScene,
        [lobbyScene]
        {
            dm::engine::scene::World* loaded = Quillmere::Core::SceneWorld::TryGet();
            if (loaded != nullptr && loaded->FindScene(lobbyScene) != nullptr)
            {
                loaded->SetActiveScene(lobbyScene);
            }
        },
        true);
    PollGameScene();
}

void ILBattleState::PollGameScene()
{
    step_ = {};
    if (ResUtil::LoadSceneProgress < 0.99F)
    {
        // The set-up time-out bounds a load that never ends.
        step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::PollGameScene>(this), 0.0F);
        return;
    }
    const dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet();
    if (world == nullptr || world->FindScene(GamePlay::World::BattleEngine::kGameScene) == nullptr)
    {
        // A missing or broken scene file: the asset loader logged why.
        GiveUp(UiTerms::Translate("BATTLE_START_FAILED") + ": the battle scene \"" +
               std::string(GamePlay::World::BattleEngine::kGameScene) + "\" did not load");
        return;
    }
    BDebug::Log("ILBattleState: the battle scene \"" +
                std::string(GamePlay::World::BattleEngine::kGameScene) + "\" is loaded");
    CreatPool();
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::Setup>(this), 0.1F);
}

void ILBattleState::CreatPool()
{
    ForEachPool([](const PoolRow& row)
                { ResUtil::CreatPool(ILLookupTable::GetPrefabPath(row.name), row.count, true); });
}

void ILBattleState::LogPools()
{
    std::string pooled;
    ForEachPool(
        [&pooled](const PoolRow& row)
        {
            const std::string path = ILLookupTable::GetPrefabPath(row.name);
            const auto tmpl = path.empty() ? nullptr : ResUtil::Load<Resvault::TemplateAsset>(path, true);
            const std::int32_t count =
                tmpl && tmpl->Prefab() != nullptr ? GameObjectPool::CountPooled(tmpl->Prefab()) : 0;
            pooled += (pooled.empty() ? "" : ", ") + std::string(row.name) + " " + std::to_string(count);
        });
    BDebug::Log("ILBattleState: the battle's pools: " + pooled);
}

void ILBattleState::MakeSceneManager()
{
    scenes_.reset();
    sceneWorld_ = Quillmere::Core::SceneWorld::TryGet();
    if (sceneWorld_ == nullptr ||
        sceneWorld_->FindScene(GamePlay::World::BattleEngine::kGameScene) == nullptr)
    {
        sceneWorld_ = nullptr;
        return;
    }
    // Unloading by name needs no component types.
    static const dm::engine::scene::ComponentRegistry noTypes;
    const auto* registry = Quillmere::Core::SceneWorld::Registry();
    scenes_ = std::make_unique<dm::engine::scene::SceneManager>(*sceneWorld_,
                                                                registry != nullptr ? *registry : noTypes);
}

void ILBattleState::BindGameScene(GamePlay::BattleContext& context)
{
    // The battle's own tear-down (DestroyManager, then its exit routine) unloads the scene. The lobby's
    // world, found before the set-up: a window's UI may be in while the battle is made.
    if (scenes_ != nullptr)
    {
        auto& engine = context.Slot<GamePlay::World::BattleEngine>();
        engine.sceneWorld = sceneWorld_;
        engine.scenes = scenes_.get();
    }
}

void ILBattleState::StepTimedOut()
{
    setupTimeout_ = {};
    if (!match_)
    {
        GiveUp(UiTerms::Translate("BATTLE_START_TIMEOUT"));
    }
}

void ILBattleState::GiveUp(const std::string& message)
{
    Util::ClearTimeout(step_);
    step_ = {};
    Util::ClearTimeout(setupTimeout_);
    setupTimeout_ = {};
    if (match_)
    {
        // A window's HUD, kept after a run that failed, goes with the match.
        const WindowTurn turn(host_);
        match_.reset();
    }
    ILBattleEntry::Current().Clear();
    // A battle given up leaves no scene behind (one that ran has unloaded it in its exit already).
    if (dm::engine::scene::World* world = Quillmere::Core::SceneWorld::TryGet())
    {
        if (const auto* scene = world->FindScene(GamePlay::World::BattleEngine::kGameScene))
        {
            world->UnloadScene(scene->handle);
        }
    }
    scenes_.reset();
    BDebug::LogError("ILBattleState: " + message);
    LoadingManager::Instance()->EndLoading();
    ILBattleSystem::Instance()->returnMessage = message;
    EventsManager::Publish(BATTLE_START_FAILED, std::any(message));
    Util::ShowAlert(message);
    QuitMatch();
}

void ILBattleState::Setup()
{
    step_ = {};
    LogPools();
    ILBattleEntry& entry = ILBattleEntry::Current();
    GamePlay::World::LocalMatchDef def;
    def.match = static_cast<MatchDefinition>(entry.matchType);
    if (GamePlay::BattleUtil::IsPve(entry.matchType))
    {
        def.pve = entry.pve;
    }
    else
    {
        def.matchRow = entry.modeArgs.size() > 0 ? entry.modeArgs[0] : 0;
        def.battleNum = entry.modeArgs.size() > 1 ? entry.modeArgs[1] : 1;
    }
    // The battle number is the battle's seed, so a plain battle of the same participants replays it.
    def.seed = static_cast<std::uint32_t>(def.battleNum);
    def.participants = entry.participants;
    // The server's room for the battle and the hero's property log, which the battle's analytics rows name.
    def.roomId = entry.roomId;
    if (entry.propertyLog)
    {
        def.propertyLog.emplace(entry.propertyLog->begin(), entry.propertyLog->end());
    }
    // The arenas, the bots' brains and a PvE mode's monsters as `drakmoor battle` has them: without the
    // content's monsters a chapter's would be stand-ins nobody sees.
    GamePlay::Scenario::PlayOnContent(def,
                                      {.levels = settings().levelFolder, .texts = settings().textFolder});
    // Before the others: a HUD's host passes on to the lobby's.
    host_.exited = false;
    MakeSceneManager();
    def.installers.push_back(
        [this](GamePlay::BattleContext& context)
        {
            context.Slot<GamePlay::World::BattleEngine>().host = &host_;
            BindGameScene(context);
        });
    for (const auto& install : settings().installers)
    {
        def.installers.push_back(install);
    }
    def.nextFrame = settings().nextFrame;
    if (def.match == MatchDefinition::Challenge)
    {
        // The level's powerups are the player's choice in the lobby's skill dialog: the paused battle is
        // handed back to the lobby until the dialog's confirm.
        DropSkillChoice();
        def.policy.answerChallengeStart = false;
        def.installers.push_back(
            [this](GamePlay::BattleContext& context)
            {
                context.Slot<GamePlay::World::MatchEvents>().Subscribe(
                    Quillmere::Define::EventDefine::CHALLENGE_MATCH_START_EVENT,
                    [this](Quillmere::Core::EventData&) { skillChoice_ = SkillChoice::Asked; });
            });
        def.hold = [this] { return skillChoice_ == SkillChoice::Asked; };
    }
    // The ended battle stays under the result window until its continue quits it.
    def.leaveAtEnd = false;
    if (settings().window)
    {
        settings().window(def);
    }
    g_last = {};
    g_last.seed = def.seed;
    g_last.participants.matchRow = def.matchRow;
    g_last.participants.battleNum = def.battleNum;
    g_last.participants.players = def.participants;
    entry.Clear();
    if (def.participants.empty())
    {
        GiveUp(UiTerms::Translate("BATTLE_START_FAILED") + ": no participants");
        return;
    }
    Quillmere::Core::ILSoundMgr::Play(BATTLE_MUSIC, nullptr, true);
    match_ = std::make_unique<GamePlay::World::LocalMatch>(std::move(def));
    std::string error;
    const bool prepared = [&]
    {
        const WindowTurn turn(host_);
        return match_->Prepare(error);
    }();
    if (!prepared)
    {
        GiveUp(UiTerms::Translate("BATTLE_START_FAILED") + ": " + error);
        return;
    }
    Util::ClearTimeout(setupTimeout_);
    setupTimeout_ = {};
    Announce(Quillmere::Define::ModuleEventDefine::APP_ENTERBATTLE);
    LoadingManager::Instance()->EndLoading();
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::Play>(this), 0.1F);
}

void ILBattleState::Play()
{
    step_ = {};
    replaying_ = false;
    if (!match_)
    {
        return;
    }
    if (settings().window)
    {
        // The lobby's clock stands while a window's battle plays: its notices would outlive the battle
        // and cover the result window.
        WindowManager::CloseTopDialogByName(std::string(AlertUI::UINAME));
    }
    const GamePlay::World::LocalMatchResult r = [this]
    {
        const WindowTurn turn(host_);
        return match_->Run(std::function<void(std::int32_t)>{});
    }();
    if (r.held)
    {
        AskSkillChoice();
        return;
    }
    g_last.hash = r.hash;
    g_last.steps = r.steps;
    // What a plain battle needs to replay this one, beside the run's log.
    const auto folder = Quillmere::Core::LocalData::PersistentDataPath();
    std::ofstream(folder / "last-battle-participants.json")
        << GamePlay::World::WriteParticipants(g_last.participants);
    std::ofstream(folder / "last-battle.txt")
        << "seed " << g_last.seed << "\nhash " << std::hex << g_last.hash << "\n";
    if (r.left)
    {
        // The window closed in the battle: nothing to report, nothing to award; the lobby goes out.
        BDebug::LogWarning("ILBattleState: the player left the battle after " + std::to_string(r.steps) +
                           " steps; it is not reported");
        QuitMatch();
        return;
    }
    BDebug::Log("ILBattleState: the battle ended after " + std::to_string(r.steps) + " steps");
    if (r.error.empty() && r.pveEventData)
    {
        // A PvE road's result event, heard by the lobby's service of that road; it leaves the
        // battle when its result window closes.
        auto end = std::make_shared<Quillmere::Core::EventData>(*r.pveEventData);
        ILBattleSystem::Instance()->localResultType = r.resultType;
        // A hero trial's end and a quit wait for no answer: the battle is left with them. (Read before
        // the publish, which hands the record back to its pool.)
        const bool leaves = end->type == GamePlay::BattleConst::BATTLE_HEROTRIAL_RESULT_EVENT ||
                            end->type == GamePlay::BattleConst::BATTLE_PVE_QUIT_EVENT;
        EventsManager::Publish(std::move(end));
        if (leaves)
        {
            QuitMatch();
        }
        return;
    }
    if (!r.error.empty() || r.resultEvent.empty())
    {
        GiveUp(UiTerms::Translate("BATTLE_START_FAILED") +
               (r.error.empty() ? std::string() : ": " + r.error));
        return;
    }
    // The battle's result events, as the lobby hears them.
    auto end = std::make_shared<Quillmere::Core::EventData>();
    end->type = r.resultEvent;
    end->intdatas = r.resultArray;
    ILBattleSystem& battle = *ILBattleSystem::Instance();
    battle.lastRows.clear();
    battle.mvpGuid = 0;
    for (const auto& row : r.rows)
    {
        ILBattleSystem::ResultRow line{row.guid,   row.name,  row.team, row.kills,
                                       row.deaths, row.score, row.mvp};
        for (const auto& player : g_last.participants.players)
        {
            if (player.PlayerID == row.guid)
            {
                line.modelId = player.CharacterModeID;
                line.trophy = player.Trophy;
            }
        }
        battle.lastRows.push_back(std::move(line));
        if (row.mvp)
        {
            battle.mvpGuid = row.guid;
        }
    }
    battle.localResultType = r.resultArray.size() > 1 ? r.resultArray[1] : 0;
    const ILMatchCfg* row = ILCfgMgr::GetILMatchCfg(g_last.participants.matchRow);
    battle.leagueMatch = row != nullptr && row->LeagueMatch == 1;
    EventsManager::Publish(std::move(end));
    if (r.resultEvent == GamePlay::BattleConst::BATTLE_RESUTLE_PVP_QUIT_EVENT)
    {
        // The player quit from the pause dialog: the quit is reported, no result window follows.
        QuitMatch();
        return;
    }
    if (!r.modeEvent.empty())
    {
        EventsManager::Publish(r.modeEvent);
    }
}

void ILBattleState::AskSkillChoice()
{
    skillChoice_ = SkillChoice::Shown;
    EventsManager::Subscrib(Quillmere::Define::EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT,
                            Handler::Bind<&ILBattleState::OnSkillChosen>(this));
    BDebug::Log("ILBattleState: the challenge battle waits for the skill choice");
    // The challenge service opens the skill dialog on the battle's own start event.
    EventsManager::Publish(Quillmere::Define::EventDefine::CHALLENGE_MATCH_START_EVENT);
}

void ILBattleState::OnSkillChosen(Quillmere::Core::EventData& ev)
{
    if (skillChoice_ != SkillChoice::Shown || !match_)
    {
        return;
    }
    DropSkillChoice();
    std::string ids;
    for (const std::int32_t id : ev.intdatas)
    {
        ids += (ids.empty() ? "" : " ") + std::to_string(id);
    }
    BDebug::Log("ILBattleState: the challenge battle goes on with the skills " +
                (ids.empty() ? "none" : ids));
    auto& events = match_->Context().Slot<GamePlay::World::MatchEvents>();
    auto answer = events.Make(Quillmere::Define::EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT);
    answer->intdatas = ev.intdatas;
    events.Publish(std::move(answer));
    // The battle goes on in a frame of its own, after the dialog's close.
    Util::ClearTimeout(step_);
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::Play>(this), 0.0F);
}

void ILBattleState::OnTryAgain(Quillmere::Core::EventData& /*ev*/)
{
    // Only a held challenge, ended and not yet left, restarts; the defeat window takes the player back to
    // the hall otherwise. A window's battle kept its HUD for this: the restart is made with it in.
    if (!match_ || replaying_ || step_)
    {
        return;
    }
    const bool again = [this]
    {
        const WindowTurn turn(host_);
        return match_->TryAgain();
    }();
    if (!again)
    {
        return;
    }
    BDebug::Log("ILBattleState: the challenge level is played again");
    replaying_ = true;
    step_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::Play>(this), 0.0F);
}

void ILBattleState::DropSkillChoice()
{
    if (skillChoice_ == SkillChoice::Shown)
    {
        EventsManager::UnSubscrib(Quillmere::Define::EventDefine::CHALLENGE_MATCH_SELECT_SKILL_COMPLETE_EVENT,
                                  Handler::Bind<&ILBattleState::OnSkillChosen>(this));
    }
    skillChoice_ = SkillChoice::None;
}

void ILBattleState::QuitMatch()
{
    if (!inBattle_)
    {
        return;
    }
    inBattle_ = false;
    DropSkillChoice();
    if (match_)
    {
        // The battle's exit routine runs now: the loading window, the arena unloaded, the hall.
        LetGo(false);
        if (!host_.exited)
        {
            BDebug::LogWarning("ILBattleState: the battle's exit routine did not return to the hall");
        }
    }
    if (scenes_ != nullptr)
    {
        // The battle's exit routine unloads the battle scene.
        if (sceneWorld_->FindScene(GamePlay::World::BattleEngine::kGameScene) != nullptr)
        {
            BDebug::LogWarning("ILBattleState: the battle scene was still loaded after the battle");
        }
        else
        {
            BDebug::Log("ILBattleState: the battle scene is unloaded");
        }
        scenes_.reset();
    }
    if (ILBattleEntry::changeGameState)
    {
        ILBattleEntry::changeGameState(Quillmere::Core::ILGameState::Hall);
    }
}

void ILBattleState::LetGo(bool disconnected)
{
    auto match = std::move(match_);
    {
        // A window's battle still holds its HUD (a challenge under its result window): the exit runs with it
        // in, and the HUD goes with the battle's world, before the match does.
        const WindowTurn turn(host_);
        match->Leave(disconnected);
    }
    match.reset();
}

void ILBattleState::SessionHost::Do(std::function<void()> call)
{
    if (away_)
    {
        waiting_.push_back(std::move(call));
        return;
    }
    call();
}

void ILBattleState::SessionHost::Away(bool away)
{
    away_ = away;
    if (away)
    {
        return;
    }
    std::vector<std::function<void()>> due;
    due.swap(waiting_);
    for (const auto& call : due)
    {
        call();
    }
}

void ILBattleState::SessionHost::StartLoading()
{
    Do([] { LoadingManager::Instance()->StartLoading(); });
}

void ILBattleState::SessionHost::EndLoading()
{
    Do([] { LoadingManager::Instance()->EndLoading(); });
}

void ILBattleState::SessionHost::OnExitBattleState()
{
    // The state changes once the battle is let go of (ILBattleState::QuitMatch), not inside its exit.
    Do(
        [this]
        {
            BDebug::Log("ILBattleState: the battle's exit routine returns to the hall");
            exited = true;
        });
}

void ILBattleState::OnExit()
{
    Util::ClearTimeout(step_);
    step_ = {};
    Util::ClearTimeout(setupTimeout_);
    setupTimeout_ = {};
    DropSkillChoice();
    EventsManager::UnSubscrib(
        Quillmere::Define::EventDefine::CHALLENGE_MATCH_TRY_AGAIN_EVENT,
        Quillmere::Core::EventsManager::EventHandler::Bind<&ILBattleState::OnTryAgain>(this));
    replaying_ = false;
    match_.reset();
    scenes_.reset();
    inBattle_ = false;
    ILBattleSystem::quitMatch = nullptr;
    // The defeat tips of the guide's first lost battles, once the hall is in place.
    Util::ClearTimeout(tipsCheck_);
    tipsCheck_ = Util::SetTimeout(Quillmere::Core::Action::Bind<&ILBattleState::CheckDefeatTips>(this), 0.2F);
    WindowManager::SetIsAbleCheckTopClose(true);
    if (!ILBattleSystem::Instance()->returnMessage.empty())
    {
        BDebug::LogWarning("ILBattleState: back in the hall: " + ILBattleSystem::Instance()->returnMessage);
    }
}

void ILBattleState::CheckDefeatTips()
{
    tipsCheck_ = {};
    const auto record = MatchLocalData::Load();
    if (record.completeCount == 0 && record.defeatedCount == 0)
    {
        return;  // no record on the device
    }
    const auto& guiding = settings().guiding;
    ILBattleFailUI::CheckAfterBattle(guiding && guiding(), defeatedCount, record.defeatedCount);
}

}  // namespace Quillmere::UI
