#include "app/cli/PlaySession.h"

#include "engine/ui/WindowPointers.h"

#include "battle/player/Player.h"
#include "battle/world/BattleManager.h"
#include "battle/world/GameWorld.h"

#include "app/settings/ControlSettings.h"

namespace dm::app
{

using engine::platform::WindowEventKind;

PlaySession::PlaySession(PlaySessionDef def, engine::render::SdlWindow& window,
                         const engine::platform::ActionMap& map)
    : def_(def),
      window_(window),
      input_(map),
      pacer_(window.RefreshRate()),
      ui_(uiWorld_, window.Width(), window.Height()),
      events_(ui_)
{
}

void PlaySession::Say(const std::string& text)
{
    if (def_.messages != nullptr)
    {
        *def_.messages << "drakmoor play: " << text << std::endl;
    }
}

void PlaySession::SetPaused(bool paused, const char* why)
{
    if (paused_ == paused)
    {
        return;
    }
    paused_ = paused;
    device_.Freeze();
    Say(paused ? std::string("paused") + why : std::string("resumed"));
}

void PlaySession::Draw()
{
    engine::render::DrawList frame;
    if (GamePlay::World::GameWorld* world = BattleManager::world())
    {
        drawing_.Draw(*world, window_.Width(), window_.Height(), frame);
    }
    ui_.Rebuild();
    ui_.AppendDrawItems(frame);
    window_.Present(frame, GamePlay::World::MatchSnapshot::kBackground);
}

bool PlaySession::WaitWhileHeld()
{
    bool held = false;
    while ((paused_ || window_.Minimised()) && !window_.CloseRequested())
    {
        held = true;
        // A minimised window has nothing to show; a paused one is redrawn (it may have been resized).
        if (!window_.Minimised())
        {
            Draw();
        }
        input_.EndFrame();
        window_.WaitAndPump(*this, 100);
        if (input_.Pressed(ControlSettings::Pause))
        {
            SetPaused(!paused_, "");
        }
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
    Draw();
    const double seconds = pacer_.NextFrame();
    window_.Pump(*this);
    if (input_.Pressed(ControlSettings::Pause))
    {
        SetPaused(!paused_, " (the pause key again resumes)");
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
    GamePlay::World::GameWorld* world = BattleManager::world();
    auto* hero = world != nullptr ? dynamic_cast<GamePlay::Player*>(world->mPlayer()) : nullptr;
    const GamePlay::InputData frame = device_.Tick(hero, Sticks(), static_cast<float>(seconds));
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
    engine::ui::RoutePointer(events_, e);
}

void PlaySession::OnWindow(const engine::platform::WindowEvent& e)
{
    switch (e.kind)
    {
        case WindowEventKind::FocusLost:
            // The releases of what is held now would go to another window.
            input_.ReleaseAll();
            device_.Freeze();
            break;
        case WindowEventKind::Resized:
            ui_.SetScreenSize(e.width, e.height);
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
