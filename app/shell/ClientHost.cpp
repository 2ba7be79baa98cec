/*
 * Hosts the whole client: it owns the platform, world, loop, UI and network connections, and joins
 * them to the static services the rest of the program calls. The constructor prepares the device
 * id, fonts, sprites and transport, then wires the services and builds the scene. Start hands the
 * shell its dependencies and boots it, and Frame advances the loop by one step. Many of the wired
 * callbacks capture this host or point at its members, so the destructor takes them down before
 * those members go.
 */
#include "app/shell/ClientHost.h"

#include "engine/platform/DeviceId.h"
#include "engine/platform/SecretStore.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

#include "core/events/ThreadContextManager.h"
#include "core/log/BDebug.h"
#include "core/pools/ResourceGCManager.h"
#include "core/pools/SceneWorld.h"
#include "core/time/AllUpdate.h"
#include "core/time/SecondTicker.h"
#include "core/time/TimeManager.h"
#include "core/time/TimeStampTicker.h"
#include "core/time/TimeUtility.h"
#include "core/util/AppConfig.h"
#include "core/util/GlobleDefine.h"
#include "core/util/KernoExt.h"
#include "core/util/UtilScene.h"
#include "core/util/UtilText.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"
#include "assets/update/AssetsInitializer.h"
#include "assets/update/AssetsUpdate.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/NetEventManager.h"
#include "net/connection/ServerAddress.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "platform/ads/ADManager.h"
#include "platform/analytics/LogAppActivedEvent.h"
#include "platform/analytics/LogClientEvent.h"
#include "platform/analytics/TrackMgr.h"
#include "platform/core/DeviceInfoManager.h"
#include "platform/core/PlatformManager.h"
#include "ui/system/ReddotManager.h"
#include "ui/system/SplashUI.h"
#include "ui/system/UiLocalization.h"
#include "ui/system/UtilWindows.h"
#include "ui/text/TextRe.h"
#include "ui/text/UiTerms.h"
#include "ui/widgets/ButtonRe.h"
#include "ui/widgets/UiScreen.h"
#include "ui/windows/WindowManager.h"

#include "app/analytics/BattleAnalytics.h"
#include "app/config/Configuration.h"
#include "app/config/PChannelConfig.h"
#include "app/host/HotvmMgr.h"
#include "app/settings/AudioMgr.h"
#include "app/settings/QualityManager.h"
#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/LoginProcessor.h"
#include "app/shell/ModuleEventView.h"
#include "app/shell/StartupFailure.h"
#include "app/shell/StartupTasks.h"

#include "generated/tables/CfgMgr.h"

#include <cstdio>
#include <map>
#include <set>
#include <thread>

namespace dm::app
{

namespace
{

// Language names as the settings know them, and the term tables that hold them.
const std::map<std::string, std::string, std::less<>>& TermCodes()
{
    // std::less<> lets find take a string_view without building a std::string. Two names share
    // zh-CN, so one table serves both.
    static const std::map<std::string, std::string, std::less<>> codes{
        {"English", "en"}, {"ChineseSimplified", "zh-CN"}, {"Chinese", "zh-CN"}};
    return codes;
}

// Copies the host's settings into the form the platform takes. It runs in the constructor's
// initialiser list on def_, so def_ has to be initialised before platform_.
engine::platform::HeadlessPlatformDef PlatformDef(const ClientHostDef& def)
{
    engine::platform::HeadlessPlatformDef p;
    p.clock.frameStep = def.frameStep;
    p.clock.refreshRate = def.refreshRate;
    p.paths = engine::platform::DataPathsDef{.packaged = def.packaged, .persistent = def.persistent};
    p.device.reachability = def.network;
    p.device.language = def.language;
    p.device.powerSupplies = def.powerSupplies;
    return p;
}

}  // namespace

// Joins the settings' language names to the term tables by way of TermCodes. A language counts as
// present once a table for its code has loaded, whether from the built-in folder or from the
// content.
class ClientHost::Languages final : public LanguagePackage
{
public:
    Languages(engine::ui::Localization& terms, std::filesystem::path folder)
        : terms_(terms), folder_(std::move(folder))
    {
        // The content is not ready when the host is constructed, so just the built-in tables load
        // here; the shell gets a callback that runs the second pass.
        Reload(false);
    }
    /// The built-in term tables, then (once the content is ready) the content's own, which may be newer.
    void Reload(bool content)
    {
        for (const auto& [name, code] : TermCodes())
        {
            std::string error;
            // A table that fails to load is skipped without a message; its code stays out of
            // loaded_, and Has then answers false for its names.
            if (terms_.LoadTable(folder_ / (code + ".json"), error))
            {
                loaded_.insert(code);
            }
            if (!content)
            {
                continue;
            }
            // Comes after the built-in table of the same code, so the content's terms are applied
            // last. A content table is enough by itself to make a language available.
            if (auto table = ResUtil::Load<Resvault::TextAsset>("Terms/" + code))
            {
                if (terms_.ParseTable(table->text(), "Terms/" + code, error))
                {
                    loaded_.insert(code);
                }
            }
        }
    }
    bool Has(std::string_view language) const override
    {
        const auto it = TermCodes().find(language);
        // Both conditions matter: a name may be known in TermCodes while its table failed to load.
        // "Chinese" and "ChineseSimplified" give the same answer, since loaded_ holds codes and
        // not names.
        return it != TermCodes().end() && loaded_.contains(it->second);
    }
    // The find result is used unchecked, so the name must have passed Has first, as
    // SettingsSystem::SetLanguage makes sure; an unknown name would dereference the end iterator.
    void Use(std::string_view language) override { terms_.SetLanguage(TermCodes().find(language)->second); }

private:
    engine::ui::Localization& terms_;
    std::filesystem::path folder_;
    std::set<std::string> loaded_;
};

// Wraps another transport and counts the transfers that have been sent and have not yet completed,
// been aborted or been destroyed. The count is a plain int without a lock, so sends, callbacks and
// destruction belong on one thread. The wrapper must outlive its transfers, which keep a reference
// to it.
class ClientHost::CountingTransport final : public Resvault::DownloadTransport
{
public:
    explicit CountingTransport(Resvault::DownloadTransport& inner) : inner_(inner) {}
    int InFlight() const { return inFlight_; }

    std::unique_ptr<Resvault::Transfer> Send(const Resvault::TransferRequest& request,
                                             Resvault::TransferSink& sink) override
    {
        auto counted = std::make_unique<Counted>(*this, sink);
        // Counted before the inner Send, so a transfer that completes during that call takes off
        // what was added: 0, 1, then 0 again. If Send throws, the destructor of counted restores
        // the number.
        ++inFlight_;
        // The inner transport reports to the counting sink, which passes the calls on to the
        // caller's sink.
        counted->inner = inner_.Send(request, *counted->sink);
        return counted;
    }

private:
    // Stands between the inner transport and the caller's sink. Responses and data pass through
    // unchanged; completion also ends the count.
    struct Sink final : Resvault::TransferSink
    {
        Sink(CountingTransport& to, Resvault::TransferSink& next) : owner(to), outer(next) {}
        void OnResponse(long status, std::int64_t start) override { outer.OnResponse(status, start); }
        void OnData(std::span<const std::uint8_t> data) override { outer.OnData(data); }
        void OnComplete(const Resvault::TransferResult& result) override
        {
            // Ended first, so a caller that asks for the number in flight from its completion
            // handler no longer finds this transfer in it. The forward comes last because the
            // handler may drop the transfer, which destroys this sink.
            End();
            outer.OnComplete(result);
        }
        void End()
        {
            // Completion, Abort and the destructor can all arrive for one transfer. Without the
            // flag, a transfer that completes and is then destroyed would take the count from 1 to
            // 0 and on to -1.
            if (!ended)
            {
                ended = true;
                --owner.inFlight_;
            }
        }
        CountingTransport& owner;
        Resvault::TransferSink& outer;
        bool ended = false;
    };
    // The handle the caller holds. It owns both the inner transfer and the sink that transfer
    // reports to, so the sink lives as long as the transfer needs it.
    struct Counted final : Resvault::Transfer
    {
        Counted(CountingTransport& to, Resvault::TransferSink& next) : sink(std::make_unique<Sink>(to, next))
        {
        }
        ~Counted() override
        {
            // The inner transfer may still report while it is being destroyed, and the sink has to
            // exist for that.
            inner.reset();  // before the sink it reports to
            sink->End();
        }
        void Abort() override
        {
            if (inner)
            {
                inner->Abort();
            }
            // The count ends here without waiting for a completion report. If one still comes it
            // reaches the caller, but is not counted a second time.
            sink->End();
        }
        std::unique_ptr<Sink> sink;
        std::unique_ptr<Resvault::Transfer> inner;
    };

    Resvault::DownloadTransport& inner_;
    int inFlight_ = 0;
};

int ClientHost::TransfersInFlight() const
{
    // Zero until the constructor has made the counting transport.
    return counting_ ? counting_->InFlight() : 0;
}

// The initialisers build on one another: platform_ reads def_, loop_ takes the world and the
// platform's clock, and driver_ takes the UI and its events. Members are initialised in the order
// the class declares them, not the order written here, so a reordering there can hand out an
// unbuilt member.
ClientHost::ClientHost(ClientHostDef def)
    : def_(std::move(def)),
      platform_(PlatformDef(def_)),
      game_(platform_.Game()),
      loop_(world_, platform_.clock, &platform_.mainThread, &platform_.console),
      ui_(world_, 1920, 1080),
      events_(ui_),
      driver_(ui_, events_)
{
    // Loaded before the device id is looked up, since the lookup works on these preferences.
    platform_.preferences.Load();
    // The device's own id, made once and kept enciphered where only its user reads it (it is the guest
    // account's log-in token).
    engine::platform::FileKeySecretStore secrets(
        engine::platform::AccountKeyFile(platform_.paths.PersistentDataPath()),
        std::string(engine::platform::kDeviceIdPurpose));
    const auto id = engine::platform::LoadOrCreateDeviceId(platform_.preferences, secrets);
    // Both facts are kept until Start, which passes them on to the shell.
    deviceIdCreated_ = id.created;
    deviceIdUnopened_ = id.unopened;
    // An error does not stop the start-up, and it is handled apart from the id: a result may carry
    // both a message and a usable id.
    if (!id.error.empty())
    {
        platform_.console.LogError("DeviceId: " + id.error);
    }
    // An empty id is not passed on, so the device service keeps whatever identifier it had.
    if (!id.id.empty())
    {
        platform_.device.SetDeviceUniqueIdentifier(id.id);
    }
    const auto builtIn = def_.packaged / "Resources";
    std::string fontError;
    auto font = engine::ui::FontLibrary::SystemDefault(fontError);
    fonts_.SetDefault(font);
    // One system font answers to three names. The first two are those SettingsSystem::FontFor
    // returns, so the lookup by font name in WireServices succeeds for them.
    for (const char* name : {"SourceHanSansCN-Medium.otf", "AlegreyaSansSC-Medium.ttf", "DejaVuSans"})
    {
        fonts_.Add(name, font);
    }
    sprites_ = std::make_unique<engine::ui::SpriteLibrary>(builtIn / "Atlases");
    // The panel context takes a raw pointer to the sprite library, so the library has to be made
    // first.
    templates_ = std::make_unique<Quillmere::UI::ResourceWindowTemplates>(
        world_, engine::ui::PanelContext{builtIn, &fonts_, sprites_.get()});
    languages_ = std::make_unique<Languages>(terms_, builtIn / "Terms");
    ui_.SetLocalization(&terms_);
    // The curl transport is made just when the definition brings none; it is a member because the
    // counting wrapper holds a reference to it and does not own it.
    if (def_.transport == nullptr)
    {
        curl_ = std::make_unique<Resvault::CurlTransport>(platform_.mainThread);
    }
    counting_ = std::make_unique<CountingTransport>(def_.transport != nullptr ? *def_.transport : *curl_);
    desktop_ =
        std::make_unique<Quillmere::Platform::DesktopPlatform>(Quillmere::Platform::DesktopPlatform::Def{
            .device = &platform_.device,
            .urlOpener = &platform_.urlOpener,
            .quit = [this] { quit_ = true; },
            .bundleId = Quillmere::Config::PChannelConfig::bundleId,
        });
    // Without a file name this stays null, and WireAnalytics uses the sink from the definition.
    if (!def_.analyticsFile.empty())
    {
        analyticsLines_ = std::make_unique<Quillmere::Platform::JsonLinesAnalytics>(def_.analyticsFile);
    }
    // Services come before the scene, so SceneWorld and the lookups are already bound when the
    // first components are added.
    WireServices();
    BuildScene();
}

// Connects the analytics, adverts and platform facts to their sources. The sources are callbacks,
// so values such as the current view or the advertising id are read when asked for and not fixed
// here.
void ClientHost::WireAnalytics()
{
    // The JSON lines file wins over a sink given in the definition; with neither, the sink is
    // null.
    Quillmere::Platform::AnalyticsSink::Use(analyticsLines_ ? analyticsLines_.get() : def_.analytics);
    // The same choice as in Start, so the id reported here and the shell's platform come from one
    // object. The callback below captures the pointer by value, since the local variable is gone
    // by the time it runs.
    Quillmere::Platform::StartupPlatform* startup = def_.platform != nullptr ? def_.platform : desktop_.get();
    Quillmere::Platform::PlatformManager::SetHost({
        .channelId = [] { return Quillmere::Config::PChannelConfig::pchannelId; },
        .customId = [startup] { return startup->GetDeviceID(); },
        .quitApplication = [this] { quit_ = true; },
        .bundleId = [] { return Quillmere::Config::PChannelConfig::bundleId; },
        .paymentUri = [] { return Quillmere::Config::PChannelConfig::paymenturi; },
        .isDevelopTesting = [] { return Quillmere::Config::PChannelConfig::isDevelopTesting; },
        .deviceModel = [this] { return platform_.device.DeviceModel(); },
    });
    // A failed advert says so on the top alert; its analytics name the reward row and, in a battle, the
    // match.
    Quillmere::Core::ADManager::SetAlert(
        [](std::string_view term)
        { Util::ShowAlert(Util::FormatLocalizationWord(term), Quillmere::Define::AlertType::Top); });
    Quillmere::Core::LogClientEvent::SetRewardRows(
        [](std::int32_t id) -> std::optional<Quillmere::Core::AdvertisingRewardRow>
        {
            const AdvertisingRewardCfg* row = CfgMgr::GetAdvertisingRewardCfg(id);
            if (row == nullptr)
            {
                // An unknown reward id becomes an empty result, so the log code can tell it from a
                // row with blank names.
                return std::nullopt;
            }
            // The key and the placement name are turned into strings of their own, so the result
            // does not depend on the table row's storage.
            return Quillmere::Core::AdvertisingRewardRow{row->ID, std::string(row->rewardKey),
                                                         std::string(row->placementName)};
        });
    Quillmere::Core::LogClientEvent::SetBattleAdParams(&BattleAnalytics::AdParams);
    // The network asks the platform's feature about each server address before it connects; the
    // feature starts on that first use, with the device's facts (a desktop is on a local network).
    Drakmoor2::Network::SetServerAddressChooser(
        [this](const std::string& ip, const std::string& port, std::string& newIp,
               Drakmoor2::Network::AddressFamily& family)
        {
            auto& feature = Drakmoor2::Plugins::Feature::instance();
            static bool started = false;
            if (!started)
            {
                started = true;
                feature.Start({.localAreaNetwork = true,
                               .deviceModel = platform_.device.DeviceModel(),
                               .operatingSystem = platform_.device.OperatingSystem()});
            }
            // A starting value, in case the feature leaves the family untouched; the connection
            // then uses IPv4.
            Drakmoor2::Plugins::Feature::AddressFamily chosen =
                Drakmoor2::Plugins::Feature::AddressFamily::InterNetwork;
            feature.getTcpIPType(ip, port, newIp, chosen);
            // The feature and the network each have their own enum for the family. A value other
            // than InterNetworkV6 maps to InterNetwork.
            family = chosen == Drakmoor2::Plugins::Feature::AddressFamily::InterNetworkV6
                         ? Drakmoor2::Network::AddressFamily::InterNetworkV6
                         : Drakmoor2::Network::AddressFamily::InterNetwork;
        });
    // The advertising id start-up asked for first is the one the device service keeps.
    // The lobby's bars and the battle HUD read the one device.
    Quillmere::Core::DeviceInfoManager::SetSeams(
        {.startupAdvertisingId = [] { return GameManager::advertisingIdentifier; },
         .batteryLevel = [this] { return platform_.device.BatteryLevel(); }});
    Quillmere::Core::TrackMgr::SetContext({
        .viewName = [] { return ModuleEventView::GetCurrentViewName(GameManager::CurrentModuleEvent()); },
        .moduleName = [] { return GameManager::CurrentModuleEvent().value_or(""); },
    });
    Quillmere::Core::LogAppActivedEvent::SetHost({
        .device =
            [this]
        {
            const auto screen = platform_.device.Screen();
            Quillmere::Core::LogAppActivedEvent::DeviceFacts facts;
            facts.deviceName = platform_.device.DeviceModel();
            // The standard allows hardware_concurrency to return 0 when the number is unknown, so
            // a zero here does not mean a failed read.
            facts.processorCount = static_cast<std::int32_t>(std::thread::hardware_concurrency());
            facts.systemMemorySize = platform_.device.SystemMemorySize();
            facts.graphicsDeviceName = platform_.device.GraphicsDeviceName();
            facts.graphicsDeviceType = "Software";
            facts.screenWidth = screen.width;
            facts.screenHeight = screen.height;
            // Taken from the definition, the same value PlatformDef gives the clock, so the report
            // agrees with the rate the host runs on.
            facts.screenRefresh = def_.refreshRate;
            facts.screenDpi = screen.dpi;
            return facts;
        },
        .advertisingIdentifier = [] { return GameManager::advertisingIdentifier; },
    });
}

// Binds the static services to this host. What is set here needs a matching reset in the
// destructor when it captures this or points at a member; a callback left behind would run on a
// destroyed host.
void ClientHost::WireServices()
{
    // The world and loop are bound first, before the other services that may look them up.
    Quillmere::Core::SceneWorld::Bind(&world_);
    Quillmere::Core::SceneWorld::BindLoop(&loop_.Coroutines(), &loop_.Tweens());
    TimeUtility::Bind(&platform_.clock, [this] { return static_cast<double>(loop_.TimeScale()); });
    Quillmere::Core::TimeManager::Reset();
    WireAnalytics();
    Util::SetTermLookup(
        [this](std::string_view term) -> std::optional<std::string>
        {
            // A missing term gives an empty optional, which lets the caller tell it from a term
            // whose translation is blank.
            if (!terms_.HasTerm(term))
            {
                return std::nullopt;
            }
            return terms_.Translate(term);
        });
    Quillmere::UI::UiLanguage::SetSource([]
                                         { return Quillmere::Define::GlobleDefine::localOptions.language; });
    Quillmere::UI::GameObjectLocalization::SetRegistrar(
        [](Quillmere::UI::GameObjectLocalization& c)
        { SettingsSystem::instance().RegisterGameObjectLocalization(c); });
    // Must be in place before the first SettingsSystem::data() call: that call applies the stored
    // language, and SetLanguage fails while languages is null.
    SettingsSystem::instance().SetEnvironment(
        {.languages = languages_.get(),
         .systemLanguage = [this] { return platform_.device.SystemLanguage(); },
         .publicationLanguage = []
         { return GameManager::LanguageName(Quillmere::Config::PChannelConfig::publanguage); }});
    Quillmere::Config::AppConfig::IsLessMinRatio = false;
    // The widgets' services: terms, the font of the language, sprites by name, the screen, sounds.
    Quillmere::UI::UiTerms::Bind(&terms_);
    TextRe::SetUiFontSource(
        [this]() -> std::shared_ptr<engine::ui::Font>
        {
            const auto& font = SettingsSystem::font;
            // font is null until a language has been set, and then so is the result. Later the
            // asset's name is looked up among the fonts the constructor added, so the font follows
            // a language switch without further wiring.
            return font ? fonts_.Find(font->Name()) : nullptr;
        });
    KernoExt::SetSpriteLoader(
        [this](std::string_view name, bool isFullPath) -> std::shared_ptr<engine::render::Sprite>
        {
            // The content comes first, so its sprite wins over a built-in one of the same name.
            // isFullPath matters for this lookup alone.
            if (auto asset = ResUtil::Load<Resvault::SpriteAsset>(name, isFullPath))
            {
                return asset->sprite();
            }
            // Screens before the content is ready find theirs among the built-in atlases.
            return sprites_->FindAnywhere(name);
        });
    Quillmere::UI::UiScreen::SetSource([this] { return platform_.device.Screen(); });
    // The lobby draws no outlined models of its own: a battle's view starts at the style in force, and
    // the run log says which one holds (the battle's 0.6, the hall's 1).
    Quillmere::Define::GlobleDefine::SetOutlineScaleHandler(
        [](float scale)
        {
            // Room for 15 characters and the terminator. A scale of 0.6 prints as "0.6"; snprintf
            // cuts longer text instead of writing past the end.
            char text[16];
            std::snprintf(text, sizeof text, "%.1f", static_cast<double>(scale));
            BDebug::Log(std::string("outline width scale: ") + text);
        });
    Util::SetEffectAudioPlayer(
        [](std::string_view effect, float volume)
        {
            // The audio manager is a component of the scene, which BuildScene makes later, so
            // there may be none when a sound is asked for; the sound is then skipped.
            if (auto* audio = AudioMgr::instance())
            {
                audio->PlayEffectAudio(effect, nullptr, volume);
            }
        });
    ButtonReBefore::SetClipPlayer(
        [](const std::shared_ptr<Resvault::AudioClipAsset>& clip)
        {
            if (auto* audio = AudioMgr::instance())
            {
                audio->PlayEffectAudio(clip.get(), 1.0f);
            }
        });

    loop_.AddHook(engine::loop::FramePhase::Update,
                  [this]
                  {
                      // Runs ahead of the network, so asset work is advanced before this frame's
                      // messages are handled.
                      Resvault::Assets::Update();
                      // Connection events from the socket threads first, then what the connections received.
                      Drakmoor2::Network::NetEventManager::Instance().Update();
                      connections_.Update();
                  });
    loop_.AddHook(engine::loop::FramePhase::UiRebuild, [this] { ui_.Rebuild(); });
}

// Lays out the fixed objects of the scene: the UI camera with its splash screen, the 3D root, the
// configuration, the audio manager and the shell. The world owns them; the host keeps just a
// pointer to the shell.
void ClientHost::BuildScene()
{
    using engine::scene::GameObject;
    auto& uiRoot = world_.CreateGameObject({.name = "UIManager"});
    auto& cameraObject = world_.CreateGameObject({.name = "CameraUI", .parent = &uiRoot.GetTransform()});
    auto& camera = cameraObject.AddComponent<engine::render::Camera>();
    camera.orthographic = true;
    auto& splash = world_.CreateGameObject({.name = "SplashUI", .parent = &cameraObject.GetTransform()});
    // Both images are in place before SplashUI is added, so the component can find its children
    // from its first moment.
    for (const char* name : {"bg", "flogo"})
    {
        world_.CreateGameObject({.name = name, .parent = &splash.GetTransform()})
            .AddComponent<engine::ui::Image>();
    }
    splash.AddComponent<Quillmere::UI::SplashUI>();
    world_.CreateGameObject({.name = "EventSystem", .parent = &uiRoot.GetTransform()});
    world_.CreateGameObject({.name = "Root3D"});
    auto& configuration = world_.CreateGameObject({.name = "Configuration"});
    world_.CreateGameObject({.name = "AssetsInitializer", .parent = &configuration.GetTransform()})
        .AddComponent<Resvault::AssetsInitializer>();
    // Sound goes to the platform's audio, a member of the host, so the sink is borrowed and not
    // owned.
    world_.CreateGameObject({.name = "AudioMgr"}).AddComponent<AudioMgr>().SetSink(&platform_.audio);

    auto& root = world_.CreateGameObject({.name = "GameManager"});
    world_.CreateGameObject({.name = "[DEBUG]", .parent = &root.GetTransform()});
    // Added last, with the rest of the scene already there. Its boot waits for Start, so a caller
    // can do its own set-up in between.
    shell_ = &root.AddComponent<GameManager>();
}

// Collects what the shell needs and boots it. The pointers lead to members of this host or to
// objects the caller supplied, and the shell does not own them.
void ClientHost::Start()
{
    ShellServices services;
    services.platform = &game_;
    services.startupPlatform = def_.platform != nullptr ? def_.platform : desktop_.get();
    // The counting wrapper and not the bare transport, so that TransfersInFlight sees the shell's
    // downloads.
    services.transport = counting_.get();
    services.connections = &connections_;
    services.eventSystem = &events_;
    services.templates = templates_.get();
    services.languages = languages_.get();
    // Loads the content's term tables over the built-in ones. The callback leaves the current
    // language alone.
    services.reloadTerms = [this] { languages_->Reload(true); };
    services.contentRootOverride = def_.contentRootOverride;
    services.gatewayOverride = def_.gatewayOverride;
    services.timeouts = def_.timeouts;
    services.deviceIdCreated = deviceIdCreated_;
    services.deviceIdUnopened = deviceIdUnopened_;
    shell_->Boot(std::move(services));
}

void ClientHost::Frame()
{
    loop_.Frame();
}

double ClientHost::Now() const
{
    // Read straight from the platform clock; the loop's time scale, which TimeUtility is given,
    // plays no part.
    return platform_.clock.RealTimeSinceStart();
}

// Takes the client down in reverse dependence: start-up processors and shell first, then windows,
// network and assets, then the static services, and last the loop and the world. The body runs
// before the members are destroyed, so the callbacks cleared here could still reach a live host
// until this point.
ClientHost::~ClientHost()
{
    HotvmMgr::Reset();
    LoginProcessor::End();
    HotfixCheckerProcessor::Reset();
    StartupTasks::Reset();
    StartupFailure::Reset();
    if (shell_ != nullptr)
    {
        // Immediate, because no further frame will run to carry out a delayed destruction. The
        // services are still bound here, so components that use them while being destroyed find
        // them working.
        world_.DestroyImmediate(shell_->GetGameObject());
    }
    Quillmere::UI::WindowManager::Shutdown();
    Quillmere::UI::ReddotManager::Reset();
    Quillmere::Core::ResourceGCManager::ClearAllModules();
    Drakmoor2::Network::ProtobufMessageFactory::Instance().DecoratorFactory({});
    Quillmere::Define::PathDefine::ClearHandlers();
    Quillmere::Define::GlobleDefine::SetOutlineScaleHandler({});
    // The chooser captures this host to read the device's facts, so it is cleared before the
    // connections go.
    Drakmoor2::Network::SetServerAddressChooser({});
    // The hall's manager talks through a proxy of ours: it goes before the proxies do.
    Drakmoor2::Network::GameHallNetManager::DestroyInstance();
    connections_.ClearAll();
    Resvault::Assets::Reset();
    Resvault::AssetsUpdate::Reset();
    ResUtil::Reset();
    SecondTicker::Destroy();
    TimeStampTicker::Destroy();
    // Drops the environment, which points at languages_ and at the platform's device, along with
    // the registered components and the static font.
    SettingsSystem::ResetInstance();
    QualityManager::instance()->Reset();
    // The sink may be analyticsLines_, which is destroyed with the host, so the static pointer
    // must not keep it.
    Quillmere::Platform::AnalyticsSink::Use(nullptr);
    Quillmere::Core::TrackMgr::SetContext({});
    Quillmere::Core::LogAppActivedEvent::SetHost({});
    Quillmere::Core::LogAppActivedEvent::Reset();
    Quillmere::Core::ADManager::SetAlert({});
    Quillmere::Core::LogClientEvent::SetRewardRows({});
    Quillmere::Core::LogClientEvent::SetBattleAdParams({});
    Quillmere::Core::DeviceInfoManager::Reset();
    Quillmere::Core::DeviceInfoManager::SetSeams({});
    Quillmere::Platform::PlatformManager::Reset();
    Quillmere::Platform::PlatformManager::SetHost({});
    // From here the lookups set in WireServices are emptied. Those for terms, sprites, fonts and
    // the screen read members of this host.
    Util::SetTermLookup({});
    Util::SetEffectAudioPlayer({});
    ButtonReBefore::SetClipPlayer({});
    KernoExt::SetSpriteLoader({});
    TextRe::SetUiFontSource({});
    Quillmere::UI::UiScreen::SetSource({});
    Quillmere::UI::UiTerms::Bind(nullptr);
    Quillmere::UI::UiLanguage::SetSource({});
    Quillmere::UI::GameObjectLocalization::SetRegistrar({});
    GameManager::ResetStatics();
    Configuration::SetDeviceIdSource({});
    TimeUtility::Reset();
    Quillmere::Core::TimeManager::Reset();
    AllUpdate::Reset();
    // Tweens and coroutines still pending are dropped while the world they may refer to exists,
    // and before SceneWorld loses its pointers to them.
    loop_.Tweens().Clear();
    loop_.Coroutines().StopAll();
    Quillmere::Core::SceneWorld::BindLoop(nullptr, nullptr);
    // Unbound near the end, since the resets above may still look up the world through SceneWorld.
    Quillmere::Core::SceneWorld::Bind(nullptr);
    Quillmere::Core::ThreadContextManager::InitThread(nullptr);
}

}  // namespace dm::app
