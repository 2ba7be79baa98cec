#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

#include "ui/text/TextRe.h"

/// Lets a label grow with its text until it gets too tall, then fixes its height and fits the text
/// into it instead.
class ILTextImpose : public dm::engine::scene::Component
{
public:
    static constexpr float kTallest = 65.0f;

    dm::engine::scene::Ref<TextRe> text;
    dm::engine::scene::Ref<dm::engine::ui::ContentSizeFitter> fitter;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> rect;

    void SetState();

protected:
    void Start() override;
};
