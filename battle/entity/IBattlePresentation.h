#pragma once

#include "engine/fixmath/FloatVector2.h"
#include "engine/fixmath/FloatVector3.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{

class Actor;
class Entity;
struct DamageData;

/// A head-up display the battle presentation keeps for one entity (head bar, damage numbers, ...).
class IEntityHud
{
public:
    virtual ~IEntityHud() = default;
};

/// The open battle HUD window.
class IBattleBaseUI
{
public:
    virtual ~IBattleBaseUI() = default;
    virtual void Freeze() = 0;
    virtual void UnFreeze() = 0;
    virtual void FreezeIgnoreTop() = 0;
    virtual void SetGuideFocusPoint(float x, float y, float w, float h) = 0;
};

/// What the battle helpers ask of the screen: windows and dialogs, the message box, texts, notices,
/// the camera, damage numbers and effects. The battle presentation implements it; without one the
/// helpers show nothing.
class IBattlePresentation
{
public:
    virtual ~IBattlePresentation() = default;

    /// The translation of a term; empty when it has none.
    virtual std::string Translate(std::string_view key) = 0;

    /// Opens the floor window on that layer; the window when it was created as a battle HUD, else null.
    virtual IBattleBaseUI* OpenFloorWindow(std::string_view name, int floorLayer) = 0;
    virtual void DestroyFloorWindow(std::string_view name) = 0;
    /// False when the dialog was not open.
    virtual bool CloseDialog(std::string_view name, bool saveHistory) = 0;
    /// The rookie-period tip over an entity, shifted by `offset` on the screen plane.
    virtual void OpenRookiePeriodTip(Entity& follow, dm::engine::fixmath::FloatVector2 offset) = 0;
    /// The two-button box; the callback gets true for confirm.
    virtual void ShowMessageBox(std::string title, std::string text, std::function<void(bool)> onButton) = 0;
    virtual void ShowAlert(std::string text, int alertType) = 0;
    /// A gameplay event without data.
    virtual void SendEvent(std::string_view name) = 0;

    /// The camera lets go of its targets and follows this entity's view.
    virtual void FollowWithCamera(Entity& entity) = 0;
    /// The entity's view leaves the camera's targets, easing out over that many seconds.
    virtual void RemoveCameraTarget(Entity&, float) {}
    /// Every head bar of the battle hides.
    virtual void HideAllBars() {}
    /// The head-up display made for the entity, or none.
    virtual IEntityHud* GetHud(Entity&) { return nullptr; }

    /// Shows the floating numbers of one hit; the list is the presentation's from then on.
    virtual void PlayDamage(std::vector<DamageData> list, Actor& actor) = 0;
    virtual void PlayEffect(int kind, dm::engine::fixmath::FloatVector3 at) = 0;
    /// The ricochet effect from the scene-object pool, turned by `angle` degrees about the forward axis.
    virtual void EmitRicochet(dm::engine::fixmath::FloatVector3 at, float angle, float strength) = 0;
};

}  // namespace GamePlay
