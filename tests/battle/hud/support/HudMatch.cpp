#include "tests/battle/hud/support/HudMatch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

#include "core/storage/LocalData.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"
#include "battle/scenario/MatchContent.h"
#include "battle/world/BattleManager.h"

#include "tests/battle/ai/scenario/BotArena.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hud_test
{

using bot_scenario::BotArena;
using GamePlay::PlayerInputType;
using Quillmere::UI::BattleHud;
using Quillmere::UI::BattleHudDef;

std::filesystem::path SampleUi()
{
    return DM_HUD_UI_DIR;
}

std::unique_ptr<BattleHud> MakeHud(int width, int height, const std::filesystem::path& content,
                                   bool playerAnswers)
{
    return std::make_unique<BattleHud>(BattleHudDef{.content = content,
                                                    .width = width,
                                                    .height = height,
                                                    .fonts = true,
                                                    .layoutEveryFrame = true,
                                                    .playerAnswers = playerAnswers});
}

void RecordingInput::Record(PlayerInputType type, bool value)
{
    if (value)
    {
        calls.push_back({frame_ + 1, type, false, {}});
    }
}

void RecordingInput::Record(PlayerInputType type, dm::engine::fixmath::FixedVector2 value)
{
    calls.push_back({frame_ + 1, type, true, value});
}

void RecordingInput::Send(std::string_view key, dm::engine::fixmath::FixedVector2 value)
{
    events.emplace_back(std::string(key), value);
}

std::vector<PlayerInputType> RecordingInput::TypesIn(std::int64_t frame) const
{
    std::vector<PlayerInputType> types;
    for (const RecordedCall& c : calls)
    {
        if (c.frame == frame)
        {
            types.push_back(c.type);
        }
    }
    return types;
}

const RecordedCall* RecordingInput::Find(std::int64_t frame, PlayerInputType type) const
{
    for (const RecordedCall& c : calls)
    {
        if (c.frame == frame && c.type == type)
        {
            return &c;
        }
    }
    return nullptr;
}

HudMatch::HudMatch(GamePlay::World::LocalMatchDef def, bool recordInput, const std::filesystem::path& content,
                   bool playerAnswers)
    : recordInput_(recordInput)
{
    BotArena::LoadSampleTables();
    Quillmere::Core::LocalData::SetPersistentDataPath(storage_.Root());
    hud_ = MakeHud(960, 720, content, playerAnswers);
    GamePlay::Scenario::PlayOnContent(def, {.levels = DM_BOT_LEVELS_DIR, .texts = DM_HUD_TEXT_DIR});
    def.installers.push_back(hud_->Installer());
    match_ = std::make_unique<GamePlay::World::LocalMatch>(std::move(def));
}

HudMatch::~HudMatch()
{
    if (hud_)
    {
        hud_->afterFrame = {};
    }
    // The battle goes first: its HUD part leaves while the HUD is still there.
    match_.reset();
    hud_.reset();
}

bool HudMatch::Prepare(std::string& error)
{
    return match_->Prepare(error);
}

GamePlay::World::LocalMatchResult HudMatch::Run(std::function<bool(std::int64_t frame)> script)
{
    bool going = true;
    hud_->afterFrame = [this, &going, &script]
    {
        ++frame_;
        if (recordInput_ && !recorderSet_)
        {
            if (Quillmere::UI::BattleInputView* view = Input())
            {
                recording_ = std::make_unique<RecordingInput>(frame_);
                view->SetTarget(std::shared_ptr<Quillmere::UI::IHeroInput>(recording_.get(), [](auto*) {}));
                recorderSet_ = true;
            }
        }
        if (going && script)
        {
            going = script(frame_);
        }
    };
    auto result = match_->Run(std::function<void(std::int32_t)>());
    hud_->afterFrame = {};
    return result;
}

Quillmere::UI::BattleBaseUI* HudMatch::Window() const
{
    return dynamic_cast<Quillmere::UI::BattleBaseUI*>(GamePlay::BattleUtil::battleUI());
}

Quillmere::UI::BattleInputView* HudMatch::Input() const
{
    Quillmere::UI::BattleBaseUI* window = Window();
    return window != nullptr ? window->input_view.get() : nullptr;
}

bool HudMatch::Playing() const
{
    return Input() != nullptr && BattleManager::instance()->IsState(GamePlay::BattleState::Playing);
}

Vector2 HudMatch::ScreenOf(std::string_view path) const
{
    Quillmere::UI::BattleBaseUI* window = Window();
    auto* root = window != nullptr ? window->root.Get() : nullptr;
    auto* t = root != nullptr ? root->GetTransform().Find(path) : nullptr;
    const auto* rect =
        t != nullptr ? t->GetGameObject().GetComponent<dm::engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr)
    {
        ADD_FAILURE() << "no " << path << " below the battle window's root";
        return {};
    }
    return rect->WorldRect().Center();
}

bool HudMatch::Down(int pointer, Vector2 at)
{
    touchTime_ += 0.001;
    return hud_->Touch({.kind = Quillmere::UI::TouchEvent::Kind::Down,
                        .pointerId = pointer,
                        .position = at,
                        .time = touchTime_});
}

bool HudMatch::Move(int pointer, Vector2 at)
{
    touchTime_ += 0.001;
    return hud_->Touch({.kind = Quillmere::UI::TouchEvent::Kind::Move,
                        .pointerId = pointer,
                        .position = at,
                        .time = touchTime_});
}

bool HudMatch::Up(int pointer, Vector2 at)
{
    touchTime_ += 0.001;
    return hud_->Touch({.kind = Quillmere::UI::TouchEvent::Kind::Up,
                        .pointerId = pointer,
                        .position = at,
                        .time = touchTime_});
}

void HudMatch::Tap(std::string_view path, int pointer)
{
    const Vector2 at = ScreenOf(path);
    Down(pointer, at);
    Up(pointer, at);
}

}  // namespace hud_test

namespace hud_test
{

HudWindow::HudWindow(MatchDefinition match) : hud_(MakeHud()), bound_(battle_)
{
    BotArena::LoadSampleTables();
    GamePlay::BattleDefine::match(match);
    hud_->Install(battle_);
    GamePlay::BattleUtil::OpenBattleUI();
    window_ = dynamic_cast<Quillmere::UI::BattleBaseUI*>(GamePlay::BattleUtil::battleUI());
    if (window_ == nullptr)
    {
        throw std::runtime_error("HudWindow: the battle window did not open");
    }
}

HudWindow::~HudWindow()
{
    GamePlay::BattleUtil::DestroyBattleUI();
    // The battle's slots go first: its HUD part leaves while the HUD is still there.
    battle_.ClearSlots();
}

void HudWindow::Frames(int count, double seconds)
{
    hud_->SetFrameStep(seconds);
    for (int i = 0; i < count; ++i)
    {
        hud_->Frame();
    }
}

std::string HudWindow::Label(std::string_view path)
{
    hud_->Rebuild();
    auto text = hud_->Driver().ReadLabel(std::string(Quillmere::UI::BattleBaseUI::UINAME),
                                         "root/" + std::string(path));
    return text.value_or("<no label>");
}

bool HudWindow::Shown(std::string_view path)
{
    auto* root = window_->root.Get();
    auto* t = root != nullptr ? root->GetTransform().Find(path) : nullptr;
    return t != nullptr && t->GetGameObject().ActiveInHierarchy();
}

}  // namespace hud_test
