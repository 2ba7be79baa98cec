#include "app/cli/RunCommand.h"

#include "engine/loop/FramePacer.h"
#include "engine/platform/LogConsole.h"
#include "engine/platform/LogSink.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sdl2Backend.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"

#include "core/events/EventManager.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/log/Notices.h"
#include "core/pools/SceneWorld.h"

#include "assets/update/DownloadTransport.h"
#include "net/connection/GameHallNetManager.h"
#include "net/connection/ILGameNetwork.h"
#include "net/frame/ProtobufMessageFactory.h"

#include "battle/view/scene/BattleView.h"
#include "platform/analytics/TrackMgr.h"
#include "ui/system/HotfixLoadingUI.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/windows/WindowManager.h"

#include "app/cli/HudDesktop.h"
#include "app/cli/RunCommandScript.h"
#include "app/cli/RunWindow.h"
#include "app/config/Configuration.h"
#include "app/config/GameConfigError.h"
#include "app/config/PGameConfig.h"
#include "app/host/HotvmMgr.h"
#include "app/shell/ClientHost.h"
#include "app/shell/HotfixCheckerProcessor.h"
#include "app/shell/StartupErrorUI.h"
#include "app/shell/StartupFailure.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace dm::app
{

namespace
{

// The road's log goes to a file in the data folder; with --verbose also to standard error.
class RunLogSink final : public engine::platform::LogSink
{
public:
    RunLogSink(const std::filesystem::path& file, bool echo) : out_(file, std::ios::trunc), echo_(echo) {}
    void Write(const engine::platform::LogEntry& entry) override
    {
        std::lock_guard guard(mutex_);
        const std::string line =
            "[" + std::string(engine::platform::LogTypeName(entry.type)) + "] " + entry.text;
        out_ << line << '\n';
        out_.flush();
        if (echo_)
        {
            std::cerr << line << '\n';
        }
        if (road_ != nullptr && IsRoadStep(entry.text))
        {
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - roadStart_)
                                .count();
            const auto at = entry.text.rfind("] ");
            const std::string words = at == std::string::npos ? entry.text : entry.text.substr(at + 2);
            *road_ << "step " << std::setw(6) << ms << " ms  " << words << '\n';
        }
    }
    /// From now on the log-in road's steps are printed to `out` with the time since this call.
    void PrintRoad(std::ostream& out)
    {
        std::lock_guard guard(mutex_);
        road_ = &out;
        roadStart_ = std::chrono::steady_clock::now();
    }

private:
    // The road logs one line per request it sends and one at its end.
    static bool IsRoadStep(const std::string& text)
    {
        const auto at = text.rfind("] ");
        const std::string_view words =
            at == std::string::npos ? std::string_view(text) : std::string_view(text).substr(at + 2);
        return words.starts_with("请求") || words.starts_with("处理用户协议") ||
               words.starts_with("------------------");
    }

    std::mutex mutex_;
    std::ofstream out_;
    bool echo_;
    std::ostream* road_ = nullptr;
    std::chrono::steady_clock::time_point roadStart_;
};

// Puts the console back the way it was however the run ends.
struct SinkSwap
{
    explicit SinkSwap(std::shared_ptr<engine::platform::LogSink> sink)
        : previous(engine::platform::LogConsole::Global().ReplaceSink(std::move(sink)))
    {
    }
    ~SinkSwap() { engine::platform::LogConsole::Global().ReplaceSink(previous); }
    std::shared_ptr<engine::platform::LogSink> previous;
};

struct Options
{
    std::string content = DM_BUILD_CONTENT_DIR;
    std::string data;
    std::string gateway;
    std::string updateUrl;
    std::string network = "wifi";
    double maxSeconds = 600.0;
    bool verbose = false;
    std::string script;
    std::string png;
    std::string analytics;
    bool window = false;
    std::string size = "1280x720";
    bool skipGuide = false;
    bool serverMatching = false;
    double battlePace = 1.0;
    std::string language = "English";
};

// Each window that opens is drawn into the picture folder once its frame is laid out.
class WindowPictures
{
public:
    WindowPictures(ClientHost& host, std::filesystem::path folder) : host_(host), folder_(std::move(folder))
    {
        Quillmere::Core::EventsManager::Subscrib("ShowWindowComplete", Handler());
    }
    ~WindowPictures() { Quillmere::Core::EventsManager::UnSubscrib("ShowWindowComplete", Handler()); }
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    /// After a frame: the pictures of the windows that finished opening in it (its rebuild has laid
    /// them out); answers their names.
    std::vector<std::string> AfterFrame(std::ostream& out)
    {
        std::vector<std::string> due;
        due.swap(opened_);
        Draw(due, out);
        return due;
    }
    /// A picture of the screen as it is now, named after `name`.
    void Now(const std::string& name, std::ostream& out) { Draw({name}, out); }

private:
    void Draw(const std::vector<std::string>& due, std::ostream& out)
    {
        for (const std::string& name : due)
        {
            engine::render::DrawList frame;
            host_.Ui().AppendDrawItems(frame);
            frame.Sort();
            software_.Render(frame, host_.Ui().ScreenWidth(), host_.Ui().ScreenHeight(),
                             {0.08f, 0.09f, 0.11f, 1.0f});
            std::string file = name;
            std::replace(file.begin(), file.end(), '/', '_');
            char number[16];
            std::snprintf(number, sizeof number, "%02d-", ++count_);
            const auto path = folder_ / (std::string(number) + file + ".png");
            std::string error;
            if (software_.SavePng(path, error))
            {
                out << "picture " << path.string() << '\n';
            }
            else
            {
                out << "picture of " << name << " not written: " << error << '\n';
            }
        }
    }

    Quillmere::Core::EventsManager::EventHandler Handler()
    {
        return Quillmere::Core::EventsManager::EventHandler::From(
            this,
            [this](Quillmere::Core::EventData& event)
            {
                const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
                // The lobby's windows only: a battle HUD's (lent the window layer) are not the lobby's UI.
                if (window != nullptr && *window != nullptr &&
                    Quillmere::UI::WindowManager::Services().eventSystem == &host_.Events())
                {
                    opened_.push_back((*window)->name);
                }
            });
    }

    ClientHost& host_;
    std::filesystem::path folder_;
    engine::render::Sdl2Backend software_;
    std::vector<std::string> opened_;
    int count_ = 0;
};

// What the client put right by itself (a table set aside, a built-in window left out), said as it happens.
void TellNotices(std::ostream& err)
{
    for (const std::string& notice : Quillmere::Core::Notices::Take())
    {
        err << "drakmoor run: " << engine::text::Printable(notice) << '\n';
    }
}

// Frames at real pace while the network is waited on: the virtual clock must not race past it.
// What follows each of the client's frames: the notices, the pictures of windows that opened, the
// desktop window.
struct AfterFrames
{
    WindowPictures* pictures = nullptr;
    RunWindow* window = nullptr;
    std::ostream* err = nullptr;
    void Run(std::ostream& out) const
    {
        if (err != nullptr)
        {
            TellNotices(*err);
        }
        std::vector<std::string> opened;
        if (pictures != nullptr)
        {
            opened = pictures->AfterFrame(out);
        }
        if (window != nullptr)
        {
            window->AfterFrame();
            // The desktop window's own frame of each, the battle it holds beneath.
            for (const std::string& name : opened)
            {
                window->Shot(name);
            }
        }
    }
    bool Closed() const { return window != nullptr && window->CloseRequested(); }
};

template <class Done>
bool FramesUntil(ClientHost& host, Done done, std::chrono::milliseconds limit, const AfterFrames& after,
                 std::ostream& out)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        host.Frame();
        after.Run(out);
        if (after.Closed())
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Real time, not the virtual clock: the server is out there. Generous, as a loaded machine or a slow
// phone network takes seconds for the key exchange alone, and the road makes some 26 round trips.
constexpr auto kGatewayPatience = std::chrono::seconds(30);
// The lobby in a window: the host's frame step (ClientHostDef), and the frames one turn of the loop may
// run to catch up with real time.
constexpr int kWindowFrameRate = 60;
constexpr double kWindowFrameStep = 1.0 / kWindowFrameRate;
constexpr int kMostFramesATurn = 4;
// A script is a hand-written list of steps; anything larger is no script.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// The lobby's way to the game server: the log-in state connects the gateway manager made here to the
// route server of --gateway, and the log-in road walks on from there.
bool MakeGateway(ClientHost& host, const std::pair<std::string, int>& address, std::ostream& err)
{
    using Drakmoor2::Network::GameHallNetManager;
    GameHallNetManager* hall = GameHallNetManager::instance();
    if (hall == nullptr)
    {
        auto* proxy = host.Connections().gamehallSession();
        if (proxy == nullptr)
        {
            err << "drakmoor run: the client has no gateway connection\n";
            return false;
        }
        Drakmoor2::Network::NetManagerHooks hooks;
        // A lost gateway is reported to analytics, as a phone's client reports it.
        hooks.trackNetworkException = [](const std::string& serverIp, const std::string& serverType,
                                         bool isConnectError, const std::string& sender,
                                         const std::string& exception, std::int32_t errorCode)
        {
            Quillmere::Core::TrackMgr::TrackNetworkException(serverIp, serverType, isConnectError, sender,
                                                             exception, errorCode);
        };
        hall = &GameHallNetManager::Create(*proxy, std::move(hooks));
    }
    hall->SetConfiguredServer(address.first, address.second);
    return true;
}

// Frames at real pace until the hall state is entered, answering the agreement as a new player who
// accepts it would; a stop of the road (its retry box, the maintenance notice) ends the run.
bool WalkToHall(ClientHost& host, const bool& inHall, const AfterFrames& after, std::ostream& out,
                std::ostream& err)
{
    WindowPictures* pictures = after.pictures;
    std::vector<std::string> shown;
    const auto onShown = Quillmere::Core::EventsManager::EventHandler::From(
        &shown,
        [&shown](Quillmere::Core::EventData& event)
        {
            const auto* window = std::any_cast<Quillmere::UI::BaseWindowPtr>(&event.data);
            if (window != nullptr && *window != nullptr)
            {
                shown.push_back((*window)->name);
            }
        });
    Quillmere::Core::EventsManager::Subscrib("ShowWindowComplete", onShown);
    const auto start = std::chrono::steady_clock::now();
    std::string stoppedAt;
    std::vector<std::string> presses;
    const bool reached = FramesUntil(
        host,
        [&]
        {
            for (const std::string& name : shown)
            {
                if (name == "Login/ILAgreementUI")
                {
                    presses = {"root/selbtn", "root/agreebtn"};
                }
                else if (name == "Notice/ILNoticeMaintenanceUI" || name == "Common/ILMessageBoxUI")
                {
                    stoppedAt = name;
                }
            }
            shown.clear();
            if (!presses.empty())
            {
                const auto pressed = host.Driver().PressButton("Login/ILAgreementUI", presses.front());
                if (pressed == Quillmere::UI::ScriptedUiDriver::Press::Pressed)
                {
                    out << "pressed " << presses.front() << " on Login/ILAgreementUI\n";
                    presses.erase(presses.begin());
                }
            }
            return inHall || !stoppedAt.empty();
        },
        kGatewayPatience, after, out);
    Quillmere::Core::EventsManager::UnSubscrib("ShowWindowComplete", onShown);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
            .count();
    // The loading window runs out over the hall first; the hall's picture is taken, and the window's
    // player let in, once it has.
    if (inHall && (pictures != nullptr || after.window != nullptr))
    {
        FramesUntil(
            host, [&host] { return host.Driver().FindShown("Loading/ILLoadingUI") == nullptr; },
            std::chrono::seconds(3), after, out);
        host.Frame();
        if (pictures != nullptr)
        {
            pictures->Now("Hall_entered", out);
        }
    }
    if (!stoppedAt.empty())
    {
        err << "drakmoor run: the log-in road stopped at " << stoppedAt << " after " << ms << " ms\n";
        return false;
    }
    if (!reached)
    {
        err << "drakmoor run: the hall was not reached within " << kGatewayPatience.count() << " s (stage "
            << GameManager::CurrentModuleEvent().value_or("(none)") << ")\n";
        return false;
    }
    out << "reached the hall state " << ms << " ms after the log-in state\n";
    return true;
}

std::string Seconds(double s)
{
    char text[32];
    std::snprintf(text, sizeof text, "%8.3f s", s);
    return text;
}

// What the run does with each board the road shows: the button a player who wants to go on, or out,
// would press; none where the board has no way out.
struct Answer
{
    std::string window;
    std::string button;
    bool fatal = true;
};

std::optional<Answer> AnswerFor(const StartupError& error)
{
    if (error.step == "download prompt")
    {
        return Answer{std::string(Quillmere::UI::HotfixLoadingUI::UINAME), "confirm/btns/okbtn", false};
    }
    if (error.step == "channel")
    {
        if (error.text.starts_with("Init Channel Fail!"))
        {
            return Answer{std::string(Quillmere::UI::MessageBoxUI::UINAME), "btng/okbtn", true};
        }
        return Answer{std::string(Quillmere::UI::StartupErrorUI::UINAME), "btng/quitbtn", true};
    }
    if (error.step == "update")
    {
        return std::nullopt;  // the loading window's boards only retry or send to the store
    }
    return Answer{std::string(Quillmere::UI::StartupErrorUI::UINAME), "btng/quitbtn", true};
}

int Run(const Options& o, std::ostream& out, std::ostream& err)
{
    Quillmere::Core::Notices::Take();  // an earlier run's in this process, told there
    std::optional<std::vector<RunScriptStep>> steps;
    if (!o.script.empty())
    {
        const engine::text::FileRead read = engine::text::ReadFile(o.script, kMaxScriptBytes);
        std::string error;
        if (!read)
        {
            err << "drakmoor run: --script " << read.error << '\n';
            return 2;
        }
        if (!(steps = ParseRunScript(read.bytes, error)))
        {
            err << "drakmoor run: --script " << engine::text::Printable(o.script) << ": " << error << '\n';
            return 2;
        }
        double waits = 0.0;
        if (const RunScriptStep* past = WaitsPast(*steps, o.maxSeconds, waits))
        {
            err << "drakmoor run: --script " << engine::text::Printable(o.script) << ": line " << past->line
                << ": the waits add up to " << waits << " s by here, past --max-seconds " << o.maxSeconds
                << '\n';
            return 2;
        }
    }
    if (!o.png.empty())
    {
        std::error_code made;
        std::filesystem::create_directories(o.png, made);
        if (made || !std::filesystem::is_directory(o.png))
        {
            err << "drakmoor run: --png " << engine::text::Printable(o.png)
                << " is not a folder that can be made\n";
            return 2;
        }
    }
    ClientHostDef def;
    def.packaged = o.content;
    def.language = o.language;
    def.persistent = o.data.empty() ? engine::platform::DataPaths::Defaults().PersistentDataPath()
                                    : std::filesystem::path(o.data);
    def.contentRootOverride = o.updateUrl;
    // A window shows the machine's own battery; a headless run keeps its pictures the same everywhere.
    if (o.window)
    {
        def.powerSupplies = engine::platform::kMachinePowerSupplies;
    }
    def.network = o.network == "carrier" ? engine::platform::Reachability::ViaCarrierDataNetwork
                  : o.network == "none"  ? engine::platform::Reachability::NotReachable
                                         : engine::platform::Reachability::ViaLocalAreaNetwork;
    if (!o.gateway.empty())
    {
        try
        {
            const auto split = Quillmere::Config::PGameConfig::SplitLoginHost(o.gateway);
            def.gatewayOverride = std::make_pair(split.host, split.port);
        }
        catch (const Quillmere::Config::GameConfigError&)
        {
            err << "drakmoor run: --gateway \"" << o.gateway
                << "\" is not HOST:PORT with a port from 1 to 65535\n";
            return 2;
        }
    }
    if (!o.updateUrl.empty())
    {
        if (const auto refused = Resvault::CheckContentAddress(o.updateUrl); !refused.empty())
        {
            err << "drakmoor run: --update-url: " << refused << '\n';
            return 2;
        }
    }

    std::error_code ec;
    std::filesystem::create_directories(def.persistent, ec);
    const auto logFile = def.persistent / "drakmoor-run.log";
    if (!o.analytics.empty() && !std::ofstream(o.analytics, std::ios::app | std::ios::binary))
    {
        err << "drakmoor run: --analytics " << engine::text::Printable(o.analytics) << " cannot be written\n";
        return 2;
    }
    // The desktop's analytics service is a file of JSON lines in the data folder.
    def.analyticsFile =
        o.analytics.empty() ? def.persistent / "analytics.jsonl" : std::filesystem::path(o.analytics);
    auto sink = std::make_shared<RunLogSink>(logFile, o.verbose);
    SinkSwap logs(sink);

    std::vector<std::string> artProblems;
    const std::shared_ptr<const GamePlay::ViewArt> battleArt =
        GamePlay::LoadBattleArt(std::filesystem::path(o.content) / "Bundles", artProblems);
    ClientHost host(def);
    for (const std::string& p : artProblems)
    {
        BDebug::LogWarning(p);
    }
    // The battle's templates made in the client's world (the pools the lobby fills before a battle) carry
    // the battle's component types; a window plays its battles with the same art.
    Quillmere::Core::SceneWorld::Bind(Quillmere::Core::SceneWorld::TryGet(), &battleArt->Components());
    std::unique_ptr<RunWindow> window;
    bool noGateway = false;
    std::optional<StartupError> blocking;
    std::optional<Answer> answer;
    bool loggedIn = false;
    bool inHall = false;
    double loginAt = 0.0;
    GameManager::SetStageObserver(
        [&](const std::optional<std::string>& stage)
        {
            const std::string name = stage ? *stage : std::string("(none)");
            out << "stage " << name << std::string(name.size() < 15 ? 15 - name.size() : 1, ' ')
                << Seconds(host.Now()) << std::endl;
            if (stage && *stage == "AppEnterHall")
            {
                inHall = true;
            }
            if (stage && *stage == "AppLogin" && !loggedIn)
            {
                // The channel configuration has been read by now; this overrides its guide switch.
                if (o.skipGuide)
                {
                    Configuration::localConfig().skipGudiance = true;
                }
                if (o.serverMatching)
                {
                    Configuration::localConfig().serverMatching = true;
                }
                // The lobby is loaded by now: its battles are played in the window from here on.
                if (window && !window->TakeBattles(battleArt, o.content, DM_SOURCE_TABLES_DIR "/Audio.json",
                                                   o.battlePace, err))
                {
                    err << "drakmoor run: the lobby takes no battles in the window; a bot brain plays them\n";
                }
                sink->PrintRoad(out);
                // Made as the log-in state enters, before it connects.
                noGateway = def.gatewayOverride && !MakeGateway(host, *def.gatewayOverride, err);
                loggedIn = true;
                loginAt = host.Now();
            }
        });
    StartupFailure::SetObserver(
        [&](const StartupError& error)
        {
            out << "board (" << error.step << "): " << error.text << '\n';
            answer = AnswerFor(error);
            if (!answer || answer->fatal)
            {
                blocking = error;
            }
        });

    HotfixCheckerProcessor::reporter = [&](const std::string& line) { out << "update: " << line << '\n'; };
    std::unique_ptr<WindowPictures> pictures;
    if (!o.png.empty())
    {
        pictures = std::make_unique<WindowPictures>(host, o.png);
    }
    if (o.window)
    {
        int width = 0;
        int height = 0;
        char x = 0;
        std::istringstream size(o.size);
        if (!(size >> width >> x >> height) || x != 'x' || width < 1 || height < 1)
        {
            err << "drakmoor run: --size \"" << engine::text::Printable(o.size) << "\" is not WIDTHxHEIGHT\n";
            return 2;
        }
        window = std::make_unique<RunWindow>(host, out);
        window->SetPictureFolder(o.png);
        std::string error;
        if (!window->Open("drakmoor - lobby", width, height, error))
        {
            err << "drakmoor run: " << error << " (headless machines can leave out --window)\n";
            return 1;
        }
    }
    const AfterFrames after{pictures.get(), window.get(), &err};
    const auto cpuStart = std::clock();
    host.Start();
    TellNotices(err);
    int frames = 0;
    int waitFrames = 0;
    while (!host.QuitRequested() && !loggedIn && host.Now() < o.maxSeconds)
    {
        if (host.TransfersInFlight() > 0 && host.Curl() != nullptr)
        {
            // The virtual clock must not race ahead of the network it waits on.
            host.Curl()->WaitForActivity(std::chrono::milliseconds(50));
        }
        host.Frame();
        ++frames;
        after.Run(out);
        if (after.Closed())
        {
            break;
        }
        if (answer)
        {
            const auto pressed = host.Driver().PressButton(answer->window, answer->button);
            if (pressed == Quillmere::UI::ScriptedUiDriver::Press::Pressed)
            {
                out << "pressed " << answer->button << " on " << answer->window << '\n';
                answer.reset();
                waitFrames = 0;
            }
            else if (++waitFrames > 120)
            {
                out << "the board's window did not open ("
                    << Quillmere::UI::ScriptedUiDriver::Describe(pressed) << ")\n";
                answer.reset();
                break;
            }
        }
        else if (blocking)
        {
            break;
        }
    }
    const double cpu = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    if (loggedIn)
    {
        out << "lobby module \"" << HotvmMgr::ModuleName() << "\" version " << HotvmMgr::ModuleVersion()
            << '\n';
        out << "reached the log-in state at" << Seconds(loginAt) << " on the virtual clock (" << frames
            << " frames, " << Seconds(cpu) << " of CPU)\n";
        if (noGateway)
        {
            return 1;
        }
        if (def.gatewayOverride && !WalkToHall(host, inHall, after, out, err))
        {
            return 1;
        }
        if (steps)
        {
            RunScript script(std::move(*steps), host, out);
            if (pictures)
            {
                script.picture = [&pictures, &out, &host](const std::string& name)
                {
                    host.Frame();  // the step's last changes laid out
                    pictures->Now(name, out);
                };
            }
            while (!script.Done() && !host.QuitRequested() && host.Now() < o.maxSeconds && !after.Closed())
            {
                host.Frame();
                after.Run(out);
                script.Step();
                // The steps' time limits hold on the real clock too; a short rest a frame keeps the
                // virtual one from using up --max-seconds while a step waits on the server.
                std::this_thread::sleep_for(std::chrono::milliseconds(window ? 10 : 1));
            }
            // One more frame draws what the last step opened.
            for (int i = 0; i < 3 && pictures; ++i)
            {
                host.Frame();
                pictures->AfterFrame(out);
            }
            if (after.Closed() && !script.Failed())
            {
                // The person closed the window: the run ends there, as without a script.
                out << "window closed after " << window->FramesShown() << " frames\n";
                return 0;
            }
            if (script.Failed())
            {
                err << "drakmoor run: the script stopped at " << script.Error() << '\n';
                return 1;
            }
            if (!script.Done())
            {
                err << "drakmoor run: the script did not finish within " << o.maxSeconds
                    << " s of virtual time\n";
                return 1;
            }
            out << "the script ran to its end at" << Seconds(host.Now()) << '\n';
        }
        if (window)
        {
            // The player goes on with the mouse until the window closes.
            out << "the lobby is in the window; close it to leave" << std::endl;
            // The lobby's clock moves a frame step a frame, so its frames are run as real time makes them
            // due: a loop turning as fast as it could ran the lobby's countdowns and its reckoning of the
            // server's time half again too fast, and a chest the server had not dealt yet showed as due.
            engine::loop::FramePacer pacer(kWindowFrameRate);
            double owed = 0.0;
            while (!window->CloseRequested() && !host.QuitRequested())
            {
                owed += pacer.NextFrame();
                for (int ran = 0; owed >= kWindowFrameStep && ran < kMostFramesATurn &&
                                  !window->CloseRequested() && !host.QuitRequested();
                     ++ran)
                {
                    host.Frame();
                    after.Run(out);
                    owed -= kWindowFrameStep;
                }
                // A turn that could not keep up lets the rest go rather than running through it later.
                owed = std::min(owed, kWindowFrameStep);
            }
            out << "window closed after " << window->FramesShown() << " frames\n";
        }
        return 0;
    }
    if (blocking)
    {
        err << "drakmoor run: start-up stopped at " << blocking->step << ": " << blocking->text << '\n';
        return 1;
    }
    err << "drakmoor run: start-up did not reach the log-in state within " << o.maxSeconds
        << " s of virtual time (stage " << GameManager::CurrentModuleEvent().value_or("(none)") << ")\n";
    return 1;
}

}  // namespace

Subcommand RunCommand()
{
    return Subcommand{
        "run",
        "Walk the start-up road headless on the virtual clock to the lobby's log-in state (with --gateway, "
        "on to the hall)",
        [](CLI::App& run)
        {
            auto o = std::make_shared<Options>();
            run.add_option(
                   "--content", o->content,
                   "the packaged content (Bundles and Resources from `content pack`, the signed gameconfig)")
                ->check(InputFolder())
                ->capture_default_str();
            run.add_option("--data", o->data, "the data folder (default: the user's data folder)")
                ->check(DataFolder());
            run.add_option(
                "--gateway", o->gateway,
                "gateway address HOST:PORT instead of the configured one; the lobby logs in there as a "
                "guest and walks on to the hall state");
            run.add_option("--update-url", o->updateUrl, "content server root instead of the configured one");
            run.add_option("--network", o->network, "the device's network: wifi, carrier or none")
                ->check(CLI::IsMember({"wifi", "carrier", "none"}))
                ->capture_default_str();
            run.add_option(
                "--script", o->script,
                "after the log-in state, drive the UI by the steps of this file (press, tap, type, open, "
                "back, publish, wait-window, wait-event, wait, picture)");
            run.add_option("--png", o->png, "write a picture of each window as it opens into this folder");
            run.add_option("--analytics", o->analytics,
                           "append the analytics events to this file, one JSON object a line (default: "
                           "<data>/analytics.jsonl)");
            run.add_flag("--window", o->window,
                         "show the lobby in a desktop window, where the mouse presses its buttons; the run "
                         "ends when the window closes");
            run.add_option("--size", o->size, "the window's size in pixels, WIDTHxHEIGHT")
                ->capture_default_str();
            run.add_flag("--skip-guide", o->skipGuide,
                         "show no step of the novice guide (the local guide switch), for scripts of other "
                         "features");
            run.add_flag("--server-matching", o->serverMatching,
                         "PvP matches are formed by the game server's match service instead of with bots on "
                         "the device");
            run.add_option("--battle-pace", o->battlePace,
                           "with --window: battle seconds a real second plays (above 1 hurries the "
                           "matches along)")
                ->check(CLI::Range(0.1, 20.0))
                ->capture_default_str();
            run.add_option("--language", o->language,
                           "the device's language, which a new player's lobby (and its battles' HUD) takes")
                ->check(CLI::IsMember(LanguageNames()))
                ->capture_default_str();
            run.add_flag("--verbose", o->verbose,
                         "print the client's log too (it always goes to <data>/drakmoor-run.log)");
            run.add_option("--max-seconds", o->maxSeconds, "give up after this much virtual time")
                ->check(CLI::PositiveNumber)
                ->capture_default_str();
            return [o](std::ostream& out, std::ostream& err) { return Run(*o, out, err); };
        },
    };
}

}  // namespace dm::app
