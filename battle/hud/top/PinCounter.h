#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include "ui/text/TextRe.h"

/// The ping label: twice the battle connection's round-trip figure, in the good, okay or bad colour by
/// its thresholds, written once every few frames (UpdateTextEvery). Runs by itself from its creation.
class PinCounter : public dm::engine::scene::Component
{
public:
    dm::engine::scene::Ref<TextRe> txt_decorate;
    dm::engine::scene::Ref<TextRe> txt_Ping;
    dm::engine::render::Color Good{0.0f, 1.0f, 0.0f, 1.0f};
    dm::engine::render::Color Okay{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    dm::engine::render::Color Bad{1.0f, 0.0f, 0.0f, 1.0f};
    int OkayBelow = 60;
    int BadBelow = 100;
    int UpdateTextEvery = 1;
    int TextUpdateIndex = 0;
    int _ping = 0;

    /// The colour of a ping figure by the thresholds.
    dm::engine::render::Color ColorOf(int ping) const;

protected:
    void Start() override;
    void Update() override;
};
