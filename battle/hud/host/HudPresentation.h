#pragma once

#include "battle/entity/IBattlePresentation.h"
#include "battle/hud/core/HudListens.h"
#include "battle/level/LevelServices.h"
#include "battle/match/MatchServices.h"
#include "battle/world/BattleEngine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

class BattleHud;

/// The battle helpers' screen while the HUD shows: the battle window and its dialogs by name
/// ("Battle/" and the name), the message box, alerts and texts through the window layer, gameplay events
/// on the battle's bus. What the HUD does not draw (camera, damage numbers, effects) goes on to the
/// presentation that was there before, when there was one.
class HudPresentation final : public GamePlay::IBattlePresentation
{
public:
    HudPresentation(BattleHud& hud, GamePlay::IBattlePresentation* next) : hud_(hud), next_(next) {}

    std::string Translate(std::string_view key) override;
    GamePlay::IBattleBaseUI* OpenFloorWindow(std::string_view name, int floorLayer) override;
    void DestroyFloorWindow(std::string_view name) override;
    bool CloseDialog(std::string_view name, bool saveHistory) override;
    void OpenRookiePeriodTip(GamePlay::Entity& follow, dm::engine::fixmath::FloatVector2 offset) override;
    void ShowMessageBox(std::string title, std::string text, std::function<void(bool)> onButton) override;
    void ShowAlert(std::string text, int alertType) override;
    void SendEvent(std::string_view name) override;
    void FollowWithCamera(GamePlay::Entity& entity) override;
    void RemoveCameraTarget(GamePlay::Entity& entity, float seconds) override;
    void HideAllBars() override;
    GamePlay::IEntityHud* GetHud(GamePlay::Entity& entity) override;
    void PlayDamage(std::vector<GamePlay::DamageData> list, GamePlay::Actor& actor) override;
    void PlayEffect(int kind, dm::engine::fixmath::FloatVector3 at) override;
    void EmitRicochet(dm::engine::fixmath::FloatVector3 at, float angle, float strength) override;

    GamePlay::IBattlePresentation* Next() const { return next_; }

    /// The battle's toasts never cover a dialog that waits for the player's taps (a choice, the pause,
    /// the revive offer...): the toasts on screen go when one comes, and new ones wait until it has gone.
    /// Once a HUD frame.
    void KeepToastsOffDialogs();
    /// A dialog waiting for the player's taps is shown.
    static bool DialogHoldsToasts();

private:
    struct Toast
    {
        std::string text;
        int type = 0;
    };
    /// The most toasts kept waiting: the latest ones.
    static constexpr std::size_t kMostWaiting = 4;

    BattleHud& hud_;
    GamePlay::IBattlePresentation* next_;
    std::vector<Toast> waiting_;
    // A dialog held the toasts in the last HUD frame.
    bool held_ = false;
};

/// The match's dialogs as windows a player sees: the count-downs, titles, death, revive offer, dropped
/// parts and safety tip open their dialogs. Who answers the dialogs that wait (the level-up choice, the
/// revive offer, the safety tip, the tutorial's assigned powerups): in a played battle (the HUD's
/// `playerAnswers`, or nothing behind it) the player, through the dialogs' own buttons; otherwise the
/// match's own dialogs behind it (the scripted UI policy of a battle nobody plays), which decide what
/// and when while the HUD presses the dialog's buttons or shows their pick.
class HudDialogs final : public GamePlay::World::IMatchDialogs
{
public:
    /// Real seconds after the death dialog that the respawn count-down opens.
    static constexpr float kCountDownDelay = 0.8f;
    /// Real seconds the offer of the last pick stays on screen.
    static constexpr float kLastPickSeconds = 1.5f;

    HudDialogs(BattleHud& hud, GamePlay::World::IMatchDialogs* next) : hud_(hud), next_(next) {}

    void ShowCountDown(std::string_view title, float remaining, float duration) override;
    void ShowRoundTitle(std::string_view key, float seconds) override;
    /// The death dialog, and the respawn count-down `countDownKey` 0.8 s later (none for an empty key:
    /// a mode where nobody respawns).
    void ShowDeath(std::string_view countDownKey, float seconds) override;
    void OpenPowerupChoice(GamePlay::Actor& hero) override;
    void ClosePowerupChoice() override;
    bool IsPowerupChoiceOpen() const override;
    void ShowLevelTitle(bool boss, std::int32_t level, float seconds) override;
    void OpenRespawn(float countdown, std::function<void(bool)> answer) override;
    void OpenDropParts(const std::vector<std::shared_ptr<GamePlay::VerifyInfo>>& records) override;
    void OpenTutorialSafe(const std::vector<std::string>& pages, std::function<void()> done) override;
    void OpenAssignedPowerups(GamePlay::Actor& hero, const std::vector<std::int32_t>& series) override;

    GamePlay::World::IMatchDialogs* Next() const { return next_; }
    /// The player answers the waiting dialogs (else the dialogs behind do).
    bool PlayerAnswers() const;

private:
    void RefreshPowerupChoice();
    void OpenPlayersPowerupChoice();

    BattleHud& hud_;
    GamePlay::World::IMatchDialogs* next_;
    HudListens choice_;
    // The number of the pick shown last, and of the choice the window belongs to.
    std::int32_t shownPick_ = 0;
    std::uint32_t choiceGeneration_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

/// The level's presentation with the boundary's count-down as the HUD's dialog; the rest goes on to the
/// one that was there before.
class HudLevelPresentation final : public GamePlay::ILevelPresentation
{
public:
    explicit HudLevelPresentation(GamePlay::ILevelPresentation* next) : next_(next) {}

    void OutOfBound(GamePlay::Actor& hero, dm::engine::fixmath::Fixed timer, float left) override;
    void StopOutOfBound(GamePlay::Actor& hero) override;
    void EnableOutOfBoundsArrow(GamePlay::Actor& hero) override;
    void EmitCellParticle(std::string_view system, dm::engine::fixmath::FloatVector3 at, int count) override;
    bool HasCellParticles(std::string_view system) override;
    void ClearCellParticles() override;
    void SpawnIceDecal(GamePlay::MovingFloor* floor, dm::engine::fixmath::FloatVector3 at,
                       float angle) override;
    void SpawnToxiDecal(GamePlay::MovingFloor* floor, dm::engine::fixmath::FloatVector3 at,
                        float angle) override;
    void CountDown(std::string_view titleKey, int count, float duration) override;
    void BoundaryLine(const std::vector<dm::engine::fixmath::FloatVector2>& corners) override;
    void BoundaryMarker(bool shown, dm::engine::fixmath::FloatVector2 at) override;

    GamePlay::ILevelPresentation* Next() const { return next_; }

private:
    GamePlay::ILevelPresentation* next_;
};

/// The session's screen side with the pause dialog as the HUD's; the rest goes on to the host that was
/// there before.
class HudSessionHost final : public GamePlay::World::IBattleSessionHost
{
public:
    explicit HudSessionHost(GamePlay::World::IBattleSessionHost* next) : next_(next) {}

    void StartLoading() override;
    void EndLoading() override;
    void OnExitBattleState() override;
    void SetUICameraRenderTypeValue(int value) override;
    void WindowBack() override;
    void OpenPauseDialog() override;
    void MessageBoxOneBtn(std::string_view key, std::function<void()> onClick) override;
    void DestroyPooledObjects() override;

    GamePlay::World::IBattleSessionHost* Next() const { return next_; }

private:
    GamePlay::World::IBattleSessionHost* next_;
};

}  // namespace Quillmere::UI
