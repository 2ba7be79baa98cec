/*
 * Drives the lobby's start object through start-up, state switches, reconnects, log-outs and the
 * arrival of the start-up data, and checks what it installs and in which order it acts. Recording
 * states, feature systems and an event handler append plain strings to one shared journal, and the
 * order checks compare that list with an expected one. Much of the state involved is static, so
 * the fixture binds a world, tables and an analytics recorder before a test and undoes the shared
 * settings afterwards. Tests that need controlled states go through Started(), while those that
 * check the real wiring build the start object themselves.
 */
#include "engine/module/ModuleDomain.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/pools/ILModuleSystem.h"
#include "core/pools/ResourceGCManager.h"
#include "core/pools/SceneWorld.h"
#include "core/storage/UtilFiles.h"
#include "core/util/ILFuncDefine.h"

#include "tables/blob/TableMgr.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "platform/analytics/TrackMgr.h"
#include "platform/core/PlatformManager.h"
#include "ui/effects/EffectSource.h"
#include "ui/effects/UIShaders.h"
#include "ui/system/ReddotManager.h"
#include "ui/text/GraphicsUtil.h"
#include "ui/windows/WindowManager.h"

#include "app/shell/DesktopPlatform.h"
#include "app/shell/GameManager.h"
#include "lobby/base/define/ILGlobleDefine.h"
#include "lobby/base/window/ILLoadingMaskUI.h"
#include "lobby/breakthrough/ILBreakthroughSystem.h"
#include "lobby/hall/ILGuideSystem.h"
#include "lobby/hall/ILHallUI.h"
#include "lobby/start/ILGameStart.h"
#include "lobby/start/ILStartupEffects.h"
#include "lobby/start/ILStartupSeams.h"
#include "lobby/start/LobbyClasses.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingAnalytics.h"

#include "generated/lobby/tables/ILRecords.h"

#ifdef DM_GM_CONSOLE
#include "core/util/AppConfig.h"

#include "battle/entity/AiSwitches.h"
#include "battle/entity/BattleContext.h"
#include "battle/player/PlayerRules.h"

#include "app/config/Configuration.h"
#include "lobby/match/ILBattleState.h"
#endif

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Quillmere::Core::EventsManager;
using Quillmere::Core::ILGameState;
using Quillmere::Define::EventDefine;

// A function-local static lets states, systems and event handlers write here without being handed
// a reference. It outlives a single test, so SetUp empties it, and tests clear it again after
// their preparation to make the expected lists begin at the step under test.
std::vector<std::string>& Journal()
{
    static std::vector<std::string> journal;
    return journal;
}

// A state that writes its steps into the journal.
class RecordingState : public Quillmere::Core::ILState
{
public:
    explicit RecordingState(std::string name) : name_(std::move(name)) {}
    void OnEnter() override { Journal().push_back("enter " + name_); }
    void OnExit() override { Journal().push_back("exit " + name_); }
    void Freeze() override { Journal().push_back("freeze " + name_); }

private:
    std::string name_;
};

// Two feature systems that note their Init and Destroy.
class SystemA : public Quillmere::Core::ILModuleSystem<SystemA>
{
public:
    void Init() override
    {
        // The entry is written once the base class's Init has returned, so "init A" in the journal
        // marks a completed step and not one merely begun.
        ILModuleSystem::Init();
        Journal().push_back("init A");
    }
    void Destroy() override { Journal().push_back("destroy A"); }
};
class SystemB : public Quillmere::Core::ILModuleSystem<SystemB>
{
public:
    void Init() override
    {
        ILModuleSystem::Init();
        Journal().push_back("init B");
    }
    void Destroy() override { Journal().push_back("destroy B"); }
};

// Replaces just the states and the feature systems. Switching, event handling and rebuilding stay
// those of the base class, so the journal shows the real start logic acting on recorders.
class RecordingStart : public Quillmere::Core::ILGameStart
{
public:
    // Slots 0, 1 and 2 match the numbers GetGameState() reports for log-in, hall and battle. Call
    // it after Init(), which sets up the real states, and before the first ChangeGameState():
    // assigning a unique_ptr destroys the state it held, so a current one would vanish without its
    // OnExit.
    void UseRecordingStates()
    {
        States()[0] = std::make_unique<RecordingState>("login");
        States()[1] = std::make_unique<RecordingState>("hall");
        States()[2] = std::make_unique<RecordingState>("battle");
    }

protected:
    // Starts A before B, the order in which the reconnect and log-out tests expect "init A" and
    // "init B" after a rebuild.
    void InitModuleSystem() override
    {
        SystemA::Instance()->Init();
        SystemB::Instance()->Init();
    }
};

// Reads one table blob from the built content. The file must exist, because the read result is
// dereferenced straight away.
std::vector<std::uint8_t> Blob(const char* name)
{
    return *Util::ReadBinaryFile(std::string(DM_BUILD_CONTENT_DIR "/Cfgs/") + name);
}

class StartFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        logs.SilenceAll();
        Journal().clear();
        Quillmere::Core::SceneWorld::Bind(&world);
        ASSERT_TRUE(TableMgr::LoadTable(Blob("total")).ok());
        Quillmere::Platform::AnalyticsSink::Use(&analytics);
        // These are events the start logic sends out. ON_NET_RECONNECT and ON_LOGIN_QUIT, which
        // the tests publish themselves, are not subscribed here and so leave no entry of their own
        // in the journal.
        for (const auto& name : {EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE,
                                 EventDefine::TCP_NET_TO_NO_CONNECT, EventDefine::ON_ENTER_GAME})
        {
            EventsManager::Subscrib(name, Note());
        }
    }
    // The order matters. The handlers go first, since they hold a pointer to this fixture and
    // would otherwise outlive it. The start object goes next, while analytics and the world are
    // still bound for its destructor. The static settings are cleared after that, and the world is
    // unbound last.
    void TearDown() override
    {
        for (const auto& name : {EventDefine::MASK_LOADING_SHOW, EventDefine::MASK_LOADING_HIDE,
                                 EventDefine::TCP_NET_TO_NO_CONNECT, EventDefine::ON_ENTER_GAME})
        {
            EventsManager::UnSubscrib(name, Note());
        }
        start.reset();
        Quillmere::Platform::AnalyticsSink::Use(nullptr);
        Quillmere::Core::ResourceGCManager::ClearAllModules();
        // With an empty decorator the factory can no longer make message 405, which the two Init
        // tests take as their starting point.
        Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
        Quillmere::Define::PathDefine::ClearHandlers();
        Quillmere::Define::ILGlobleDefine::Reset();
        GameManager::ResetStatics();
        Quillmere::UI::ReddotManager::Reset();
        Quillmere::Define::ILFuncDefine::RegisterTips = nullptr;
        Quillmere::Core::SceneWorld::Bind(nullptr);
    }
    // Builds the handler in one place so that SetUp and TearDown pass the same object and the same
    // function: the handler given to UnSubscrib is a new value, not the one that was subscribed.
    // An entry is the event's type with a prefix, for example "event MaskLoadingShow".
    Quillmere::Core::EventsManager::EventHandler Note()
    {
        return EventsManager::EventHandler::From(
            this, [](Quillmere::Core::EventData& ev) { Journal().push_back("event " + ev.type); });
    }
    // Returns a start object that is initialised but has entered no state yet. The recorders are
    // put in after Init(), and the journal is cleared last to drop whatever the set-up wrote. The
    // check on Init() is an EXPECT because gtest's ASSERT macros only work in functions returning
    // void.
    RecordingStart& Started()
    {
        start = std::make_unique<RecordingStart>();
        EXPECT_EQ(start->Init(), "");
        start->UseRecordingStates();
        Journal().clear();
        return *start;
    }

    dm::tests::LogCapture logs;
    dm::engine::scene::World world;
    Quillmere::Platform::RecordingAnalytics analytics;
    // Owned by the fixture, not by the test body, so that TearDown decides when it is destroyed.
    // Being declared last, it would also go before the world and the recorders above if it were
    // still set.
    std::unique_ptr<RecordingStart> start;
};

TEST_F(StartFixture, InitInstallsTheResolversTheStatesAndTheLobbyMessageFactory)
{
    // Taken before Init() to show that the later non-null result comes from the installed factory
    // and not from an earlier registration.
    EXPECT_EQ(Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(405), nullptr);
    Quillmere::Core::ILGameStart real;
    EXPECT_EQ(real.Init(), "");
    EXPECT_EQ(Quillmere::Core::ILGameStart::Instance(), &real);
    EXPECT_TRUE(static_cast<bool>(Quillmere::Define::PathDefine::PanelsPathHandler));
    EXPECT_TRUE(static_cast<bool>(Quillmere::Define::PathDefine::AudioPathHandler));
    // The log-out request (405) is a lobby message: made now, by id, through the installed factory.
    EXPECT_NE(Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(405), nullptr);
    for (auto state : {ILGameState::Login, ILGameState::Hall, ILGameState::Battle})
    {
        EXPECT_NE(real.State(state), nullptr);
    }
    // Init() builds the states but enters none; -1 stands for no current state.
    EXPECT_EQ(real.GetGameState(), -1);
    EXPECT_EQ(Quillmere::Define::ILGlobleDefine::FindUIModleIDByName("ILShopUI"), 26);
    // The view name "null" is the value LastViewName() has after a log-out, and it maps to module
    // id 0, not to an error.
    EXPECT_EQ(Quillmere::Define::ILGlobleDefine::FindUIModleIDByName("null"), 0);
    EXPECT_EQ(real.GetPurchaseUSDValue("no.such.product"), -1.0f);
}

TEST_F(StartFixture, DamagedTablesAreRefusedBeforeAnythingIsInstalled)
{
    // The core's blob where the lobby's belongs: every lobby table is missing.
    ASSERT_TRUE(TableMgr::LoadTable(Blob("totalm")).ok());
    Quillmere::Core::ILGameStart real;
    // LoadTable() accepted the blob above, so the refusal comes from Init()'s own check of the
    // tables. It reports by a non-empty string, where "" means success.
    const std::string refused = real.Init();
    EXPECT_TRUE(refused.starts_with("configuration damaged: \"Cfgs/total\"")) << refused;
    // A refused start must leave no trace: no path handler, no message factory and no registered
    // instance. A check moved behind the first installation step would break one of these.
    EXPECT_FALSE(static_cast<bool>(Quillmere::Define::PathDefine::PanelsPathHandler));
    EXPECT_EQ(Drakmoor2::Network::ProtobufMessageFactory::Instance().NewInstance(405), nullptr);
    EXPECT_EQ(Quillmere::Core::ILGameStart::Instance(), nullptr);
}

TEST_F(StartFixture, ChangeGameStateExitsTheCurrentStateOnlyForARealOrForcedSwitch)
{
    auto& s = Started();
    s.ChangeGameState(ILGameState::Login);        // from none: no exit
    s.ChangeGameState(ILGameState::Login);        // the same, not forced: nothing
    s.ChangeGameState(ILGameState::Login, true);  // forced: exit and enter again
    s.ChangeGameState(ILGameState::Hall);
    Quillmere::Core::ILGameStart::FreezeGameHall();
    s.ChangeGameState(ILGameState::Battle);
    Quillmere::Core::ILGameStart::FreezeGameHall();  // not in the hall: nothing
    // The five switches and two freezes give eight entries. The second switch to log-in and the
    // last freeze add nothing, and the forced switch adds two, "exit login" and "enter login".
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"enter login", "exit login", "enter login", "exit login",
                                        "enter hall", "freeze hall", "exit hall", "enter battle"}));
    EXPECT_EQ(s.GetGameState(), 2);
}

TEST_F(StartFixture, AReconnectRebuildsEveryFeatureSystemInOrderAndKeepsTheState)
{
    auto& s = Started();
    s.ChangeGameState(ILGameState::Hall);
    Journal().clear();
    EventsManager::Publish(EventDefine::ON_NET_RECONNECT);
    // Both systems are destroyed before either is built again, and in the same order as they
    // start, not in reverse. The mask is shown first and no hide event follows here; that one is
    // sent when the start-up data arrives. No enter or exit entry appears, so the hall is left
    // untouched.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"event MaskLoadingShow", "destroy A", "destroy B",
                                                   "init A", "init B"}));
    EXPECT_EQ(s.GetGameState(), 1);
}

TEST_F(StartFixture, ALogOutClosesEverythingRebuildsTheSystemsAndForcesTheLogInState)
{
    auto& s = Started();
    // Log-in is already the current state, so an unforced switch would do nothing. The "exit
    // login" and "enter login" expected below therefore prove that the log-out forces it.
    s.ChangeGameState(ILGameState::Login);
    Journal().clear();
    EventsManager::Publish(EventDefine::ON_LOGIN_QUIT);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"event TcpNetToNoConnect", "destroy A", "destroy B",
                                                   "init A", "init B", "exit login", "enter login"}));
    EXPECT_EQ(s.LastViewName(), "null");
}

TEST_F(StartFixture, TheStartUpDataEntersTheHallFromTheLogInStateOnly)
{
    auto& s = Started();
    s.ChangeGameState(ILGameState::Login);
    Journal().clear();
    s.OnReciveModulesDataComplete();
    EXPECT_EQ(s.GetGameState(), 1);
    EXPECT_TRUE(GameManager::isEnterGame);
    // The hall is entered before the two events go out, so their subscribers already find the new
    // state in place.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"exit login", "enter hall", "event MaskLoadingHide",
                                                   "event OnEnterGame"}));
    Journal().clear();
    s.OnReciveModulesDataComplete();  // a reload in the hall changes no state
    EXPECT_EQ(Journal(), (std::vector<std::string>{"event MaskLoadingHide", "event OnEnterGame"}));
}

TEST_F(StartFixture, APlatformAccountsLogOutIsReportedWithoutItsTokenAndForgetsTheAccount)
{
    auto& s = Started();
    s.ChangeGameState(ILGameState::Hall);
    Journal().clear();
    const std::string token = "platform-token-4f2a9c";
    // These callbacks are static and would outlive the test. They are reset right after the
    // publish and ahead of the first ASSERT, which could otherwise return early and leave them
    // installed for later tests.
    Quillmere::Core::ILGameStart::account = {
        .lastLoginType = [] { return 2; },
        .accountToken = [token] { return token; },
        .forget = [] { Journal().push_back("forget the account"); },
        .platformLoginOut = [](int type) { Journal().push_back("platform log-out " + std::to_string(type)); },
    };
    EventsManager::Publish(EventDefine::ON_LOGIN_QUIT);
    Quillmere::Core::ILGameStart::account = {};
    const auto reports = analytics.Named("account_quit");
    ASSERT_EQ(reports.size(), 1u);
    // Searching the dumped text covers the whole report, whichever field a value sits in. The raw
    // token must be absent while its AnonymousId() is present, and log-in type 2 appears under its
    // name, "loginTypeGooglePlay".
    EXPECT_EQ(reports[0].dump().find(token), std::string::npos) << reports[0].dump();
    EXPECT_NE(reports[0].dump().find("loginTypeGooglePlay"), std::string::npos);
    EXPECT_NE(reports[0].dump().find(Quillmere::Core::TrackMgr::AnonymousId(token)), std::string::npos);
    // Only the presence of these entries is checked, so this test does not fix their order among
    // the rebuild steps.
    for (const std::string entry : {"platform log-out 2", "forget the account", "enter login"})
    {
        EXPECT_NE(std::find(Journal().begin(), Journal().end(), entry), Journal().end()) << entry;
    }
    EXPECT_EQ(s.GetGameState(), 0);
}

TEST_F(StartFixture, AGuestWithoutAPlatformLogOutSendsNothingAndTheMaskEventsHoldTheMask)
{
    auto& s = Started();
    Quillmere::Core::ILGameStart::account = {};  // no account record: nothing to log out from
    s.ChangeGameState(ILGameState::Login);
    EventsManager::Publish(EventDefine::ON_LOGIN_QUIT);
    EXPECT_TRUE(analytics.Named("account_quit").empty());

    // The number published with a mask event is a reason, and reasons combine as bits: showing 2
    // and then 1 gives 3, and hiding 2 leaves 1. The mask is therefore held until the last reason
    // is gone.
    EventsManager::Publish(2, EventDefine::MASK_LOADING_SHOW);
    EventsManager::Publish(1, EventDefine::MASK_LOADING_SHOW);
    EXPECT_EQ(Quillmere::UI::ILLoadingMaskUI::ShowStatus(), 3);
    EventsManager::Publish(2, EventDefine::MASK_LOADING_HIDE);
    EXPECT_EQ(Quillmere::UI::ILLoadingMaskUI::ShowStatus(), 1);
    // A log-out drops every reason.
    EventsManager::Publish(EventDefine::ON_LOGIN_QUIT);
    EXPECT_EQ(Quillmere::UI::ILLoadingMaskUI::ShowStatus(), 0);
    EXPECT_TRUE(static_cast<bool>(Quillmere::Define::ILFuncDefine::RegisterTips)) << "the item-tips hook";
}

// The lobby's materials served from the sample content, as the content bundles serve them.
std::shared_ptr<Resvault::Asset> SampleMaterial(const std::string& path, Resvault::AssetType type)
{
    constexpr std::string_view kRoot = "HotfixRes/";
    const auto at = path.find(kRoot);
    if (type != Resvault::AssetType::Material || at == std::string::npos)
    {
        return nullptr;
    }
    const auto file =
        std::string(DM_SOURCE_DIR "/content/assets/HotfixRes/") + path.substr(at + kRoot.size());
    auto bytes = Util::ReadBinaryFile(file);
    if (!bytes)
    {
        return nullptr;
    }
    // Taken before the move below, which leaves the source vector without its contents.
    const std::size_t length = bytes->size();
    auto shared = std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes));
    std::string error;
    return Resvault::DecodeAsset(path, type, type, shared, 0, length, error);
}

TEST_F(StartFixture, TheRealStartFillsEverySeamItsLinksAndButtonsNeed)
{
    // Asset lookups are cached in statics, so both caches are emptied before the loader is set. A
    // material that an earlier test failed to find would otherwise stay missing here.
    Resvault::Assets::Reset();  // an earlier start's misses are not kept
    ResUtil::Reset();
    Resvault::Assets::development = true;
    Resvault::Assets::assetLoader = &SampleMaterial;
    // The platform task's start and the host's window layer with its effect source, both before the lobby.
    Quillmere::Platform::PlatformManager::instance()->InitPlatform();
    // The platform channel and the window effect source are among the seams checked below, so
    // these two steps have to come before the lobby's Init().
    Quillmere::UI::WindowManager::Init({.effects = Quillmere::Tool::ResourceEffectSource()});
    Quillmere::Core::ILGameStart real;
    ASSERT_EQ(real.Init(), "");
    EXPECT_FALSE(logs.Contains(dm::engine::platform::LogType::Error, "seam left unset"));

    // Every seam, by name: the platform's channel, the three materials, the model reads of the shared
    // views, the jumps the tables link to, the guide's hooks, the hooks the log-in and the battle reach
    // the guide by and, in a development build, the console's battle cheats.
    std::vector<std::string> expected{
        "platform channel core",      "material UI/UIGray",   "material UI/UIDefault",
        "material UI/TextOutlineMat", "window effect source", "UI shader lookup",
        "view reads heroes",          "view reads items",     "view reads parts"};
    for (const int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 13, 18, 19, 24, 26, 31, 32, 35})
    {
        expected.push_back("jump " + std::to_string(id));
    }
    for (const char* hook : {"startTutorialBattle", "requestDrawLottoData", "lastBattleHeroTrial",
                             "showHeroTrialOffer", "breakthroughLockText", "chapterPassed", "windowKnown"})
    {
        expected.push_back(std::string("guide hook ") + hook);
    }
    expected.push_back("log-in answer to the guide");
    expected.push_back("battle reads the guide");
    expected.push_back("heroes' neighbours");
    expected.push_back("chest preview reads the chapter progress");
    expected.push_back("battle results set the chapter checkpoint");
    expected.push_back("lotto reveal reads the draw");
    expected.push_back("ticket exchange buys through the lotto");
#ifdef DM_GM_CONSOLE
    for (const char* cheat : {"matchEnd", "killAllEnemy", "addSkill", "addExp", "aiCount"})
    {
        expected.push_back(std::string("console cheat ") + cheat);
    }
#endif
    std::vector<std::string> names;
    // Names are collected in the order Check() returns them, and an unset seam is reported by name
    // before the lists are compared.
    for (const auto& seam : Quillmere::Core::ILStartupSeams::Check())
    {
        names.push_back(seam.name);
        EXPECT_TRUE(seam.set) << seam.name;
    }
    EXPECT_EQ(names, expected);

    // A disabled button is drawn gray and catches no clicks.
    dm::engine::scene::GameObject& button = world.CreateGameObject({.name = "free"});
    auto& image = button.AddComponent<dm::engine::ui::Image>();
    Quillmere::Tool::GraphicsUtil::SetButtonState(true, &button, false);
    // This equality would also hold if both sides were null; the seam check for "material
    // UI/UIGray" above is what rules that out.
    EXPECT_EQ(image.material, Quillmere::Tool::GraphicsUtil::uiImageGrayMat);
    EXPECT_FALSE(image.raycastTarget);
    EXPECT_FALSE(logs.Contains(dm::engine::platform::LogType::Error, "UIGray"));

#ifdef DM_GM_CONSOLE
    // The console's switches reach each battle as it is set up.
    {
        auto& config = Configuration::localConfig();
        // A copy, while config is a reference to the shared settings. It is written back at the
        // end of the block so that the switches do not reach other tests.
        const auto saved = config;
        config.AiMovement = false;
        config.Invincible = true;
        GamePlay::BattleContext context;
        for (const auto& install : Quillmere::UI::ILBattleState::settings().installers)
        {
            install(context);
        }
        EXPECT_FALSE(context.Slot<GamePlay::AiSwitches>().aiMovement);
        // Attack was not switched off, so it stays on: a switch changes its own setting and leaves
        // its neighbour alone.
        EXPECT_TRUE(context.Slot<GamePlay::AiSwitches>().aiAttack);
        EXPECT_TRUE(context.Slot<GamePlay::HeroCheats>().Invincible);
        // A release channel takes none of them.
        Quillmere::Config::AppConfig::isDevelopTesting = false;
        GamePlay::BattleContext release;
        for (const auto& install : Quillmere::UI::ILBattleState::settings().installers)
        {
            install(release);
        }
        EXPECT_EQ(release.FindSlot<GamePlay::AiSwitches>(), nullptr);
        EXPECT_EQ(release.FindSlot<GamePlay::HeroCheats>(), nullptr);
        Quillmere::Config::AppConfig::isDevelopTesting = true;
        config = saved;
    }
#endif

    // The guide mask's shaders come from the shader table; a name it has nowhere falls back.
    EXPECT_EQ(Quillmere::Tool::UIShaders::Find("Custom/Guide_Mask"), "Custom/Guide_Mask");
    EXPECT_EQ(Quillmere::Tool::UIShaders::Find("No/Such"), "Mobile/Diffuse");

    // A seam a later change leaves empty is named at start-up.
    Quillmere::UI::ILGuideSystem::hooks.chapterPassed = nullptr;
    logs.Clear();
    EXPECT_EQ(Quillmere::Core::ILStartupSeams::LogUnset(), 1);
    EXPECT_TRUE(
        logs.Contains(dm::engine::platform::LogType::Error, "seam left unset: guide hook chapterPassed"));

    // These statics belong to this test's larger set-up and are not touched by TearDown, so they
    // are put back here. Left in place, the hooks and the sample loader would carry over into the
    // next test.
    Quillmere::UI::ILGuideSystem::hooks = {};
    Quillmere::Core::ILStartupEffects::Reset();
    Quillmere::UI::WindowManager::Shutdown();
    Quillmere::Platform::PlatformManager::Reset();
    Quillmere::Tool::GraphicsUtil::Reset();
    Resvault::Assets::assetLoader = nullptr;
    Resvault::Assets::development = false;
    ResUtil::Reset();
}

TEST_F(StartFixture, TheHallsChapterButtonFollowsTheChosenChapterOfTheModeLastChosen)
{
    Quillmere::Core::ILGameStart real;
    ASSERT_EQ(real.Init(), "");
    auto& campaign = *Quillmere::UI::ILBreakthroughSystem::Instance();
    const ILChapterCfg* first = campaign.GetChapterByNum(1);
    const ILChapterCfg* second = campaign.GetChapterByNum(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The hall does not ask the campaign directly but goes through this callback, which must be
    // filled once Init() has succeeded.
    ASSERT_TRUE(static_cast<bool>(Quillmere::UI::ILHallUI::currentChapter));
    struct Case
    {
        bool hard;
        const ILChapterCfg* chosen;
    };
    // Choosing a chapter chooses its mode too: the hall shows the chapter of the mode chosen last.
    for (const Case& c : {Case{true, first}, Case{false, second}})
    {
        campaign.SetCurChapter(c.hard, c.chosen);
        const auto shown = Quillmere::UI::ILHallUI::currentChapter();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->hard, c.hard);
        EXPECT_EQ(shown->sort, c.chosen->sort);
        EXPECT_EQ(shown->icon, c.chosen->icon);
    }
}

TEST(LobbyClasses, TheOperatorConsoleExistsOnlyInDevelopmentBuilds)
{
    dm::engine::module::ModuleDomain domain;
    dm::lobby::DefineLobbyClasses(domain);
    // A class present in both kinds of build. Finding it shows that the definitions ran, so a null
    // result for the console below cannot come from an empty domain.
    EXPECT_NE(domain.FindClass("Quillmere.UI.ILMessageBoxUI"), nullptr);
#ifdef DM_GM_CONSOLE
    EXPECT_NE(domain.FindClass("Quillmere.UI.ILGMUI"), nullptr);
#else
    EXPECT_EQ(domain.FindClass("Quillmere.UI.ILGMUI"), nullptr);
#endif
}

TEST(ILGameStart, NamesTheLogInKindsForAnalytics)
{
    // Kinds 2 to 4 have names of their own. The values 0 and 1, and 5 beyond the named range, are
    // reported as a visitor.
    const std::vector<std::pair<int, std::string>> cases{{0, "loginTypeVisitor"},    {1, "loginTypeVisitor"},
                                                         {2, "loginTypeGooglePlay"}, {3, "loginTypeFacebook"},
                                                         {4, "loginTypeApple"},      {5, "loginTypeVisitor"}};
    for (const auto& [kind, name] : cases)
    {
        EXPECT_EQ(Quillmere::Core::ILGameStart::GetTrackLoginType(kind), name) << kind;
    }
}

// The three calls are static and must accept that no start object exists. Run in one process after
// the fixture's tests, this also needs Instance() to be null again once their start objects are
// gone.
TEST(ILGameStart, FreezingTheHallBeforeAnyStartObjectDoesNothing)
{
    EXPECT_EQ(Quillmere::Core::ILGameStart::Instance(), nullptr);
    Quillmere::Core::ILGameStart::FreezeGameHall();
    Quillmere::Core::ILGameStart::FreezeGameState();
    Quillmere::Core::ILGameStart::UnFreezeGameState();
}

}  // namespace
