#pragma once

#include "engine/loop/TweenManager.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "ui/effects/ParticlePlayData.h"

#include "lobby/base/window/ILDialog.h"
#include "lobby/base/window/ILHookedWindow.h"

#include "generated/lobby/layout/ILModuleUnlockUINodes.h"

#include <functional>

namespace dm::engine::scene
{
class Transform;
}

namespace Quillmere::UI
{

class ILGuide;

/// The banner of a newly unlocked module that a guide step shows, "Gudie/ILModuleUnlockUI": the module's
/// icon and name from the step's texts. Closing it flies the icon to the module's hall button (0.65 s,
/// shrinking to 0.38), bursts there, then closes and finishes the step; with no hall button it closes at
/// once. The back key does not close it. Main thread.
class ILModuleUnlockUI : public ILHookedWindow<ILDialog>, public ILModuleUnlockUINodes
{
public:
    static constexpr float FLY_SECONDS = 0.65f;
    static constexpr float FLY_SCALE = 0.38f;
    /// How long the burst shows when its effect names no duration.
    static constexpr float BOOM_SECONDS = 0.3f;

    /// The hall button a module's icon flies to (none: no flight); bound by the start object.
    static inline std::function<dm::engine::scene::Transform*(int moduleId)> flyTarget;

    dm::engine::scene::Ref<dm::engine::ui::Text> txt_icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_name;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn_close;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> go_unlock;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> img_module_icon;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> pfx;
    int moduleId = 0;

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void Hiding() override;
    void ShowModule(ILGuide* step, int module);
    void OnClickClose();
    void Close();
    bool AbleCancelClose() override { return false; }
    /// The burst at the end of the flight.
    Quillmere::Tool::ParticlePlayData* BoomEffect() const;
    void Destroy() override;

    /// Where the icon flies for a target rect: the centre of the rect at the mapped point (x, y).
    static dm::engine::scene::Vector2 FlyDestination(dm::engine::scene::Vector2 mapped,
                                                     dm::engine::scene::Vector2 size,
                                                     dm::engine::scene::Vector2 pivot);
    bool Flying() const { return !flyMove_.IsNull() || !pfx_tweem.IsNull(); }

protected:
    /// The close button's click goes on as the popup opens and off as it hides or goes.
    void OnSubscribe(bool on) override;

private:
    void KillFlight();
    void EndFlight();

    dm::engine::loop::TweenId flyMove_;
    dm::engine::loop::TweenId flyScale_;
    dm::engine::loop::TweenId pfx_tweem;
};

}  // namespace Quillmere::UI
