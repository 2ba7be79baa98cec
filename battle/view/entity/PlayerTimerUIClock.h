#pragma once

#include "engine/scene/Component.h"

/// The small clock over a fighter's view (the slime clock, the revive clock): shown or hidden, filled
/// 0..1. Showing the object stands for switching its canvas on; its first sprite stretches with the fill.
class PlayerTimerUIClock : public dm::engine::scene::Component
{
public:
    float fillAmount = 1.0f;
    bool isInit = false;

    /// Starts the clock full, only while its object is active in the scene.
    void Init();
    void SetVisible(bool visible);
    void SetFillAmount(float fill);
    bool Visible() const;
};
