#include "app/cli/RunCommand.h"

#include "engine/platform/LogConsole.h"
#include "engine/platform/LogSink.h"

#include "assets/update/DownloadTransport.h"

#include "ui/system/HotfixLoadingUI.h"
#include "ui/system/MessageBoxUI.h"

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
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>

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
    }

private:
    std::mutex mutex_;
    std::ofstream out_;
    bool echo_;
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
};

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
    ClientHostDef def;
    def.packaged = o.content;
    def.persistent = o.data.empty() ? engine::platform::DataPaths::Defaults().PersistentDataPath()
                                    : std::filesystem::path(o.data);
    def.contentRootOverride = o.updateUrl;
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
    SinkSwap logs(std::make_shared<RunLogSink>(logFile, o.verbose));

    ClientHost host(def);
    std::optional<StartupError> blocking;
    std::optional<Answer> answer;
    bool loggedIn = false;
    double loginAt = 0.0;
    GameManager::SetStageObserver(
        [&](const std::optional<std::string>& stage)
        {
            const std::string name = stage ? *stage : std::string("(none)");
            out << "stage " << name << std::string(name.size() < 15 ? 15 - name.size() : 1, ' ')
                << Seconds(host.Now()) << '\n';
            if (stage && *stage == "AppLogin" && !loggedIn)
            {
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
    const auto cpuStart = std::clock();
    host.Start();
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
        "Walk the start-up road headless on the virtual clock to the lobby's log-in state",
        [](CLI::App& run)
        {
            auto o = std::make_shared<Options>();
            run.add_option(
                   "--content", o->content,
                   "the packaged content (Bundles and Resources from `content pack`, the signed gameconfig)")
                ->check(InputFolder())
                ->capture_default_str();
            run.add_option("--data", o->data, "the data folder (default: the user's data folder)")
                ->check(CLI::Validator(
                    [](std::string& path)
                    {
                        std::error_code ec;
                        return std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec)
                                   ? path + ": is a file, not a folder"
                                   : std::string();
                    },
                    "DIR"));
            run.add_option("--gateway", o->gateway,
                           "gateway address HOST:PORT instead of the configured one");
            run.add_option("--update-url", o->updateUrl, "content server root instead of the configured one");
            run.add_option("--network", o->network, "the device's network: wifi, carrier or none")
                ->check(CLI::IsMember({"wifi", "carrier", "none"}))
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
