/*
 * Starts the lobby and moves it between its log-in, hall and battle states. Init checks the
 * tables, installs the shared tools, builds the three states and then runs InitModuleSystem, which
 * binds the features to each other through static hooks and starts their systems in a fixed order.
 * Log-out and reconnect run InitModuleSystem again on the same object, so what it installs must
 * bear repeating. ChangeGameState is the one place where the current state changes. Hooks that
 * need this object go through _instance, which is set in Init once the tables have passed and
 * cleared by the destructor.
 */
#include "lobby/start/ILGameStart.h"

#include "engine/module/ModuleDomain.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/pools/ResourceGCManager.h"
#include "core/util/ILFuncDefine.h"
#include "core/util/UtilText.h"

#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "net/connection/ILGameNetwork.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "platform/analytics/TrackMgr.h"
#include "platform/core/PlatformManager.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "app/config/PChannelConfig.h"
#include "app/shell/GameManager.h"
#include "lobby/activity/ILActivityRoads.h"
#include "lobby/activity/ILActivitySystem.h"
#include "lobby/activity/ILStrengthSystem.h"
#include "lobby/activity/ui/ILActivityUI.h"
#include "lobby/adventure/ILAdventureBadge.h"
#include "lobby/adventure/ILAdventureSystem.h"
#include "lobby/adventure/ui/ILAdventureUI.h"
#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/define/ILModuleDefinition.h"
#include "lobby/base/reddot/ILReddotManager.h"
#include "lobby/base/sound/ILSoundMgr.h"
#include "lobby/base/tables/LobbyBlob.h"
#include "lobby/base/tables/ProductCodes.h"
#include "lobby/base/tool/ILGlobelPoolHolder.h"
#include "lobby/base/tool/ILHotfixBindingDefine.h"
#include "lobby/base/tool/ILUtil.h"
#include "lobby/base/unlock/ConditionMgr.h"
#include "lobby/base/unlock/LocationToMgr.h"
#include "lobby/base/unlock/ModuleUnlockMgr.h"
#include "lobby/base/widgets/ILPropertyView.h"
#include "lobby/base/window/HallFreeze.h"
#include "lobby/base/window/ILLoadingMaskUI.h"
#include "lobby/base/window/LoadingManager.h"
#include "lobby/breakthrough/ILBreakthroughReddot.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/breakthrough/battle/ILBreakthroughBattle.h"
#include "lobby/breakthrough/ui/ILBreakthroughResultUI.h"
#include "lobby/challenge/ILChallengeStarReddot.h"
#include "lobby/challenge/ILChallengeSystem.h"
#include "lobby/challenge/ui/ILChallengeDialogs.h"
#include "lobby/challenge/ui/ILChallengeUI.h"
#include "lobby/chest/ILBattleChestSystem.h"
#include "lobby/chest/ILBattleChestUI.h"
#include "lobby/drawlotto/ILDrawLottoMsg.h"
#include "lobby/drawlotto/ILDrawLottoSystem.h"
#include "lobby/drawlotto/ui/ILDrawLottoWindows.h"
#include "lobby/firsttopup/ILFirstTopUpUI.h"
#include "lobby/growthfund/ILGrowthFundRoads.h"
#include "lobby/growthfund/ILGrowthFundSystem.h"
#include "lobby/growthfund/ui/ILGrowthFundUI.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallState.h"
#include "lobby/hall/ILHallSystem.h"
#include "lobby/hall/ILHallUI.h"
#include "lobby/hall/ILModuleUnlockUI.h"
#include "lobby/heroes/ILCharacterReddot.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroGiftSystem.h"
#include "lobby/heroes/ILPowerupSystem.h"
#include "lobby/heroes/ui/ILCharacterUI.h"
#include "lobby/league/ILLeagueMsg.h"
#include "lobby/league/ILLeagueReddot.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/league/ui/ILLeagueWindows.h"
#include "lobby/login/ILLoginMsg.h"
#include "lobby/login/ILLoginState.h"
#include "lobby/login/ILLoginSystem.h"
#include "lobby/match/ILBattleEntry.h"
#include "lobby/match/ILBattleState.h"
#include "lobby/match/ILHeroTrialRoad.h"
#include "lobby/match/ILMatchingSystem.h"
#include "lobby/match/ILRaidBattleRoad.h"
#include "lobby/match/ILSimulateMatching.h"
#include "lobby/missions/ILMainTaskSystem.h"
#include "lobby/missions/ILTaskSystem.h"
#include "lobby/notice/ILNoticeSystem.h"
#include "lobby/player/ILPlayerInfoReddot.h"
#include "lobby/player/ILPlayerSystem.h"
#include "lobby/result/ILBattleSystem.h"
#include "lobby/shop/inventory/ILCurrencySystem.h"
#include "lobby/shop/inventory/ILItemSystem.h"
#include "lobby/shop/store/ILPaymentMgr.h"
#include "lobby/shop/store/ILShopBadges.h"
#include "lobby/shop/store/ILShopLobbyNeighbours.h"
#include "lobby/shop/store/ILShopSystem.h"
#include "lobby/shop/ui/ILShopUI.h"
#include "lobby/shop/ui/ILTopUpUI.h"
#include "lobby/start/ILGameStates.h"
#include "lobby/start/ILHeroLobbyNeighbours.h"
#include "lobby/start/ILLobbyInventory.h"
#include "lobby/start/ILLobbyPlayerNeighbours.h"
#include "lobby/start/ILStartupEffects.h"
#include "lobby/start/ILStartupSeams.h"
#include "lobby/start/ILTierHooks.h"
#include "lobby/treasures/ui/ILTreasureRaidUI.h"
#include "lobby/treasures/wiring/ILEquipmentLobby.h"
#include "lobby/treasures/wiring/ILTreasureRaidBattle.h"

#include "generated/protocol/ILMessageID.h"
#ifdef DM_GM_CONSOLE
#include "lobby/gm/GMOrders.h"
#include "lobby/gm/ILGMBattle.h"
#include "lobby/gm/ILGMTools.h"

#include "generated/protocol/progression.dm.h"
#endif

#include "generated/lobby/tables/ILCfgMgr.h"
#include "generated/lobby/tables/ILConstCfg.h"
#include "generated/protocol/ILMessageFactory.h"
#include "generated/protocol/progression.dm.h"

namespace Quillmere::Core
{

using Quillmere::Define::EventDefine;
using Quillmere::UI::WindowManager;

namespace
{

// The shop types the hall opens on and reads the first top-up offer from.
constexpr std::int32_t kDailyShop = 1;
// The hall's offer check looks at the first good of this shop and no other.
constexpr std::int32_t kFirstTopUpShop = 5;

// The enum value doubles as the slot in _gamestates, so the two have to keep the same numbering.
int Index(ILGameState state)
{
    return static_cast<int>(state);
}

bool ValidState(int state)
{
    // The bound is the number of states Init builds: 0, 1 and 2 pass, while -1 and 3 are refused.
    // A further state needs this limit raised as well as its slot filled.
    return state >= 0 && state < 3;
}

// The shop's currency bar for the windows whose screens cannot link the shop's.
class ShopCurrencyBar : public Quillmere::UI::ILCharacterUI::CurrencyBar
{
public:
    // Construction sets up the wrapped view and destruction cleans it up, so the bar lasts exactly
    // as long as the owner keeps this object.
    ShopCurrencyBar(dm::engine::scene::GameObject& bar, int mask) { view_.Init(bar, mask); }
    ~ShopCurrencyBar() override { view_.Cleanup(); }
    // Not copyable: a copy would run Cleanup a second time for the same bar.
    ShopCurrencyBar(const ShopCurrencyBar&) = delete;
    ShopCurrencyBar& operator=(const ShopCurrencyBar&) = delete;
    void Enter() override { view_.Enter(); }
    void Hiding() override { view_.Hiding(); }

private:
    Quillmere::UI::ILPropertyView view_;
};

}  // namespace

ILGameStart::ILGameStart() = default;

ILGameStart::~ILGameStart()
{
    // The event handlers are bound to this object, so they are unhooked before it goes.
    Subscribe(false);
    // Cleared only when it still points here. If another object has run Init since, its pointer
    // must survive this destructor.
    if (_instance == this)
    {
        _instance = nullptr;
    }
}

// Returns an empty string on success and the error text otherwise. Both table checks come before
// the first global change, so a failure leaves _instance, the hooks and the event handlers
// untouched.
std::string ILGameStart::Init()
{
    // Rows are read by position, so nothing of the lobby starts on tables that differ from its records.
    if (const auto blob = dm::lobby::tables::CheckLobbyBlob(); !blob.ok())
    {
        return "configuration damaged: \"Cfgs/total\": " + blob.error->Describe();
    }
    if (const auto constants = ILConstCfg::Init(); !constants.ok())
    {
        return "configuration damaged: \"Cfgs/total\" constants: " + constants.error->Describe();
    }

    // Needed early: the hooks installed below find this object through _instance and do nothing
    // while it is null.
    _instance = this;
    BDebug::Log("----ILGameStart.Init", BDebug::DebugColor::white);

    using Quillmere::Define::PathDefine;
    // These are plain function addresses, so setting them looks nothing up; ILLookupTable itself
    // is initialised later, in InitMgrTools.
    PathDefine::PrefabsPathHandler = &ILLookupTable::GetPrefabPath;
    PathDefine::PanelsPathHandler = &ILLookupTable::GetPanelsPath;
    PathDefine::AtlasPathHandler = &ILLookupTable::GetAtlasPath;
    PathDefine::AudioPathHandler = &ILLookupTable::GetSoundPath;
    PathDefine::TextAssetPathHandler = &ILLookupTable::GetTextAssetPath;
    PathDefine::ScenePathHandler = &ILLookupTable::GetScenePath;

    Subscribe(true);
    InstallAccountAccess();
    // Core item views reach the lobby's item tips through this hook.
    Quillmere::Define::ILFuncDefine::RegisterTips = [](dm::engine::scene::GameObject& target, int itemId)
    { Quillmere::Tool::ILUtil::RegisterTips(target, itemId); };
    InitMgrTools();
    Quillmere::UI::HallFreeze::freeze = [] { FreezeGameHall(); };
    Quillmere::UI::ILDrawLottoWindows::Install();
    Quillmere::UI::ILLeagueWindows::Install();
    Quillmere::UI::ILHallUI::chapterRewardTip = []
    { return Quillmere::UI::ILBreakthroughSystem::Instance()->BreakthroughChapterReward(); };
    Quillmere::UI::ILHallUI::leagueTrophy = [] { return Quillmere::UI::ILLeagueSystem::Instance()->trophy; };
    Quillmere::UI::ILHallUI::leagueDan = [] { return Quillmere::UI::ILLeagueSystem::Instance()->dan; };
    Quillmere::UI::ILHallUI::firstRechargeDot = []
    { return !Quillmere::UI::ILFirstTopUpUI::FIRSTRECHARGEISOPEN; };
    Quillmere::UI::ILModuleUnlockUI::flyTarget = [](int moduleId)
    { return Quillmere::UI::ILHallSystem::Instance()->GetModuleFlyTransf(moduleId); };
    // Compares with the hall's slot, so it answers false during log-in and battle, and also when
    // no lobby object exists.
    Quillmere::UI::ILHallSystem::inHall = []
    { return _instance != nullptr && _instance->curGameState == Index(ILGameState::Hall); };

    _gamestates[Index(ILGameState::Login)] = std::make_unique<Quillmere::UI::ILLoginState>();
    _gamestates[Index(ILGameState::Hall)] = std::make_unique<Quillmere::UI::ILHallState>();
    // Kept in a typed local first, so the hook below can take a pointer to the battle state
    // itself.
    auto battle = std::make_unique<Quillmere::UI::ILBattleState>();
    // The defeat window's try again keeps the player in a battle that plays its level again.
    Quillmere::UI::ILChallengeResultDefeatUI::matchRestarts = [state = battle.get()]
    { return state->Replaying(); };
    // Moved only after the hook has taken its raw pointer. The move passes on ownership without
    // moving the object, so that pointer holds for as long as the slot keeps this state.
    _gamestates[Index(ILGameState::Battle)] = std::move(battle);
    // Runs once all three slots are filled, so no state is initialised while another is still
    // missing.
    for (auto& state : _gamestates)
    {
        state->Init();
    }

    // From here on every message id is offered to the lobby's factory first.
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory(
        &Quillmere::Protocol::ILMessageFactory::CreateMessage);

    InitModuleSystem();
    // Comes after InitModuleSystem, so the installs made there have already had their turn.
    ILStartupSeams::LogUnset();
    return {};
}

void ILGameStart::InstallAccountAccess()
{
    using Quillmere::UI::ILPlayerSystem;
    // The getters fetch the player system at each call and keep no copy, so they give the account
    // as it is at that moment.
    account.lastLoginType = [] { return ILPlayerSystem::Instance()->GetILAccountData().lastLoginType; };
    account.accountToken = [] { return ILPlayerSystem::Instance()->GetILAccountData().accountToken; };
    account.forget = []
    {
        // Clears both the log-in type and the token. OnLoginQuitHandler has to read them before it
        // calls this.
        ILPlayerSystem::Instance()->SetLastLoginType(0);
        ILPlayerSystem::Instance()->SetILAccountToken(std::string());
    };
    account.platformLoginOut = [](int loginType)
    {
        // Does nothing without a platform or its channel core, so a log-out there continues with
        // the lobby's own steps.
        if (auto platform = Quillmere::Platform::PlatformManager::instance();
            platform && platform->ChannelCore())
        {
            platform->LoginOut(static_cast<Quillmere::Platform::LoginType>(loginType));
        }
    };
    // The way from the log-in into the game: once the log-in system calls this,
    // OnReciveModulesDataComplete picks the first screen.
    Quillmere::UI::ILLoginSystem::enterGame = []
    {
        if (_instance != nullptr)
        {
            _instance->OnReciveModulesDataComplete();
        }
    };
    // The guide is the hall's: the log-in and the battle below it hear it through these.
    Quillmere::UI::ILLoginSystem::loggedIn =
        [](const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond& answer)
    { Quillmere::UI::ILGuideSystem::Instance()->RespondLogin(answer); };
    Quillmere::UI::ILBattleState::settings().guiding = []
    { return Quillmere::UI::ILGuideSystem::Instance()->IsGuiding(); };
}

void ILGameStart::OnSubscribe(bool on)
{
    using H = EventsManager::EventHandler;
    // The same table hooks and unhooks, so a handler added here is also removed by
    // Subscribe(false) in the destructor.
    const std::pair<std::string_view, H> handlers[] = {
        {EventDefine::ON_LOGIN_QUIT, H::Bind<&ILGameStart::OnLoginQuitHandler>(this)},
        {EventDefine::ON_NET_RECONNECT, H::Bind<&ILGameStart::OnNetReconnectHandler>(this)},
        {EventDefine::ON_NET_RECONNECT_MAX_TIMES, H::Bind<&ILGameStart::OnNetReconnectMaxTimes>(this)},
        {EventDefine::MASK_LOADING_SHOW, H::Bind<&ILGameStart::OnMaskLoadingShow>(this)},
        {EventDefine::MASK_LOADING_HIDE, H::Bind<&ILGameStart::OnMaskLoadingHide>(this)},
        {EventDefine::OPEN_GMUI, H::Bind<&ILGameStart::OnOpenGMUIHandler>(this)},
        {EventDefine::SHOWWINDOWCOMPLETE, H::Bind<&ILGameStart::OnOpenUIHandler>(this)},
    };
    Quillmere::UI::HookEvents(handlers, on);
}

namespace
{

// The go-to-module jumps and the systems that take them. The treasure collection's own id (14) is
// not among them: nothing links to it, and its window opens from the treasure window.
std::vector<LocationToMgr::Entry> JumpTable()
{
    using namespace Quillmere::UI;
    // The hero gifts take no jump: their LocateTo only refuses.
    std::vector<LocationToMgr::Entry> jumps{
        {1, ILCharacterSystem::Instance()},
        {2, ILCharacterSystem::Instance()},
        {ILAdventureSystem::kJumpId, ILAdventureSystem::Instance()},
        {static_cast<int>(Quillmere::Define::ILModuleDefinition::Breakthrough),
         ILBreakthroughSystem::Instance()},
        {static_cast<int>(Quillmere::Define::ILModuleDefinition::BreakthroughLevelReward),
         ILBreakthroughSystem::Instance()},
        {ILLeagueSystem::LEAGUE_JUMP, ILLeagueSystem::Instance()},
    };
    // Treasures 13, parts 11 and the treasure raid 35.
    for (auto& jump : ILEquipmentLobby::Jumps())
    {
        jumps.push_back(std::move(jump));
    }
    // These entries follow the equipment jumps. Several ids may share one system, as the three
    // lotto ids do, and that system then has to tell them apart by the jump's parameters.
    const std::vector<LocationToMgr::Entry> rest{
        {static_cast<int>(Quillmere::Define::ILModuleDefinition::BattleChest),
         ILBattleChestSystem::Instance()},
        {6, ILDrawLottoSystem::Instance()},
        {7, ILDrawLottoSystem::Instance()},
        {8, ILDrawLottoSystem::Instance()},
        {static_cast<int>(Quillmere::Define::ILModuleDefinition::Task), ILTaskSystem::Instance()},
        {static_cast<int>(Quillmere::Define::ILModuleDefinition::MainTask), ILTaskSystem::Instance()},
        {26, ILShopJump::Instance()},
        {ILChallengeSystem::kJumpId, ILChallengeSystem::Instance()},
        {ILHallSystem::HALL_JUMP, ILHallSystem::Instance()},
    };
    jumps.insert(jumps.end(), rest.begin(), rest.end());
    return jumps;
}

// What the guide engine starts or asks of the features.
void InstallGuideHooks()
{
    using namespace Quillmere::UI;
    // Plain assignments into a shared struct, so running this again after a reconnect replaces the
    // hooks and does not pile them up.
    auto& hooks = ILGuideSystem::hooks;
    hooks.startTutorialBattle = [](int chapter) { ILBreakthroughBattle::StartBattle(false, chapter, true); };
    hooks.requestDrawLottoData = [] { ILDrawLottoMsg::SendDrawLottoDataRequest({}); };
    hooks.lastBattleHeroTrial = [] { return ILBattleSystem::Instance()->bt_heroTrial_id; };
    hooks.showHeroTrialOffer = [] { ILHeroGiftSystem::Instance()->BattleEndShowGuide(); };
    hooks.breakthroughLockText = []
    {
        // The answer is optional: a module that gives no text becomes an empty string here.
        return ModuleUnlockMgr::Instance()
            ->IsUnlock(static_cast<int>(Quillmere::Define::ILModuleDefinition::Breakthrough))
            .value_or("");
    };
    // The false asks about the chapter of the normal mode, not the hard one.
    hooks.chapterPassed = [](int chapter)
    { return ILBreakthroughSystem::Instance()->IsChapterPass(chapter, false); };
    hooks.windowKnown = &ILGuideSystem::LobbyHasWindow;
}

#ifdef DM_GM_CONSOLE
// The console's switches as each battle starts. Installed once, with the tools: the systems are
// started again on every reconnect.
void InstallBattleSwitches()
{
    // The installer list is appended to, so a second pass would make ApplySwitches run twice for a
    // battle.
    static bool installed = false;
    if (installed)
    {
        return;
    }
    installed = true;
    Quillmere::UI::ILBattleState::settings().installers.push_back(
        &Quillmere::Tool::ILGMBattle::ApplySwitches);
}
#endif

}  // namespace

void ILGameStart::InitMgrTools()
{
    // The lobby's shared tools, in their order. The constants were read first, before anything was
    // installed, so a lobby that cannot run changes nothing.
    Quillmere::Define::ILHotfixBindingDefine::Init();
    ILLookupTable::Init();
    Quillmere::Tool::GraphicsUtil::Init();
    // The windows' effects and the UI's shaders, before any window is made.
    ILStartupEffects::Install();
    ConditionMgr::Instance()->Init();
    // JumpTable takes the systems' instances before InitModuleSystem has run their Init, so
    // Instance() must work without it. Log-out and reconnect do not build this table again.
    LocationToMgr::Instance()->Init(JumpTable());
    ILSoundMgr::Init();
    Quillmere::Define::ILGlobleDefine::Init();
    Quillmere::Tool::ILGlobelPoolHolder::Init();
#ifdef DM_GM_CONSOLE
    InstallBattleSwitches();
#endif
}

// Called from Init, on log-out and on reconnect. The order matters in three bands: hooks and badge
// factories first, then the systems, then the callbacks that join the hall and battle to them. A
// new system belongs after those whose data its Init reads, and its code must cope with a second
// run.
void ILGameStart::InitModuleSystem()
{
    // The feature systems in their fixed order: player, log-in, currency, powerups, items, heroes, lotto,
    // adventure and battle chests after the unlocks; main tasks, parts, treasures, breakthrough, battle,
    // stamina, matching, simulated matching, shop, league and challenge before the badges; guide,
    // activities, notices, treasure raid and hero gifts after them; the hall last. The daily tasks and
    // the growth funds, which the order does not name, start beside the systems they go with. The
    // features' seams are bound first, so each system starts against the lobby it runs in.
    Quillmere::UI::ILHeroLobbyNeighbours::Install();
    Quillmere::UI::ILEquipmentLobby::Install();
    Quillmere::UI::ILLobbyPlayerNeighbours::Install();
    Quillmere::UI::ILLobbyInventory::Install();
    Quillmere::UI::ILShopLobbyNeighbours::Install();
    // Provide takes a factory, not a badge. The factories are all registered before the badge
    // manager's Init further down.
    Quillmere::UI::ILReddotManager::Provide(Quillmere::UI::ILReddotManager::Slot::Character, []
                                            { return std::make_shared<Quillmere::UI::ILCharacterReddot>(); });
    Quillmere::UI::ILReddotManager::Provide(Quillmere::UI::ILReddotManager::Slot::Shop,
                                            [] { return std::make_shared<Quillmere::UI::ILShopBadges>(); });
    Quillmere::UI::ILReddotManager::Provide(
        Quillmere::UI::ILReddotManager::Slot::Breakthrough,
        [] { return std::make_shared<Quillmere::UI::ILBreakthroughReddot>(); });
    Quillmere::UI::ILReddotManager::Provide(Quillmere::UI::ILReddotManager::Slot::League,
                                            [] { return std::make_shared<Quillmere::UI::ILLeagueBadge>(); });
    Quillmere::UI::ILReddotManager::Provide(
        Quillmere::UI::ILReddotManager::Slot::PlayerInfo,
        [] { return std::make_shared<Quillmere::UI::ILPlayerInfoReddot>(); });
    Quillmere::UI::ILReddotManager::Provide(
        Quillmere::UI::ILReddotManager::Slot::Challenge,
        [] { return std::make_shared<Quillmere::UI::ILChallengeStarReddot>(); });
    Quillmere::UI::ILReddotManager::Provide(Quillmere::UI::ILReddotManager::Slot::Adventure, []
                                            { return std::make_shared<Quillmere::UI::ILAdventureBadge>(); });
    Quillmere::UI::ILActivityRoads::Install();
    Quillmere::UI::ILGrowthFundRoads::Install();
    // The growth fund page gets the activity window's registration function as an argument and
    // registers itself through it.
    Quillmere::UI::ILGrowthFundUI::Install(&Quillmere::UI::ILActivityUI::RegisterPage);
    ModuleUnlockMgr::Instance()->Init();
    Quillmere::UI::ILPlayerSystem::Instance()->Init();
    Quillmere::UI::ILLoginSystem::Instance()->Init();
    Quillmere::UI::ILCurrencySystem::Instance()->Init();
    Quillmere::UI::ILPowerupSystem::Instance()->Init();
    Quillmere::UI::ILItemSystem::Instance()->Init();
    Quillmere::UI::ILCharacterSystem::Instance()->Init();
    Quillmere::UI::ILDrawLottoSystem::Instance()->Init();
    // Gives the log-in system the function that sends this request, bound right after the lotto
    // system has started. The chest and trophy requests below are bound in the same way.
    Quillmere::UI::ILLoginSystem::BindStep(Quillmere::Protocol::ILMessageID::GCxGetRoleDrawLottoRequest,
                                           &Quillmere::UI::ILDrawLottoMsg::SendDrawLottoDataRequest);
    Quillmere::UI::ILAdventureSystem::Instance()->Init();
    Quillmere::UI::ILBattleChestSystem::Instance()->Init();
    Quillmere::UI::ILLoginSystem::BindStep(
        Quillmere::Protocol::ILMessageID::GCxGetAllBattleChestInfoRequest,
        &Quillmere::UI::ILBattleChestMsg::SendGetAllBattleChestInfoRequest);
    Quillmere::UI::ILMainTaskSystem::Instance()->Init();
    // Not one of the listed systems: started here so a log-out clears its missions and pending refresh.
    Quillmere::UI::ILTaskSystem::Instance()->Init();
    // Parts and treasures.
    Quillmere::UI::ILEquipmentLobby::InitSystems();
    Quillmere::UI::ILBreakthroughSystem::Instance()->Init();
    Quillmere::UI::ILBattleSystem::Instance()->Init();
    Quillmere::UI::ILStrengthSystem::Instance()->Init();
    Quillmere::UI::ILMatchingSystem::Instance()->Init();
    Quillmere::UI::ILSimulateMatching::Instance()->Init();
    Quillmere::UI::ILShopSystem::Instance()->Init();
    // Before the badges: the league badge counts with the trophies the league has just taken.
    Quillmere::UI::ILLeagueSystem::Instance()->Init();
    Quillmere::UI::ILLoginSystem::BindStep(Quillmere::Protocol::ILMessageID::GCxGetTrophyRewardInfoRequest,
                                           &Quillmere::UI::ILLeagueMsg::GetTrophyInfo);
    Quillmere::UI::ILChallengeSystem::Instance()->Init();
#ifdef DM_GM_CONSOLE
    // The console's challenge reset answers with the tower's chapters.
    Quillmere::Tool::GMOrders::refreshChallengeChapters = [](const Quillmere::Tool::GMOrders::Chapters& list)
    {
        // The console's chapters and the challenge system's records are different message types,
        // so the id and stars are copied over one by one.
        std::vector<Com::Quillmere::Drakmoor2::Protocol::Msg::SubChallengeCapter> records;
        for (const auto* chapter : list)
        {
            auto& record = records.emplace_back();
            record.SetCapterId(chapter->CapterId());
            record.SetStars(chapter->Stars());
        }
        Quillmere::UI::ILChallengeSystem::Instance()->RefreshChapters(records);
    };
#endif
    // Follows the league and challenge systems, whose data the badges count with.
    Quillmere::UI::ILReddotManager::Instance()->Init();
    Quillmere::UI::ILGuideSystem::Instance()->Init();
    // After the guide system's Init, so that Init cannot overwrite the hooks.
    InstallGuideHooks();
    Quillmere::UI::ILActivitySystem::Instance()->Init();
    // Not one of the listed systems either: the growth funds' record goes with the activities'.
    Quillmere::UI::ILGrowthFundSystem::Instance()->Init();
    Quillmere::UI::ILNoticeSystem::Instance()->Init();
    Quillmere::UI::ILEquipmentLobby::InitRaid();
    Quillmere::UI::ILHeroGiftSystem::Instance()->Init();
#ifdef DM_GM_CONSOLE
    Quillmere::Tool::ILGMBattle::InstallCheats();
#endif
    Quillmere::UI::ILBattleEntry::changeGameState = [](ILGameState state)
    {
        // Looks the object up at call time; a request that comes when there is none is dropped.
        if (_instance != nullptr)
        {
            _instance->ChangeGameState(state);
        }
    };
    // A granted raid fight enters the battle state; closing its result leaves it.
    Quillmere::UI::ILRaidBattleRoad::Bind();
    Quillmere::UI::ILHeroTrialRoad::Bind();
    // The raid battle gets its result window as a function, which keeps the window's type out of
    // the battle's own code.
    Quillmere::UI::ILTreasureRaidBattle::SetResultShower(&Quillmere::UI::ILTreasureRaidResultUI::Open);
    Quillmere::UI::ILCharacterUI::joinTrialBattle = [](std::int32_t hero, std::int32_t level)
    { Quillmere::UI::ILBattleSystem::Instance()->JoinTrialBattle(hero, level); };
    Quillmere::UI::ILTierHooks::Bind();
    // A verified chapter battle opens its result window with the verified rewards.
    Quillmere::UI::ILBattleSystem::showBreakthroughResult =
        [](const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxVerifyResultsOfCheckPointEvent& push)
    {
        auto& battle = *Quillmere::UI::ILBattleSystem::Instance();
        std::vector<Quillmere::UI::ILDropData> rows = battle.GetDropList(push.SubRewards(), true);
        // Sorted before the window opens, since the rows are moved into it and cannot be touched
        // here afterwards.
        Quillmere::UI::ILBattleSystem::SortDropList(rows);
        auto& campaign = *Quillmere::UI::ILBreakthroughSystem::Instance();
        const ILChapterCfg* chapter = campaign.GetCurChapter(campaign.CurModelIsHard());
        // The round total is the number of maps in the current chapter's group: a group of 5 gives
        // 5, and a missing chapter or group gives 0.
        const auto levels = chapter != nullptr && chapter->mapGroup
                                ? static_cast<std::int32_t>(chapter->mapGroup->size())
                                : 0;
        // A localResultType of 1 counts as a victory and any other value as a defeat.
        Quillmere::UI::ILBreakthroughResultUI::Open({.victory = battle.localResultType == 1,
                                                     .roundNum = battle.breakthroughLevels,
                                                     .totalRoundNum = levels},
                                                    std::move(rows), battle.changeBattleChest);
    };
    Quillmere::UI::ILHallSystem::Instance()->Init();
    // The hall's match button joins through the matching service with the league's match ids; an id the
    // tables do not hold falls back to their default match.
    Quillmere::UI::ILHallUI::joinPvpBattle = [](int matchId)
    {
        // The id is a by-value copy, so replacing it does not reach the caller. If the tables hold
        // 101 and 102 with 102 as the default, 101 stays 101 and 999 becomes 102. Without a
        // default row the unknown id is passed on as it came.
        if (ILCfgMgr::GetILMatchCfg(matchId) == nullptr)
        {
            for (const ILMatchCfg* row : ILCfgMgr::GetILMatchCfgList())
            {
                if (row->defaultMatch)
                {
                    matchId = row->ID;
                    break;
                }
            }
        }
        Quillmere::UI::ILMatchingSystem::Instance()->JoinPvpBattle(matchId);
    };
    Quillmere::UI::ILHallUI::battleVictoryJump = []
    { Quillmere::UI::ILBreakthroughBattle::RefreshBattleVictoryJump(); };
    Quillmere::UI::ILHallUI::shopOpened = [](Quillmere::UI::BaseWindow& opened)
    {
        // The window arrives as its base type; one that is not the shop gives a null cast and is
        // left alone. The shop is told to open on the daily tab.
        if (auto* shop = dynamic_cast<Quillmere::UI::ILShopUI*>(opened.ILWin.get()))
        {
            shop->InitParam(kDailyShop);
        }
    };
    Quillmere::UI::ILHallUI::firstTopUpOnSale = []
    {
        // Looked up at each call, so the answer follows the current records. A missing shop, an
        // empty list or a null first good means no offer; a boughtNum of 0 means on sale, and 1
        // already ends it.
        const auto* shop = Quillmere::UI::ILShopSystem::Instance()->GetShopDataByShopType(kFirstTopUpShop);
        return shop != nullptr && !shop->commodityInfos.empty() && shop->commodityInfos.front() != nullptr &&
               shop->commodityInfos.front()->boughtNum == 0;
    };
    Quillmere::UI::ILHallUI::startBreakthroughBattle = []
    { Quillmere::UI::ILBreakthroughBattle::StartBattle(); };
    Quillmere::UI::ILHallUI::battleChestStatus = []
    { return Quillmere::UI::ILBattleChestSystem::Instance()->GetFirstChestShowStatus(); };
    Quillmere::UI::ILHallUI::battleChestRedDot = []
    { return Quillmere::UI::ILBattleChestSystem::Instance()->GetBattleChestRedPointState(); };
    // The hall shows the chosen chapter of the mode the player last chose.
    Quillmere::UI::ILHallUI::currentChapter = []() -> std::optional<Quillmere::UI::ILHallUI::Chapter>
    {
        const auto& campaign = *Quillmere::UI::ILBreakthroughSystem::Instance();
        // Read once and used for both the lookup and the result, so the chapter and its mode
        // always agree.
        const bool hard = campaign.CurModelIsHard();
        const ILChapterCfg* row = campaign.GetCurChapter(hard);
        // No chapter gives an empty optional, which leaves the hall to handle the missing case.
        if (row == nullptr)
        {
            return std::nullopt;
        }
        return Quillmere::UI::ILHallUI::Chapter{row->icon, row->sort, hard};
    };
    Quillmere::UI::ILHallUI::openSdkStatus = []
    {
        // Holds the platform object for the length of the call; no platform counts as a closed
        // status.
        auto platform = Quillmere::Platform::PlatformManager::instance();
        return platform && platform->GetOpenSDKStatus();
    };
    // The caller receives sole ownership, and dropping the pointer cleans the bar up. The hook's
    // return type is the interface, so the heroes' window never names the shop's bar.
    Quillmere::UI::ILCharacterUI::makeCurrencyBar =
        [](dm::engine::scene::GameObject& bar,
           int mask) -> std::unique_ptr<Quillmere::UI::ILCharacterUI::CurrencyBar>
    { return std::make_unique<ShopCurrencyBar>(bar, mask); };
}

void ILGameStart::OnLoginState()
{
    BDebug::Log("----ILGameStart.OnLoginState", BDebug::DebugColor::white);
    ChangeGameState(ILGameState::Login);
}

void ILGameStart::OnLoginStateForce()
{
    BDebug::Log("----ILGameStart.OnLoginStateForce");
    // The force flag matters when the log-in state is already current: it is then left and entered
    // again, where the plain call would do nothing.
    ChangeGameState(ILGameState::Login, true);
}

void ILGameStart::OnHallState()
{
    BDebug::Log("----ILGameStart.OnHallState");
    // Sets the application's own state to the menu before the lobby enters the hall.
    // OnExitBattleState also leads to the hall but leaves this setting alone.
    GameManager::SetGameState(GameEnum::GameState::Menu);
    ChangeGameState(ILGameState::Hall);
}

void ILGameStart::OnExitBattleState()
{
    BDebug::Log("----ILGameStart.OnExitBattleState");
    ChangeGameState(ILGameState::Hall);
}

void ILGameStart::StartLoading()
{
    Quillmere::UI::LoadingManager::Instance()->StartLoading();
}

void ILGameStart::EndLoading(std::function<void()> callback)
{
    Quillmere::UI::LoadingManager::Instance()->EndLoading(std::move(callback));
}

float ILGameStart::GetPurchaseUSDValue(std::string productId)
{
    // The price table is built at the first call and kept, so the bundle id is read once, at that
    // moment.
    if (!products_)
    {
        products_ =
            std::make_unique<dm::lobby::tables::ProductCodes>(Quillmere::Config::PChannelConfig::bundleId);
    }
    return products_->GetPurchaseUSDValue(productId);
}

// Leaves the current state and enters the next. An unknown state is logged and changes nothing,
// and asking for the current one is ignored unless forced.
void ILGameStart::ChangeGameState(ILGameState state, bool force)
{
    const int next = Index(state);
    if (!ValidState(next) || _gamestates[next] == nullptr)
    {
        BDebug::LogError("ILGameStart: no game state " + std::to_string(next));
        return;
    }
    if (next == curGameState && !force)
    {
        return;
    }
    // Before the first change there may be no valid current state, and then there is nothing to
    // leave.
    if (ValidState(curGameState))
    {
        _gamestates[curGameState]->OnExit();
    }
    // Updated between OnExit and OnEnter: code run by OnExit still sees the old state, and code
    // run by OnEnter, such as the inHall check, already sees the new one.
    curGameState = next;
    _gamestates[curGameState]->OnEnter();
}

ILState* ILGameStart::State(ILGameState state) const
{
    const int i = Index(state);
    // The pointer stays owned by _gamestates. It is null for a value out of range and for a slot
    // that Init has not filled.
    return ValidState(i) ? _gamestates[i].get() : nullptr;
}

void ILGameStart::FreezeGameHall()
{
    // Stricter than FreezeGameState: a call made during log-in or battle has no effect. The state
    // is tested before the slot is used as an index.
    if (_instance != nullptr && _instance->curGameState == Index(ILGameState::Hall))
    {
        _instance->_gamestates[_instance->curGameState]->Freeze();
    }
}

void ILGameStart::FreezeGameState()
{
    // Freezes whichever state is current. Without an object or a valid state the call does
    // nothing, and UnFreezeGameState follows the same rule.
    if (_instance != nullptr && ValidState(_instance->curGameState))
    {
        _instance->_gamestates[_instance->curGameState]->Freeze();
    }
}

void ILGameStart::UnFreezeGameState()
{
    if (_instance != nullptr && ValidState(_instance->curGameState))
    {
        _instance->_gamestates[_instance->curGameState]->UnFreeze();
    }
}

void ILGameStart::OnCleanSystems()
{
    ResourceGCManager::ClearAllModules();
    // The literal word null, not an empty string, is what the next window report sends as the
    // previous view.
    last_view_name = "null";
}

// Runs when the data that follows a log-in has arrived. Payment starts and the data event goes out
// before any screen is chosen, so listeners hear it ahead of the hall.
void ILGameStart::OnReciveModulesDataComplete()
{
    ILPaymentMgr::InitPayment();
    EventsManager::Publish("ReciveAllPreData");
    // Outside the log-in state, as after a reconnect in the hall, the open windows are redrawn and
    // the state stays. From log-in, the guide may take the player into its tutorial; otherwise the
    // hall is entered.
    if (curGameState != Index(ILGameState::Login))
    {
        WindowManager::Refresh();
    }
    else if (!Quillmere::UI::ILGuideSystem::Instance()->EnterTutorial())
    {
        OnHallState();
    }
    // Set before the last event, so a listener of ON_ENTER_GAME that reads it finds it true.
    GameManager::isEnterGame = true;
    // Carries the same 1 as the show event in OnNetReconnectHandler, so the mask put up for a
    // reconnect comes down here.
    EventsManager::Publish(1, EventDefine::MASK_LOADING_HIDE);
    EventsManager::Publish(EventDefine::ON_ENTER_GAME);
}

std::string ILGameStart::GetTrackLoginType(int loginType)
{
    // Values outside 2 to 4 count as a visitor, including 0, although the log-out handler does not
    // report that one.
    switch (loginType)
    {
        case 2:
            return "loginTypeGooglePlay";
        case 3:
            return "loginTypeFacebook";
        case 4:
            return "loginTypeApple";
        default:
            return "loginTypeVisitor";
    }
}

// Takes the player back to the log-in screen. The account is read and reported first, then the
// connection, platform and windows are closed, the systems start again, and the state change comes
// last.
void ILGameStart::OnLoginQuitHandler(EventData&)
{
    BDebug::Log("退出登录", BDebug::DebugColor::white);
    // Read here because the forget step below sets it to 0, while the tracking and the platform
    // log-out both need the old value. A type of 3, for example, is reported as loginTypeFacebook.
    const int loginType = account.lastLoginType ? account.lastLoginType() : 0;
    if (loginType != 0)
    {
        auto& properties = TrackMgr::UseParams();
        properties["social_id_type"] = GetTrackLoginType(loginType);
        // The token itself is not put into the event; the value that AnonymousId makes from it is.
        properties["social_id"] =
            TrackMgr::AnonymousId(account.accountToken ? account.accountToken() : std::string());
        TrackMgr::Track("account_quit", properties);
        // The log-out request goes out before the connection closes; closing first would drop it.
        Quillmere::Protocol::ILGameNetwork::Logout();
    }
    else
    {
        // With type 0 there is no account to report and no log-out request to send, so only the
        // connection event goes out.
        EventsManager::Publish(EventDefine::TCP_NET_TO_NO_CONNECT);
    }
    if (account.platformLoginOut)
    {
        account.platformLoginOut(loginType);
    }
    Quillmere::UI::ILLoadingMaskUI::ForceClose();
    WindowManager::SetIsAbleCheckTopClose(false);
    // After the last reads of the type and token, and before the systems start again, so these
    // find no remembered account.
    if (account.forget)
    {
        account.forget();
    }
    Quillmere::UI::ILHallSystem::DestroyHallUI();
    WindowManager::CloseAllWindows();
    OnCleanSystems();
    // The systems start afresh after the windows are gone, so no open window is left showing their
    // old records.
    InitModuleSystem();
    // Forced, because the player may already be in the log-in state. The old state's OnExit
    // therefore runs after the windows are closed and the systems restarted.
    OnLoginStateForce();
}

// Rebuilds the systems but keeps the current state and its windows. OnReciveModulesDataComplete
// later refreshes those windows and takes the mask down.
void ILGameStart::OnNetReconnectHandler(EventData&)
{
    BDebug::Log("重连事件");
    EventsManager::Publish(1, EventDefine::MASK_LOADING_SHOW);
    OnCleanSystems();
    InitModuleSystem();
}

void ILGameStart::OnNetReconnectMaxTimes(EventData&)
{
    // The button publishes ON_LOGIN_QUIT, so giving up on the connection runs the same steps as an
    // ordinary log-out.
    Quillmere::Tool::ILUtil::MessageBoxOneBtnText(
        Util::FormatLocalizationWord("ERROR_LINK_TIMEOUT"), std::string(), std::string(),
        [] { EventsManager::Publish(EventDefine::ON_LOGIN_QUIT); }, {},
        static_cast<int>(Quillmere::UI::TopDialogLayer::Commond), 0, false);
}

void ILGameStart::OnMaskLoadingShow(EventData& ev)
{
    BDebug::Log("显示遮屏事件");
    // The event's number is handed on as it is; the hide handler does the same, so a show and its
    // hide must be published with matching numbers.
    Quillmere::UI::ILLoadingMaskUI::Show(ev.intdata);
}

void ILGameStart::OnMaskLoadingHide(EventData& ev)
{
    BDebug::Log("隐藏遮屏事件");
    Quillmere::UI::ILLoadingMaskUI::Close(ev.intdata);
}

void ILGameStart::OnOpenGMUIHandler(EventData&)
{
#ifdef DM_GM_CONSOLE
    WindowManager::OpenDialog("Common/ILGMUI");
#endif
}

void ILGameStart::GMOperate(std::string text)
{
#ifdef DM_GM_CONSOLE
    // The console reports unreadable input as std::invalid_argument, which is caught here and goes
    // no further.
    try
    {
        Quillmere::Tool::ILGMTools::GMOperate(text);
    }
    catch (const std::invalid_argument&)
    {
        // Logged by the console; a call by name must not throw into the host.
    }
#else
    // Built without the console, the method stays callable and does nothing; the cast marks the
    // parameter as deliberately unused.
    static_cast<void>(text);
#endif
}

void ILGameStart::GMInit(dm::engine::scene::GameObject* panel)
{
#ifdef DM_GM_CONSOLE
    Quillmere::Tool::ILGMTools::GMInit(panel);
#else
    static_cast<void>(panel);
#endif
}

void ILGameStart::GMAddEvent()
{
#ifdef DM_GM_CONSOLE
    Quillmere::Tool::ILGMTools::GMAddEvent();
#endif
}

void ILGameStart::OnOpenUIHandler(EventData& ev)
{
    // The pointer form of any_cast gives null for another payload type where the reference form
    // would throw. Such events, and those with an empty window pointer, are not reported.
    const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&ev.data);
    if (window == nullptr || *window == nullptr)
    {
        return;
    }
    const std::string name = (*window)->name;
    auto& properties = TrackMgr::UseParams();
    properties["view_name"] = name;
    // Sent before last_view_name is overwritten. After a clean start, opening A and then B reports
    // A with previous view null, then B with previous view A.
    properties["last_view_name"] = last_view_name;
    TrackMgr::Track("client_behavior", properties);
    last_view_name = name;
}

void ILGameStart::Define(dm::engine::module::ModuleDomain& domain)
{
    // Publishes the class to the host under string names. The strings are what callers use, so
    // renaming a C++ method must leave them as they are, and a method not listed here cannot be
    // reached by name through this domain.
    domain.DefineClass<ILGameStart>(std::string(kClassName))
        .Method("Init", &ILGameStart::Init)
        .Method("OnLoginState", &ILGameStart::OnLoginState)
        .Method("OnExitBattleState", &ILGameStart::OnExitBattleState)
        .Method("StartLoading", &ILGameStart::StartLoading)
        .Method("EndLoading", &ILGameStart::EndLoading)
        .Method("GetPurchaseUSDValue", &ILGameStart::GetPurchaseUSDValue)
        .Method("OnApplicationPause", &ILGameStart::OnApplicationPause);
}

}  // namespace Quillmere::Core
