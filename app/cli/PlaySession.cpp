#include "app/cli/PlaySession.h"

#include "battle/entity/BattleUtil.h"
#include "battle/hud/dialogs/PauseUI.h"
#include "battle/hud/window/BattleBaseUI.h"
#include "battle/view/scene/BattleView.h"
#ifdef DM_GM_CONSOLE
#include "battle/hud/cheats/GMTools.h"
#endif
#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"
#include "battle/world/PlayerControl.h"
#include "ui/system/MessageBoxUI.h"
#include "ui/system/UtilWindows.h"
#include "ui/windows/WindowManager.h"

#include "app/settings/ControlSettings.h"

#include <algorithm>
#include <cmath>

namespace dm::app
{

using engine::platform::WindowEventKind;
using Quillmere::UI::TouchEvent;

HudFit HudFit::Of(int hudWidth, int hudHeight, int width, int height)
{
    HudFit fit;
    const float w = static_cast<float>(std::max(width, 1));
    const float h = static_cast<float>(std::max(height, 1));
    const float hw = static_cast<float>(std::max(hudWidth, 1));
    const float hh = static_cast<float>(std::max(hudHeight, 1));
    fit.scale = std::min(w / hw, h / hh);
    fit.x = (w - hw * fit.scale) / 2.0f;
    fit.y = (h - hh * fit.scale) / 2.0f;
    return fit;
}

void HudFit::Apply(engine::render::DrawList& list, std::size_t first) const
{
    if (scale == 1.0f && x == 0.0f && y == 0.0f)
    {
        return;
    }
    auto& items = list.MutableItems();
    for (std::size_t i = first; i < items.size(); ++i)
    {
        for (engine::render::Vertex& v : items[i].vertices)
        {
            v.position.x = v.position.x * scale + x;
            v.position.y = v.position.y * scale + y;
        }
        if (auto& clip = items[i].clip)
        {
            *clip = {clip->x * scale + x, clip->y * scale + y, clip->width * scale, clip->height * scale};
        }
    }
}

PlaySession::PlaySession(PlaySessionDef def, engine::render::SdlWindow& window,
                         const engine::platform::ActionMap& map)
    : def_(def), window_(window), input_(map), pacer_(window.RefreshRate())
{
    if (def_.hud != nullptr)
    {
        fit_ = HudFit::Of(def_.hud->Def().width, def_.hud->Def().height, window.Width(), window.Height());
    }
}

bool PlaySession::Paused()
{
    return BattleManager::instance()->IsState(GamePlay::BattleState::Paused);
}

double PlaySession::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void PlaySession::Say(const std::string& text)
{
    if (def_.messages != nullptr)
    {
        *def_.messages << def_.speaker << ": " << text << std::endl;
    }
}

void PlaySession::SetPaused(bool paused, const char* why)
{
    BattleManager* manager = BattleManager::instance();
    if (Paused() == paused || BattleManager::world() == nullptr)
    {
        return;
    }
    device_.Freeze();
    if (paused)
    {
        // Only a battle in play pauses (not one in its count-down or at its end).
        if (!manager->IsState(GamePlay::BattleState::Playing))
        {
            return;
        }
        manager->Pause(def_.hud != nullptr);
        playerPaused_ = true;
        ++pauses_;
        Say(std::string("paused") + why);
        return;
    }
    // The dialog's own button resumes, so the dialog closes with it; without one the battle resumes.
    if (def_.hud == nullptr || !def_.hud->Press(Quillmere::UI::PauseUI::UINAME, "root/btn_resume"))
    {
        manager->Unpause();
    }
}

void PlaySession::Draw()
{
    frame_.Clear();
    if (GamePlay::World::GameWorld* world = BattleManager::world())
    {
        drawing_.Draw(*world, window_.Width(), window_.Height(), frame_);
    }
    if (def_.hud != nullptr)
    {
        const std::size_t first = frame_.Size();
        def_.hud->Draw(frame_);
        fit_.Apply(frame_, first);
        NoteWindows();
    }
    frame_.Sort();
    window_.Present(frame_, GamePlay::World::MatchSnapshot::kBackground);
}

void PlaySession::NoteWindows()
{
    for (const Quillmere::UI::WindowStackEntry& shown : def_.hud->Driver().Stack())
    {
        if (shown.active &&
            std::find(windowsShown_.begin(), windowsShown_.end(), shown.name) == windowsShown_.end())
        {
            windowsShown_.push_back(shown.name);
        }
    }
}

bool PlaySession::WaitWhileHeld()
{
    bool held = false;
    bool paused = false;
    playerPaused_ = playerPaused_ && Paused();
    while ((playerPaused_ || window_.Minimised()) && !window_.CloseRequested() && !left_)
    {
        paused = paused || Paused();
        held = true;
        if (window_.Minimised())
        {
            // Nothing to show: wait for the window to come back.
            input_.EndFrame();
            window_.WaitAndPump(*this, 100);
            continue;
        }
        // The pause dialog runs on: its buttons answer and it is redrawn (the window may be resized).
        if (def_.hud != nullptr)
        {
            def_.hud->Frame();
        }
        Draw();
        input_.EndFrame();
        const auto seconds = static_cast<float>(pacer_.NextFrame());
        if (GamePlay::BattleView* view = GamePlay::BattleView::Find())
        {
            // The battle's loop is held, but the pause's zoom runs on real time.
            view->HeldFrame(seconds);
        }
        window_.Pump(*this);
        if (input_.Pressed(ControlSettings::Pause))
        {
            SetPaused(false, "");
        }
        playerPaused_ = playerPaused_ && Paused();
    }
    if (paused && !Paused())
    {
        // By the pause key or the dialog's own button.
        Say("resumed");
    }
    if (held)
    {
        ++holds_;
        // The time held does not reach the battle.
        pacer_.Skip();
        input_.EndFrame();
    }
    return !window_.CloseRequested();
}

void PlaySession::Track()
{
    GamePlay::World::GameWorld* world = BattleManager::world();
    if (world == nullptr || world->frame() == lastFrame_)
    {
        return;
    }
    if (lastFrame_ <= 0 && world->frame() > 0)
    {
        // The count-down is over.
        Say("the battle starts");
    }
    lastFrame_ = world->frame();
    if (const GamePlay::Actor* hero = world->mPlayer())
    {
        const auto at = hero->TS_Position().ToFloat();
        path_.push_back(
            {static_cast<double>(lastFrame_), static_cast<double>(at.x), static_cast<double>(at.y)});
    }
    if (def_.leaveAfterSteps > 0 && lastFrame_ >= def_.leaveAfterSteps)
    {
        left_ = true;
    }
}

Quillmere::UI::DeviceSticks PlaySession::Sticks() const
{
    using C = ControlSettings;
    const auto button = [this](std::string_view action)
    {
        return Quillmere::UI::DeviceButton{.held = input_.Held(action),
                                           .pressed = input_.Pressed(action),
                                           .released = input_.Released(action)};
    };
    Quillmere::UI::DeviceSticks s;
    s.move = {input_.Value(C::MoveRight) - input_.Value(C::MoveLeft),
              input_.Value(C::MoveUp) - input_.Value(C::MoveDown)};
    s.aim = {input_.Value(C::AimRight) - input_.Value(C::AimLeft),
             input_.Value(C::AimUp) - input_.Value(C::AimDown)};
    s.throwButton = button(C::Throw);
    s.strike = button(C::Strike);
    s.dash = button(C::Dash);
    s.ultimate = button(C::Ultimate);
    return s;
}

std::optional<double> PlaySession::NextFrame()
{
    if (left_)
    {
        return std::nullopt;
    }
    // Every frame of the battle is one length, whatever the display does: real time only says how many
    // of them are due before the next picture, so the same seed without input plays the same battle.
    const double seconds = kFrameSeconds;
    while (owed_ < seconds)
    {
        Draw();
        owed_ = std::min(owed_ + pacer_.NextFrame() * def_.pace, kMostOwed * std::max(def_.pace, 1.0));
        window_.Pump(*this);
    }
    owed_ -= seconds;
    if (input_.Pressed(ControlSettings::Pause))
    {
        // A pause the battle made (the focus lost, an answer awaited) gives way to the key as the player's
        // does.
        if (Paused())
        {
            SetPaused(false, "");
        }
        else
        {
            SetPaused(true, " (the pause key again resumes)");
        }
        input_.EndFrame();
    }
    if (!WaitWhileHeld() || window_.CloseRequested())
    {
        left_ = true;
        return std::nullopt;
    }
    Track();
    if (left_)
    {
        return std::nullopt;
    }
    if (Paused())
    {
        // The battle waits for an answer: the loop runs on, the sticks reach no step.
        input_.EndFrame();
        return seconds;
    }
#ifdef DM_GM_CONSOLE
    if (input_.Released(ControlSettings::KillAllEnemy))
    {
        // The testers' key: every enemy of the hero dies (a development-testing channel only).
        Quillmere::Tool::GMTools::KillAllEnemy();
        Say("the kill key: every enemy of the hero takes its whole HP");
    }
    if (input_.Released(ControlSettings::BattleTestBars))
    {
        // Every hero's debug bar shown or hidden.
        if (GamePlay::World::GameWorld* shown = BattleManager::world();
            shown != nullptr && shown->playerControl)
        {
            for (GamePlay::Actor* actor : shown->playerControl->players)
            {
                if (auto* player = dynamic_cast<GamePlay::Player*>(actor))
                {
                    player->SetBattleHudActive();
                }
            }
        }
    }
#endif
    GamePlay::World::GameWorld* world = BattleManager::world();
    auto* hero = world != nullptr ? dynamic_cast<GamePlay::Player*>(world->mPlayer()) : nullptr;
    const GamePlay::InputData frame = device_.Tick(hero, Sticks(), static_cast<float>(seconds));
    // A key-aimed throw or ultimate shows its aim marks as a drag does, through the frame's aim events.
    if (auto* window = dynamic_cast<Quillmere::UI::BattleBaseUI*>(GamePlay::BattleUtil::battleUI());
        window != nullptr && window->input_view)
    {
        window->input_view->AimFromDevices(frame.ts_throw(), frame.ts_ultimate());
        if (device_.ThrowTaught())
        {
            window->input_view->SetHoldThrowTipActive(false);
        }
    }
    if (device_.RecordedFrames() > static_cast<std::int64_t>(inputs_.size()))
    {
        // The step the frame is for: the next one the world runs.
        inputs_.push_back({{"step", lastFrame_ + 1},
                           {"move", {frame.move_x, frame.move_y}},
                           {"throw", frame.inputThrow},
                           {"attack", frame.attack},
                           {"dash", frame.dash},
                           {"dashHeld", frame.dashHeld},
                           {"ultimate", frame.ultimate}});
    }
    input_.EndFrame();
    return seconds;
}

void PlaySession::ShowResult(const std::string& title, const std::string& text)
{
    if (def_.hud == nullptr || window_.CloseRequested())
    {
        return;
    }
    const std::string box(Quillmere::UI::MessageBoxUI::UINAME);
    Util::MessageBoxOneBtn(text, title, {});
    Say("the match is over: close the result (or the window) to leave");
    input_.EndFrame();
    // Its button or its cross closes the box; the pause key and the window's close do too.
    bool opened = false;
    while (!window_.CloseRequested())
    {
        def_.hud->Frame();
        Draw();
        input_.EndFrame();
        pacer_.NextFrame();
        window_.Pump(*this);
        const bool shown = def_.hud->Driver().FindShown(box) != nullptr;
        opened = opened || shown;
        if ((opened && !shown) || input_.Pressed(ControlSettings::Pause))
        {
            break;
        }
    }
    Quillmere::UI::WindowManager::CloseDialog(box, false);
}

double PlaySession::HeroDistance() const
{
    double distance = 0.0;
    // The world is readied at step 0, before the heroes stand at their spawn points.
    std::size_t from = 0;
    while (from < path_.size() && path_[from][0] <= 0.0)
    {
        ++from;
    }
    for (std::size_t i = from + 1; i < path_.size(); ++i)
    {
        distance += std::hypot(path_[i][1] - path_[i - 1][1], path_[i][2] - path_[i - 1][2]);
    }
    return distance;
}

nlohmann::json PlaySession::Report() const
{
    nlohmann::json path = nlohmann::json::array();
    for (const auto& p : path_)
    {
        path.push_back({static_cast<std::int64_t>(p[0]), p[1], p[2]});
    }
    return {{"framesDrawn", window_.FramesShown()},
            {"inputFramesRecorded", device_.RecordedFrames()},
            {"pointerEvents", pointerEvents_},
            {"controllersSeen", padsSeen_},
            {"holds", holds_},
            {"pauses", pauses_},
            {"hudFrames", def_.hud != nullptr ? def_.hud->Frames() : 0},
            {"windowsShown", windowsShown_},
            {"inputs", inputs_},
            {"hero", {{"guid", 1}, {"path", path}}}};
}

void PlaySession::OnKey(const engine::platform::KeyEvent& e)
{
    input_.OnKey(e);
}

void PlaySession::OnPadButton(const engine::platform::PadButtonEvent& e)
{
    input_.OnPadButton(e);
}

void PlaySession::OnPadAxis(const engine::platform::PadAxisEvent& e)
{
    input_.OnPadAxis(e);
}

void PlaySession::OnPadDevice(const engine::platform::PadDeviceEvent& e)
{
    input_.OnPadDevice(e);
    if (e.added)
    {
        ++padsSeen_;
        Say("controller " + e.name + " plugged in");
        return;
    }
    // What it held is let go of; the keyboard still plays, and the battle waits for the player.
    device_.Freeze();
    SetPaused(true, ": a controller was unplugged (the pause key resumes)");
}

void PlaySession::OnPointer(const engine::platform::PointerEvent& e)
{
    ++pointerEvents_;
    if (def_.hud == nullptr)
    {
        return;
    }
    // A mouse moving with no button down hovers: nothing on the battle's controls hears that.
    if (e.phase == engine::platform::PointerPhase::Move && !def_.hud->Touches().IsDown(e.pointerId))
    {
        return;
    }
    using Kind = TouchEvent::Kind;
    const Kind kind = e.phase == engine::platform::PointerPhase::Down ? Kind::Down
                      : e.phase == engine::platform::PointerPhase::Up ? Kind::Up
                                                                      : Kind::Move;
    lastTouch_ = std::max(lastTouch_, Now());
    def_.hud->Touch(TouchEvent{
        .kind = kind, .pointerId = e.pointerId, .position = fit_.ToHud(e.x, e.y), .time = lastTouch_});
}

void PlaySession::OnWindow(const engine::platform::WindowEvent& e)
{
    switch (e.kind)
    {
        case WindowEventKind::FocusLost:
            // The releases of what is held now would go to another window.
            input_.ReleaseAll();
            device_.Freeze();
            if (def_.hud != nullptr)
            {
                lastTouch_ = std::max(lastTouch_, Now());
                def_.hud->Touches().ReleaseAll(lastTouch_);
            }
            // A battle against monsters waits for a player who went elsewhere.
            BattleManager::instance()->OnApplicationFocus(false);
            break;
        case WindowEventKind::FocusGained:
            BattleManager::instance()->OnApplicationFocus(true);
            break;
        case WindowEventKind::Resized:
            if (def_.hud != nullptr)
            {
                fit_ = HudFit::Of(def_.hud->Def().width, def_.hud->Def().height, e.width, e.height);
            }
            break;
        case WindowEventKind::Minimised:
            Say("minimised: the battle waits");
            break;
        case WindowEventKind::Restored:
            Say("restored");
            break;
        default:
            break;
    }
}

}  // namespace dm::app
