#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Canvas.h"

#include "ui/effects/ParticlePlayData.h"
#include "ui/text/ImageRe.h"

#include <string>

/// The radial clock on a hero's view (the slime clock, the revive clock): a canvas switched on and off,
/// a filled image, an optional effect, and the two animator parameters it drives ("Init" once, then
/// "IsVisible"), kept here for the view's animator to read.
class PlayerTimerUIClock : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<dm::engine::ui::Canvas> canvas_TimeUI;
    dm::engine::scene::Ref<ImageRe> img_TimeUIClock;
    dm::engine::scene::Ref<Quillmere::Tool::ParticlePlayData> PFX;
    bool isInit = false;
    /// The animator parameters as last set.
    bool animInitTriggered = false;
    bool animIsVisible = false;

    /// Sets the "Init" trigger, only while the object is active in the scene.
    void Init();
    void SetVisible(bool visible);
    void SetFillAmount(float amount);
};
