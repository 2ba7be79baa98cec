#pragma once

#include "engine/loop/FrameLoop.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Localization.h"
#include "engine/ui/PanelLoader.h"
#include "engine/ui/UiSystem.h"

#include "assets/update/CurlTransport.h"
#include "assets/update/DownloadTransport.h"
#include "net/connection/ConnectionFactory.h"

#include "platform/analytics/AnalyticsSinks.h"
#include "ui/windows/ResourceWindowTemplates.h"
#include "ui/windows/ScriptedUiDriver.h"

#include "app/settings/SettingsSystem.h"
#include "app/shell/DesktopPlatform.h"
#include "app/shell/GameManager.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace dm::app
{

struct ClientHostDef
{
    std::filesystem::path packaged;    ///< the packaged content (gameconfig, Bundles, Resources)
    std::filesystem::path persistent;  ///< the data folder
    engine::platform::Reachability network = engine::platform::Reachability::ViaLocalAreaNetwork;
    std::string contentRootOverride;
    std::optional<std::pair<std::string, int>> gatewayOverride;
    /// Null: a real HTTP transport (https, or http to loopback).
    Resvault::DownloadTransport* transport = nullptr;
    /// Null: the desktop platform layer.
    Quillmere::Platform::StartupPlatform* platform = nullptr;
    StartupTimeouts timeouts;
    std::string language = "English";  ///< the device's language
    /// Where the device reads its battery (a Linux power-supply folder); none: it reports it full.
    std::optional<std::filesystem::path> powerSupplies;
    int refreshRate = 60;
    double frameStep = 1.0 / 60.0;
    std::filesystem::path analyticsFile;  ///< analytics as JSON lines; none when empty
    /// Where the analytics go when no file is named (not owned); none: they are dropped.
    Quillmere::Platform::AnalyticsSink* analytics = nullptr;
};

/// The client's start scene on the virtual clock, headless: the platform, the scene objects the shell
/// looks for, the UI and its built-in resources, the content transport and the connections, and the
/// frame loop. One at a time (the core's statics are one per process).
class ClientHost
{
public:
    explicit ClientHost(ClientHostDef def);
    ~ClientHost();
    ClientHost(const ClientHost&) = delete;
    ClientHost& operator=(const ClientHost&) = delete;

    /// Wakes the scene root; the road runs from here, frame by frame.
    void Start();
    void Frame();
    /// The platform asked to leave.
    bool QuitRequested() const { return quit_; }
    /// Seconds of the virtual clock.
    double Now() const;

    GameManager& Shell() { return *shell_; }
    engine::platform::HeadlessPlatform& Platform() { return platform_; }
    Quillmere::Platform::DesktopPlatform& Desktop() { return *desktop_; }
    Quillmere::UI::ScriptedUiDriver& Driver() { return driver_; }
    engine::scene::World& World() { return world_; }
    engine::loop::FrameLoop& Loop() { return loop_; }
    engine::ui::UiSystem& Ui() { return ui_; }
    engine::ui::EventSystem& Events() { return events_; }
    Drakmoor2::Network::ConnectionFactory& Connections() { return connections_; }
    /// The real transport, when this host made one (to wait for its answers between frames).
    Resvault::CurlTransport* Curl() { return curl_.get(); }
    /// Content transfers started and not yet ended.
    int TransfersInFlight() const;

private:
    class Languages;
    class CountingTransport;
    void BuildScene();
    void WireServices();
    void WireAnalytics();

    ClientHostDef def_;
    engine::platform::HeadlessPlatform platform_;
    engine::platform::Platform game_;
    engine::scene::World world_;
    engine::loop::FrameLoop loop_;
    engine::ui::UiSystem ui_;
    engine::ui::EventSystem events_;
    engine::ui::Localization terms_;
    engine::ui::FontLibrary fonts_;
    std::unique_ptr<engine::ui::SpriteLibrary> sprites_;
    std::unique_ptr<Quillmere::UI::ResourceWindowTemplates> templates_;
    Quillmere::UI::ScriptedUiDriver driver_;
    std::unique_ptr<Languages> languages_;
    std::unique_ptr<Resvault::CurlTransport> curl_;
    std::unique_ptr<CountingTransport> counting_;
    Drakmoor2::Network::ConnectionFactory connections_;
    std::unique_ptr<Quillmere::Platform::JsonLinesAnalytics> analyticsLines_;
    std::unique_ptr<Quillmere::Platform::DesktopPlatform> desktop_;
    GameManager* shell_ = nullptr;
    bool quit_ = false;
    /// How the device id was found, for the lobby: a new one finds no account made before.
    bool deviceIdCreated_ = false;
    bool deviceIdUnopened_ = false;
};

}  // namespace dm::app
