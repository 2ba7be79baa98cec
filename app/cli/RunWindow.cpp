#include "app/cli/RunWindow.h"

#include "engine/platform/LogConsole.h"

#include "core/log/BDebug.h"
#include "core/util/GlobleDefine.h"

#include "battle/match/LocalMatch.h"
#include "battle/view/scene/BattleView.h"
#include "battle/world/BattleManager.h"

#include "app/cli/HudDesktop.h"
#include "app/host/HotvmMgr.h"
#include "app/settings/AudioMgr.h"
#include "app/settings/ControlSettings.h"
#include "app/shell/ClientHost.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <utility>
#include <vector>

namespace dm::app
{

namespace
{

constexpr engine::render::Color kBackground{0.08f, 0.09f, 0.11f, 1.0f};
// The lobby's battle state, reached by name: the host links no lobby code.
constexpr const char* kBattleState = "Quillmere.UI.ILBattleState";
using WindowPlay = std::function<void(GamePlay::World::LocalMatchDef&)>;
using WindowTurn = std::function<void(bool)>;
constexpr int kBattleShotFrame = 240;

// The HUD's terms in the lobby's language.
std::string HudLanguage()
{
    return Quillmere::Define::GlobleDefine::localOptions.language == "ChineseSimplified" ? "zh-CN" : "en";
}

}  // namespace

RunWindow::~RunWindow()
{
    EndBattle();
    if (battlesTaken_)
    {
        // The lobby outlives the window: its battles go back to the bot brain.
        HotvmMgr::InvokeStatic<bool>(kBattleState, "SetWindowPlay", std::any(WindowPlay{}));
        HotvmMgr::InvokeStatic<bool>(kBattleState, "SetWindowTurn", std::any(WindowTurn{}));
    }
}

bool RunWindow::Open(const std::string& title, int width, int height, std::string& error)
{
    if (!window_.Open({.title = title, .width = width, .height = height}, error))
    {
        return false;
    }
    fit_ = HudFit::Of(host_.Ui().ScreenWidth(), host_.Ui().ScreenHeight(), window_.Width(), window_.Height());
    return true;
}

bool RunWindow::TakeBattles(std::shared_ptr<const GamePlay::ViewArt> art,
                            const std::filesystem::path& content, const std::filesystem::path& audioTable,
                            double pace, std::ostream& err)
{
    std::vector<std::string> problems;
    controls_ = ControlSettings::Load(problems);
    for (const std::string& p : problems)
    {
        err << "drakmoor run: " << p << '\n';
    }
    art_ = std::move(art);
    pace_ = pace;
    // The sounds as `drakmoor play` plays them: its audio table, its packaged clips, the desktop's mixer.
    std::string problem;
    soundTable_ = LoadSoundTable(audioTable, problem);
    soundFolder_ = content / "Sounds";
    if (!problem.empty())
    {
        err << "drakmoor run: " << problem << "; the battles play without sound\n";
    }
    mixer_ = std::make_unique<engine::platform::MixerAudioSink>(engine::platform::MixerAudioSinkDef{
        .source = &PlaySounds::ClipBytes, .console = &engine::platform::LogConsole::Global()});
    if (!mixer_->Open(problem))
    {
        err << "drakmoor run: " << problem << "; the battles play without sound\n";
    }
    battlesTaken_ = HotvmMgr::InvokeStatic<bool>(
        kBattleState, "SetWindowPlay",
        std::any(WindowPlay([this](GamePlay::World::LocalMatchDef& def) { PlayBattle(def); })));
    battlesTaken_ = battlesTaken_ &&
                    HotvmMgr::InvokeStatic<bool>(kBattleState, "SetWindowTurn",
                                                 std::any(WindowTurn([this](bool battle) { Turn(battle); })));
    return battlesTaken_;
}

void RunWindow::PlayBattle(GamePlay::World::LocalMatchDef& def)
{
    // One battle at a time: what the last one left goes before this one's is made.
    EndBattle();
    const std::string language = HudLanguage();
    {
        // Made on its own services, as `drakmoor play` makes it; the lobby's are back after.
        const Quillmere::UI::HudHandover::HudScope in(handover_);
        auto hudDef = WindowHudDef(DM_SOURCE_UI_DIR, window_.Width(), window_.Height(), language);
        hudDef.guest = true;
        hud_ = std::make_unique<Quillmere::UI::BattleHud>(std::move(hudDef));
        // After the HUD, whose panel loader the clips' road passes the rest on to.
        sounds_ = std::make_unique<PlaySounds>(soundTable_, soundFolder_);
        options_ = ApplyVolumes();
        AudioMgr::instance()->SetSink(mixer_->IsOpen() ? mixer_.get() : nullptr);
    }
    NewSession();
    played_ = false;
    ran_ = false;
    musicDue_ = true;
    report_ = nullptr;
    // A challenge's end is held under its result window, whose try again plays the level again here.
    again_ = def.match == MatchDefinition::Challenge;
    // The person plays the hero; nothing plays it for them.
    def.autopilot = false;
    // As `drakmoor play` installs them: the views, the HUD over them, the sounds in front of the views'
    // presentation and the HUD's services.
    def.installers.push_back(GamePlay::World::MatchSnapshot().Installer(art_));
    def.installers.push_back(hud_->Installer());
    def.installers.push_back([this](GamePlay::BattleContext& context) { sounds_->Install(context); });
    def.installers.push_back(HudServicesInstaller(options_, *sounds_, host_.Platform().device));
    // The battle's analytics (the player's actions, map events and wheels) around that presentation, into
    // the lobby's analytics, as `drakmoor battle --analytics` records them.
    analytics_ = std::make_unique<BattleAnalytics>(&host_.Platform().device);
    def.installers.push_back([this](GamePlay::BattleContext& context) { analytics_->Install(context); });
    def.nextFrame = [this]
    {
        played_ = true;
        ran_ = true;
        if (std::exchange(musicDue_, false))
        {
            sounds_->Play(1);  // the arena's music, again for a level played again
        }
        // A picture of the battle in play, some seconds in (of a level played again too).
        if (++sessionFrames_ == kBattleShotFrame)
        {
            Shot("battle");
        }
        return session_->NextFrame();
    };
}

void RunWindow::NewSession()
{
    sessionFrames_ = 0;
    session_ = std::make_unique<PlaySession>(
        PlaySessionDef{.messages = &out_, .hud = hud_.get(), .pace = pace_, .speaker = "drakmoor run"},
        window_, *controls_);
}

void RunWindow::Turn(bool battle)
{
    if (!hud_)
    {
        return;
    }
    if (!battle)
    {
        const BattleManager* manager = BattleManager::instance();
        const bool ended = BattleManager::battleResult() != nullptr;
        // The lobby let the battle go (its exit ran): the HUD and sounds go with it.
        const bool left =
            ran_ && BattleManager::world() == nullptr && manager->IsState(GamePlay::BattleState::None);
        // A battle paused for a lobby dialog (a challenge's skill choice) is handed back to the lobby, not
        // over: its HUD waits for it to go on. So does one held under a result window that may play it
        // again (its music stops meanwhile).
        const bool waiting =
            BattleManager::world() != nullptr && manager->IsState(GamePlay::BattleState::Paused) && !ended;
        const bool held = again_ && ended && BattleManager::world() != nullptr;
        if (left || (played_ && !waiting && !held))
        {
            // The battle has been played out: its HUD and sounds go, the lobby shows its result.
            EndBattle();
            return;
        }
        if (played_ && held)
        {
            TakeReport();
            mixer_->StopAll();
            musicDue_ = true;
            kept_ = true;
        }
    }
    else if (std::exchange(kept_, false))
    {
        // The held battle goes on (played again, or left): the person's input and path count afresh.
        NewSession();
    }
    if (battle != handover_.HudIn())
    {
        handover_.Turn();
    }
}

void RunWindow::EndBattle()
{
    if (!hud_)
    {
        return;
    }
    if (!handover_.HudIn())
    {
        handover_.Turn();
    }
    if (played_)
    {
        TakeReport();
    }
    AudioMgr::instance()->SetSink(nullptr);
    mixer_->StopAll();
    // The HUD's tear-down still speaks to the battle's presentation, the sounds in front of it; then the
    // sounds leave the battle, which the lobby may hold on (its result window) after they go.
    hud_.reset();
    if (GamePlay::BattleContext* context = GamePlay::BattleContext::Bound())
    {
        sounds_->Uninstall(*context);
    }
    sounds_.reset();
    handover_.Turn();
}

void RunWindow::TakeReport()
{
    if (!session_)
    {
        return;
    }
    report_ = session_->Report();
    report_["sound"] = sounds_->Report(*mixer_);
    // The HUD's windows as the battle left them (its battle window, the last dialogs).
    nlohmann::json windows = nlohmann::json::array();
    for (const auto& entry : hud_->Driver().Stack())
    {
        windows.push_back(entry.name);
    }
    report_["hudWindows"] = std::move(windows);
}

void RunWindow::AfterFrame()
{
    if (!window_.IsOpen())
    {
        return;
    }
    if (session_ && played_)
    {
        // The battle has been played out in the window (the lobby's frame that ran it is over).
        played_ = false;
        char moved[32];
        std::snprintf(moved, sizeof moved, "%.1f", session_->HeroDistance());
        out_ << "the battle in the window: " << session_->FramesDrawn() << " frames, "
             << session_->InputFramesRecorded() << " input frames from the player, the hero moved " << moved
             << std::endl;
        Shot("battle-end");
        if (!pictures_.empty())
        {
            // What the person did in it: the input frames and the hero's path, as `play --report` has them.
            std::ofstream(pictures_ / "battle-window.json") << report_.dump(1) << '\n';
        }
    }
    window_.Pump(*this);
    frame_.Clear();
    // The ended battle the lobby still holds lies under its windows (the result window's).
    if (GamePlay::World::GameWorld* world = BattleManager::world(); world != nullptr && session_)
    {
        held_.Draw(*world, window_.Width(), window_.Height(), frame_);
    }
    const std::size_t first = frame_.Size();
    host_.Ui().AppendDrawItems(frame_);
    fit_.Apply(frame_, first);
    frame_.Sort();
    window_.Present(frame_, kBackground);
}

void RunWindow::Shot(const std::string& name)
{
    if (pictures_.empty() || window_.FramesShown() == 0)
    {
        return;
    }
    std::string file = name;
    std::replace(file.begin(), file.end(), '/', '_');
    const auto path = pictures_ / (file + "-window.png");
    std::string error;
    if (window_.SaveScreenshot(path, error))
    {
        out_ << "picture " << path.string() << std::endl;
    }
    else
    {
        out_ << "picture of the window not written: " << error << '\n';
    }
}

void RunWindow::OnPointer(const engine::platform::PointerEvent& e)
{
    const engine::render::Vector2 at = fit_.ToHud(e.x, e.y);
    switch (e.phase)
    {
        case engine::platform::PointerPhase::Down:
            host_.Events().PointerDown(e.pointerId, at);
            break;
        case engine::platform::PointerPhase::Up:
            host_.Events().PointerUp(e.pointerId, at);
            break;
        default:
            host_.Events().PointerMove(e.pointerId, at);
            break;
    }
}

void RunWindow::OnKey(const engine::platform::KeyEvent& e)
{
    if (e.key == engine::platform::Key::Escape && e.down && !e.repeat)
    {
        host_.Driver().PressBack();
    }
}

void RunWindow::OnWindow(const engine::platform::WindowEvent& e)
{
    if (e.kind == engine::platform::WindowEventKind::Resized)
    {
        fit_ = HudFit::Of(host_.Ui().ScreenWidth(), host_.Ui().ScreenHeight(), e.width, e.height);
    }
}

}  // namespace dm::app
