#pragma once

#include "engine/fixmath/FixedVector2.h"
#include "engine/render/RenderTypes.h"

#include "battle/entity/BattleContext.h"
#include "battle/entity/MatchDefinition.h"
#include "battle/hud/host/BattleHud.h"
#include "battle/hud/input/BattleInputView.h"
#include "battle/hud/window/BattleBaseUI.h"
#include "battle/match/LocalMatch.h"
#include "battle/player/PlayerInputType.h"

#include "tests/support/TempFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hud_test
{

using dm::engine::render::Vector2;

/// The sample UI content.
std::filesystem::path SampleUi();
/// The HUD on that UI content (the sample's by default), for a screen of that size; one at a time.
/// `playerAnswers`: the HUD of a played battle, whose player answers the dialogs that wait.
std::unique_ptr<Quillmere::UI::BattleHud> MakeHud(int width = 960, int height = 720,
                                                  const std::filesystem::path& content = SampleUi(),
                                                  bool playerAnswers = false);

/// What the input view wrote, call by call, with the HUD frame it was made in (the script of frame f
/// runs after it, so its touches show in frame f + 1).
struct RecordedCall
{
    std::int64_t frame = 0;
    GamePlay::PlayerInputType type = GamePlay::PlayerInputType::None;
    bool vector = false;
    dm::engine::fixmath::FixedVector2 value;
};

/// A recording stand-in for the hero's input component; the aim events are kept apart.
class RecordingInput final : public Quillmere::UI::IHeroInput
{
public:
    /// `frame` counts the frames whose scripts have run: a call comes in the frame after.
    explicit RecordingInput(const std::int64_t& frame) : frame_(frame) {}
    void Record(GamePlay::PlayerInputType type, bool value) override;
    void Record(GamePlay::PlayerInputType type, dm::engine::fixmath::FixedVector2 value) override;
    void Send(std::string_view key, dm::engine::fixmath::FixedVector2 value) override;

    std::vector<RecordedCall> calls;
    std::vector<std::pair<std::string, dm::engine::fixmath::FixedVector2>> events;
    /// The types recorded in `frame`, in call order.
    std::vector<GamePlay::PlayerInputType> TypesIn(std::int64_t frame) const;
    const RecordedCall* Find(std::int64_t frame, GamePlay::PlayerInputType type) const;

private:
    const std::int64_t& frame_;
};

/// A whole sample match (bots with their brains, PvE monsters) with the HUD over it, run frame by frame:
/// after each HUD frame the script takes its turn (touches, presses, checks) until it answers false or
/// the match stops. The HUD lays out every frame.
class HudMatch
{
public:
    explicit HudMatch(GamePlay::World::LocalMatchDef def, bool recordInput = false,
                      const std::filesystem::path& content = SampleUi(), bool playerAnswers = false);
    ~HudMatch();
    HudMatch(const HudMatch&) = delete;
    HudMatch& operator=(const HudMatch&) = delete;

    /// False, with the reason in `error`, when the match cannot be made.
    bool Prepare(std::string& error);
    GamePlay::World::LocalMatchResult Run(std::function<bool(std::int64_t frame)> script);

    Quillmere::UI::BattleHud& Hud() { return *hud_; }
    GamePlay::World::LocalMatch& Match() { return *match_; }
    Quillmere::UI::BattleBaseUI* Window() const;
    Quillmere::UI::BattleInputView* Input() const;
    /// The battle window's input view is there and the battle plays.
    bool Playing() const;
    /// Where the input view wrote (the recording stand-in when asked for).
    RecordingInput* Recorded() { return recording_.get(); }
    std::int64_t Frame() const { return frame_; }

    /// The screen point (pixels from the bottom-left) of the centre of the object at `path` below the
    /// battle window's root, as last laid out.
    Vector2 ScreenOf(std::string_view path) const;
    /// Pointer events in the battle, one time step apart.
    bool Down(int pointer, Vector2 at);
    bool Move(int pointer, Vector2 at);
    bool Up(int pointer, Vector2 at);
    /// A press and release at the object's centre.
    void Tap(std::string_view path, int pointer = 0);

private:
    dm::tests::TempFolder storage_{"hud-match"};
    std::unique_ptr<Quillmere::UI::BattleHud> hud_;
    std::unique_ptr<GamePlay::World::LocalMatch> match_;
    std::unique_ptr<RecordingInput> recording_;
    std::int64_t frame_ = 0;
    double touchTime_ = 0.0;
    bool recordInput_ = false;
    bool recorderSet_ = false;
};

}  // namespace hud_test

namespace hud_test
{

/// The HUD with its battle window open over a battle of that match type without a world (nothing to
/// read beyond the type): for the window's own rules, frame by frame on the HUD's own clock.
class HudWindow
{
public:
    explicit HudWindow(MatchDefinition match);
    ~HudWindow();
    HudWindow(const HudWindow&) = delete;
    HudWindow& operator=(const HudWindow&) = delete;

    Quillmere::UI::BattleHud& Hud() { return *hud_; }
    Quillmere::UI::BattleBaseUI& Window() { return *window_; }
    GamePlay::BattleContext& Battle() { return battle_; }
    /// Frames of `seconds` each.
    void Frames(int count, double seconds = 1.0 / 60.0);
    /// The label's shown text at `path` below the battle window's root.
    std::string Label(std::string_view path);
    /// The object at `path` below the battle window's root is active in the hierarchy.
    bool Shown(std::string_view path);

private:
    std::unique_ptr<Quillmere::UI::BattleHud> hud_;
    GamePlay::BattleContext battle_;
    GamePlay::BattleContextScope bound_;
    Quillmere::UI::BattleBaseUI* window_ = nullptr;
};

}  // namespace hud_test
